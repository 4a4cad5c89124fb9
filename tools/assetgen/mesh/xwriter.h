// Writes models as text .x files ("xof 0303txt 0032"): a tree of frames, each with its
// transform and meshes (normals, texture coordinates, vertex colours, materials with texture
// names, skin weights), the animation rate and animation sets with rotation, scale and
// position keys.
//
// The output is the same bytes on every run: numbers are printed with six decimals in the C
// locale and a negative zero is printed as zero. Bad input (a face naming a missing vertex, a
// name the format cannot hold, a skin weight for an unknown frame) throws
// std::invalid_argument, which the generator reports for that file.
#pragma once
#include "assetgen/core/registry.h"
#include "assetgen/mesh/mesh.h"

#include <string>
#include <vector>

namespace assetgen::mesh {

struct Frame {
    std::string name;
    Mat4 transform;
    std::vector<Mesh> meshes;
    std::vector<Frame> children;
};

template <typename T> struct TimedKey {
    uint32_t time = 0;
    T value;
};

// The keys of one frame. Rotation keys are written as w, x, y, z.
struct Animation {
    std::string frame;
    std::vector<TimedKey<Quat>> rotation;
    std::vector<TimedKey<Vec3>> scale;
    std::vector<TimedKey<Vec3>> position;
};

struct AnimationSet {
    std::string name;
    std::vector<Animation> animations;
};

struct XFile {
    std::vector<Frame> frames;   // top-level frames
    uint32_t ticksPerSecond = 0; // 0: no AnimTicksPerSecond object
    std::vector<AnimationSet> animationSets;
};

std::string WriteX(const XFile &file);
Bytes WriteXBytes(const XFile &file);

// The common case: one frame holding one mesh.
XFile SingleMesh(const std::string &frameName, const Mesh &mesh);

// A number as the writer prints it ("0.500000", never "-0.000000").
std::string FormatFloat(float v);

// True for names a .x object may carry: a letter or '_' followed by letters, digits or '_'.
bool IsValidName(const std::string &name);

} // namespace assetgen::mesh
