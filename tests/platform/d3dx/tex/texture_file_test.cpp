// Texture files: decoding, the colour key, resizing filters, sizes and mip chains, failures.
#include "support/drawing.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

using drawtest::WritePicture;
using qm::ArgbImage;

// Builds an image from row-major pixels; nothing checks that there are width * height of them.
ArgbImage Image(UINT w, UINT h, std::vector<uint32_t> px) {
    ArgbImage img;
    img.width = w;
    img.height = h;
    img.pixels = std::move(px);
    return img;
}

struct ResizeCase {
    const char *name;
    ArgbImage src;
    UINT w, h;
    DWORD filter;
    std::vector<uint32_t> expected;
};

TEST(TextureResize, each_filter_gives_the_documented_texels) {
    // Opaque black, red, green and blue.
    const uint32_t A = 0xFF000000, B = 0xFFFF0000, C = 0xFF00FF00, D = 0xFF0000FF;
    // Worked numbers: box averages red, green, blue and black to 255 / 4 ≈ 0x40 per channel.
    // Linear samples the 2-texel row at x = -0.25, 0.25, 0.75 and 1.25, so wrapping gives red
    // weights 0.25, 0.25, 0.75, 0.75 (0x40, 0xBF), while mirroring turns the outer two into A and
    // B. Triangle maps each output texel onto two source texels, averaging A and B to 0x80.
    const ResizeCase cases[] = {
        {"point doubles every texel", Image(2, 1, {A, B}), 4, 1, D3DX_FILTER_POINT, {A, A, B, B}},
        {"none copies the corner and pads with transparent black",
         Image(2, 1, {A, B}),
         3,
         2,
         D3DX_FILTER_NONE,
         {A, B, 0, 0, 0, 0}},
        {"none crops a larger file", Image(3, 1, {A, B, C}), 2, 1, D3DX_FILTER_NONE, {A, B}},
        {"box averages 2 x 2 blocks",
         Image(2, 2, {B, C, D, A}),
         1,
         1,
         D3DX_FILTER_BOX,
         {0xFF404040}},
        {"linear wraps at the edges by default",
         Image(2, 1, {A, B}),
         4,
         1,
         D3DX_FILTER_LINEAR,
         {0xFF400000, 0xFF400000, 0xFFBF0000, 0xFFBF0000}},
        {"linear mirrors when asked",
         Image(2, 1, {A, B}),
         4,
         1,
         D3DX_FILTER_LINEAR | D3DX_FILTER_MIRROR,
         {A, 0xFF400000, 0xFFBF0000, B}},
        {"triangle averages what it covers",
         Image(4, 1, {A, B, B, B}),
         2,
         1,
         D3DX_FILTER_TRIANGLE,
         {0xFF800000, B}},
        {"same size is a copy whatever the filter",
         Image(2, 1, {A, D}),
         2,
         1,
         D3DX_FILTER_BOX,
         {A, D}},
    };
    for (const ResizeCase &c : cases) {
        ArgbImage out = qm::ResizeImage(c.src, c.w, c.h, c.filter);
        ASSERT_EQ(out.width, c.w) << c.name;
        ASSERT_EQ(out.height, c.h) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(out.pixels[i], c.expected[i]) << c.name << " texel " << i;
    }
}

// The key must match all 32 bits: 0xFFFD05FF differs in colour and 0x80FF00FF only in alpha, so
// both survive the first pass. A key of 0 leaves even black untouched.
TEST(TextureColorKey, only_pixels_equal_to_the_key_in_all_four_channels_turn_transparent_black) {
    ArgbImage img = Image(4, 1, {0xFFFF00FF, 0xFFFD05FF, 0x80FF00FF, 0xFF123456});
    qm::ApplyColorKey(img, 0xFFFF00FF);
    EXPECT_EQ(img.pixels, (std::vector<uint32_t>{0, 0xFFFD05FF, 0x80FF00FF, 0xFF123456}));
    qm::ApplyColorKey(img, 0xFFFD05FF);
    EXPECT_EQ(img.pixels[1], 0u);
    ArgbImage untouched = Image(1, 1, {0xFF000000});
    qm::ApplyColorKey(untouched, 0);
    EXPECT_EQ(untouched.pixels[0], 0xFF000000u) << "key 0 means no key, not black";
}

// Each format is written with the same four opaque colours. JPEG may drift by up to 80 per
// channel, the others must match exactly, and none reports alpha.
TEST(TextureDecode, bmp_png_and_jpeg_files_decode_to_their_pixels) {
    const std::vector<uint32_t> px = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    struct Case {
        const char *file;
        int tolerance; // JPEG is lossy
    } cases[] = {{"Data\\dec.bmp", 0}, {"Data\\dec.png", 0}, {"Data\\dec.jpg", 80}};
    for (const Case &c : cases) {
        WritePicture(c.file, 2, 2, px);
        ArgbImage img;
        bool alpha = true;
        ASSERT_TRUE(qm::DecodeImageFile(qm::ResolveAssetPath(c.file).c_str(), img, &alpha))
            << c.file;
        EXPECT_FALSE(alpha) << c.file;
        ASSERT_EQ(img.width, 2u);
        ASSERT_EQ(img.height, 2u);
        // Compares the four 8-bit channels one by one, so the tolerance applies per channel.
        for (size_t i = 0; i < px.size(); ++i)
            for (int shift : {0, 8, 16, 24})
                EXPECT_NEAR(int((img.pixels[i] >> shift) & 0xff), int((px[i] >> shift) & 0xff),
                            c.tolerance)
                    << c.file << " pixel " << i;
    }
    // A PNG written with alpha reports it and keeps the 0x40 alpha unchanged.
    WritePicture("Data\\alpha.png", 1, 1, {0x40FFFFFF}, true);
    ArgbImage img;
    bool alpha = false;
    ASSERT_TRUE(qm::DecodeImageFile(qm::ResolveAssetPath("Data\\alpha.png").c_str(), img, &alpha));
    EXPECT_TRUE(alpha);
    EXPECT_EQ(img.pixels[0], 0x40FFFFFFu);
}

class TextureFile : public ::testing::Test {
  protected:
    // One headless device serves every test of the suite; SetUp stops a test whose device was not
    // made.
    static void SetUpTestSuite() { drawing = new drawtest::Drawing(true); }
    static void TearDownTestSuite() {
        delete drawing;
        drawing = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(drawing->ok()) << "no headless device"; }
    static drawtest::Drawing *drawing;
};
drawtest::Drawing *TextureFile::drawing = nullptr;

// For the 3 x 5 file, sizes 0 and D3DX_DEFAULT round up to 4 x 8, D3DX_DEFAULT_NONPOW2 keeps 3 x
// 5, and an explicit 16 x 2 is taken as asked. In each case info reports the file's own size and
// format.
TEST_F(TextureFile, sizes_follow_the_request_and_default_sizes_round_up_to_powers_of_two) {
    WritePicture("Data\\Graphic\\odd.bmp", 3, 5, std::vector<uint32_t>(15, 0xFF336699));
    struct Case {
        UINT w, h, expectW, expectH;
    } cases[] = {{0, 0, 4, 8},
                 {D3DX_DEFAULT, D3DX_DEFAULT, 4, 8},
                 {D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 3, 5},
                 {16, 2, 16, 2}};
    for (const Case &c : cases) {
        IDirect3DTexture9 *tex = nullptr;
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(D3DXCreateTextureFromFileExA(
                      drawing->dev(), "Data\\Graphic\\odd.bmp", c.w, c.h, 1, 0, D3DFMT_UNKNOWN,
                      D3DPOOL_MANAGED, D3DX_FILTER_POINT, D3DX_DEFAULT, 0, &info, nullptr, &tex),
                  D3D_OK);
        ASSERT_NE(tex, nullptr);
        D3DSURFACE_DESC desc{};
        tex->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, c.expectW) << "asked " << c.w;
        EXPECT_EQ(desc.Height, c.expectH) << "asked " << c.h;
        EXPECT_EQ(info.Width, 3u);
        EXPECT_EQ(info.Height, 5u);
        EXPECT_EQ(info.ImageFileFormat, D3DXIFF_BMP);
        tex->Release();
    }
}

TEST_F(TextureFile, mip_levels_zero_make_the_whole_chain_down_to_one_texel) {
    // A 4 x 2 picture: red left half, blue right half.
    WritePicture("Data\\Graphic\\mips.png", 4, 2,
                 {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000,
                  0xFF0000FF, 0xFF0000FF});
    IDirect3DTexture9 *tex = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileExA(drawing->dev(), "Data\\Graphic\\mips.png", 0, 0, 0, 0,
                                           D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_LINEAR,
                                           D3DX_FILTER_LINEAR, 0, nullptr, nullptr, &tex),
              D3D_OK);
    // Mip levels 0 build the full chain: 4 x 2, 2 x 1, 1 x 1, three levels.
    ASSERT_EQ(tex->GetLevelCount(), 3u);
    // Level 1 averages each 2 x 2 block, and each block is of one colour, so it stays pure red
    // then pure blue.
    EXPECT_EQ(drawtest::ReadTexture(tex, 1), (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF}));
    std::vector<uint32_t> last = drawtest::ReadTexture(tex, 2);
    ASSERT_EQ(last.size(), 1u);
    // Half red and half blue average to 127.5, stored as 0x80 in both the red and blue channels.
    EXPECT_EQ(last[0], 0xFF800080u) << "the last level is the average of the picture";
    tex->Release();
}

// The key turns the magenta texel to 0 and leaves the other. Although D3DFMT_UNKNOWN is asked for,
// the texture comes back with an alpha channel.
TEST_F(TextureFile, the_colour_key_makes_opaque_magenta_transparent_black) {
    WritePicture("Data\\Graphic\\Sprite\\keyed.bmp", 2, 1, {0xFFFF00FF, 0xFF20C040});
    IDirect3DTexture9 *tex = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileExA(drawing->dev(), "Data\\Graphic\\Sprite\\keyed.bmp", 2, 1,
                                           1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                           D3DX_DEFAULT, 0xFFFF00FF, nullptr, nullptr, &tex),
              D3D_OK);
    EXPECT_EQ(drawtest::ReadTexture(tex), (std::vector<uint32_t>{0x00000000, 0xFF20C040}));
    D3DSURFACE_DESC desc{};
    tex->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8) << "a keyed texture needs an alpha channel";
    tex->Release();
}

TEST_F(TextureFile, paths_match_folders_and_names_without_regard_to_case) {
    WritePicture("Data\\Graphic\\Sprite\\Mixed.bmp", 1, 1, {0xFF010203});
    IDirect3DTexture9 *tex = nullptr;
    // Every part of the path differs in case from the written file.
    EXPECT_EQ(D3DXCreateTextureFromFileA(drawing->dev(), "data\\GRAPHIC\\sprite\\mixed.BMP", &tex),
              D3D_OK);
    ASSERT_NE(tex, nullptr);
    tex->Release();
}

TEST_F(TextureFile, a_missing_or_damaged_file_fails_leaves_no_texture_and_is_reported_once) {
    {
        // The file starts with the BMP signature but holds no valid header, so decoding fails
        // rather than the file lookup.
        std::string path = drawtest::DataRoot() + "/Data/Graphic/broken.bmp";
        FILE *f = std::fopen(path.c_str(), "wb");
        std::fputs("BM this is not a bitmap", f);
        std::fclose(f);
    }
    for (const char *file : {"Data\\Graphic\\nothing_here.png", "Data\\Graphic\\broken.bmp"}) {
        // Starts non-null so the check below shows that the failing call clears it.
        IDirect3DTexture9 *tex = reinterpret_cast<IDirect3DTexture9 *>(0x1);
        testing::internal::CaptureStderr();
        HRESULT first = D3DXCreateTextureFromFileA(drawing->dev(), file, &tex);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(FAILED(first)) << file;
        EXPECT_EQ(tex, nullptr) << file;
        EXPECT_NE(said.find(file), std::string::npos) << "the message names the file: " << said;

        // A second attempt at the same file still fails but writes nothing to stderr.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileA(drawing->dev(), file, &tex)));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "said once only";
    }
    D3DXIMAGE_INFO info{};
    // Reading only the image information of a missing file fails too.
    EXPECT_TRUE(FAILED(D3DXGetImageInfoFromFileA("Data\\Graphic\\nothing_here.png", &info)));
}

using Bytes = std::vector<unsigned char>;

// Maps a Windows-style asset path through ResolveAssetPath and reads the file whole; a file that
// cannot be opened gives an empty vector.
Bytes ReadFile(const std::string &winPath) {
    std::ifstream in(qm::ResolveAssetPath(winPath.c_str()), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string &winPath, const Bytes &b) {
    std::ofstream out(qm::ResolveAssetPath(winPath.c_str()), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}

// Writes v as four bytes at `at`, most significant first when bigEndian; the caller must keep at +
// 4 within b.
void Put32(Bytes &b, size_t at, uint32_t v, bool bigEndian) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (bigEndian ? 24 - 8 * i : 8 * i));
}

// Computes CRC-32 with the reflected polynomial 0xEDB88320, an all-ones start and a final
// inversion, as PNG chunk checksums use. 0u - (c & 1u) is all ones when the low bit is set and
// zero otherwise, so the polynomial is applied only then.
uint32_t Crc32(const unsigned char *p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A Huffman table whose code counts add up to 257: one more code than a table can hold.
// Inserted before a sound picture's own tables, which would otherwise redefine it.
Bytes WithOverfullHuffmanTable(const Bytes &jpeg) {
    // Builds a DHT segment: marker FF C4, then length 0x0114 = 276 (2 length bytes, 1 class/id
    // byte, 16 counts, 257 symbols), then table class 0, id 0. The counts give 255 codes of length
    // 8 and 2 of length 9.
    Bytes dht = {0xFF, 0xC4, 0x01, 0x14, 0x00};
    for (int i = 0; i < 16; ++i)
        dht.push_back(i == 7 ? 255 : i == 8 ? 2 : 0);
    for (int i = 0; i < 257; ++i)
        dht.push_back(uint8_t(i));
    // Inserted right after the first two bytes, the start-of-image marker, so it comes before the
    // picture's own tables.
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), dht.begin(), dht.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

TEST_F(TextureFile, a_jpeg_with_an_overfull_huffman_table_is_refused_by_name) {
    WritePicture("Data\\Graphic\\sound.jpg", 8, 8, std::vector<uint32_t>(64, 0xFF3080C0));
    WriteFile("Data\\Graphic\\overfull.jpg",
              WithOverfullHuffmanTable(ReadFile("Data\\Graphic\\sound.jpg")));
    IDirect3DTexture9 *tex = nullptr;
    // The untouched picture loads, so the later failure comes from the inserted table alone.
    ASSERT_EQ(D3DXCreateTextureFromFileA(drawing->dev(), "Data\\Graphic\\sound.jpg", &tex), D3D_OK);
    tex->Release();

    testing::internal::CaptureStderr();
    HRESULT hr = D3DXCreateTextureFromFileA(drawing->dev(), "Data\\Graphic\\overfull.jpg", &tex);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(FAILED(hr));
    EXPECT_EQ(tex, nullptr);
    EXPECT_NE(said.find("overfull.jpg"), std::string::npos) << said;
}

// Headers claiming 16384 x 16384 (1 GiB of pixels) in each format are refused from the header,
// before anything is allocated for them; the game's own sizes still load.
TEST_F(TextureFile, pictures_larger_than_any_the_game_uses_are_refused_from_their_header) {
    // Only the header is rewritten; the pixel data stays 2 x 2. A width of 4097 is refused while
    // 4096 loads, so the width limit lies between them.
    const std::vector<uint32_t> px(4, 0xFF102030);
    struct Case {
        const char *file;
        UINT w, h;
        bool loads;
    } cases[] = {{"Data\\Graphic\\huge.bmp", 16384, 16384, false},
                 {"Data\\Graphic\\huge.png", 16384, 16384, false},
                 {"Data\\Graphic\\huge.jpg", 16384, 16384, false},
                 {"Data\\Graphic\\wide.png", 4097, 2, false},
                 {"Data\\Graphic\\limit.bmp", 4096, 2, true},
                 {"Data\\Graphic\\banner.png", 2048, 512, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        std::string file = c.file;
        std::string ext = file.substr(file.size() - 3);
        WritePicture(file, 2, 2, px);
        Bytes b = ReadFile(file);
        if (ext == "bmp") {
            // In a BMP, the 14-byte file header followed by the info header's size field puts
            // width at offset 18 and height at 22, both little-endian.
            Put32(b, 18, c.w, false);
            Put32(b, 22, c.h, false);
        } else if (ext == "png") {
            Put32(b, 16, c.w, true); // IHDR: width, height, then its checksum
            Put32(b, 20, c.h, true);
            // Past the 8-byte signature and IHDR's 4-byte length, the chunk type starts at 12 and
            // the data at 16. The checksum covers the type and 13 data bytes, 17 in all, and sits
            // at 29.
            Put32(b, 29, Crc32(b.data() + 12, 17), true);
        } else {
            // After the FF C0 marker come a 2-byte length and a 1-byte precision, so height is at
            // i + 5 and width at i + 7, both big-endian. The bound i + 8 < size keeps every write
            // inside b.
            for (size_t i = 2; i + 8 < b.size(); ++i)
                if (b[i] == 0xFF && b[i + 1] == 0xC0) { // start of frame: height, then width
                    b[i + 5] = uint8_t(c.h >> 8), b[i + 6] = uint8_t(c.h);
                    b[i + 7] = uint8_t(c.w >> 8), b[i + 8] = uint8_t(c.w);
                    break;
                }
        }
        WriteFile(file, b);

        D3DXIMAGE_INFO info{};
        HRESULT hr = D3DXGetImageInfoFromFileA(c.file, &info);
        // The rewritten size alone separates the accepted cases from the refused ones here.
        ASSERT_EQ(SUCCEEDED(hr), c.loads) << "the header alone decides";
        if (!c.loads) {
            IDirect3DTexture9 *tex = nullptr;
            testing::internal::CaptureStderr();
            EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileA(drawing->dev(), c.file, &tex)));
            std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(tex, nullptr);
            EXPECT_NE(said.find(c.file), std::string::npos) << said;
            EXPECT_NE(said.find("larger"), std::string::npos) << said;
        } else {
            // For accepted files, info reports the rewritten header size, not the 2 x 2 actually
            // stored.
            EXPECT_EQ(info.Width, c.w);
            EXPECT_EQ(info.Height, c.h);
        }
    }
}

} // namespace
