// Anti-aliased shapes as signed distances: a pixel's coverage is how far its centre lies inside
// the edge, over a one-pixel ramp, which gives clean edges at any size and rotation.
#include "assetgen/paint/paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen::paint {

// Used to turn degrees into radians in Star and Rotate.
static constexpr float kPi = 3.14159265358979f;

// A one-pixel ramp centred on the edge: distance 0 gives 0.5, -0.5 or deeper inside gives 1, and
// 0.5 or further outside gives 0.
float Coverage(float dist) {
    return std::clamp(0.5f - dist, 0.0f, 1.0f);
}

Shape Circle(float cx, float cy, float r) {
    return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, cx - r, cy - r,
            cx + r, cy + r};
}

Shape Ellipse(float cx, float cy, float rx, float ry) {
    // A zero or negative radius gives a distance that is always far outside, so the shape never
    // covers a pixel.
    if (rx <= 0 || ry <= 0) return {[](float, float) { return 1e9f; }, cx, cy, cx, cy};
    return {[=](float x, float y) {
                // First-order distance estimate: exact on the axes, close enough elsewhere
                // for a one-pixel anti-aliasing ramp.
                float px = (x - cx), py = (y - cy);
                float k0 = std::hypot(px / rx, py / ry);
                float k1 = std::hypot(px / (rx * rx), py / (ry * ry));
                // Near the centre k1 vanishes, so the smaller radius is returned as the depth
                // instead of dividing by it.
                if (k1 <= 1e-9f) return -std::min(rx, ry);
                // On an axis this is exact: at (cx + rx + 2, cy), k0 = (rx + 2) / rx and k1 = (rx
                // + 2) / rx², which gives 2.
                return k0 * (k0 - 1.0f) / k1;
            },
            cx - rx, cy - ry, cx + rx, cy + ry};
}

Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    float hx = std::fabs(x1 - x0) * 0.5f, hy = std::fabs(y1 - y0) * 0.5f;
    // A radius above the shorter half-side is clamped: a 10 x 4 rectangle asked for radius 5 gets
    // r = 2, which makes a pill with fully round ends.
    float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    return {[=](float x, float y) {
                // qx and qy measure how far the point, folded into one quadrant, lies beyond the
                // box shrunk by r on each side; the distance to that inner box minus r rounds the
                // corners.
                float qx = std::fabs(x - cx) - (hx - r), qy = std::fabs(y - cy) - (hy - r);
                float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
                return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
            },
            std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

Shape Rect(float x0, float y0, float x1, float y1) {
    return RoundRect(x0, y0, x1, y1, 0);
}

Shape Polygon(std::vector<Vec2> v) {
    Shape s;
    // Fewer than three points enclose nothing, so the shape never covers a pixel.
    if (v.size() < 3) return {[](float, float) { return 1e9f; }, 0, 0, 0, 0};
    // Bounds are taken here, before v is moved into the closure.
    s.x0 = s.x1 = v[0].x;
    s.y0 = s.y1 = v[0].y;
    for (const auto &p : v) {
        s.x0 = std::min(s.x0, p.x);
        s.y0 = std::min(s.y0, p.y);
        s.x1 = std::max(s.x1, p.x);
        s.y1 = std::max(s.y1, p.y);
    }
    s.dist = [v = std::move(v)](float x, float y) {
        // Nearest edge distance, signed by the even-odd crossing count.
        float d = 1e30f;
        bool inside = false;
        size_t n = v.size();
        // j trails i and starts at the last vertex, so the closing edge from the last point back
        // to the first is included.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            float wx = x - v[i].x, wy = y - v[i].y;
            float len2 = ex * ex + ey * ey;
            // A zero-length edge from a repeated vertex measures to its start point.
            float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
            float bx = wx - ex * t, by = wy - ey * t;
            d = std::min(d, bx * bx + by * by);
            // The division only runs when the edge's ends lie on opposite sides of row y, so its
            // denominator is never zero.
            if ((v[i].y > y) != (v[j].y > y) &&
                x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                inside = !inside;
        }
        return inside ? -std::sqrt(d) : std::sqrt(d);
    };
    return s;
}

static float SegmentDistance(float x, float y, float x0, float y0, float x1, float y1) {
    float ex = x1 - x0, ey = y1 - y0, wx = x - x0, wy = y - y0;
    float len2 = ex * ex + ey * ey;
    float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(wx - ex * t, wy - ey * t);
}

Shape Line(float x0, float y0, float x1, float y1, float width) {
    float h = width * 0.5f;
    return {[=](float x, float y) { return SegmentDistance(x, y, x0, y0, x1, y1) - h; },
            std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h};
}

Shape Polyline(const std::vector<Vec2> &pts, float width) {
    // An empty list never covers; a single point becomes a dot as wide as the stroke.
    if (pts.empty()) return {[](float, float) { return 1e9f; }, 0, 0, 0, 0};
    if (pts.size() == 1) return Circle(pts[0].x, pts[0].y, width * 0.5f);
    Shape s = Line(pts[0].x, pts[0].y, pts[1].x, pts[1].y, width);
    // Neighbouring segments share an end point, so their round caps overlap into round joins;
    // every query evaluates every segment.
    for (size_t i = 2; i < pts.size(); ++i)
        s = Union(s, Line(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, width));
    return s;
}

Shape Star(float cx, float cy, float outer, float inner, int points, float rotationDeg) {
    std::vector<Vec2> v;
    // Vertices alternate between outer (even i) and inner radius, 180 / points degrees apart: five
    // points give ten vertices 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        float a = (rotationDeg + 180.0f * float(i) / float(points)) * kPi / 180.0f;
        float r = (i % 2) ? inner : outer;
        v.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return Polygon(std::move(v));
}

Shape Union(const Shape &a, const Shape &b) {
    return {[da = a.dist, db = b.dist](float x, float y) { return std::min(da(x, y), db(x, y)); },
            std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Shape Subtract(const Shape &a, const Shape &b) {
    // Negating b's distance turns its inside into outside; the result lies within a, so a's bounds
    // suffice.
    return {[da = a.dist, db = b.dist](float x, float y) { return std::max(da(x, y), -db(x, y)); },
            a.x0, a.y0, a.x1, a.y1};
}

Shape Intersect(const Shape &a, const Shape &b) {
    return {[da = a.dist, db = b.dist](float x, float y) { return std::max(da(x, y), db(x, y)); },
            std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Shape Rotate(const Shape &s, float cx, float cy, float degrees) {
    float a = degrees * kPi / 180.0f, c = std::cos(a), sn = std::sin(a);
    Shape out;
    // Sampling at the point turned back by the angle turns the shape forward by it.
    out.dist = [d = s.dist, cx, cy, c, sn](float x, float y) {
        float dx = x - cx, dy = y - cy;
        return d(cx + dx * c + dy * sn, cy - dx * sn + dy * c);
    };
    // The old box's four corners are turned forward and boxed again, which can be larger than the
    // turned shape itself.
    float xs[4] = {s.x0, s.x1, s.x1, s.x0}, ys[4] = {s.y0, s.y0, s.y1, s.y1};
    out.x0 = out.y0 = 1e30f;
    out.x1 = out.y1 = -1e30f;
    for (int i = 0; i < 4; ++i) {
        float dx = xs[i] - cx, dy = ys[i] - cy;
        float rx = cx + dx * c - dy * sn, ry = cy + dx * sn + dy * c;
        out.x0 = std::min(out.x0, rx);
        out.y0 = std::min(out.y0, ry);
        out.x1 = std::max(out.x1, rx);
        out.y1 = std::max(out.y1, ry);
    }
    return out;
}

Shape Translate(const Shape &s, float dx, float dy) {
    return {[d = s.dist, dx, dy](float x, float y) { return d(x - dx, y - dy); }, s.x0 + dx,
            s.y0 + dy, s.x1 + dx, s.y1 + dy};
}

Shape Grow(const Shape &s, float by) {
    // A negative `by` shrinks the shape while the bounds keep their size, so they still contain
    // it.
    float pad = std::max(by, 0.0f);
    return {[d = s.dist, by](float x, float y) { return d(x, y) - by; }, s.x0 - pad, s.y0 - pad,
            s.x1 + pad, s.y1 + pad};
}

template <typename F> static void ForCovered(Image &img, const Shape &s, F &&f) {
    // One pixel of margin catches pixel centres just outside the bounds that still fall on the
    // coverage ramp.
    int x0 = std::max(0, int(std::floor(s.x0)) - 1), y0 = std::max(0, int(std::floor(s.y0)) - 1);
    int x1 = std::min(img.Width() - 1, int(std::ceil(s.x1)) + 1);
    int y1 = std::min(img.Height() - 1, int(std::ceil(s.y1)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            f(x, y, x + 0.5f, y + 0.5f);
}

void FillShape(Image &img, const Shape &s, const Paint &p) {
    ForCovered(img, s, [&](int x, int y, float fx, float fy) {
        float cov = Coverage(s.dist(fx, fy));
        if (cov > 0) img.Blend(x, y, p(fx, fy), cov);
    });
}

void FillShape(Image &img, const Shape &s, Rgba c) {
    FillShape(img, s, Solid(c));
}

void StrokeShape(Image &img, const Shape &s, float width, Rgba c) {
    Shape band = Grow(s, width * 0.5f);
    ForCovered(img, band, [&](int x, int y, float fx, float fy) {
        // The band straddles the edge: with width 4, centres within 1.5 of the edge are fully
        // covered, fading to nothing at 2.5.
        float cov = Coverage(std::fabs(s.dist(fx, fy)) - width * 0.5f);
        if (cov > 0) img.Blend(x, y, c, cov);
    });
}

void FillOutlined(Image &img, const Shape &s, const Paint &p, Rgba line, float outline) {
    // The grown shape goes down first and the fill over it, so only a ring of outline colour shows
    // outside the edge.
    if (outline > 0) FillShape(img, Grow(s, outline), line);
    FillShape(img, s, p);
}

void FillOutlined(Image &img, const Shape &s, Rgba c, Rgba line, float outline) {
    FillOutlined(img, s, Solid(c), line, outline);
}

} // namespace assetgen::paint
