/*
 * Loads a .x mesh with D3DX into a caller's record and draws it subset by subset.
 * LoadMeshAndMaterials is the shared step: it fills in the mesh, the material count and an owned
 * D3DMATERIAL9 array, and hands back the file's material buffer. LoadMesh also creates one texture
 * per material from the names in that buffer and then releases the buffer. ReleaseMesh frees
 * everything LoadMesh made and leaves the record empty.
 */
#include "gfx/mesh.h"

#include "core/device.h"
#include "platform/d3dx/d3dx9tex.h"

bool LoadMeshAndMaterials(const char *FName, ID3DXMesh **mesh, DWORD *numMaterials,
                          D3DMATERIAL9 **materials, ID3DXBuffer **fileMaterials) {
    *mesh = nullptr;
    *numMaterials = 0;
    *materials = nullptr;
    *fileMaterials = nullptr;
    // On failure every output is reset, so the caller sees an empty record whatever the loader
    // left behind.
    if (FAILED(D3DXLoadMeshFromXA(FName, D3DXMESH_MANAGED, GetDevice(), nullptr, fileMaterials,
                                  nullptr, numMaterials, mesh))) {
        *mesh = nullptr;
        *numMaterials = 0;
        *fileMaterials = nullptr;
        return false;
    }
    auto *d3dxMats = *fileMaterials
                         ? static_cast<D3DXMATERIAL *>((*fileMaterials)->GetBufferPointer())
                         : nullptr;
    // With no material buffer the count is forced to zero, so the copy loop never indexes a null
    // pointer; new[0] still gives a pointer that delete[] accepts.
    if (!d3dxMats) *numMaterials = 0;
    *materials = new D3DMATERIAL9[*numMaterials];
    for (DWORD i = 0; i < *numMaterials; ++i) {
        (*materials)[i] = d3dxMats[i].MatD3D;
        (*materials)[i].Ambient = (*materials)[i].Diffuse;
    }
    return true;
}

void LoadMesh(XFILE *XFile, const char *FName) {
    ReleaseMesh(XFile);
    ID3DXBuffer *mats = nullptr;
    if (!LoadMeshAndMaterials(FName, &XFile->lpMesh, &XFile->NumMaterials, &XFile->pMaterials,
                              &mats))
        return;
    const DWORD num = XFile->NumMaterials;
    // One slot per material, each left null until its texture loads, so ReleaseMesh releases only
    // the entries that exist.
    XFile->pTextures = new IDirect3DTexture9 *[num];
    auto *d3dxMats = mats ? static_cast<D3DXMATERIAL *>(mats->GetBufferPointer()) : nullptr;
    for (DWORD i = 0; i < num; ++i) {
        XFile->pTextures[i] = nullptr;
        // The name is used as the file stores it, relative to the working folder.
        if (d3dxMats[i].pTextureFilename &&
            FAILED(D3DXCreateTextureFromFileA(GetDevice(), d3dxMats[i].pTextureFilename,
                                              &XFile->pTextures[i])))
            XFile->pTextures[i] = nullptr;
    }
    if (mats) mats->Release();
}

void ReleaseMesh(XFILE *XFile) {
    if (!XFile->lpMesh) return;
    delete[] XFile->pMaterials;
    XFile->pMaterials = nullptr;
    // The textures are released before NumMaterials is zeroed, because that count bounds this
    // loop.
    for (DWORD i = 0; i < XFile->NumMaterials; ++i)
        if (XFile->pTextures[i]) XFile->pTextures[i]->Release();
    delete[] XFile->pTextures;
    XFile->pTextures = nullptr;
    XFile->NumMaterials = 0;
    XFile->lpMesh->Release();
    XFile->lpMesh = nullptr;
}

void DrawMesh(XFILE *XFile) {
    if (!XFile->lpMesh) return;
    IDirect3DDevice9 *dev = GetDevice();
    for (DWORD i = 0; i < XFile->NumMaterials; ++i) {
        dev->SetMaterial(&XFile->pMaterials[i]);
        dev->SetTexture(0, XFile->pTextures[i]);
        XFile->lpMesh->DrawSubset(i);
    }
}
