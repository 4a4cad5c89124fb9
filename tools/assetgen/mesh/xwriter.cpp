// Text .x output. Layout follows the usual exporter style: one datum per line, list elements
// separated by ',' and a list closed by ';' after its last element.
#include "assetgen/mesh/xwriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace assetgen::mesh {

// Writes fixed notation with six decimals, and throws on NaN or infinity rather than writing them.
std::string FormatFloat(float v) {
    if (!std::isfinite(v)) throw std::invalid_argument("a number in the model is not finite");
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6f", double(v));
    std::string s = buf;
    // A small negative value such as -0.0000001 prints as "-0.000000" and is written as plain
    // zero.
    if (s == "-0.000000") s = "0.000000";
    return s;
}

// A name must start with an ASCII letter or underscore and go on with letters, digits or
// underscores; the empty string is rejected.
bool IsValidName(const std::string &name) {
    if (name.empty()) return false;
    auto alpha = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    if (!alpha(name[0])) return false;
    return std::all_of(name.begin(), name.end(),
                       [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

namespace {

// Accumulates the output text. depth is the nesting level, written as one leading space per level,
// so every Open needs a matching Close.
struct Out {
    std::string s;
    int depth = 0;
    void Line(const std::string &text) {
        s.append(size_t(depth), ' ');
        s += text;
        s += '\n';
    }
    void Open(const std::string &head) {
        Line(head + " {");
        ++depth;
    }
    void Close() {
        --depth;
        Line("}");
    }
};

std::string F(float v) {
    return FormatFloat(v);
}
std::string U(uint32_t v) {
    return std::to_string(v);
}
// Separator after element i of n: with n = 3, elements 0 and 1 get "," and element 2 gets ";".
std::string Sep(size_t i, size_t n) {
    return i + 1 < n ? "," : ";";
}

void CheckName(const std::string &name, const char *what) {
    if (!IsValidName(name))
        throw std::invalid_argument(std::string(what) + " name \"" + name +
                                    "\" is not a valid .x name");
}

// Row by row, comma-separated, with ";;" after the sixteenth entry in place of a comma.
std::string MatrixText(const Mat4 &m) {
    std::string t;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            t += F(m.m[i][j]) + (i == 3 && j == 3 ? ";;" : ",");
    return t;
}

// Each component ends in ";" and the colour as a whole gets one more.
std::string ColorRgba(const Color &c) {
    return F(c.r) + ";" + F(c.g) + ";" + F(c.b) + ";" + F(c.a) + ";;";
}
std::string ColorRgb(const Color &c) {
    return F(c.r) + ";" + F(c.g) + ";" + F(c.b) + ";;";
}

// Checks every count and index that WriteMesh and WriteSkin rely on, throwing on the first problem
// found.
void CheckMesh(const Mesh &m) {
    size_t n = m.positions.size();
    if (n == 0 || m.faces.empty()) throw std::invalid_argument("mesh \"" + m.name + "\" is empty");
    if (m.normals.size() != n || m.uvs.size() != n)
        throw std::invalid_argument("mesh \"" + m.name +
                                    "\" lacks a normal or texture coordinate per vertex");
    if (!m.colors.empty() && m.colors.size() != n)
        throw std::invalid_argument("mesh \"" + m.name +
                                    "\" has a colour count unlike its vertex count");
    if (m.faceMaterial.size() != m.faces.size())
        throw std::invalid_argument("mesh \"" + m.name + "\" lacks a material per face");
    for (const Face &f : m.faces)
        for (uint32_t v : f)
            if (v >= n)
                throw std::invalid_argument("mesh \"" + m.name +
                                            "\" has a face with a missing vertex");
    // With no materials, index 0 is still allowed, because WriteMesh then supplies one default
    // material.
    for (uint32_t mat : m.faceMaterial)
        if (mat >= std::max<size_t>(m.materials.size(), 1))
            throw std::invalid_argument("mesh \"" + m.name +
                                        "\" has a face with a missing material");
    for (const SkinWeights &s : m.skins) {
        if (s.vertices.size() != s.weights.size())
            throw std::invalid_argument("skin weights of \"" + s.bone +
                                        "\" do not pair vertices and weights");
        for (uint32_t v : s.vertices)
            if (v >= n)
                throw std::invalid_argument("skin weights of \"" + s.bone +
                                            "\" name a missing vertex");
    }
}

// Field order is diffuse with alpha, power, specular, emissive, then an optional texture block.
void WriteMaterial(Out &o, const Material &mat) {
    o.Open("Material");
    o.Line(ColorRgba(mat.diffuse));
    o.Line(F(mat.power) + ";");
    o.Line(ColorRgb(mat.specular));
    o.Line(ColorRgb(mat.emissive));
    if (!mat.texture.empty()) {
        // The name is written between quotes, so a quote inside it is rejected.
        if (mat.texture.find('"') != std::string::npos)
            throw std::invalid_argument("texture name with a quote: " + mat.texture);
        o.Open("TextureFilename");
        o.Line("\"" + mat.texture + "\";");
        o.Close();
    }
    o.Close();
}

// Expects a mesh that passed CheckMesh, since skin vertex indices index the per-vertex tables
// directly.
void WriteSkin(Out &o, const Mesh &m) {
    // Header: the most bones acting on one vertex and on one face, and the bone count.
    std::vector<uint32_t> perVertex(m.positions.size(), 0);
    std::vector<std::set<size_t>> bonesOfVertex(m.positions.size());
    for (size_t b = 0; b < m.skins.size(); ++b)
        for (uint32_t v : m.skins[b].vertices) {
            // perVertex counts every listing of the vertex, while the set records each bone once.
            ++perVertex[v];
            bonesOfVertex[v].insert(b);
        }
    uint32_t maxVertex = 0, maxFace = 0;
    for (uint32_t c : perVertex)
        maxVertex = std::max(maxVertex, c);
    // A face's figure is the number of distinct bones over its three corners: corners moved by
    // bones {0,1}, {1,2} and {2} give 3.
    for (const Face &f : m.faces) {
        std::set<size_t> bones;
        for (uint32_t v : f)
            bones.insert(bonesOfVertex[v].begin(), bonesOfVertex[v].end());
        maxFace = std::max(maxFace, uint32_t(bones.size()));
    }
    o.Open("XSkinMeshHeader");
    o.Line(U(maxVertex) + ";");
    o.Line(U(maxFace) + ";");
    o.Line(U(uint32_t(m.skins.size())) + ";");
    o.Close();
    // Per bone: quoted name, vertex count, the indices and then the weights (each list closed by
    // ";"), and finally the offset matrix.
    for (const SkinWeights &s : m.skins) {
        o.Open("SkinWeights");
        o.Line("\"" + s.bone + "\";");
        o.Line(U(uint32_t(s.vertices.size())) + ";");
        for (size_t i = 0; i < s.vertices.size(); ++i)
            o.Line(U(s.vertices[i]) + Sep(i, s.vertices.size()));
        for (size_t i = 0; i < s.weights.size(); ++i)
            o.Line(F(s.weights[i]) + Sep(i, s.weights.size()));
        o.Line(MatrixText(s.offset));
        o.Close();
    }
}

void WriteMesh(Out &o, const Mesh &m) {
    CheckMesh(m);
    // An empty name gives an anonymous Mesh block; a non-empty one has already passed
    // CheckMeshNames.
    o.Open(m.name.empty() ? "Mesh" : "Mesh " + m.name);
    size_t n = m.positions.size(), nf = m.faces.size();
    o.Line(U(uint32_t(n)) + ";");
    for (size_t i = 0; i < n; ++i) {
        const Vec3 &p = m.positions[i];
        o.Line(F(p.x) + ";" + F(p.y) + ";" + F(p.z) + ";" + Sep(i, n));
    }
    // The face list is written twice, after the positions and inside MeshNormals, because the
    // normals share the vertex indexing.
    auto faceList = [&] {
        o.Line(U(uint32_t(nf)) + ";");
        for (size_t i = 0; i < nf; ++i) {
            const Face &f = m.faces[i];
            o.Line("3;" + U(f[0]) + "," + U(f[1]) + "," + U(f[2]) + ";" + Sep(i, nf));
        }
    };
    faceList();

    o.Open("MeshNormals");
    o.Line(U(uint32_t(n)) + ";");
    for (size_t i = 0; i < n; ++i) {
        const Vec3 &v = m.normals[i];
        o.Line(F(v.x) + ";" + F(v.y) + ";" + F(v.z) + ";" + Sep(i, n));
    }
    faceList();
    o.Close();

    o.Open("MeshTextureCoords");
    o.Line(U(uint32_t(n)) + ";");
    for (size_t i = 0; i < n; ++i)
        o.Line(F(m.uvs[i].x) + ";" + F(m.uvs[i].y) + ";" + Sep(i, n));
    o.Close();

    if (!m.colors.empty()) {
        o.Open("MeshVertexColors");
        o.Line(U(uint32_t(n)) + ";");
        for (size_t i = 0; i < n; ++i) {
            uint32_t c = m.colors[i];
            // Packed with alpha in the top byte, then red, green and blue: 0x80FF0000 gives alpha
            // 128/255 (about 0.502), red 1, green and blue 0.
            Color col{float((c >> 16) & 255) / 255.0f, float((c >> 8) & 255) / 255.0f,
                      float(c & 255) / 255.0f, float(c >> 24) / 255.0f};
            // Each colour line starts with the index of its vertex.
            o.Line(U(uint32_t(i)) + ";" + ColorRgba(col) + Sep(i, n));
        }
        o.Close();
    }

    // A mesh always carries a material list: a mesh given none gets one plain white material,
    // so every face belongs to subset 0 and the reader never has to invent one.
    std::vector<Material> mats = m.materials;
    if (mats.empty()) mats.push_back(Material{});
    o.Open("MeshMaterialList");
    o.Line(U(uint32_t(mats.size())) + ";");
    o.Line(U(uint32_t(nf)) + ";");
    for (size_t i = 0; i < nf; ++i)
        o.Line(U(m.faceMaterial[i]) + Sep(i, nf));
    for (const Material &mat : mats)
        WriteMaterial(o, mat);
    o.Close();

    // Skin data follows the material list, still inside the Mesh block.
    if (!m.skins.empty()) WriteSkin(o, m);
    o.Close();
}

// Walks the whole tree, so frame names must be valid and unique across the file, not only among
// siblings.
void CollectNames(const Frame &f, std::set<std::string> &names) {
    CheckName(f.name, "frame");
    if (!names.insert(f.name).second)
        throw std::invalid_argument("frame name \"" + f.name + "\" is used twice");
    for (const Frame &c : f.children)
        CollectNames(c, names);
}

// Runs after all names are collected, so a bone may name any frame in the file, including one
// written later.
void CheckMeshNames(const Frame &f, const std::set<std::string> &frames) {
    for (const Mesh &m : f.meshes) {
        if (!m.name.empty()) CheckName(m.name, "mesh");
        for (const SkinWeights &s : m.skins)
            if (!frames.count(s.bone))
                throw std::invalid_argument("skin weights name the missing frame \"" + s.bone +
                                            "\"");
    }
    for (const Frame &c : f.children)
        CheckMeshNames(c, frames);
}

void WriteFrame(Out &o, const Frame &f) {
    o.Open("Frame " + f.name);
    o.Open("FrameTransformMatrix");
    o.Line(MatrixText(f.transform));
    o.Close();
    for (const Mesh &m : f.meshes)
        WriteMesh(o, m);
    for (const Frame &c : f.children)
        WriteFrame(o, c);
    o.Close();
}

// Writes one track; type is the key kind passed by WriteX and count the number of values per key.
// An empty track writes nothing.
template <typename T, typename Fn>
void WriteKeys(Out &o, uint32_t type, const std::vector<TimedKey<T>> &keys, uint32_t count,
               Fn values) {
    if (keys.empty()) return;
    o.Open("AnimationKey");
    o.Line(U(type) + ";");
    o.Line(U(uint32_t(keys.size())) + ";");
    for (size_t i = 0; i < keys.size(); ++i) {
        // Times must not decrease; equal neighbouring times are accepted.
        if (i > 0 && keys[i].time < keys[i - 1].time)
            throw std::invalid_argument("animation keys out of time order");
        // Each key reads time;count;values;; followed by the list separator.
        o.Line(U(keys[i].time) + ";" + U(count) + ";" + values(keys[i].value) + ";;" +
               Sep(i, keys.size()));
    }
    o.Close();
}

} // namespace

// Frame names and bone references are checked before any text is built; mesh and animation checks
// throw mid-way, and then no text is returned at all.
std::string WriteX(const XFile &file) {
    std::set<std::string> frames;
    for (const Frame &f : file.frames)
        CollectNames(f, frames);
    for (const Frame &f : file.frames)
        CheckMeshNames(f, frames);

    Out o;
    o.s = "xof 0303txt 0032\n\n";
    for (const Frame &f : file.frames)
        WriteFrame(o, f);
    // The tick rate block appears only for a positive rate.
    if (file.ticksPerSecond > 0) {
        o.Open("AnimTicksPerSecond");
        o.Line(U(file.ticksPerSecond) + ";");
        o.Close();
    }
    auto vec3 = [](const Vec3 &v) { return F(v.x) + "," + F(v.y) + "," + F(v.z); };
    for (const AnimationSet &set : file.animationSets) {
        CheckName(set.name, "animation set");
        o.Open("AnimationSet " + set.name);
        for (const Animation &a : set.animations) {
            if (!frames.count(a.frame))
                throw std::invalid_argument("animation of the missing frame \"" + a.frame + "\"");
            o.Open("Animation");
            // The animated frame is referenced by name in braces and must be one of the collected
            // frame names.
            o.Line("{" + a.frame + "}");
            WriteKeys(o, 0, a.rotation, 4, [](const Quat &q) {
                // Quaternions are written w first, then x, y, z.
                return F(q.w) + "," + F(q.x) + "," + F(q.y) + "," + F(q.z);
            });
            WriteKeys(o, 1, a.scale, 3, vec3);
            WriteKeys(o, 2, a.position, 3, vec3);
            o.Close();
        }
        o.Close();
    }
    return o.s;
}

Bytes WriteXBytes(const XFile &file) {
    std::string s = WriteX(file);
    return Bytes(s.begin(), s.end());
}

// The frame name is not checked here, only when the result goes through WriteX.
XFile SingleMesh(const std::string &frameName, const Mesh &mesh) {
    XFile x;
    Frame f;
    f.name = frameName;
    f.meshes.push_back(mesh);
    x.frames.push_back(std::move(f));
    return x;
}

} // namespace assetgen::mesh
