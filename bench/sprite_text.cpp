// The cost of a front-end-like frame on the OpenGL device: 50 sprites from two sheets and two
// lines of text (one Japanese), against an empty frame. Reports both frame times, their ratio
// and the draw calls per frame. Run under Xvfb with LIBGL_ALWAYS_SOFTWARE=1 for the software
// renderer the tests use.
#include "core/device.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/d3dx/d3dx9core.h"
#include "platform/win/window.h"
#include "platform/win/winapi.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

LRESULT BenchWndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProcA(h, m, w, l);
}

IDirect3DTexture9 *gSheets[2] = {};

bool OpenDevice() {
    qm::SetHeadless(false);
    WNDCLASSA wc{};
    wc.lpfnWndProc = BenchWndProc;
    wc.lpszClassName = "QmSpriteBench";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, "QmSpriteBench", "bench", 0, 0, 0, 640, 480, nullptr, nullptr,
                                nullptr, nullptr);
    lpD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!hwnd || !lpD3D) return false;
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_FLIP;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D16;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    if (FAILED(lpD3D->CreateDevice(0, D3DDEVTYPE_HAL, hwnd, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                   &pp, &lpD3DDevice)) &&
        FAILED(lpD3D->CreateDevice(0, D3DDEVTYPE_REF, hwnd, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                   &pp, &lpD3DDevice)))
        return false;
    D3DXCreateSprite(lpD3DDevice, &lpSprite);
    D3DXCreateFontA(lpD3DDevice, 16, 0, 1000, 1, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, nullptr, &lpFont);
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
    lpFont->Release();
    lpSprite->Release();
    lpD3DDevice->Release();
    lpD3D->Release();
    benchmark::Shutdown();
    return 0;
}
