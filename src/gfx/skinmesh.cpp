/*
 * Builds and manages a skinned, animated mesh loaded with D3DXLoadMeshHierarchyFromXA. During the
 * load, CAllocateHierarchy's callbacks copy names, give each mesh normals, copy materials and
 * adjacency, and take references on the skin info and the source mesh. They then call back into
 * CSkinMesh9::GenerateSkinnedMesh, which turns the source mesh into the drawable mesh for the
 * current SkinMethod. After the load, Setup points each bone at its frame's CombinedMatrix and
 * loads the effect and four vertex shaders. ChangeSkinMethod rebuilds every container's drawable
 * mesh, and Cleanup tears down the hierarchy through the same allocator.
 */
#include "gfx/skinmesh.h"

#include "core/device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

// Example: "Hip" gives a 4-byte buffer holding the name and its terminator. A null name is not an
// error and gives a null copy, which delete[] accepts later.
HRESULT AllocateName(const char *Name, char **pNewName) {
    if (!Name) {
        *pNewName = nullptr;
        return S_OK;
    }
    size_t len = std::strlen(Name) + 1;
    *pNewName = new (std::nothrow) char[len];
    if (!*pNewName) return E_OUTOFMEMORY;
    std::memcpy(*pNewName, Name, len);
    return S_OK;
}

// ---------------------------------------------------------------------------------------
// The allocator.

HRESULT CAllocateHierarchy::CreateFrame(LPCSTR Name, D3DXFRAME **ppNewFrame) {
    *ppNewFrame = nullptr;
    // Allocated as the derived type so CombinedMatrix travels with each frame; DestroyFrame casts
    // back to this type before deleting.
    auto *f = new (std::nothrow) D3DXFRAME_DERIVED;
    if (!f) return E_OUTOFMEMORY;
    HRESULT hr = AllocateName(Name, &f->Name);
    // On a failed name copy nothing has been linked yet, so deleting the bare frame is enough.
    if (FAILED(hr)) {
        delete f;
        return hr;
    }
    D3DXMatrixIdentity(&f->TransformationMatrix);
    D3DXMatrixIdentity(&f->CombinedMatrix);
    f->pMeshContainer = nullptr;
    f->pFrameSibling = nullptr;
    f->pFrameFirstChild = nullptr;
    *ppNewFrame = f;
    return S_OK;
}

HRESULT CAllocateHierarchy::CreateMeshContainer(LPCSTR Name, const D3DXMESHDATA *pMeshData,
                                                const D3DXMATERIAL *pMaterials,
                                                const D3DXEFFECTINSTANCE *, DWORD NumMaterials,
                                                const DWORD *pAdjacency, ID3DXSkinInfo *pSkinInfo,
                                                D3DXMESHCONTAINER **ppNewMeshContainer) {
    *ppNewMeshContainer = nullptr;
    // Only plain ID3DXMesh data is accepted. Patch and progressive meshes fail the whole load, as
    // do meshes with an FVF of 0, which CloneMeshFVF could not extend.
    if (!pMeshData || pMeshData->Type != D3DXMESHTYPE_MESH || !pMeshData->pMesh) return E_FAIL;
    ID3DXMesh *pMesh = pMeshData->pMesh;
    if (pMesh->GetFVF() == 0) return E_FAIL;

    auto *mc = new (std::nothrow) D3DXMESHCONTAINER_DERIVED;
    if (!mc) return E_OUTOFMEMORY;
    // Zeroing every field lets DestroyMeshContainer run on a half-built container: the fail lambda
    // releases only the fields already set and skips the null ones.
    std::memset(static_cast<void *>(mc), 0, sizeof(*mc));
    HRESULT hr = AllocateName(Name, &mc->Name);
    auto fail = [&](HRESULT code) {
        DestroyMeshContainer(mc);
        return code;
    };
    if (FAILED(hr)) return fail(hr);

    DWORD numFaces = pMesh->GetNumFaces();
    // A mesh without normals is cloned with D3DFVF_NORMAL added and normals are computed. The
    // clone starts with one reference, which the container owns.
    if (!(pMesh->GetFVF() & D3DFVF_NORMAL)) {
        mc->MeshData.Type = D3DXMESHTYPE_MESH;
        hr = pMesh->CloneMeshFVF(pMesh->GetOptions(), pMesh->GetFVF() | D3DFVF_NORMAL, GetDevice(),
                                 &mc->MeshData.pMesh);
        if (FAILED(hr)) return fail(hr);
        pMesh = mc->MeshData.pMesh;
        D3DXComputeNormals(pMesh, nullptr);
    } else {
        mc->MeshData.Type = D3DXMESHTYPE_MESH;
        mc->MeshData.pMesh = pMesh;
        // The loader's mesh is shared, so the container takes its own reference to balance the
        // Release in DestroyMeshContainer.
        pMesh->AddRef();
    }

    // At least one material slot, so a file with no materials still draws with the grey default
    // set up below.
    mc->NumMaterials = std::max<DWORD>(1, NumMaterials);
    mc->pMaterials = new (std::nothrow) D3DXMATERIAL[mc->NumMaterials];
    // Adjacency holds three entries per face. When none is given, every entry is UNUSED32, marking
    // no neighbour.
    mc->pAdjacency = new (std::nothrow) DWORD[size_t(numFaces) * 3];
    if (!mc->pMaterials || !mc->pAdjacency) return fail(E_OUTOFMEMORY);
    if (pAdjacency)
        std::memcpy(mc->pAdjacency, pAdjacency, sizeof(DWORD) * numFaces * 3);
    else
        std::fill(mc->pAdjacency, mc->pAdjacency + size_t(numFaces) * 3, UNUSED32);

    if (NumMaterials > 0 && pMaterials) {
        std::memcpy(mc->pMaterials, pMaterials, sizeof(D3DXMATERIAL) * NumMaterials);
        // Textures of skinned meshes are the caller's; the names would dangle anyway.
        for (DWORD i = 0; i < NumMaterials; ++i)
            mc->pMaterials[i].pTextureFilename = nullptr;
    } else {
        mc->pMaterials[0].pTextureFilename = nullptr;
        std::memset(&mc->pMaterials[0].MatD3D, 0, sizeof(D3DMATERIAL9));
        // The default material is mid-grey diffuse with zero alpha; specular copies it, and
        // everything else stays zero from the memset.
        mc->pMaterials[0].MatD3D.Diffuse = {0.5f, 0.5f, 0.5f, 0.0f};
        mc->pMaterials[0].MatD3D.Specular = mc->pMaterials[0].MatD3D.Diffuse;
    }

    if (pSkinInfo) {
        mc->pSkinInfo = pSkinInfo;
        pSkinInfo->AddRef();
        // pSourceMesh keeps its own reference to the mesh with normals, because
        // GenerateSkinnedMesh releases and replaces MeshData.pMesh on every rebuild but always
        // converts from this source.
        mc->pSourceMesh = pMesh;
        pMesh->AddRef();
        // When normals were added above, software skinning must step over the wider
        // vertices of the mesh it actually reads.
        pSkinInfo->SetFVF(pMesh->GetFVF());
        DWORD bones = pSkinInfo->GetNumBones();
        // The bone offset array always has at least one entry, even with zero bones; each offset
        // is copied out of the skin info.
        mc->pBoneOffsets = new (std::nothrow) D3DXMATRIX[std::max<DWORD>(1, bones)];
        if (!mc->pBoneOffsets) return fail(E_OUTOFMEMORY);
        for (DWORD b = 0; b < bones; ++b)
            mc->pBoneOffsets[b] = *pSkinInfo->GetBoneOffsetMatrix(b);
        // Builds the drawable mesh with the owning CSkinMesh9's SkinMethod and Caps, so Caps must
        // be read before the load begins.
        hr = pSkin->GenerateSkinnedMesh(mc);
        if (FAILED(hr)) return fail(hr);
    }
    *ppNewMeshContainer = mc;
    return S_OK;
}

HRESULT CAllocateHierarchy::DestroyFrame(D3DXFRAME *pFrameToFree) {
    delete[] pFrameToFree->Name;
    // The cast matters because CreateFrame allocated a D3DXFRAME_DERIVED.
    delete static_cast<D3DXFRAME_DERIVED *>(pFrameToFree);
    return S_OK;
}

HRESULT CAllocateHierarchy::DestroyMeshContainer(D3DXMESHCONTAINER *base) {
    auto *mc = static_cast<D3DXMESHCONTAINER_DERIVED *>(base);
    delete[] mc->Name;
    delete[] mc->pAdjacency;
    delete[] mc->pMaterials;
    delete[] mc->pBoneOffsets;
    delete[] mc->ppBoneFrameMatrices;
    delete[] mc->pAttrTable;
    // Each COM pointer is checked and the arrays may be null, so the release order does not matter
    // for a container built only in part.
    if (mc->pBoneCombos) mc->pBoneCombos->Release();
    if (mc->MeshData.pMesh) mc->MeshData.pMesh->Release();
    if (mc->pSkinInfo) mc->pSkinInfo->Release();
    if (mc->pSourceMesh) mc->pSourceMesh->Release();
    delete mc;
    return S_OK;
}

// ---------------------------------------------------------------------------------------
// Loading and conversion.

CSkinMesh9::CSkinMesh9()
    : pRoot(nullptr), pAnimCtrl(nullptr), Caps{}, SkinMethod(SKIN_NONINDEXED),
      pBonePalette(nullptr), NumBonePalette(0), pVShader{nullptr, nullptr, nullptr, nullptr},
      pEffect(nullptr) {
    // SkinMethod starts as SKIN_NONINDEXED, so meshes built during the first Setup use that method
    // unless ChangeSkinMethod ran first.
    D3DXMatrixIdentity(&mView);
}

CSkinMesh9::~CSkinMesh9() {
    Cleanup();
}

HRESULT CSkinMesh9::Setup(const char *filename) {
    CAllocateHierarchy alloc(this);
    IDirect3DDevice9 *dev = GetDevice();
    // Caps must be filled before the hierarchy loads, because GenerateSkinnedMesh reads it from
    // inside CreateMeshContainer.
    dev->GetDeviceCaps(&Caps);
    HRESULT hr = D3DXLoadMeshHierarchyFromXA(filename, D3DXMESH_MANAGED, dev, &alloc, nullptr,
                                             &pRoot, &pAnimCtrl);
    // Without a hierarchy there is nothing to bind bones to or to draw.
    if (FAILED(hr)) return hr;
    // Binding bones needs the whole tree, because each bone name is searched from pRoot, so this
    // can only come after the load.
    hr = SetupBoneMatrixPointers(pRoot);
    if (FAILED(hr)) return hr;
    hr = D3DXCreateEffectFromFileA(dev, "Data\\Shader\\SkinnedMesh.fx", nullptr, nullptr, 0,
                                   nullptr, &pEffect, nullptr);
    // An early return leaves whatever was already created in the members; Cleanup, which the
    // destructor calls, releases it.
    if (FAILED(hr)) return hr;
    pEffect->OnResetDevice();
    for (int n = 1; n <= 4; ++n) {
        char name[64];
        // The files numbered 1 to 4 fill pVShader[0] to pVShader[3] in order.
        std::snprintf(name, sizeof name, "Data\\Shader\\skinmesh%d.vsh", n);
        ID3DXBuffer *code = nullptr;
        hr = D3DXAssembleShaderFromFileA(name, nullptr, nullptr, 0, &code, nullptr);
        if (FAILED(hr)) return hr;
        hr = dev->CreateVertexShader(static_cast<const DWORD *>(code->GetBufferPointer()),
                                     &pVShader[n - 1]);
        code->Release();
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT CSkinMesh9::ChangeSkinMethod(METHOD method) {
    // Asking for the current method does nothing. Any other method rebuilds every container, and
    // the call always returns S_OK.
    if (method == SkinMethod) return S_OK;
    SkinMethod = method;
    UpdateSkinningMethod(pRoot);
    return S_OK;
}

void CSkinMesh9::UpdateSkinningMethod(D3DXFRAME *pFrameBase) {
    if (!pFrameBase) return;
    // Every container in each frame's chain is rebuilt; frames are then walked through siblings
    // first and children after.
    for (D3DXMESHCONTAINER *mc = pFrameBase->pMeshContainer; mc; mc = mc->pNextMeshContainer)
        GenerateSkinnedMesh(static_cast<D3DXMESHCONTAINER_DERIVED *>(mc));
    UpdateSkinningMethod(pFrameBase->pFrameSibling);
    UpdateSkinningMethod(pFrameBase->pFrameFirstChild);
}

HRESULT CSkinMesh9::GrowPalette(DWORD bones) {
    // The palette only grows, and its contents are not kept. Example: a palette of 20 asked for 26
    // becomes a new array of 26, while asking for 10 keeps the 20. If allocation fails, the old
    // palette stays.
    if (NumBonePalette >= bones) return S_OK;
    auto *p = new (std::nothrow) D3DXMATRIXA16[bones];
    if (!p) return E_OUTOFMEMORY;
    delete[] pBonePalette;
    pBonePalette = p;
    NumBonePalette = bones;
    return S_OK;
}

HRESULT CSkinMesh9::GenerateSkinnedMesh(D3DXMESHCONTAINER_DERIVED *mc) {
    // A mesh without skin info keeps the mesh made in CreateMeshContainer. For skinned meshes, all
    // earlier outputs are freed first, so repeated rebuilds do not pile up.
    if (!mc->pSkinInfo) return S_OK;
    if (mc->MeshData.pMesh) mc->MeshData.pMesh->Release();
    mc->MeshData.pMesh = nullptr;
    if (mc->pBoneCombos) mc->pBoneCombos->Release();
    mc->pBoneCombos = nullptr;
    delete[] mc->pAttrTable;
    mc->pAttrTable = nullptr;
    ID3DXSkinInfo *skin = mc->pSkinInfo;
    DWORD bones = skin->GetNumBones();
    HRESULT hr;

    switch (SkinMethod) {
    case SKIN_NONINDEXED: {
        hr = skin->ConvertToBlendedMesh(mc->pSourceMesh, D3DXMESH_MANAGED | D3DXMESHOPT_VERTEXCACHE,
                                        mc->pAdjacency, nullptr, nullptr, nullptr,
                                        &mc->NumInfluences, &mc->NumAttrGroups, &mc->pBoneCombos,
                                        &mc->MeshData.pMesh);
        if (FAILED(hr)) return hr;
        auto *combos = static_cast<D3DXBONECOMBINATION *>(mc->pBoneCombos->GetBufferPointer());
        // Finds the first attribute group that needs more blend matrices than the hardware offers.
        // Example: with MaxVertexBlendMatrices 4 and groups using 2, 3 and 5 bones, FirstSWAttr
        // ends at 2; if every group fits, it equals NumAttrGroups.
        for (mc->FirstSWAttr = 0; mc->FirstSWAttr < mc->NumAttrGroups; ++mc->FirstSWAttr) {
            DWORD used = 0;
            for (DWORD i = 0; i < mc->NumInfluences; ++i)
                if (combos[mc->FirstSWAttr].BoneId[i] != UNUSED32) ++used;
            if (used > Caps.MaxVertexBlendMatrices) break;
        }
        // When some group does not fit, the mesh is cloned with software processing so those
        // groups can be drawn with software vertex processing.
        if (mc->FirstSWAttr < mc->NumAttrGroups) {
            ID3DXMesh *clone = nullptr;
            hr = mc->MeshData.pMesh->CloneMeshFVF(
                D3DXMESH_SOFTWAREPROCESSING | mc->MeshData.pMesh->GetOptions(),
                mc->MeshData.pMesh->GetFVF(), GetDevice(), &clone);
            if (FAILED(hr)) return hr;
            mc->MeshData.pMesh->Release();
            mc->MeshData.pMesh = clone;
        }
        return S_OK;
    }
    case SKIN_INDEXED: {
        DWORD flags = D3DXMESHOPT_VERTEXCACHE;
        DWORD maxFace = 0;
        IDirect3DIndexBuffer9 *ib = nullptr;
        hr = mc->pSourceMesh->GetIndexBuffer(&ib);
        if (FAILED(hr)) return hr;
        hr = skin->GetMaxFaceInfluences(ib, mc->pSourceMesh->GetNumFaces(), &maxFace);
        ib->Release();
        if (FAILED(hr)) return hr;
        // At most 12 influences per face are considered.
        maxFace = std::min<DWORD>(maxFace, 12);
        // When the hardware palette has fewer slots than one face needs, all bones up to 256 go in
        // one palette and vertices are processed in software from system memory.
        if (Caps.MaxVertexBlendMatrixIndex + 1 < maxFace) {
            mc->NumPalette = std::min<DWORD>(256, bones);
            mc->bSoftwareVP = true;
            flags |= D3DXMESH_SYSTEMMEM;
        } else {
            // Otherwise the palette is half the hardware index count. Example:
            // MaxVertexBlendMatrixIndex 255 gives 256 slots, half is 128, and 30 bones give a
            // palette of 30.
            mc->NumPalette = std::min<DWORD>((Caps.MaxVertexBlendMatrixIndex + 1) / 2, bones);
            mc->bSoftwareVP = false;
            flags |= D3DXMESH_MANAGED;
        }
        return skin->ConvertToIndexedBlendedMesh(
            mc->pSourceMesh, flags, mc->NumPalette, mc->pAdjacency, nullptr, nullptr, nullptr,
            &mc->NumInfluences, &mc->NumAttrGroups, &mc->pBoneCombos, &mc->MeshData.pMesh);
    }
    case SKIN_INDEXED_ASM:
    case SKIN_INDEXED_FX: {
        // The palette is capped at 26 matrices. Hardware processing needs vertex shader 1.1, and
        // without it the mesh lives in system memory for software processing.
        mc->NumPalette = std::min<DWORD>(26, bones);
        DWORD flags = D3DXMESHOPT_VERTEXCACHE;
        if (Caps.VertexShaderVersion >= D3DVS_VERSION(1, 1)) {
            mc->bSoftwareVP = false;
            flags |= D3DXMESH_MANAGED;
        } else {
            mc->bSoftwareVP = true;
            flags |= D3DXMESH_SYSTEMMEM;
        }
        hr = skin->ConvertToIndexedBlendedMesh(
            mc->pSourceMesh, flags, mc->NumPalette, mc->pAdjacency, nullptr, nullptr, nullptr,
            &mc->NumInfluences, &mc->NumAttrGroups, &mc->pBoneCombos, &mc->MeshData.pMesh);
        if (FAILED(hr)) return hr;
        // The vertex layout is rebuilt as position, normal, one texture coordinate and the blend
        // indices packed into the last beta. If the clone fails, the converted mesh is kept as it
        // was.
        DWORD fvf = (mc->MeshData.pMesh->GetFVF() & D3DFVF_POSITION_MASK) | D3DFVF_NORMAL |
                    D3DFVF_TEX1 | D3DFVF_LASTBETA_UBYTE4;
        if (fvf != mc->MeshData.pMesh->GetFVF()) {
            ID3DXMesh *clone = nullptr;
            if (SUCCEEDED(mc->MeshData.pMesh->CloneMeshFVF(mc->MeshData.pMesh->GetOptions(), fvf,
                                                           GetDevice(), &clone))) {
                mc->MeshData.pMesh->Release();
                mc->MeshData.pMesh = clone;
            }
        }
        D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
        hr = mc->MeshData.pMesh->GetDeclaration(decl);
        if (FAILED(hr)) return hr;
        // The declaration list ends at the element whose Stream is 0xFF; the first blend-indices
        // element is retyped to D3DCOLOR, and UpdateSemantics applies that change to the mesh.
        for (D3DVERTEXELEMENT9 *e = decl; e->Stream != 0xFF; ++e)
            if (e->Usage == D3DDECLUSAGE_BLENDINDICES && e->UsageIndex == 0)
                e->Type = D3DDECLTYPE_D3DCOLOR;
        hr = mc->MeshData.pMesh->UpdateSemantics(decl);
        if (FAILED(hr)) return hr;
        return GrowPalette(bones);
    }
    case SKIN_SOFTWARE: {
        hr = mc->pSourceMesh->CloneMeshFVF(D3DXMESH_MANAGED, mc->pSourceMesh->GetFVF(), GetDevice(),
                                           &mc->MeshData.pMesh);
        if (FAILED(hr)) return hr;
        // The attribute table is read twice: first for its length, then into an array of that
        // size.
        hr = mc->MeshData.pMesh->GetAttributeTable(nullptr, &mc->NumAttrGroups);
        if (FAILED(hr)) return hr;
        mc->pAttrTable = new (std::nothrow) D3DXATTRIBUTERANGE[mc->NumAttrGroups];
        if (!mc->pAttrTable) return E_OUTOFMEMORY;
        hr = mc->MeshData.pMesh->GetAttributeTable(mc->pAttrTable, &mc->NumAttrGroups);
        if (FAILED(hr)) return hr;
        return GrowPalette(bones);
    }
    default:
        // By this point the previous mesh and bone combinations have already been released.
        return E_INVALIDARG;
    }
}

HRESULT CSkinMesh9::SetupBoneMatrixPointersOnMesh(D3DXMESHCONTAINER *base) {
    auto *mc = static_cast<D3DXMESHCONTAINER_DERIVED *>(base);
    if (!mc->pSkinInfo) return S_OK;
    DWORD bones = mc->pSkinInfo->GetNumBones();
    // The old array is freed, so binding can run again.
    delete[] mc->ppBoneFrameMatrices;
    mc->ppBoneFrameMatrices = new (std::nothrow) D3DXMATRIX *[std::max<DWORD>(1, bones)];
    if (!mc->ppBoneFrameMatrices) return E_OUTOFMEMORY;
    for (DWORD i = 0; i < bones; ++i) {
        auto *f =
            static_cast<D3DXFRAME_DERIVED *>(D3DXFrameFind(pRoot, mc->pSkinInfo->GetBoneName(i)));
        // A bone whose name matches no frame fails the whole Setup. The stored pointers stay valid
        // only as long as the hierarchy under pRoot lives.
        if (!f) return E_FAIL;
        mc->ppBoneFrameMatrices[i] = &f->CombinedMatrix;
    }
    return S_OK;
}

HRESULT CSkinMesh9::SetupBoneMatrixPointers(D3DXFRAME *pFrame) {
    if (!pFrame) return S_OK;
    HRESULT hr;
    if (pFrame->pMeshContainer) {
        hr = SetupBoneMatrixPointersOnMesh(pFrame->pMeshContainer);
        if (FAILED(hr)) return hr;
    }
    hr = SetupBoneMatrixPointers(pFrame->pFrameSibling);
    if (FAILED(hr)) return hr;
    return SetupBoneMatrixPointers(pFrame->pFrameFirstChild);
}

void CSkinMesh9::SetAnimTime(double SetTime) {
    // Moves track 0 of the animation controller; both this call and ResetAnimTime do nothing when
    // no controller was loaded.
    if (pAnimCtrl) pAnimCtrl->SetTrackPosition(0, SetTime);
}

void CSkinMesh9::ResetAnimTime() {
    if (pAnimCtrl) pAnimCtrl->ResetTime();
}

void CSkinMesh9::Cleanup() {
    if (pRoot) {
        CAllocateHierarchy alloc(this);
        // Destroying through the allocator runs DestroyFrame and DestroyMeshContainer on every
        // node, which frees what CreateFrame and CreateMeshContainer allocated.
        D3DXFrameDestroy(pRoot, &alloc);
        pRoot = nullptr;
    }
    if (pAnimCtrl) pAnimCtrl->Release();
    pAnimCtrl = nullptr;
    if (pEffect) pEffect->Release();
    pEffect = nullptr;
    for (IDirect3DVertexShader9 *&s : pVShader) {
        if (s) s->Release();
        s = nullptr;
    }
    delete[] pBonePalette;
    pBonePalette = nullptr;
    // Zeroing the count makes the next GrowPalette allocate again. Every pointer is nulled, so
    // Cleanup can run any number of times, including from the destructor.
    NumBonePalette = 0;
}
