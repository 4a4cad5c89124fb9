// Scanline-free triangle rasteriser: each triangle's bounding box is walked with edge
// functions, attributes are interpolated perspective-correctly, and a depth buffer keeps the
// nearest surface.
#include "assetgen/mesh/preview.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace assetgen::mesh {

namespace {

struct ScreenVertex {
    float x, y, invZ; // pixel position and 1 / view depth
    // Attributes divided by depth, for perspective-correct blending.
    float shadeOverZ, uOverZ, vOverZ;
};

// Bilinear lookup that wraps u and clamps v at the edges. The -0.5 puts texel centres on whole
// coordinates: with a width of 4, u = 0.125 gives fx = 0 (texel 0 exactly), and u = 0.25 gives fx
// = 0.5 (half way between texels 0 and 1). Callers only pass images of nonzero width.
paint::Rgba SampleBilinear(const paint::Image &img, float u, float v) {
    float fx = (u - std::floor(u)) * float(img.Width()) - 0.5f;
    float fy = std::clamp(v, 0.0f, 1.0f) * float(img.Height()) - 0.5f;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    auto at = [&](int x, int y) {
        // The double modulo keeps the index non-negative: x = -1 with a width of 4 becomes 3, the
        // texel on the opposite edge.
        x = ((x % img.Width()) + img.Width()) % img.Width();
        y = std::clamp(y, 0, img.Height() - 1);
        return img.At(x, y);
    };
    paint::Rgba a = paint::Mix(at(x0, y0), at(x0 + 1, y0), tx);
    paint::Rgba b = paint::Mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return paint::Mix(a, b, ty);
}

} // namespace

void RenderPreview(paint::Image &canvas, const Mesh &mesh, const Mat4 &world,
                   const std::vector<const paint::Image *> &textures, const PreviewCamera &cam,
                   const PreviewLight &light) {
    int w = canvas.Width(), h = canvas.Height();
    if (w == 0 || h == 0) return;
    // View basis of a left-handed look-at camera with +y up.
    Vec3 zAxis = Normalize(cam.at - cam.eye);
    Vec3 xAxis = Normalize(Cross({0, 1, 0}, zAxis));
    Vec3 yAxis = Cross(zAxis, xAxis);
    // f is the focal scale, the cotangent of half the vertical field of view; x is further divided
    // by aspect so pixels stay square.
    float f = 1.0f / std::tan(cam.fovDeg * 0.5f * 0.017453292f);
    float aspect = float(w) / float(h);
    Vec3 toLight = Normalize(light.direction * -1.0f);

    // Holds view depth, not its reciprocal, starting at the float maximum so the first surface to
    // cover a pixel always wins.
    std::vector<float> depth(size_t(w) * size_t(h), std::numeric_limits<float>::max());
    std::vector<ScreenVertex> sv(mesh.positions.size());
    std::vector<bool> visible(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec3 p = TransformPoint(world, mesh.positions[i]) - cam.eye;
        // Normals and uvs are read at the position's index, so the mesh needs one of each per
        // vertex.
        Vec3 n = TransformNormal(world, mesh.normals[i]);
        float vx = Dot(p, xAxis), vy = Dot(p, yAxis), vz = Dot(p, zAxis);
        // Vertices within 0.05 of the eye plane or behind it are hidden; any face that uses one is
        // skipped whole rather than clipped.
        visible[i] = vz > 0.05f;
        if (!visible[i]) continue;
        float shade = light.ambient + light.diffuse * std::max(0.0f, Dot(n, toLight));
        float iz = 1.0f / vz;
        // Maps view space to pixels: x/z scaled into -1..1 is stretched to 0..w, and y is flipped
        // so +y is up. A point straight ahead lands at (w/2, h/2).
        sv[i] = {(vx * iz * f / aspect + 1) * 0.5f * float(w),
                 (1 - vy * iz * f) * 0.5f * float(h),
                 iz,
                 shade * iz,
                 mesh.uvs[i].x * iz,
                 mesh.uvs[i].y * iz};
    }
    for (size_t fi = 0; fi < mesh.faces.size(); ++fi) {
        const Face &face = mesh.faces[fi];
        if (!visible[face[0]] || !visible[face[1]] || !visible[face[2]]) continue;
        const ScreenVertex &a = sv[face[0]], &b = sv[face[1]], &c = sv[face[2]];
        // Twice the signed screen area, whose sign is the winding. Dividing the edge values by it
        // makes the weights positive inside for either winding, so faces show from both sides.
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-6f) continue;
        uint32_t matIndex = mesh.faceMaterial.empty() ? 0 : mesh.faceMaterial[fi];
        Material mat = matIndex < mesh.materials.size() ? mesh.materials[matIndex] : Material{};
        const paint::Image *tex =
            matIndex < textures.size() && textures[matIndex] && textures[matIndex]->Width() > 0
                ? textures[matIndex]
                : nullptr;
        // The box is clamped to the canvas; a triangle wholly off one side gives x0 > x1 or y0 >
        // y1, and the loops then do nothing.
        int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(w - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(h - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float px = float(x) + 0.5f, py = float(y) + 0.5f;
                float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                float wc = 1 - wa - wb;
                // The weights sum to one, and a negative one means the pixel centre lies outside.
                // A centre exactly on a shared edge passes for both triangles, and the depth test
                // settles it.
                if (wa < 0 || wb < 0 || wc < 0) continue;
                // 1/z is linear in screen space, so it is blended directly and then inverted to
                // get the depth that is compared.
                float iz = wa * a.invZ + wb * b.invZ + wc * c.invZ;
                float z = 1.0f / iz;
                float &d = depth[size_t(y) * size_t(w) + size_t(x)];
                if (z >= d) continue;
                d = z;
                float shade = (wa * a.shadeOverZ + wb * b.shadeOverZ + wc * c.shadeOverZ) * z;
                paint::Rgba col{mat.diffuse.r, mat.diffuse.g, mat.diffuse.b, 1};
                if (tex) {
                    float u = (wa * a.uOverZ + wb * b.uOverZ + wc * c.uOverZ) * z;
                    float v = (wa * a.vOverZ + wb * b.vOverZ + wc * c.vOverZ) * z;
                    paint::Rgba t = SampleBilinear(*tex, u, v);
                    col = {col.r * t.r, col.g * t.g, col.b * t.b, 1};
                }
                // Lighting is capped at 1 before emissive is added; the sum is capped again per
                // channel when stored, and alpha is always 1.
                shade = std::min(shade, 1.0f);
                col = {col.r * shade + mat.emissive.r, col.g * shade + mat.emissive.g,
                       col.b * shade + mat.emissive.b, 1};
                canvas.At(x, y) = {std::min(col.r, 1.0f), std::min(col.g, 1.0f),
                                   std::min(col.b, 1.0f), 1};
            }
    }
}

} // namespace assetgen::mesh
