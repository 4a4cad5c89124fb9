/*
 * Draws meshes that get their texture from the caller. A load fills an EXFILE through
 * LoadMeshAndMaterials and then drops the file's material records, because no textures are read
 * from them. Each draw sets one material per subset before DrawSubset. DrawMeshE picks one of the
 * shared global textures by number and, for the metal numbers, wraps the draw in SellShading and
 * SellEnd. The shared textures are loaded by CreateETex and CreateBossTex, and each release call
 * leaves its pointers null, so the pair can run again.
 */
#include "gfx/exfile.h"

#include "core/device.h"
#include "gfx/cel.h"
#include "gfx/mesh.h"
#include "gfx/texture.h"

IDirect3DTexture9 *ETex1 = nullptr;
IDirect3DTexture9 *ETexMs = nullptr;
IDirect3DTexture9 *EyeTex = nullptr;
IDirect3DTexture9 *MetalTex[3] = {nullptr, nullptr, nullptr};
IDirect3DTexture9 *BossTex = nullptr;

namespace {

// Releases and then nulls the pointer, so dropping twice, or dropping a texture that never loaded,
// does nothing.
void Drop(IDirect3DTexture9 *&tex) {
    if (tex) tex->Release();
    tex = nullptr;
}

} // namespace

void LoadMeshE(EXFILE *XFile, const char *FName) {
    // Clearing first keeps a reload from leaking the mesh already held.
    ReleaseMeshE(XFile);
    ID3DXBuffer *mats = nullptr;
    // The file's material records are needed only for texture names, which these meshes never use,
    // so the buffer is released at once; on failure it is already null.
    if (LoadMeshAndMaterials(FName, &XFile->lpMesh, &XFile->NumMaterials, &XFile->pMaterials,
                             &mats) &&
        mats)
        mats->Release();
}

void ReleaseMeshE(EXFILE *XFile) {
    if (!XFile->lpMesh) return;
    delete[] XFile->pMaterials;
    XFile->pMaterials = nullptr;
    XFile->NumMaterials = 0;
    XFile->lpMesh->Release();
    XFile->lpMesh = nullptr;
}

void DrawMeshEx(EXFILE *XFile) {
    if (!XFile->lpMesh) return;
    IDirect3DDevice9 *dev = GetDevice();
    for (DWORD i = 0; i < XFile->NumMaterials; ++i) {
        dev->SetMaterial(&XFile->pMaterials[i]);
        XFile->lpMesh->DrawSubset(i);
    }
}

void DrawMeshEx2(EXFILE *XFile) {
    if (!XFile->lpMesh) return;
    IDirect3DDevice9 *dev = GetDevice();
    for (DWORD i = 0; i < XFile->NumMaterials; ++i) {
        // SetDammedMat before the draw and SetDefMat after it get the same material pointer for
        // each subset.
        SetDammedMat(&XFile->pMaterials[i]);
        dev->SetMaterial(&XFile->pMaterials[i]);
        XFile->lpMesh->DrawSubset(i);
        SetDefMat(&XFile->pMaterials[i]);
    }
}

void DrawMeshE(EXFILE *XFile, short TexNo) {
    IDirect3DDevice9 *dev = GetDevice();
    // Example: TexNo 6 binds MetalTex[6 - 5], which is MetalTex[1], and turns on the metal pass
    // around the draw, while TexNo 3 binds nothing and draws without that pass.
    bool metal = TexNo >= 5 && TexNo <= 7;
    switch (TexNo) {
    case 0:
        dev->SetTexture(0, ETex1);
        break;
    case 5:
    case 6:
    case 7:
        dev->SetTexture(0, MetalTex[TexNo - 5]);
        break;
    case 8:
        dev->SetTexture(0, BossTex);
        break;
    case 9:
        dev->SetTexture(0, ETexMs);
        break;
    case 10:
        dev->SetTexture(0, EyeTex);
        break;
    default:
        break; // the caller's binding stays
    }
    if (metal) SellShading();
    DrawMeshEx(XFile);
    if (metal) SellEnd();
}

void CreateETex() {
    LoadText(&ETex1, "Data\\X_File\\マウス\\Mouse.bmp", 128, 128, 0);
    LoadText(&ETexMs, "Data\\X_File\\マウス\\ミサイルタイプ\\MouseMs.bmp", 128, 128, 0);
    LoadText(&EyeTex, "Data\\X_File\\マウス\\MouseEye.bmp", 128, 128, 0);
    LoadText(&MetalTex[0], "Data\\Graphic\\bronze.bmp", 64, 64, 0);
    LoadText(&MetalTex[1], "Data\\Graphic\\silver.bmp", 64, 64, 0);
    LoadText(&MetalTex[2], "Data\\Graphic\\gold.bmp", 64, 64, 0);
}

void ReleaseETex() {
    Drop(ETex1);
    Drop(ETexMs);
    Drop(EyeTex);
    for (IDirect3DTexture9 *&t : MetalTex)
        Drop(t);
}

void CreateBossTex(short Stage) {
    static const char *const kFiles[3] = {"Data\\X_File\\マウス\\ボス\\アフロマウス.bmp",
                                          "Data\\X_File\\マウス\\ボス２\\ジョニー.bmp",
                                          "Data\\X_File\\マウス\\ボス３\\リーゼントマウス.bmp"};
    // Stage counts from 1, so stage 2 takes kFiles[1]; any other value keeps BossTex as it is.
    if (Stage < 1 || Stage > 3) return;
    // A texture still held from an earlier stage would otherwise be lost.
    Drop(BossTex);
    int size = Stage == 3 ? 512 : 256;
    LoadText(&BossTex, kFiles[Stage - 1], size, size, 0);
}

void ReleaseBossTex() {
    Drop(BossTex);
}
