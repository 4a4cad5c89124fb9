// .x files: the text reader alone, then the whole mesh load and the frame hierarchy load with
// skin information and animation, as the game's meshes and the hero's legs use them.
#include "fuzz_common.h"
#include "platform/d3dx/d3dx9anim.h"
#include "platform/d3dx/xfile.h"

#include <cstring>

namespace {

// Hierarchy allocator for the load below: each Create allocates the node with new and its name
// with Copy, and each Destroy frees exactly those, so D3DXFrameDestroy can undo a whole tree.
class PlainAlloc : public ID3DXAllocateHierarchy {
  public:
    HRESULT CreateFrame(LPCSTR Name, D3DXFRAME **out) override {
        auto *f = new D3DXFRAME{};
        f->Name = Copy(Name);
        D3DXMatrixIdentity(&f->TransformationMatrix);
        *out = f;
        return S_OK;
    }
    HRESULT CreateMeshContainer(LPCSTR Name, const D3DXMESHDATA *data, const D3DXMATERIAL *,
                                const D3DXEFFECTINSTANCE *, DWORD, const DWORD *,
                                ID3DXSkinInfo *skin, D3DXMESHCONTAINER **out) override {
        auto *c = new D3DXMESHCONTAINER{};
        c->Name = Copy(Name);
        // The mesh data is copied by value, so the mesh gets its own reference here, which
        // DestroyMeshContainer releases. Materials, effect instances and adjacency are ignored.
        c->MeshData = *data;
        if (data->pMesh) data->pMesh->AddRef();
        // The skin information is held with its own reference for the same reason, balanced by the
        // release in DestroyMeshContainer.
        c->pSkinInfo = skin;
        if (skin) skin->AddRef();
        *out = c;
        return S_OK;
    }
    HRESULT DestroyFrame(D3DXFRAME *f) override {
        delete[] f->Name;
        delete f;
        return S_OK;
    }
    HRESULT DestroyMeshContainer(D3DXMESHCONTAINER *c) override {
        delete[] c->Name;
        if (c->MeshData.pMesh) c->MeshData.pMesh->Release();
        if (c->pSkinInfo) c->pSkinInfo->Release();
        delete c;
        return S_OK;
    }

  private:
    // A null name becomes an empty string, so every frame and container has a name that delete[]
    // can free.
    static char *Copy(LPCSTR s) {
        if (!s) s = "";
        char *out = new char[std::strlen(s) + 1];
        std::strcpy(out, s);
        return out;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    qm::x::File parsed;
    std::string error;
    // The parse result is discarded; this step exercises the text reader alone and runs even when
    // no device can be made.
    qm::x::ParseX(std::string(reinterpret_cast<const char *>(data), size), "fuzz.x", &parsed,
                  &error);

    IDirect3DDevice9 *dev = fuzz::Device();
    if (!dev) return 0;
    // The same bytes are then written as a game asset, because the mesh loaders take a path.
    const char *path = fuzz::PutAsset("Data\\X_File\\fuzz.x", data, size);
    ID3DXBuffer *materials = nullptr;
    DWORD count = 0;
    ID3DXMesh *mesh = nullptr;
    if (SUCCEEDED(D3DXLoadMeshFromXA(path, D3DXMESH_MANAGED, dev, nullptr, &materials, nullptr,
                                     &count, &mesh))) {
        if (mesh) mesh->Release();
        if (materials) materials->Release();
    }
    // The allocator must outlive both the load and D3DXFrameDestroy, which calls back into it for
    // every node.
    PlainAlloc alloc;
    D3DXFRAME *root = nullptr;
    ID3DXAnimationController *anim = nullptr;
    if (SUCCEEDED(D3DXLoadMeshHierarchyFromXA(path, D3DXMESH_MANAGED, dev, &alloc, nullptr, &root,
                                              &anim))) {
        if (anim) {
            // One step of every track, as the skinned legs advance each frame.
            anim->AdvanceTime(0.5, nullptr);
            anim->Release();
        }
        // Destroys the tree with the same allocator that built it, so each node's name and
        // references are freed by the matching Destroy method.
        D3DXFrameDestroy(root, &alloc);
    }
    return 0;
}
