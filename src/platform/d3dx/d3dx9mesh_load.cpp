/*
 * Converts meshes parsed from a .x file into one library mesh. FlattenFrame walks the frame tree,
 * combining matrices, and AppendFlat adds each mesh to a shared FlatMesh. It transforms positions
 * and normals, splits vertices per position and normal pair, fans polygons into triangles, and
 * offsets material numbers past those already gathered. SortBySubset then groups faces by
 * material, CreateFromFlat fills the vertex, index and attribute buffers, and MakeMaterialBuffer
 * packs the materials with their texture names. D3DXLoadMeshFromXA runs these steps in that order
 * and can add adjacency.
 */
#include "platform/d3dx/d3dx9mesh_load.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>

namespace qm::dx {
namespace {

D3DCOLOR PackColor(const D3DCOLORVALUE &c) {
    // Each channel is clamped to [0,1], scaled to 0..255 and rounded, so 0.5 gives 128 and 1.5
    // gives 255. The result is packed as alpha, red, green, blue from the high byte down.
    auto b = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (b(c.a) << 24) | (b(c.r) << 16) | (b(c.g) << 8) | b(c.b);
}

} // namespace

bool HasTriangles(const x::Mesh &mesh) {
    // Faces of one or two corners cannot make a triangle, so only a face with three or more
    // counts.
    return std::any_of(mesh.faces.begin(), mesh.faces.end(),
                       [](const std::vector<uint32_t> &f) { return f.size() >= 3; });
}

x::Material DefaultMaterial() {
    x::Material m;
    m.diffuse = {0.5f, 0.5f, 0.5f, 0.0f};
    m.specular = {0.5f, 0.5f, 0.5f, 0.0f};
    m.emissive = {0.0f, 0.0f, 0.0f, 0.0f};
    m.power = 0.0f;
    return m;
}

void AppendFlat(const x::Mesh &mesh, const D3DXMATRIX *xf, FlatMesh *out) {
    if (!HasTriangles(mesh)) return;
    bool hasNormals = !mesh.normals.empty();
    // The flags accumulate across meshes: one mesh with normals gives the whole flat mesh a normal
    // field, and vertices from meshes without normals get none from the file.
    out->normals |= hasNormals;
    out->uvs |= !mesh.uvs.empty();
    out->colors |= !mesh.colors.empty();
    // Subsets of this mesh start at attrBase; with two materials already gathered, this mesh's
    // material 0 becomes subset 2.
    DWORD attrBase = DWORD(out->materials.size());
    if (mesh.materials.empty())
        out->materials.push_back(DefaultMaterial());
    else
        out->materials.insert(out->materials.end(), mesh.materials.begin(), mesh.materials.end());
    D3DXMATRIX normalXf;
    // normalXf is computed, and read, only when xf is given.
    if (xf) {
        // Normals go through the inverse transpose, so a scaled frame still lights right.
        D3DXMATRIX inv;
        D3DXMatrixInverse(&inv, nullptr, xf);
        D3DXMatrixTranspose(&normalXf, &inv);
    }
    // made maps a (position index, normal index) pair to its flat vertex. A corner repeated with
    // the same normal reuses that vertex, and the same position with another normal gets a new
    // one. Without normals the normal index is always 0, so each position gives one vertex.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> made;
    auto vertexFor = [&](uint32_t p, uint32_t n) {
        auto [it, fresh] = made.emplace(std::make_pair(p, n), uint32_t(out->vertices.size()));
        if (fresh) {
            FlatVertex v;
            v.pos = mesh.positions[p];
            if (xf) D3DXVec3TransformCoord(&v.pos, &v.pos, xf);
            if (hasNormals) {
                v.normal = mesh.normals[n];
                if (xf) {
                    D3DXVec3TransformNormal(&v.normal, &v.normal, &normalXf);
                    D3DXVec3Normalize(&v.normal, &v.normal);
                }
            }
            // UVs and colours are indexed by position, so split copies share them.
            if (!mesh.uvs.empty()) v.uv = mesh.uvs[p];
            if (!mesh.colors.empty()) v.color = PackColor(mesh.colors[p]);
            out->vertices.push_back(v);
            // origin keeps the file's position index of each new vertex, parallel to vertices.
            out->origin.push_back(p);
        }
        return it->second;
    };
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
        const std::vector<uint32_t> &face = mesh.faces[f];
        if (face.size() < 3) continue;
        // A faceMaterials entry is offset by attrBase; without entries every face uses the mesh's
        // first material.
        DWORD attr = mesh.faceMaterials.empty() ? attrBase : attrBase + mesh.faceMaterials[f];
        auto corner = [&](size_t k) {
            return vertexFor(face[k], hasNormals ? mesh.normalFaces[f][k] : 0);
        };
        // Fan from corner 0: a face (a,b,c,d) gives (a,b,c) and (a,c,d), and n corners give n-2
        // triangles.
        uint32_t first = corner(0);
        for (size_t k = 1; k + 1 < face.size(); ++k) {
            out->triangles.push_back({first, corner(k), corner(k + 1)});
            out->attributes.push_back(attr);
        }
    }
}

void SortBySubset(FlatMesh *flat) {
    // Sorting an index array keeps triangles and attributes paired; the stable sort keeps faces of
    // one subset in their earlier order.
    std::vector<size_t> order(flat->triangles.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return flat->attributes[a] < flat->attributes[b]; });
    std::vector<std::array<uint32_t, 3>> tris;
    std::vector<DWORD> attrs;
    for (size_t i : order) {
        tris.push_back(flat->triangles[i]);
        attrs.push_back(flat->attributes[i]);
    }
    flat->triangles = std::move(tris);
    flat->attributes = std::move(attrs);
}

HRESULT CreateFromFlat(const FlatMesh &flat, DWORD options, IDirect3DDevice9 *device,
                       const std::string &what, ID3DXMesh **out) {
    *out = nullptr;
    if (flat.triangles.empty() || flat.vertices.empty()) {
        std::fprintf(stderr, "quillmoor: .x file %s: no triangles to make a mesh of\n",
                     what.c_str());
        return E_FAIL;
    }
    // Without D3DXMESH_32BIT the indices are 16-bit, so more than 65535 vertices cannot be
    // addressed.
    if (!(options & D3DXMESH_32BIT) && flat.vertices.size() > 0xFFFF) {
        std::fprintf(stderr,
                     "quillmoor: .x file %s: %zu vertices are too many for 16-bit "
                     "indices\n",
                     what.c_str(), flat.vertices.size());
        return E_FAIL;
    }
    // The fields chosen here fix the order the loop below writes them in: position, normal,
    // diffuse colour, then one texture coordinate pair.
    DWORD fvf = D3DFVF_XYZ;
    if (flat.normals) fvf |= D3DFVF_NORMAL;
    if (flat.colors) fvf |= D3DFVF_DIFFUSE;
    if (flat.uvs) fvf |= D3DFVF_TEX1;
    ID3DXMesh *m = nullptr;
    HRESULT hr = D3DXCreateMeshFVF(DWORD(flat.triangles.size()), DWORD(flat.vertices.size()),
                                   options, fvf, device, &m);
    if (FAILED(hr)) return hr;
    uint8_t *vb = nullptr;
    m->LockVertexBuffer(0, reinterpret_cast<void **>(&vb));
    // The stride comes from the created mesh; each field is copied at a running offset within the
    // vertex.
    DWORD stride = m->GetNumBytesPerVertex();
    for (size_t i = 0; i < flat.vertices.size(); ++i) {
        uint8_t *p = vb + i * stride;
        const FlatVertex &v = flat.vertices[i];
        std::memcpy(p, &v.pos, 12);
        p += 12;
        if (flat.normals) {
            std::memcpy(p, &v.normal, 12);
            p += 12;
        }
        if (flat.colors) {
            std::memcpy(p, &v.color, 4);
            p += 4;
        }
        if (flat.uvs) std::memcpy(p, &v.uv, 8);
    }
    m->UnlockVertexBuffer();
    void *ib = nullptr;
    m->LockIndexBuffer(0, &ib);
    for (size_t t = 0; t < flat.triangles.size(); ++t)
        for (int j = 0; j < 3; ++j) {
            if (m->Uses32BitIndices())
                static_cast<uint32_t *>(ib)[t * 3 + j] = flat.triangles[t][j];
            else
                static_cast<uint16_t *>(ib)[t * 3 + j] = uint16_t(flat.triangles[t][j]);
        }
    m->UnlockIndexBuffer();
    DWORD *attr = nullptr;
    m->LockAttributeBuffer(0, &attr);
    // Attribute i is the subset of triangle i, already sorted by subset.
    std::copy(flat.attributes.begin(), flat.attributes.end(), attr);
    m->UnlockAttributeBuffer();
    *out = m;
    return D3D_OK;
}

HRESULT MakeMaterialBuffer(const std::vector<x::Material> &materials, ID3DXBuffer **out) {
    *out = nullptr;
    if (materials.empty()) return D3D_OK;
    // The D3DXMATERIAL array comes first, then each non-empty texture name with its terminator.
    // Two materials, one with a 5-character name, give 2·sizeof(D3DXMATERIAL) + 6 bytes.
    size_t head = materials.size() * sizeof(D3DXMATERIAL);
    size_t total = head;
    for (const x::Material &m : materials)
        if (!m.texture.empty()) total += m.texture.size() + 1;
    D3DXCreateBuffer(DWORD(total), out);
    auto *base = static_cast<uint8_t *>((*out)->GetBufferPointer());
    auto *mats = reinterpret_cast<D3DXMATERIAL *>(base);
    char *names = reinterpret_cast<char *>(base + head);
    for (size_t i = 0; i < materials.size(); ++i) {
        const x::Material &src = materials[i];
        D3DXMATERIAL &d = mats[i];
        d.MatD3D = D3DMATERIAL9{};
        d.MatD3D.Diffuse = src.diffuse;
        // Ambient is not taken from the file and is set to zero.
        d.MatD3D.Ambient = D3DCOLORVALUE{0, 0, 0, 0};
        d.MatD3D.Specular = src.specular;
        d.MatD3D.Emissive = src.emissive;
        d.MatD3D.Power = src.power;
        d.pTextureFilename = nullptr;
        if (!src.texture.empty()) {
            // Each texture pointer points into this same buffer, right after the array.
            std::memcpy(names, src.texture.c_str(), src.texture.size() + 1);
            d.pTextureFilename = names;
            names += src.texture.size() + 1;
        }
    }
    return D3D_OK;
}

} // namespace qm::dx

namespace {

// Meshes first, then child frames, each in the space of the matrices read before it.
void FlattenFrame(const qm::x::Frame &f, const D3DXMATRIX &parent, qm::dx::FlatMesh *flat) {
    // world(before) multiplies the frame's matrix for that point, from TransformAfter, by the
    // parent's, with local first and parent second.
    auto world = [&](uint32_t before) {
        D3DXMATRIX local = qm::x::TransformAfter(f, before), w;
        D3DXMatrixMultiply(&w, &local, &parent);
        return w;
    };
    for (const qm::x::Mesh &m : f.meshes) {
        D3DXMATRIX w = world(m.transformsBefore);
        qm::dx::AppendFlat(m, &w, flat);
    }
    for (const qm::x::Frame &c : f.children)
        FlattenFrame(c, world(c.transformsBefore), flat);
}

} // namespace

HRESULT D3DXLoadMeshFromXA(LPCSTR pFilename, DWORD Options, IDirect3DDevice9 *pD3DDevice,
                           ID3DXBuffer **ppAdjacency, ID3DXBuffer **ppMaterials,
                           ID3DXBuffer **ppEffectInstances, DWORD *pNumMaterials,
                           ID3DXMesh **ppMesh) {
    // The optional outputs are cleared first, so every failure leaves them null or zero.
    if (ppAdjacency) *ppAdjacency = nullptr;
    if (ppMaterials) *ppMaterials = nullptr;
    if (ppEffectInstances) *ppEffectInstances = nullptr;
    if (pNumMaterials) *pNumMaterials = 0;
    if (!ppMesh || !pD3DDevice || !pFilename) return D3DERR_INVALIDCALL;
    *ppMesh = nullptr;
    qm::x::File file;
    if (!qm::x::LoadX(pFilename, &file)) return E_FAIL;
    qm::dx::FlatMesh flat;
    D3DXMATRIX id;
    D3DXMatrixIdentity(&id);
    // Each root frame starts from identity, and all meshes go into one flat mesh.
    for (const qm::x::Frame &f : file.frames)
        FlattenFrame(f, id, &flat);
    // Sorting before creation puts each subset in one contiguous range of faces.
    qm::dx::SortBySubset(&flat);
    ID3DXMesh *mesh = nullptr;
    HRESULT hr = qm::dx::CreateFromFlat(flat, Options, pD3DDevice, pFilename, &mesh);
    if (FAILED(hr)) return hr;
    if (ppMaterials) qm::dx::MakeMaterialBuffer(flat.materials, ppMaterials);
    if (pNumMaterials) *pNumMaterials = DWORD(flat.materials.size());
    if (ppAdjacency) {
        // Three neighbour entries per face, filled by the mesh with an epsilon of 0.
        D3DXCreateBuffer(mesh->GetNumFaces() * 3 * sizeof(DWORD), ppAdjacency);
        mesh->GenerateAdjacency(0.0f, static_cast<DWORD *>((*ppAdjacency)->GetBufferPointer()));
    }
    *ppMesh = mesh;
    return D3D_OK;
}
