// Our reader of text .x files ("xof 0303txt 0032"): frames with their transforms, meshes
// with normals, texture coordinates, vertex colours, materials and skin weights, the
// animation rate and animation sets with rotation, scale, position and matrix keys.
//
// Template declarations are skipped; objects of unknown types are skipped whole. Separators
// (',' and ';') are read leniently, as exporters disagree about them: the counts in the data
// decide how many numbers an object holds. A damaged or truncated file fails with a message
// that names the file and the line, and never reads past the text it was given.
#pragma once
#include "platform/d3dx/d3dx9math.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qm::x {

struct Material {
    D3DCOLORVALUE diffuse{1, 1, 1, 1};
    float power = 0;
    D3DCOLORVALUE specular{0, 0, 0, 1};
    D3DCOLORVALUE emissive{0, 0, 0, 1};
    std::string texture; // as the file spells it; empty when none
};

struct SkinWeights {
    std::string bone;
    std::vector<uint32_t> vertices; // indices into the file's vertex list
    std::vector<float> weights;
    D3DXMATRIX offset;
};

struct Mesh {
    std::string name;
    std::vector<D3DXVECTOR3> positions;
    std::vector<std::vector<uint32_t>> faces; // polygons, as the file lists them
    std::vector<D3DXVECTOR3> normals;
    std::vector<std::vector<uint32_t>> normalFaces; // same shape as faces when present
    std::vector<D3DXVECTOR2> uvs;                   // one per vertex when present
    std::vector<D3DCOLORVALUE> colors;              // one per vertex when present
    std::vector<uint32_t> faceMaterials;            // one per face when materials exist
    std::vector<Material> materials;
    std::vector<SkinWeights> skins;
    bool hasSkinHeader = false;
    int line = 0;
    // How many of its frame's FrameTransformMatrix objects come before it in the file.
    uint32_t transformsBefore = 0;
};

// A frame's FrameTransformMatrix objects apply in file order, each to what follows it: a
// mesh or child frame after two matrices A then B sits in B x A (B inside A, as if B were a
// frame of its own within A); one before any matrix sits in its parent's space alone.
struct Frame {
    std::string name;
    D3DXMATRIX transform;               // the last matrix (a hierarchy frame holds one);
                                        // identity when the file gives none
    std::vector<D3DXMATRIX> transforms; // every matrix, in file order
    std::vector<Mesh> meshes;
    std::vector<Frame> children;
    uint32_t transformsBefore = 0; // of its parent's matrices, as for a mesh
};

// The frame's own transform for what follows its first `count` matrices.
D3DXMATRIX TransformAfter(const Frame &frame, uint32_t count);

// Key types as the file numbers them.
enum KeyType : uint32_t { kRotationKey = 0, kScaleKey = 1, kPositionKey = 2, kMatrixKey = 4 };

template <typename T> struct Key {
    uint32_t time = 0;
    T value;
};

struct Animation {
    std::string frame;
    // Rotation keys are stored (w, x, y, z) in the file and kept as the quaternion that
    // D3DXMatrixRotationQuaternion turns into the frame's rotation.
    std::vector<Key<D3DXQUATERNION>> rotation;
    std::vector<Key<D3DXVECTOR3>> scale;
    std::vector<Key<D3DXVECTOR3>> position;
    std::vector<Key<D3DXMATRIX>> matrix;
};

struct AnimationSet {
    std::string name;
    std::vector<Animation> animations;
};

struct File {
    std::vector<Frame> frames;   // top level; a mesh outside any frame gets an unnamed frame
    uint32_t ticksPerSecond = 0; // 0 when the file does not say
    std::vector<AnimationSet> animationSets;
};

// Parses the bytes of a .x file. `name` is used in the message only. On failure returns
// false and sets *error to "<name>:<line>: <what>".
bool ParseX(const std::string &bytes, const std::string &name, File *out, std::string *error);

// Reads an asset path ("Data\X_File\...") and parses it; failures are reported on stderr.
bool LoadX(const char *winPath, File *out, std::string *error = nullptr);

} // namespace qm::x
