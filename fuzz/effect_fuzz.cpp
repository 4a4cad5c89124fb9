// Effect files and shader files of the skinned mesh: parsing, register ranges, and the
// parameter uploads the skinned mesh makes every frame.
#include "fuzz_common.h"
#include "platform/d3dx/d3dx9effect.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    IDirect3DDevice9 *dev = fuzz::Device();
    if (!dev) return 0;
    std::string text(reinterpret_cast<const char *>(data), size);
    ID3DXEffect *fx = nullptr;
    std::string error;
    if (SUCCEEDED(D3DXCreateEffectFromText(dev, text, "fuzz.fx", &fx, &error)) && fx) {
        UINT passes = 0;
        fx->Begin(&passes, 0);
        fx->BeginPass(0);
        fx->CommitChanges();
        fx->EndPass();
        fx->End();
        fx->Release();
    }
    const char *path = fuzz::PutAsset("Data\\Shader\\fuzz.vsh", data, size);
    ID3DXBuffer *code = nullptr;
    if (SUCCEEDED(D3DXAssembleShaderFromFileA(path, nullptr, nullptr, 0, &code, nullptr)) && code) {
        IDirect3DVertexShader9 *vs = nullptr;
        if (SUCCEEDED(
                dev->CreateVertexShader(static_cast<const DWORD *>(code->GetBufferPointer()), &vs)))
            vs->Release();
        code->Release();
    }
    return 0;
}
