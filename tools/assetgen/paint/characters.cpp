/*
 * Paints the game's characters and the battery pickup into an Image with the painter's shape and
 * paint calls. Each figure is built back to front, so later shapes cover earlier ones. Every
 * public drawing function turns its size into a unit u (height/100, or r/30 for the head) and
 * places every part by multiples of u, so one layout serves any size. Blob gives most parts a
 * top-lit shaded fill and an ink outline, while DrawEye and DrawMouthAt draw the expressions that
 * the hero and the mice share. DrawHero calls DrawHeroHead, and it calls DrawHeld for the front
 * arm only.
 */
#include "assetgen/paint/characters.h"

#include "assetgen/paint/style.h"

#include <algorithm>
#include <cmath>

namespace assetgen::paint {

namespace {

// Degrees-to-radians factor, used for arm angles and, divided out, to turn the fish's arm
// direction back into degrees for Rotate.
const float kRad = 3.14159265f / 180.0f;
// Shared palette: the hero's skin, hair and clothes, the pink of cheeks and mouse parts, and the
// ink of eyes and mouths.
const Rgba kSkin = Rgb(0xFFDDB5);
const Rgba kHair = Rgb(0x7A4424);
const Rgba kTunic = Rgb(0x3E7FE0);
const Rgba kTrousers = Rgb(0x2B4C8C);
const Rgba kScarf = Rgb(0xE8403A);
const Rgba kShoe = Rgb(0xB5542A);
const Rgba kPink = Rgb(0xFF9DB0);
const Rgba kEyeInk = Rgb(0x1E1410);

// Outline width grows with the figure's unit but never drops below 1.2 px, so small icons keep a
// visible line; e.g. u = 0.3 gives 1.2, u = 2 gives 4.8.
float LineW(float u) {
    return std::max(1.2f, 2.4f * u);
}

void Blob(Image &img, const Shape &s, Rgba fill, float u, float shadeAmount = 0.12f) {
    // A soft top-lit shading keeps flat cartoon fills from looking like cut paper.
    float cy0 = s.y0, cy1 = s.y1;
    // Vertical gradient over the shape's y0..y1 span, lighter by shadeAmount at the top and darker
    // by the same amount at the bottom; Shade above 1 blends toward white, below 1 scales toward
    // black.
    Paint p = Linear({0, cy0}, {0, cy1},
                     {{0, Shade(fill, 1 + shadeAmount)}, {1, Shade(fill, 1 - shadeAmount)}});
    FillOutlined(img, s, p, palette::kInk, LineW(u));
}

// Eyes drawn at (x, y) with size r (half height of an open eye).
void DrawEye(Image &img, float x, float y, float r, Eyes e, float side) {
    // Stroke width follows the eye size with a 1.2 px floor. `side` is 1 for the left eye and -1
    // for the right, and it mirrors the shapes that are not symmetric.
    float lw = std::max(1.2f, r * 0.45f);
    switch (e) {
    case Eyes::Open:
    case Eyes::Fierce:
        // Solid dark oval with a small white highlight up and to the left of its centre.
        FillShape(img, Ellipse(x, y, r * 0.62f, r), kEyeInk);
        FillShape(img, Circle(x - r * 0.18f, y - r * 0.4f, r * 0.28f), Rgb(0xFFFFFF));
        if (e == Eyes::Fierce) // a brow slanting down to the nose
            FillShape(img,
                      Line(x - r * 0.9f * side, y - r * 1.7f, x + r * 0.9f * side, y - r * 1.15f,
                           lw * 1.2f),
                      kEyeInk);
        break;
    case Eyes::Happy:
        // An arch whose middle point sits half a radius above its ends, since y grows downward.
        FillShape(
            img,
            Polyline(
                {{x - r * 0.7f, y + r * 0.2f}, {x, y - r * 0.5f}, {x + r * 0.7f, y + r * 0.2f}},
                lw),
            kEyeInk);
        break;
    case Eyes::Squeeze: // > <
        // With side 1 the chevron's point is on the right, with side -1 on the left, so the two
        // eyes squeeze toward each other.
        FillShape(img,
                  Polyline({{x - r * 0.6f * side, y - r * 0.6f},
                            {x + r * 0.5f * side, y},
                            {x - r * 0.6f * side, y + r * 0.6f}},
                           lw),
                  kEyeInk);
        break;
    case Eyes::Tired:
        // Only the lower half of the open eye (the rect spans y to y + r), capped by a lid line
        // across its middle.
        FillShape(img, Intersect(Ellipse(x, y, r * 0.62f, r), Rect(x - r, y, x + r, y + r)),
                  kEyeInk);
        FillShape(img, Line(x - r * 0.8f, y, x + r * 0.8f, y, lw), kEyeInk);
        break;
    case Eyes::Spiral: {
        // 41 points turning 0.45 rad each, 18 rad or nearly three turns in all, while the radius
        // grows linearly from 0 to 0.95 r.
        std::vector<Vec2> pts;
        for (int i = 0; i <= 40; ++i) {
            float a = i * 0.45f, rr = r * 0.95f * i / 40.0f;
            pts.push_back({x + std::cos(a) * rr, y + std::sin(a) * rr});
        }
        FillShape(img, Polyline(pts, lw * 0.8f), kEyeInk);
        break;
    }
    }
}

void DrawMouthAt(Image &img, float x, float y, float w, Mouth m) {
    // `w` is the mouth's width; the stroke follows it with a 1.2 px floor.
    float lw = std::max(1.2f, w * 0.16f);
    switch (m) {
    case Mouth::Smile: {
        std::vector<Vec2> pts;
        // 13 points with t from -1 to 1; the offset (1 - t²)·0.28w is 0 at the corners and deepest
        // in the middle, which makes a smile because y grows downward.
        for (int i = 0; i <= 12; ++i) {
            float t = -1 + i / 6.0f;
            pts.push_back({x + t * w * 0.5f, y + (1 - t * t) * w * 0.28f});
        }
        FillShape(img, Polyline(pts, lw), kEyeInk);
        break;
    }
    case Mouth::Grin:
    case Mouth::Open: {
        // Grin is the lower half of an ellipse with a tongue clipped inside it near its bottom
        // edge; Open is a smaller oval set lower.
        float h = m == Mouth::Grin ? w * 0.42f : w * 0.5f;
        Shape mouth = m == Mouth::Grin
                          ? Intersect(Ellipse(x, y, w * 0.5f, h), Rect(x - w, y, x + w, y + h))
                          : Ellipse(x, y + h * 0.4f, w * 0.32f, h * 0.55f);
        FillOutlined(img, mouth, Rgb(0x8A2A2A), kEyeInk, lw * 0.8f);
        if (m == Mouth::Grin)
            FillShape(img, Intersect(mouth, Ellipse(x, y + h, w * 0.3f, h * 0.45f)), Rgb(0xFF7A88));
        break;
    }
    case Mouth::Wobble: {
        std::vector<Vec2> pts;
        for (int i = 0; i <= 16; ++i) {
            float t = -1 + i / 8.0f;
            // sin(t·9.4) over t from -1 to 1 covers 18.8 rad, about three full waves, each 0.1w
            // high.
            pts.push_back({x + t * w * 0.5f, y + std::sin(t * 9.4f) * w * 0.1f});
        }
        FillShape(img, Polyline(pts, lw), kEyeInk);
        break;
    }
    case Mouth::Frown: {
        std::vector<Vec2> pts;
        for (int i = 0; i <= 12; ++i) {
            float t = -1 + i / 6.0f;
            // The mirror of Smile: the corners lie t²·0.25w below y and the middle sits at y, so
            // the curve bows upward.
            pts.push_back({x + t * w * 0.45f, y + t * t * w * 0.25f});
        }
        FillShape(img, Polyline(pts, lw), kEyeInk);
        break;
    }
    case Mouth::Flat:
        FillShape(img, Line(x - w * 0.3f, y + w * 0.1f, x + w * 0.3f, y + w * 0.1f, lw), kEyeInk);
        break;
    }
}

} // namespace

void DrawHeroHead(Image &img, float cx, float cy, float r, Eyes eyes, Mouth mouth, float dir) {
    // The head is laid out for radius 30, so u = r/30; e.g. r = 60 gives u = 2, eyes 20 px either
    // side of the face centre and 12 px in half height.
    float u = r / 30.0f;
    // Back tuft of hair, behind the head.
    if (dir != 0)
        Blob(img,
             Polygon({{cx - dir * 20 * u, cy - 18 * u},
                      {cx - dir * 36 * u, cy - 20 * u},
                      {cx - dir * 27 * u, cy - 6 * u}}),
             kHair, u);
    // Skin disc with half the default shading, drawn first so the hair and face cover it.
    Blob(img, Circle(cx, cy, r), kSkin, u, 0.06f);
    // Hair: a cap over the top of the head with a fringe, leaving the face free.
    Shape face =
        Intersect(Ellipse(cx + dir * 5 * u, cy + 12 * u, 29 * u, 25 * u), Circle(cx, cy, r));
    // Hair is the head circle minus the face area, an ellipse shifted down and toward dir, so the
    // cap is thicker on the back of the head; the triangle adds a fringe spike 12u above the
    // crown.
    Shape hair = Subtract(Circle(cx, cy, r), face);
    hair = Union(hair, Polygon({{cx - 4 * u, cy - r + 2 * u},
                                {cx + 10 * u, cy - r - 12 * u},
                                {cx + 12 * u, cy - r + 4 * u}}));
    // Ink-filled hair grown by the line width; the slightly smaller skin disc then repaints its
    // inside, so the ink remains only as a rim around the cap and the spike.
    FillShape(img, Grow(hair, LineW(u)), palette::kInk);
    FillShape(img, Circle(cx, cy, r - LineW(u) * 0.2f), Solid(kSkin));
    FillShape(img, face, Solid(kSkin));
    // Hair gradient from a lighter shade at the crown to the plain hair colour at the head's
    // centre line.
    FillShape(img, hair, Linear({0, cy - r}, {0, cy}, {{0, Shade(kHair, 1.25f)}, {1, kHair}}));
    // This final stroke of the whole circle outlines the face side too, which the grown hair
    // covered only around the cap.
    StrokeShape(img, Circle(cx, cy, r), LineW(u), palette::kInk);
    // Face, turned a little towards dir.
    float fx = cx + dir * 7 * u;
    float ex = 10 * u;
    // The left eye gets side 1 and the right side -1, so mirrored expressions face each other.
    DrawEye(img, fx - ex, cy + 6 * u, 6 * u, eyes, 1);
    DrawEye(img, fx + ex, cy + 6 * u, 6 * u, eyes, -1);
    // Cheek blushes at 70% opacity, 8u outside each eye and a little lower.
    FillShape(img, Ellipse(fx - ex - 8 * u, cy + 17 * u, 5 * u, 3 * u), WithAlpha(kPink, 0.7f));
    FillShape(img, Ellipse(fx + ex + 8 * u, cy + 17 * u, 5 * u, 3 * u), WithAlpha(kPink, 0.7f));
    DrawMouthAt(img, fx, cy + 19 * u, 11 * u, mouth);
}

static void DrawHeld(Image &img, Held held, float hx, float hy, float u, float armDeg, float dir) {
    // Held across the fist: forward when the arm hangs, upward when it points ahead.
    float a = armDeg * kRad;
    // (dx, dy) is the held object's axis: armDeg 0 gives (dir, 0), pointing forward, and 90 gives
    // (0, -1), straight up because y grows downward.
    float dx = std::cos(a) * dir, dy = -std::sin(a);
    switch (held) {
    case Held::None:
        break;
    case Held::Knife: {
        // The blade runs from 6u to 34u along the axis; (nx, ny) is the axis turned a quarter
        // turn, widening the base 4u to one side and 3u to the other.
        float bx = hx + dx * 6 * u, by = hy + dy * 6 * u;
        float tx = hx + dx * 34 * u, ty = hy + dy * 34 * u;
        float nx = -dy, ny = dx;
        Blob(
            img,
            Polygon(
                {{bx + nx * 4 * u, by + ny * 4 * u}, {tx, ty}, {bx - nx * 3 * u, by - ny * 3 * u}}),
            Rgb(0xDDE6EE), u, 0.2f);
        // Handle from behind the fist to the blade base, drawn after the blade so it covers the
        // base.
        Blob(img, Line(hx - dx * 4 * u, hy - dy * 4 * u, bx, by, 6 * u), Rgb(0x6B3A1E), u);
        break;
    }
    case Held::Kendama: {
        // Stick 22u long through the fist; a thin ink string runs from its end to the ball, whose
        // sideways offsets are fixed and do not turn with the axis.
        Blob(img, Line(hx - dx * 6 * u, hy - dy * 6 * u, hx + dx * 16 * u, hy + dy * 16 * u, 5 * u),
             Rgb(0xC98A4A), u);
        FillShape(img,
                  Line(hx + dx * 16 * u, hy + dy * 16 * u, hx + dx * 24 * u + 10 * u,
                       hy + dy * 24 * u + 6 * u, 1.2f * u),
                  palette::kInk);
        Blob(img, Circle(hx + dx * 24 * u + 10 * u, hy + dy * 24 * u + 8 * u, 8 * u), Rgb(0xE23B3B),
             u, 0.3f);
        break;
    }
    case Held::Kunai: {
        // Blade triangle 10u wide at 6u past the fist, tip at 26u; the circle behind the fist is
        // its round end.
        float tx = hx + dx * 26 * u, ty = hy + dy * 26 * u;
        Blob(img,
             Polygon({{hx + dx * 6 * u - dy * 5 * u, hy + dy * 6 * u + dx * 5 * u},
                      {tx, ty},
                      {hx + dx * 6 * u + dy * 5 * u, hy + dy * 6 * u - dx * 5 * u}}),
             Rgb(0x8C96A6), u, 0.25f);
        Blob(img, Circle(hx - dx * 5 * u, hy - dy * 5 * u, 3.5f * u), Rgb(0x8C96A6), u);
        break;
    }
    case Held::Tuna: {
        // Held by the tail, nose forward along the arm.
        float ax = std::sin(a) * dir, ay = std::cos(a);
        float cx = hx + ax * 24 * u, cy = hy + ay * 24 * u;
        // Arm direction in degrees; each fish part is laid out horizontally around (cx, cy) and
        // turned by it, with the tail at the -x end toward the hand.
        float deg = std::atan2(ay, ax) / kRad;
        Shape tail = Rotate(Polygon({{cx - 30 * u, cy},
                                     {cx - 40 * u, cy - 10 * u},
                                     {cx - 37 * u, cy},
                                     {cx - 40 * u, cy + 10 * u}}),
                            cx, cy, deg);
        Blob(img, tail, Rgb(0x3A5A90), u);
        Shape body = Rotate(Ellipse(cx, cy, 28 * u, 9 * u), cx, cy, deg);
        // Gradient across the body, perpendicular to the arm, from light on one flank to dark on
        // the other.
        FillOutlined(img, body,
                     Linear({cx - ay * 9 * u, cy + ax * 9 * u}, {cx + ay * 9 * u, cy - ax * 9 * u},
                            {{0, Rgb(0xE8EEF6)},
                             {0.45f, Rgb(0xA8B8D0)},
                             {0.6f, Rgb(0x4A6AA0)},
                             {1, Rgb(0x24386A)}}),
                     palette::kInk, LineW(u));
        // Fin on the body's upper edge before rotation.
        FillShape(img,
                  Rotate(Polygon({{cx - 6 * u, cy - 8 * u},
                                  {cx + 2 * u, cy - 15 * u},
                                  {cx + 6 * u, cy - 8 * u}}),
                         cx, cy, deg),
                  Rgb(0xF2C23A));
        // Eye 19u toward the nose and 2u off the axis, with a small white glint.
        float ex = cx + ax * 19 * u - ay * 2 * u, ey = cy + ay * 19 * u + ax * 2 * u;
        FillShape(img, Circle(ex, ey, 2.2f * u), palette::kInk);
        FillShape(img, Circle(ex - 0.6f * u, ey - 0.6f * u, 0.8f * u), Rgb(0xFFFFFF));
        break;
    }
    }
}

void DrawHero(Image &img, float x, float fy, float height, const HeroPose &p) {
    // The figure sits on a 100-unit grid with the feet at fy; e.g. height 200 gives u = 2, a head
    // of radius 56 centred 140 px above the feet, and shoulders 76 px up.
    float u = height / 100.0f, d = p.dir;
    float headY = fy - 70 * u, headR = 28 * u;
    float shoulderY = fy - 38 * u;
    auto arm = [&](float side, float angle, bool front) {
        // Shoulders sit 12u either side of the centre; side -d is the back shoulder and d the
        // front.
        float sx = x + side * 12 * u, sy = shoulderY;
        float a = angle * kRad;
        // A raised arm stretches so the hand clears the big head.
        float len = angle > 105 ? 31 * u : 20 * u;
        // Angle 0 hangs the hand straight down, 90 holds it forward at shoulder height, and 180
        // holds it straight up; e.g. angle 90 with d = 1 puts the hand 20u right of the shoulder.
        float hx = sx + std::sin(a) * d * len, hy = sy + std::cos(a) * len;
        Blob(img, Line(sx, sy, hx, hy, 8 * u), kTunic, u);
        Blob(img, Circle(hx, hy, 5.5f * u), kSkin, u);
        // Only the front arm carries the held object, drawn after the hand so the object lies over
        // the fist.
        if (front) DrawHeld(img, p.held, hx, hy, u, angle, d);
    };
    // Scarf tail streaming behind.
    if (p.scarfFlying)
        Blob(img,
             Polygon({{x - d * 4 * u, fy - 44 * u},
                      {x - d * 34 * u, fy - 52 * u},
                      {x - d * 30 * u, fy - 44 * u},
                      {x - d * 38 * u, fy - 38 * u},
                      {x - d * 6 * u, fy - 38 * u}}),
             kScarf, u);
    // Back arm first, so the legs, body and head overlap it.
    arm(-d, p.backArm, false);
    // Legs and shoes.
    for (int side = -1; side <= 1; side += 2) {
        // Stride spreads the legs along dir: at stride 1 and d = 1 the right leg moves to x + 13u
        // with its shoe centred 9u further forward, and the left leg moves to x - 13u with its
        // shoe only 1u forward.
        float lx = x + side * 7 * u + side * d * p.stride * 6 * u;
        float fx = lx + d * (2 + p.stride * side * 4) * u;
        Blob(img, RoundRect(lx - 5 * u, fy - 20 * u, lx + 5 * u, fy - 4 * u, 3 * u), kTrousers, u);
        Blob(img, Ellipse(fx + d * 3 * u, fy - 4 * u, 9 * u, 5 * u), kShoe, u);
    }
    // Body: a round tunic with a belt.
    Shape body = RoundRect(x - 17 * u, fy - 44 * u, x + 17 * u, fy - 14 * u, 12 * u);
    Blob(img, body, kTunic, u);
    // Belt: the body clipped to a 5u band, so it follows the tunic's rounded sides.
    FillShape(img, Intersect(body, Rect(x - 20 * u, fy - 24 * u, x + 20 * u, fy - 19 * u)),
              Rgb(0xF2C23A));
    // Scarf round the neck.
    Blob(img, RoundRect(x - 16 * u, fy - 47 * u, x + 16 * u, fy - 39 * u, 4 * u), kScarf, u);
    // A raised arm goes behind the head, or it would hide the face.
    bool raised = p.frontArm > 105;
    // The 105 degree threshold matches the one that lengthens the arm in the lambda, so a long
    // raised arm is always drawn under the head.
    if (raised) arm(d, p.frontArm, true);
    DrawHeroHead(img, x, headY, headR, p.eyes, p.mouth, d);
    if (!raised) arm(d, p.frontArm, true);
}

void DrawMouse(Image &img, float x, float fy, float height, const MousePose &p) {
    // Same 100-unit grid as the hero; `light` is the fur blended 45% toward white, used for the
    // belly, snout and hands.
    float u = height / 100.0f, d = p.dir;
    Rgba fur = p.fur, light = Shade(fur, 1.45f);
    // Tail: a pink curl behind the body.
    std::vector<Vec2> tail;
    // 25 points running from 14u to 48u behind the body and rising from 10u to 36u above the feet,
    // with a sine wobble of up to 8u.
    for (int i = 0; i <= 24; ++i) {
        float t = i / 24.0f;
        tail.push_back(
            {x - d * (14 + 34 * t) * u, fy - (10 + 26 * t + std::sin(t * 7.5f) * 8) * u});
    }
    // The tail's outline is a wider ink polyline under the pink one, leaving LineW of ink on each
    // side.
    FillShape(img, Polyline(tail, 5.5f * u + 2 * LineW(u)), palette::kInk);
    FillShape(img, Polyline(tail, 5.5f * u), kPink);
    // Feet and body.
    Blob(img, Ellipse(x - 8 * u + d * 3 * u, fy - 4 * u, 9 * u, 5 * u), Shade(kPink, 0.92f), u);
    Blob(img, Ellipse(x + 9 * u + d * 3 * u, fy - 4 * u, 9 * u, 5 * u), Shade(kPink, 0.92f), u);
    Shape body = Ellipse(x, fy - 24 * u, 19 * u, 22 * u);
    Blob(img, body, fur, u);
    // Lighter belly patch, shifted toward dir.
    FillShape(img, Ellipse(x + d * 4 * u, fy - 20 * u, 11 * u, 14 * u), light);
    // Head with the big round ears.
    float hx = x + d * 4 * u, hy = fy - 58 * u;
    for (int side = -1; side <= 1; side += 2) {
        // Ears sit 17u either side of the head centre and 17u above it with radius 14u, drawn
        // before the head so it covers their bases; with the head 58u up, their tops reach 89u
        // above the feet.
        float ex = hx + side * 17 * u - d * 2 * u, ey = hy - 17 * u;
        Blob(img, Circle(ex, ey, 14 * u), fur, u);
        FillShape(img, Circle(ex + d * 1.5f * u, ey + 1 * u, 8.5f * u), kPink);
    }
    Blob(img, Circle(hx, hy, 19 * u), fur, u);
    // Snout towards dir, pink nose at its tip, whiskers.
    float sx = hx + d * 13 * u, sy = hy + 6 * u;
    Blob(img, Ellipse(sx, sy, 11 * u, 8 * u), light, u, 0.05f);
    // Three whiskers from the snout toward dir, their far ends fanned to 8u above, 2u above and 4u
    // below the snout line.
    for (int k = -1; k <= 1; ++k)
        FillShape(img,
                  Line(sx + d * 6 * u, sy + 1 * u, sx + d * 22 * u, sy + (k * 6 - 2) * u,
                       std::max(1.0f, 1.1f * u)),
                  palette::kInk);
    Blob(img, Circle(sx + d * 10 * u, sy - 2 * u, 4.5f * u), Rgb(0xFF6F8E), u, 0.2f);
    // Eyes and brows.
    float ex0 = hx + d * 2 * u - 7 * u, ex1 = hx + d * 2 * u + 7 * u;
    DrawEye(img, ex0, hy - 4 * u, 4.5f * u, p.eyes, 1);
    DrawEye(img, ex1, hy - 4 * u, 4.5f * u, p.eyes, -1);
    if (p.angry) {
        // Each brow runs from high on the outside to low on the inside, toward the other eye.
        FillShape(img, Line(ex0 - 5 * u, hy - 13 * u, ex0 + 4 * u, hy - 9 * u, 2.2f * u),
                  palette::kInk);
        FillShape(img, Line(ex1 + 5 * u, hy - 13 * u, ex1 - 4 * u, hy - 9 * u, 2.2f * u),
                  palette::kInk);
    }
    // Mouth under the snout, 8u wide.
    DrawMouthAt(img, sx - d * 2 * u, sy + 5 * u, 8 * u, p.mouth);
    // Little hands.
    for (int side = -1; side <= 1; side += 2) {
        // armsUp 0 puts the hands 26u above the feet and 1 puts them 48u up, 18u either side of
        // the centre.
        float hx2 = x + side * 18 * u, hy2 = fy - (26 + 22 * p.armsUp) * u;
        Blob(img, Circle(hx2, hy2, 5 * u), light, u);
    }
}

void DrawBattery(Image &img, float cx, float cy, float h, float angle) {
    // The drawing spans 100u, from the cap top 50u above the centre to the body bottom 50u below,
    // so `h` is the full height; e.g. h = 100 gives a 44 px wide body.
    float u = h / 100.0f, w = 44 * u;
    Shape body = RoundRect(cx - w / 2, cy - 40 * u, cx + w / 2, cy + 50 * u, 8 * u);
    Shape cap = RoundRect(cx - 10 * u, cy - 50 * u, cx + 10 * u, cy - 38 * u, 3 * u);
    // Upper 32u of the body, later painted in metal over the green.
    Shape band = Intersect(body, Rect(cx - w, cy - 40 * u, cx + w, cy - 8 * u));
    // R turns every part about the centre by `angle`.
    auto R = [&](const Shape &s) { return Rotate(s, cx, cy, angle); };
    // Metal gradient across the width with its highlight at 35%, given in unrotated coordinates.
    Paint metal = Linear({cx - w / 2, 0}, {cx + w / 2, 0},
                         {{0, Rgb(0x8A8F96)}, {0.35f, Rgb(0xF4F6F8)}, {1, Rgb(0x6A6F76)}});
    FillOutlined(img, R(cap), metal, palette::kInk, LineW(u));
    FillOutlined(img, R(body),
                 Linear({cx - w / 2, 0}, {cx + w / 2, 0},
                        {{0, Rgb(0x1E8A3A)}, {0.35f, Rgb(0x7CE08A)}, {1, Rgb(0x14602A)}}),
                 palette::kInk, LineW(u));
    FillShape(img, R(band), metal);
    // The band fill covers the body's top outline, so the body outline is stroked again over it.
    StrokeShape(img, R(body), LineW(u), palette::kInk);
    // A lightning mark on the green part.
    FillOutlined(img,
                 R(Polygon({{cx + 4 * u, cy - 2 * u},
                            {cx - 10 * u, cy + 22 * u},
                            {cx, cy + 22 * u},
                            {cx - 4 * u, cy + 42 * u},
                            {cx + 10 * u, cy + 16 * u},
                            {cx, cy + 16 * u}})),
                 palette::kGold, palette::kInk, std::max(1.0f, 1.5f * u));
}

} // namespace assetgen::paint
