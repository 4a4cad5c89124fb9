// Reads a generated model's vertex positions and their bounding box, for tests that check
// where the parts of a model sit.
#pragma once
#include "xtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace model {

struct Box {
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    bool colours = false;
    std::vector<std::array<float, 3>> points;
    bool Holds(float x, float y, float z, float slack = 0.0f) const {
        const float p[3] = {x, y, z};
        for (int k = 0; k < 3; ++k)
            if (p[k] < lo[k] - slack || p[k] > hi[k] + slack) return false;
        return true;
    }
    float Mid(int k) const { return 0.5f * (lo[k] + hi[k]); }
    float Size(int k) const { return hi[k] - lo[k]; }
};

// `path` is relative to the Data folder's parent, e.g. "Data/X_File/...".
inline Box Bounds(const std::string &path) {
    Box b;
    std::ifstream f(std::filesystem::u8path(std::string(QM_DATA_DIR) + "/" + path));
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto top = xtext::Parser(text).Parse();
    const xtext::Object *mesh = top.empty() ? nullptr : top[0].Child("Mesh");
    if (!mesh) {
        ADD_FAILURE() << path << " has no mesh";
        return b;
    }
    const auto &v = mesh->numbers;
    size_t n = size_t(v[0]);
    for (size_t i = 0; i < n; ++i) {
        std::array<float, 3> p{};
        for (int k = 0; k < 3; ++k) {
            p[k] = float(v[1 + 3 * i + k]);
            b.lo[k] = std::min(b.lo[k], p[k]);
            b.hi[k] = std::max(b.hi[k], p[k]);
        }
        b.points.push_back(p);
    }
    b.colours = mesh->Child("MeshVertexColors") != nullptr;
    return b;
}

} // namespace model
