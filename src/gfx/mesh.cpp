#include "gfx/mesh.h"

#include "app/winmain.h"
#include "platform/d3dx/d3dx9tex.h"

void LoadMesh(XFILE *XFile, const char *FName) {
    ID3DXBuffer *mats = nullptr;
    DWORD num = 0;
    ID3DXMesh *mesh = nullptr;
    if (FAILED(D3DXLoadMeshFromXA(FName, D3DXMESH_MANAGED, GetDevice(), nullptr, &mats, nullptr,
                                  &num, &mesh))) {
        *XFile = XFILE{};
        return;
    }
    XFile->lpMesh = mesh;
    XFile->NumMaterials = num;
    XFile->pMaterials = new D3DMATERIAL9[num];
    XFile->pTextures = new IDirect3DTexture9 *[num];
    auto *d3dxMats = mats ? static_cast<D3DXMATERIAL *>(mats->GetBufferPointer()) : nullptr;
    for (DWORD i = 0; i < num; ++i) {
        XFile->pMaterials[i] = d3dxMats[i].MatD3D;
        XFile->pMaterials[i].Ambient = XFile->pMaterials[i].Diffuse;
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
    for (DWORD i = 0; i < XFile->NumMaterials; ++i)
        if (XFile->pTextures[i]) XFile->pTextures[i]->Release();
    delete[] XFile->pTextures;
    XFile->pTextures = nullptr;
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
