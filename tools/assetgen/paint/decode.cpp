// Reading pictures back (for the contact sheet and for recipes that build on another picture).
#include "assetgen/paint/paint.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace assetgen::paint {

// Reads only the header for the size; false when stb_image cannot read the data.
bool ImageSize(const Bytes &file, int &w, int &h) {
    int comp = 0;
    return stbi_info_from_memory(file.data(), int(file.size()), &w, &h, &comp) != 0;
}

bool DecodeImage(const Bytes &file, Image &out) {
    int w = 0, h = 0, comp = 0;
    // Asks stb_image for four channels, so files without alpha come back with full alpha.
    uint8_t *px = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &comp, 4);
    if (!px) return false;
    // `out` is replaced only after a successful decode; bytes become 0..1 floats, and the stb
    // buffer is freed after the copy.
    out = Image(w, h);
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
        out.Pixels()[i] = {px[i * 4] / 255.0f, px[i * 4 + 1] / 255.0f, px[i * 4 + 2] / 255.0f,
                           px[i * 4 + 3] / 255.0f};
    stbi_image_free(px);
    return true;
}

} // namespace assetgen::paint
