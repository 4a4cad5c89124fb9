// The painter: pictures for the Data folder are painted in code on a floating-point RGBA canvas
// and written as BMP, PNG or JPEG. Shapes are signed-distance functions, so every edge is
// anti-aliased the same way whatever the shape; paints (solid, gradients, noise) are functions
// of the pixel position, so any shape can be filled with any paint.
//
// Coordinates are in pixels; the centre of pixel (x, y) is (x + 0.5, y + 0.5). Colours are
// straight (not premultiplied) alpha, 0..1 per channel. Everything is deterministic: noise is
// seeded, nothing depends on time or addresses.
#pragma once
#include "assetgen/core/registry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen::paint {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// 0xAARRGGBB, the way the game writes colours (the key is 0xFFFF00FF).
Rgba Hex(uint32_t argb);
// 0xRRGGBB, opaque, with an optional alpha.
Rgba Rgb(uint32_t rgb, float a = 1.0f);
uint32_t ToArgb(const Rgba &c);
Rgba Mix(const Rgba &a, const Rgba &b, float t);
Rgba Shade(const Rgba &c, float f); // f < 1 darkens, f > 1 lightens towards white
Rgba WithAlpha(const Rgba &c, float a);

struct Vec2 {
    float x = 0, y = 0;
};

class Image {
  public:
    Image() = default;
    Image(int w, int h, Rgba fill = {});
    int Width() const { return w_; }
    int Height() const { return h_; }
    Rgba &At(int x, int y) { return px_[size_t(y) * size_t(w_) + size_t(x)]; }
    const Rgba &At(int x, int y) const { return px_[size_t(y) * size_t(w_) + size_t(x)]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    // Alpha-composites c over the pixel, scaled by coverage (0..1). Outside pixels are ignored.
    void Blend(int x, int y, const Rgba &c, float coverage = 1.0f);
    std::vector<Rgba> &Pixels() { return px_; }
    const std::vector<Rgba> &Pixels() const { return px_; }

  private:
    int w_ = 0, h_ = 0;
    std::vector<Rgba> px_;
};

// ---- paints ---------------------------------------------------------------------------------
using Paint = std::function<Rgba(float x, float y)>;
struct Stop {
    float t;
    Rgba c;
};
Paint Solid(Rgba c);
Paint Linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
Paint Radial(Vec2 centre, float radius, std::vector<Stop> stops);
// Colour at t along the stops (clamped at both ends).
Rgba Sample(const std::vector<Stop> &stops, float t);
// A paint modulated by value noise: brightness varies by +-amount at the given feature size.
Paint Noisy(Paint base, float amount, float scale, uint32_t seed);

// ---- noise and random numbers ----------------------------------------------------------------
// A small deterministic generator (xorshift-multiply), the same sequence on every platform.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next();
    float Uniform();                 // [0, 1)
    float Range(float lo, float hi); // [lo, hi)
};
float ValueNoise(float x, float y, uint32_t seed);       // smooth, 0..1
float Fbm(float x, float y, int octaves, uint32_t seed); // 0..1
// Adds brightness noise (+-amount) to every pixel with alpha, feature size `scale` pixels.
void AddNoise(Image &img, float amount, float scale, uint32_t seed, int octaves = 3);

// ---- shapes ---------------------------------------------------------------------------------
// A shape is a signed distance (negative inside, in pixels) and a bounding box.
struct Shape {
    std::function<float(float x, float y)> dist;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape Rect(float x0, float y0, float x1, float y1);
Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
Shape Polygon(std::vector<Vec2> points);                         // any simple polygon
Shape Line(float x0, float y0, float x1, float y1, float width); // round caps
Shape Polyline(const std::vector<Vec2> &points, float width);    // round joins
Shape Star(float cx, float cy, float outer, float inner, int points, float rotationDeg = -90);
Shape Union(const Shape &a, const Shape &b);
Shape Subtract(const Shape &a, const Shape &b);
Shape Intersect(const Shape &a, const Shape &b);
Shape Rotate(const Shape &s, float cx, float cy, float degrees);
Shape Translate(const Shape &s, float dx, float dy);
Shape Grow(const Shape &s, float by); // by > 0 fattens, < 0 thins

void Fill(Image &img, const Paint &p);
void Fill(Image &img, Rgba c);
void FillShape(Image &img, const Shape &s, const Paint &p);
void FillShape(Image &img, const Shape &s, Rgba c);
// A stroke of the given width centred on the shape's edge.
void StrokeShape(Image &img, const Shape &s, float width, Rgba c);
// The usual cartoon look: a fill with a darker outline of `outline` pixels around it.
void FillOutlined(Image &img, const Shape &s, const Paint &p, Rgba line, float outline);
void FillOutlined(Image &img, const Shape &s, Rgba c, Rgba line, float outline);
// Coverage of pixel centre for a distance (0 outside, 1 inside, a one-pixel ramp between).
float Coverage(float dist);

// ---- layers ---------------------------------------------------------------------------------
// Draws src over dst with its top-left at (x, y), scaled by opacity.
void Blit(Image &dst, const Image &src, int x, int y, float opacity = 1.0f);
// Draws src scaled (bilinear) into the rectangle (x, y, w, h) of dst.
void BlitScaled(Image &dst, const Image &src, float x, float y, float w, float h,
                float opacity = 1.0f);
// Draws src rotated by `degrees` (clockwise on screen) and scaled, its centre at (cx, cy).
void BlitRotated(Image &dst, const Image &src, float cx, float cy, float degrees,
                 float scale = 1.0f, float opacity = 1.0f);
// Area-averaged resize (good for painting big and shrinking).
Image Resize(const Image &src, int w, int h);
Image Crop(const Image &src, int x, int y, int w, int h);
// Separable box blur applied three times (close to a Gaussian), on premultiplied colour.
void Blur(Image &img, float radius);
// A layer of `c` covering every pixel within `width` of the layer's opaque parts.
Image OutlineOf(const Image &layer, float width, Rgba c);
// Draws layer over dst at (x, y) with an outline around it.
void BlitOutlined(Image &dst, const Image &layer, int x, int y, float width, Rgba c);
// Draws a soft shadow of the layer (offset dx, dy, blurred) then the layer itself.
void BlitShadowed(Image &dst, const Image &layer, int x, int y, float dx, float dy, float blur,
                  Rgba c);
// Multiplies every pixel's colour (not alpha) by c, e.g. to tint a grey layer.
void Tint(Image &img, Rgba c);
// Adds a vignette: darkens towards the corners by up to `strength`.
void Vignette(Image &img, float strength);

// ---- text -----------------------------------------------------------------------------------
enum class Align { Left, Centre, Right };
struct TextStyle {
    float size = 24; // pixel height of the em square
    Rgba color{1, 1, 1, 1};
    bool bold = true;  // the game's font is drawn heavy
    float spacing = 0; // extra pixels between characters
    std::string font;  // empty: the shipped font
};
// Renders UTF-8 text into its own tight layer; baseline and pen advance are reported.
struct TextLayer {
    Image img;
    int originX = 0;   // where the pen started inside img
    int baseline = 0;  // baseline row inside img
    float advance = 0; // total pen advance
};
// The code points of a UTF-8 string; a byte that does not start a whole sequence within the
// string (a cut sequence, a stray continuation byte) becomes one U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string &s);
TextLayer RenderText(const std::string &utf8, const TextStyle &st);
float TextWidth(const std::string &utf8, const TextStyle &st);
// Draws text with its baseline at y; x is the left, centre or right edge per align.
void DrawText(Image &img, const std::string &utf8, float x, float y, const TextStyle &st,
              Align align = Align::Left);
// Text with an outline of `outline` pixels in `line` colour, and a paint (e.g. a gradient)
// for the letters instead of the style's colour when given.
void DrawTextOutlined(Image &img, const std::string &utf8, float x, float y, const TextStyle &st,
                      Rgba line, float outline, Align align = Align::Left,
                      const Paint *fill = nullptr);
// Draws text centred in a box (both ways), shrinking the size until it fits the width.
void DrawTextInBox(Image &img, const std::string &utf8, float x, float y, float w, float h,
                   TextStyle st, Rgba line = {}, float outline = 0);

// ---- output ---------------------------------------------------------------------------------
// Makes the picture opaque on a key colour: pixels with alpha below `threshold` become exactly
// the key; the rest keep their colour, made opaque. Painted pixels that happen to equal the key
// are nudged off it so they stay visible.
void FlattenOnKey(Image &img, Rgba key, float threshold = 0.5f);
// Composites onto an opaque background colour.
void Flatten(Image &img, Rgba background);

Bytes EncodeBmp24(const Image &img);
Bytes EncodeBmp32(const Image &img);
Bytes EncodePng(const Image &img, bool alpha = true);
Bytes EncodeJpeg(const Image &img, int quality = 92);
// 8-bit RGBA rows, top row first (what the encoders consume).
std::vector<uint8_t> ToRgba8(const Image &img);

// ---- input ----------------------------------------------------------------------------------
// Reads a BMP, PNG or JPEG back; false when the bytes are not a picture.
bool DecodeImage(const Bytes &file, Image &out);
bool ImageSize(const Bytes &file, int &w, int &h);

} // namespace assetgen::paint
