// Meshes that carry their own textures: the title screen's drum. Loading, drawing subset by
// subset with each material and texture, and releasing.
#pragma once
#include "platform/d3dx/d3dx9mesh.h"

struct XFILE {
    ID3DXMesh *lpMesh = nullptr; // null when empty
    DWORD NumMaterials = 0;
    D3DMATERIAL9 *pMaterials = nullptr;      // ambient overwritten by diffuse
    IDirect3DTexture9 **pTextures = nullptr; // null entries draw untextured
};

// A file that fails to load leaves the record empty, so drawing and releasing do nothing.
// Loading into a record that holds a mesh releases that mesh first.
void LoadMesh(XFILE *XFile, const char *FName);
void ReleaseMesh(XFILE *XFile);
void DrawMesh(XFILE *XFile);

// What LoadMesh and LoadMeshE share: the mesh and its materials (ambient taken from diffuse),
// and the file's material records for their texture names (released by the caller). False
// when the file cannot be loaded; nothing is then allocated.
bool LoadMeshAndMaterials(const char *FName, ID3DXMesh **mesh, DWORD *numMaterials,
                          D3DMATERIAL9 **materials, ID3DXBuffer **fileMaterials);
