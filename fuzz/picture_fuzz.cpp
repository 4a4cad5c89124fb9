// BMP, PNG and JPEG pictures through the header query and texture creation with the colour
// key, as the game's sprite sheets and backgrounds load. (Resizing reads only the decoded
// pixels, whose size the decoder has already checked.)
#include "fuzz_common.h"
#include "platform/d3dx/d3dx9tex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    IDirect3DDevice9 *dev = fuzz::Device();
    if (!dev) return 0;
    const char *path = fuzz::PutAsset("Data\\Graphic\\fuzz.img", data, size);
    D3DXIMAGE_INFO info{};
    D3DXGetImageInfoFromFileA(path, &info);
    IDirect3DTexture9 *tex = nullptr;
    if (SUCCEEDED(D3DXCreateTextureFromFileExA(dev, path, D3DX_DEFAULT_NONPOW2,
                                               D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_UNKNOWN,
                                               D3DPOOL_MANAGED, D3DX_FILTER_LINEAR, D3DX_FILTER_BOX,
                                               0xFFFF00FF, &info, nullptr, &tex)))
        tex->Release();
    return 0;
}
