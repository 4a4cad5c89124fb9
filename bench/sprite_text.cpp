// The cost of a front-end-like frame on the OpenGL device: 50 sprites from two sheets and two
// lines of text (one Japanese), against an empty frame. Reports both frame times, their ratio
// and the draw calls per frame. Run under Xvfb with LIBGL_ALWAYS_SOFTWARE=1 for the software
// renderer the tests use.
#include "bench_device.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/d3dx/d3dx9core.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

IDirect3DTexture9 *gSheets[2] = {};

bool OpenDevice() {
    if (!bench::OpenGameDevice(false)) return false;
    for (int s = 0; s < 2; ++s) {
        lpD3DDevice->CreateTexture(256, 128, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &gSheets[s],
                                   nullptr);
        D3DLOCKED_RECT lr{};
        if (gSheets[s] && SUCCEEDED(gSheets[s]->LockRect(0, &lr, nullptr, 0))) {
            for (int y = 0; y < 128; ++y) {
                auto *row =
                    reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(lr.pBits) + y * lr.Pitch);
                for (int x = 0; x < 256; ++x)
                    row[x] = ((x / 16 + y / 16) % 2) ? 0xFFFFFFFF : (s ? 0xFF3080FF : 0xFFFF8030);
            }
            gSheets[s]->UnlockRect(0);
        }
    }
    return lpSprite && lpFont && gSheets[0] && gSheets[1];
}

void EmptyFrame() {
    lpD3DDevice->BeginScene();
    lpD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    lpD3DDevice->EndScene();
    lpD3DDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

// Like the HUD and a front-end screen: two sprite batches (the first sheet, then the second)
// of 25 sprites each, then two lines of text.
void SpriteTextFrame() {
    lpD3DDevice->BeginScene();
    lpD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    for (int s = 0; s < 2; ++s) {
        lpSprite->Begin(D3DXSPRITE_ALPHABLEND);
        for (int i = 0; i < 25; ++i) {
            RECT src{LONG((i % 8) * 32), LONG((i / 8) * 32), LONG((i % 8) * 32 + 32),
                     LONG((i / 8) * 32 + 32)};
            D3DXVECTOR3 pos(float(20 + i * 24), float(40 + s * 200 + (i % 5) * 20), 0.0f);
            lpSprite->Draw(gSheets[s], &src, nullptr, &pos, 0xE6FFFFFF);
        }
        lpSprite->End();
    }
    RECT a{350, 450, 0, 0}, b{540, 10, 0, 0};
    lpFont->DrawTextA(nullptr, "ブーストボタン：タイトルに戻る", -1, &a, DT_NOCLIP, 0xFFFFFFFF);
    lpFont->DrawTextA(nullptr, "FPS: 60", -1, &b, DT_NOCLIP, 0xFFFFFFFF);
    lpD3DDevice->EndScene();
    lpD3DDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

void Report(benchmark::State &state) {
    qm::DrawStats s = qm::LastFrameDrawStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["gl_draws"] = s.glDraws;
    state.counters["program_switches"] = s.programSwitches;
}

void BM_EmptyFrame(benchmark::State &state) {
    for (auto _ : state)
        EmptyFrame();
    Report(state);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_SpritesAndText(benchmark::State &state) {
    for (auto _ : state)
        SpriteTextFrame();
    Report(state);
}
BENCHMARK(BM_SpritesAndText)->Unit(benchmark::kMillisecond);

double MeanFrameMs(void (*frame)(), int frames) {
    frame(); // warm: glyphs and programs are made on the first frame
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        frame();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count() / frames;
}

} // namespace

int main(int argc, char **argv) {
    if (!OpenDevice()) {
        std::fprintf(stderr, "sprite_text: no OpenGL device (run under Xvfb)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The ratio of the two, measured in alternating rounds of this run; the best round of each
    // keeps other load on a shared machine out of the figure.
    double empty = 1e9, full = 1e9;
    for (int round = 0; round < 5; ++round) {
        empty = std::min(empty, MeanFrameMs(EmptyFrame, 60));
        full = std::min(full, MeanFrameMs(SpriteTextFrame, 60));
    }
    SpriteTextFrame();
    qm::DrawStats s = qm::LastFrameDrawStats();
    std::printf("empty frame %.3f ms, 50 sprites + 2 text lines %.3f ms, ratio %.2f; "
                "draw calls %u, GL draws %u, program switches %u\n",
                empty, full, full / empty, s.drawCalls, s.glDraws, s.programSwitches);
    for (IDirect3DTexture9 *t : gSheets)
        if (t) t->Release();
    bench::CloseGameDevice();
    benchmark::Shutdown();
    return 0;
}
