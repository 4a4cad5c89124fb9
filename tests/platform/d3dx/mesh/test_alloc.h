// The hierarchy tests' allocator: plain frames and containers, counted.
#pragma once
#include "platform/d3dx/d3dx9anim.h"

#include <cstring>

namespace xfix {

// A plain allocator that counts what it made, and can refuse the n-th container.
class TestAlloc : public ID3DXAllocateHierarchy {
  public:
    // Copies the name into its own buffer, which DestroyFrame frees with delete[], and starts the
    // frame at the identity transform. `frames` counts up here and down in DestroyFrame, so it
    // returns to zero only when every frame made has been destroyed.
    HRESULT CreateFrame(LPCSTR Name, D3DXFRAME **out) override {
        auto *f = new D3DXFRAME{};
        f->Name = new char[std::strlen(Name) + 1];
        std::strcpy(f->Name, Name);
        D3DXMatrixIdentity(&f->TransformationMatrix);
        *out = f;
        ++frames;
        return S_OK;
    }
    HRESULT CreateMeshContainer(LPCSTR Name, const D3DXMESHDATA *data, const D3DXMATERIAL *mats,
                                const D3DXEFFECTINSTANCE *, DWORD numMats, const DWORD *,
                                ID3DXSkinInfo *skin, D3DXMESHCONTAINER **out) override {
        // With `refuse` set, the call fails before allocating anything or taking any reference, so
        // both counters stay as they were.
        if (refuse) return E_OUTOFMEMORY;
        auto *c = new D3DXMESHCONTAINER{};
        c->Name = new char[std::strlen(Name) + 1];
        std::strcpy(c->Name, Name);
        c->MeshData = *data;
        // Takes a reference on the copied mesh, which DestroyMeshContainer gives back with
        // Release; `data->pMesh` must not be null.
        data->pMesh->AddRef();
        c->NumMaterials = numMats;
        // Allocates at least one entry, so pMaterials is never null even with zero materials, and
        // delete[] in DestroyMeshContainer always has an array to free.
        c->pMaterials = new D3DXMATERIAL[numMats ? numMats : 1];
        if (numMats) std::memcpy(c->pMaterials, mats, sizeof(D3DXMATERIAL) * numMats);
        c->pSkinInfo = skin;
        if (skin) skin->AddRef();
        *out = c;
        ++containers;
        return S_OK;
    }
    HRESULT DestroyFrame(D3DXFRAME *f) override {
        delete[] f->Name;
        delete f;
        --frames;
        return S_OK;
    }
    HRESULT DestroyMeshContainer(D3DXMESHCONTAINER *c) override {
        delete[] c->Name;
        delete[] c->pMaterials;
        c->MeshData.pMesh->Release();
        if (c->pSkinInfo) c->pSkinInfo->Release();
        delete c;
        --containers;
        return S_OK;
    }
    int frames = 0, containers = 0;
    bool refuse = false;
};

} // namespace xfix
