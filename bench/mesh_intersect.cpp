// Ray queries: rays per second of D3DXIntersect on a 2,000-triangle mesh (through the
// triangle tree and face by face), and one frame's probes for a full swarm of 100 mice (a
// downward probe and two wall probes each, against every collision mesh of a stage-sized
// set) as a share of the 16.7 ms frame budget. Runs on the headless device.
#include "bench_device.h"
#include "math/collision.h"
#include "platform/d3dx/d3dx9mesh.h"
#include "platform/d3dx/d3dx9mesh_intersect.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

IDirect3DDevice9 *Device() {
    static bool opened = bench::OpenGameDevice(true);
    return opened ? lpD3DDevice : nullptr;
}

// A height field of rows x cols cells over w x d units, bumps up to `bump` high.
ID3DXMesh *Terrain(int rows, int cols, float w, float d, float bump) {
    ID3DXMesh *m = nullptr;
    D3DXCreateMeshFVF(DWORD(rows * cols * 2), DWORD((rows + 1) * (cols + 1)), D3DXMESH_MANAGED,
                      D3DFVF_XYZ | D3DFVF_NORMAL, Device(), &m);
    float *v = nullptr;
    m->LockVertexBuffer(0, reinterpret_cast<void **>(&v));
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            float *o = v + (r * (cols + 1) + c) * 6;
            o[0] = w * c / cols;
            o[2] = d * r / rows;
            o[1] = bump * std::sin(o[0] * 0.05f) * std::cos(o[2] * 0.07f);
            o[3] = o[5] = 0;
            o[4] = 1;
        }
    m->UnlockVertexBuffer();
    uint16_t *ix = nullptr;
    m->LockIndexBuffer(0, reinterpret_cast<void **>(&ix));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            uint16_t a = uint16_t(r * (cols + 1) + c), b = uint16_t(a + cols + 1);
            const uint16_t q[6] = {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)};
            for (uint16_t i : q)
                *ix++ = i;
        }
    m->UnlockIndexBuffer();
    return m;
}

// 40 x 25 cells: 2,000 triangles.
ID3DXMesh *TwoThousand() {
    static ID3DXMesh *m = Terrain(25, 40, 100, 100, 8);
    return m;
}

std::vector<std::pair<D3DXVECTOR3, D3DXVECTOR3>> Rays(int n) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0, 100), s(-1, 1);
    std::vector<std::pair<D3DXVECTOR3, D3DXVECTOR3>> rays;
    for (int i = 0; i < n; ++i)
        rays.push_back({D3DXVECTOR3(u(rng), 20, u(rng)), D3DXVECTOR3(s(rng), -1, s(rng))});
    return rays;
}

void BM_IntersectRays(benchmark::State &state) {
    ID3DXMesh *m = TwoThousand();
    auto rays = Rays(1024);
    size_t i = 0;
    for (auto _ : state) {
        BOOL hit;
        DWORD face;
        float u, v, d;
        const auto &r = rays[i++ & 1023];
        D3DXIntersect(m, &r.first, &r.second, &hit, &face, &u, &v, &d, nullptr, nullptr);
        benchmark::DoNotOptimize(d);
    }
    state.counters["rays_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IntersectRays);

void BM_IntersectRaysFaceByFace(benchmark::State &state) {
    ID3DXMesh *m = TwoThousand();
    auto rays = Rays(1024);
    size_t i = 0;
    for (auto _ : state) {
        const auto &r = rays[i++ & 1023];
        benchmark::DoNotOptimize(qm::dx::IntersectBruteForce(m, r.first, r.second));
    }
    state.counters["rays_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IntersectRaysFaceByFace);

// A stage's collision set: the ground over the whole 675 x 755 area and eight props (a box
// each, placed by a world matrix), as the stage collision probes them every frame.
void BM_SwarmProbesPerFrame(benchmark::State &state) {
    static ID3DXMesh *ground = Terrain(30, 30, 675, 755, 4);
    static ID3DXMesh *prop = Terrain(4, 4, 20, 20, 10);
    std::vector<D3DXMATRIX> props;
    for (int k = 0; k < 8; ++k) {
        D3DXMATRIX t;
        D3DXMatrixTranslation(&t, 60.0f + 70 * k, 0, 100.0f + 60 * (k % 4));
        props.push_back(t);
    }
    D3DXMATRIX id;
    D3DXMatrixIdentity(&id);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(0, 675), z(0, 755), yaw(0, 360);
    std::vector<D3DXVECTOR3> mice;
    std::vector<float> rot;
    for (int i = 0; i < 100; ++i) {
        mice.push_back(D3DXVECTOR3(x(rng), 1, z(rng)));
        rot.push_back(yaw(rng));
    }
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 100; ++i) {
            float dis;
            D3DXVECTOR3 n, n2;
            benchmark::DoNotOptimize(RayIntersect(ground, mice[i], 0, id, &dis, &n, &n2));
            for (const D3DXMATRIX &p : props) {
                benchmark::DoNotOptimize(RayIntersect(prop, mice[i], 0, p, &dis, &n, &n2));
                benchmark::DoNotOptimize(RayIntersect2(prop, mice[i], rot[i], p, &dis, &n, &n2));
                benchmark::DoNotOptimize(
                    RayIntersect2(prop, mice[i], rot[i] + 180, p, &dis, &n, &n2));
            }
        }
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
    }
    double frameMs = total / double(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["budget_share"] = frameMs / 16.7;
}
BENCHMARK(BM_SwarmProbesPerFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
