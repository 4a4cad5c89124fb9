// Turning meshes read from a .x file into library meshes, shared by the plain mesh loader
// and the hierarchy loader.
#pragma once
#include "platform/d3dx/d3dx9mesh.h"
#include "platform/d3dx/xfile.h"

#include <array>
#include <string>
#include <vector>

namespace qm::dx {

struct FlatVertex {
    D3DXVECTOR3 pos, normal;
    D3DXVECTOR2 uv;
    D3DCOLOR color = 0xFFFFFFFF;
};

// Triangles over vertices split wherever the file gives one position two normals; every
// vertex remembers the file's vertex it came from (skin weights name those).
struct FlatMesh {
    std::vector<FlatVertex> vertices;
    std::vector<uint32_t> origin;
    std::vector<std::array<uint32_t, 3>> triangles;
    std::vector<DWORD> attributes;
    std::vector<x::Material> materials;
    bool normals = false, uvs = false, colors = false;
};

// A mesh with a face of three corners or more; one without is left out of every load.
bool HasTriangles(const x::Mesh &mesh);
// The one material a mesh without a material list draws with: grey diffuse and specular
// (0.5, 0.5, 0.5) with alpha 0, everything else 0.
x::Material DefaultMaterial();
// Appends `mesh` to `out`, transformed by `xf` (may be null), its subsets numbered after
// those already there; a mesh without materials brings DefaultMaterial(). Faces are fanned
// into triangles. A mesh without triangles adds nothing.
void AppendFlat(const x::Mesh &mesh, const D3DXMATRIX *xf, FlatMesh *out);
// Faces sorted by subset (stable), so that each subset is one range.
void SortBySubset(FlatMesh *flat);
// The library mesh of a flat mesh; fails (with a message naming `what`) when 16-bit indices
// cannot address its vertices.
HRESULT CreateFromFlat(const FlatMesh &flat, DWORD options, IDirect3DDevice9 *device,
                       const std::string &what, ID3DXMesh **out);
// A buffer of D3DXMATERIAL with the texture names stored after the array.
HRESULT MakeMaterialBuffer(const std::vector<x::Material> &materials, ID3DXBuffer **out);

} // namespace qm::dx
