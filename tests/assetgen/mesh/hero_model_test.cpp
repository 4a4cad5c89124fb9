// The hero's and his weapons' models as the game reads them from the Data folder: parts at
// their joints, legs skinned to named bones with at most four influences and one animation
// set each, the running legs a clean loop, and each weapon where the hand code holds it.
#include "platform/d3dx/xfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace {

// Opens QM_DATA_DIR/Data/X_File/rel in binary through u8path, so the Japanese folder and file
// names are read as UTF-8. It then parses the text with qm::x::ParseX. A parse failure is recorded
// with the parser's message but does not stop the test, so the callers' own size ASSERTs are what
// halt on an unusable file.
qm::x::File Read(const std::string &rel) {
    std::ifstream f(std::filesystem::u8path(std::string(QM_DATA_DIR) + "/Data/X_File/" + rel),
                    std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    qm::x::File x;
    std::string error;
    EXPECT_TRUE(qm::x::ParseX(text, rel, &x, &error)) << error;
    return x;
}

// Starts inverted, so the first Add sets both corners to that point; a box that never receives a
// point keeps lo above hi.
struct Box {
    D3DXVECTOR3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    void Add(const D3DXVECTOR3 &p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

// Walks depth-first, gathering a pointer to every mesh and the name of every frame under f. The
// pointers refer into the File, so it must outlive the vector. The set folds duplicate frame names
// into one and is later used to check that each skin's bone exists.
void Collect(const qm::x::Frame &f, std::vector<const qm::x::Mesh *> &meshes,
             std::set<std::string> &frames) {
    frames.insert(f.name);
    for (const auto &m : f.meshes)
        meshes.push_back(&m);
    for (const auto &c : f.children)
        Collect(c, meshes, frames);
}

// Takes the box over the raw positions of every mesh in every frame, in each mesh's own
// coordinates; no frame transform is applied.
Box Bounds(const qm::x::File &x) {
    std::vector<const qm::x::Mesh *> meshes;
    std::set<std::string> frames;
    for (const auto &f : x.frames)
        Collect(f, meshes, frames);
    Box b;
    for (const auto *m : meshes)
        for (const auto &p : m->positions)
            b.Add(p);
    return b;
}

// A rigid mesh: its box, and that it is coloured only by materials and textures.
struct Part {
    const char *file;
    // Limits per axis: each box minimum must be at least lo, and each box maximum at most hi.
    D3DXVECTOR3 lo, hi; // the box must lie inside these limits
    D3DXVECTOR3 touch;  // a joint the part must reach within 0.15
};

// For example, 包丁.x must keep x within ±0.1 and y within -0.1..1.0001, with some vertex within
// 0.15 of (0, 1, 0). The 1.0001 bound admits a vertex that rounds just past 1.0.
const Part kParts[] = {
    {"自機/頭.x", {-0.4f, 0.6f, -0.4f}, {0.4f, 1.25f, 0.4f}, {0, 0.7f, 0}},
    {"自機/上半身.x", {-0.65f, -0.3f, -0.4f}, {0.65f, 0.9f, 0.4f}, {0, 0.7f, 0}},
    {"自機/右上腕.x", {0.3f, -0.05f, -0.2f}, {0.7f, 0.65f, 0.2f}, {0.55f, 0.1f, 0}},
    {"自機/左上腕.x", {-0.7f, -0.05f, -0.2f}, {-0.3f, 0.65f, 0.2f}, {-0.55f, 0.1f, 0}},
    {"自機/右下腕.x", {0.4f, -0.45f, -0.2f}, {0.7f, 0.25f, 0.2f}, {0.55f, -0.3f, 0}},
    {"自機/左下腕.x", {-0.7f, -0.45f, -0.2f}, {-0.4f, 0.25f, 0.2f}, {-0.55f, -0.3f, 0}},
    {"自機/右手.x", {0.4f, -0.6f, -0.2f}, {0.7f, -0.25f, 0.2f}, {0.55f, -0.3f, 0}},
    {"自機/左手.x", {-0.7f, -0.6f, -0.2f}, {-0.4f, -0.25f, 0.2f}, {-0.55f, -0.3f, 0}},
    {"武器/包丁/包丁.x", {-0.1f, -0.1f, -0.1f}, {0.1f, 1.0001f, 0.15f}, {0, 1.0f, 0}},
    {"武器/けん玉/けん.x", {-0.5f, -0.1f, -0.2f}, {0.5f, 2.6f, 0.2f}, {0, 2.5f, 0}},
    {"武器/けん玉/たま.x", {-0.55f, 2.45f, -0.55f}, {0.55f, 3.55f, 0.55f}, {0, 3.5f, 0}},
    {"武器/けん玉/とげ.x", {-1.0f, 2.0f, -1.0f}, {1.0f, 4.0f, 1.0f}, {0, 3.95f, 0}},
    {"武器/クナイ/クナイ(手持ち).x",
     {-0.15f, -0.15f, -0.25f},
     {0.15f, 0.15f, 1.0001f},
     {0, 0, 1.0f}},
    {"武器/クナイ/クナイ.x", {-0.25f, -0.25f, -1.2f}, {0.25f, 0.25f, 1.1f}, {0, 0, 0.98f}},
    {"武器/マグロ/マグロ.x", {-0.6f, -0.8f, -3.0f}, {0.6f, 0.8f, 0.0001f}, {0, 0, 0}},
};

} // namespace

TEST(HeroModels, rigid_parts_sit_at_their_joints_in_material_colours_and_textures) {
    for (const Part &p : kParts) {
        qm::x::File x = Read(p.file);
        // These ASSERTs end the test at the first file without exactly one frame holding one mesh,
        // so the [0] indexing below runs only when both exist.
        ASSERT_EQ(x.frames.size(), 1u) << p.file;
        ASSERT_EQ(x.frames[0].meshes.size(), 1u) << p.file;
        const qm::x::Mesh &m = x.frames[0].meshes[0];
        EXPECT_TRUE(m.colors.empty()) << p.file << " has vertex colours";
        EXPECT_FALSE(m.materials.empty()) << p.file;
        EXPECT_EQ(m.uvs.size(), m.positions.size()) << p.file;
        for (const auto &uv : m.uvs) {
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << p.file;
            if (uv.x < 0 || uv.x > 1) break;
        }
        Box b = Bounds(x);
        for (int a = 0; a < 3; ++a) {
            // Indexes x, y, z as a float array through the vector's first member, so a runs over
            // the three axes.
            EXPECT_GE((&b.lo.x)[a], (&p.lo.x)[a]) << p.file << " axis " << a;
            EXPECT_LE((&b.hi.x)[a], (&p.hi.x)[a]) << p.file << " axis " << a;
        }
        // Finds the smallest distance from any vertex of the single mesh to the joint.
        float nearest = 1e9f;
        for (const auto &q : m.positions) {
            D3DXVECTOR3 d = q - p.touch;
            nearest = std::min(nearest, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
        }
        EXPECT_LT(nearest, 0.15f) << p.file << " does not reach its joint";
    }
}

TEST(HeroModels, legs_are_skinned_to_named_bones_with_one_animation_set_each) {
    const char *files[] = {"自機/下半身(停止).x", "自機/下半身(走る).x", "自機/下半身(ジャンプ).x"};
    for (const char *file : files) {
        qm::x::File x = Read(file);
        std::vector<const qm::x::Mesh *> meshes;
        std::set<std::string> frames;
        for (const auto &f : x.frames)
            Collect(f, meshes, frames);
        ASSERT_EQ(meshes.size(), 1u) << file;
        const qm::x::Mesh &m = *meshes[0];
        EXPECT_TRUE(m.colors.empty()) << file;
        ASSERT_FALSE(m.skins.empty()) << file;
        // Per vertex, counts the skins that bind it and sums their weights; vertices[i] and
        // weights[i] are read as parallel lists.
        std::vector<int> influences(m.positions.size(), 0);
        std::vector<float> total(m.positions.size(), 0);
        for (const auto &s : m.skins) {
            EXPECT_TRUE(frames.count(s.bone)) << file << " names the missing bone " << s.bone;
            for (size_t i = 0; i < s.vertices.size(); ++i) {
                ++influences[s.vertices[i]];
                total[s.vertices[i]] += s.weights[i];
            }
        }
        // Each vertex needs one to four bones whose weights sum to 1 within 1e-4; weights 0.7 and
        // 0.3 pass, and a vertex no skin names fails with a count of 0.
        for (size_t v = 0; v < total.size(); ++v) {
            ASSERT_GE(influences[v], 1) << file << " vertex " << v;
            ASSERT_LE(influences[v], 4) << file << " vertex " << v;
            ASSERT_NEAR(total[v], 1.0f, 1e-4f) << file << " vertex " << v;
        }
        Box b = Bounds(x);
        // The lowest vertex must lie between -0.07 and -0.03.
        EXPECT_NEAR(b.lo.y, -0.05f, 0.02f) << file << ": soles";
        EXPECT_LT(b.hi.y, 1.6f) << file;
        ASSERT_EQ(x.animationSets.size(), 1u) << file;
        EXPECT_GT(x.ticksPerSecond, 0u);
        for (const auto &a : x.animationSets[0].animations) {
            // At least two rotation keys are needed so the first and last can be compared; only
            // their x and w parts are checked.
            ASSERT_GE(a.rotation.size(), 2u) << file << " " << a.frame;
            // Every set loops over its last key, so the last key repeats the first.
            const D3DXQUATERNION &q0 = a.rotation.front().value, &q1 = a.rotation.back().value;
            EXPECT_NEAR(q0.x, q1.x, 1e-6f) << file << " " << a.frame;
            EXPECT_NEAR(q0.w, q1.w, 1e-6f) << file << " " << a.frame;
        }
    }
}

TEST(HeroModels, running_legs_swing_one_foot_forward_while_the_other_trails) {
    qm::x::File x = Read("自機/下半身(走る).x");
    ASSERT_EQ(x.animationSets.size(), 1u);
    std::map<std::string, const qm::x::Animation *> byBone;
    // The map is filled before the ASSERT below, so the later byBone[...] lookups never meet a
    // missing bone.
    for (const auto &a : x.animationSets[0].animations)
        byBone[a.frame] = &a;
    ASSERT_TRUE(byBone.count("Thigh_R") && byBone.count("Thigh_L"));
    // The knee, 0.6 below the hip, turned by each thigh's first key: the right one ahead
    // (+z), the left one behind; half a stride later they have changed places.
    auto knee = [&](const char *bone, size_t key) {
        const auto &keys = byBone[bone]->rotation;
        D3DXMATRIX r;
        D3DXMatrixRotationQuaternion(&r, &keys[key].value);
        D3DXVECTOR3 k(0, -0.6f, 0), out;
        D3DXVec3TransformCoord(&out, &k, &r);
        return out.z;
    };
    // The middle key is taken as half a stride; with 9 keys, half is 4. Thigh_L is read at the
    // same index, so both thighs must have at least as many keys.
    size_t half = byBone["Thigh_R"]->rotation.size() / 2;
    EXPECT_GT(knee("Thigh_R", 0), 0.3f);
    EXPECT_LT(knee("Thigh_L", 0), -0.3f);
    EXPECT_LT(knee("Thigh_R", half), -0.3f);
    EXPECT_GT(knee("Thigh_L", half), 0.3f);
}
