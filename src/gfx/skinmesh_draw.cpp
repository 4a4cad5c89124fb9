// Drawing the skinned mesh: the frame matrices down the tree and each container by the
// current skinning way. Every material is bracketed by the damage tint, so the legs flash red
// with the rest of the hero.
#include "core/device.h"
#include "gfx/skinmesh.h"
#include "gfx/texture.h"

// The animation controller is advanced before the frame matrices are combined, so this frame's
// bone poses feed UpdateFrameMatrices and DrawFrame.
HRESULT CSkinMesh9::Render(double fElapsedTime, D3DXMATRIX mWorld, D3DXMATRIXA16 *pView,
                           D3DXMATRIXA16 *mProj, D3DXVECTOR4 *vLight) {
    IDirect3DDevice9 *dev = GetDevice();
    mView = *pView;
    if (pEffect) {
        pEffect->SetVector("lhtDir", vLight);
        pEffect->SetMatrix("mViewProj", mProj);
    }
    // Vertex shader register c1 takes the light direction. Registers c2 to c5 take the transposed
    // projection, so each register holds one column of it.
    dev->SetVertexShaderConstantF(1, &vLight->x, 1);
    D3DXMATRIX projT;
    D3DXMatrixTranspose(&projT, mProj);
    dev->SetVertexShaderConstantF(2, &projT._11, 4);
    if (pAnimCtrl) pAnimCtrl->AdvanceTime(fElapsedTime, nullptr);
    UpdateFrameMatrices(pRoot, &mWorld);
    DrawFrame(pRoot);
    return S_OK;
}

// Each CombinedMatrix is the frame's local transform times its parent's combined one. With no
// parent, the local transform stands alone.
void CSkinMesh9::UpdateFrameMatrices(D3DXFRAME *pFrameBase, D3DXMATRIX *pParentMatrix) {
    if (!pFrameBase) return;
    auto *f = static_cast<D3DXFRAME_DERIVED *>(pFrameBase);
    if (pParentMatrix)
        D3DXMatrixMultiply(&f->CombinedMatrix, &f->TransformationMatrix, pParentMatrix);
    else
        f->CombinedMatrix = f->TransformationMatrix;
    // Siblings share this frame's parent, so they get pParentMatrix. Children get this frame's
    // freshly combined matrix, which is why it must be written first.
    UpdateFrameMatrices(f->pFrameSibling, pParentMatrix);
    UpdateFrameMatrices(f->pFrameFirstChild, &f->CombinedMatrix);
}

// Depends on UpdateFrameMatrices having run this frame, since every container reads CombinedMatrix
// or the bone matrices.
void CSkinMesh9::DrawFrame(D3DXFRAME *pFrame) {
    if (!pFrame) return;
    for (D3DXMESHCONTAINER *mc = pFrame->pMeshContainer; mc; mc = mc->pNextMeshContainer)
        DrawMeshContainer(mc, pFrame);
    DrawFrame(pFrame->pFrameSibling);
    DrawFrame(pFrame->pFrameFirstChild);
}

// b must be below the skin's bone count. The offset takes a vertex from mesh space into the bone's
// space, and the pointed-at frame matrix then places it in the world.
D3DXMATRIX CSkinMesh9::BoneMatrix(D3DXMESHCONTAINER_DERIVED *mc, DWORD b) const {
    return mc->pBoneOffsets[b] * *mc->ppBoneFrameMatrices[b];
}

namespace {

// The ambient term the shaders add: a quarter of the material's ambient plus its emissive.
D3DXVECTOR4 AmbientTerm(const D3DMATERIAL9 &m) {
    return D3DXVECTOR4(m.Ambient.r * 0.25f + m.Emissive.r, m.Ambient.g * 0.25f + m.Emissive.g,
                       m.Ambient.b * 0.25f + m.Emissive.b, m.Ambient.a + m.Emissive.a);
}

} // namespace

void CSkinMesh9::DrawMeshContainer(D3DXMESHCONTAINER *base, D3DXFRAME *pFrame) {
    IDirect3DDevice9 *dev = GetDevice();
    auto *mc = static_cast<D3DXMESHCONTAINER_DERIVED *>(base);
    auto *frame = static_cast<D3DXFRAME_DERIVED *>(pFrame);
    ID3DXMesh *mesh = mc->MeshData.pMesh;
    if (!mesh) return;

    // An unskinned container is drawn with its frame's combined matrix as the world transform, one
    // subset per material.
    if (!mc->pSkinInfo) {
        dev->SetTransform(D3DTS_WORLD, &frame->CombinedMatrix);
        for (DWORD i = 0; i < mc->NumMaterials; ++i) {
            D3DMATERIAL9 *mat = &mc->pMaterials[i].MatD3D;
            SetDammedMat(mat);
            dev->SetMaterial(mat);
            mesh->DrawSubset(i);
            SetDefMat(mat);
        }
        return;
    }
    // A bone pointer that was never bound (Setup failed part way) draws nothing.
    if (!mc->ppBoneFrameMatrices) return;
    // Without a bone-combination buffer, combos stays null and every palette method below returns
    // without drawing.
    auto *combos = mc->pBoneCombos
                       ? static_cast<D3DXBONECOMBINATION *>(mc->pBoneCombos->GetBufferPointer())
                       : nullptr;
    DWORD bones = mc->pSkinInfo->GetNumBones();

    switch (SkinMethod) {
    case SKIN_INDEXED_FX: {
        if (!pEffect || !combos) return;
        if (mc->bSoftwareVP) dev->SetSoftwareVertexProcessing(TRUE);
        for (DWORD g = 0; g < mc->NumAttrGroups; ++g) {
            for (DWORD i = 0; i < mc->NumPalette; ++i) {
                DWORD b = combos[g].BoneId[i];
                // The palette is premultiplied by the view matrix, so the effect gets bone-to-view
                // matrices. Slots marked UNUSED32 keep whatever the palette already held.
                if (b != UNUSED32 && b < bones) pBonePalette[i] = BoneMatrix(mc, b) * mView;
            }
            pEffect->SetMatrixArray("mWorldMatrixArray", pBonePalette, mc->NumPalette);
            // The modulo keeps the index in range. For example, AttribId 5 with 3 materials picks
            // material 2.
            D3DMATERIAL9 *mat = &mc->pMaterials[combos[g].AttribId % mc->NumMaterials].MatD3D;
            SetDammedMat(mat);
            D3DXVECTOR4 diffuse(mat->Diffuse.r, mat->Diffuse.g, mat->Diffuse.b, mat->Diffuse.a);
            D3DXVECTOR4 ambient = AmbientTerm(*mat);
            pEffect->SetVector("MaterialDiffuse", &diffuse);
            pEffect->SetVector("MaterialAmbient", &ambient);
            // The tinted colours have already been copied into the effect vectors, so the material
            // can be restored before the draw.
            SetDefMat(mat);
            // The effect takes the influence count less one. For example, 3 influences set
            // CurNumBones to 2.
            pEffect->SetInt("CurNumBones", INT(mc->NumInfluences) - 1);
            UINT passes = 0;
            // With D3DXFX_DONOTSAVESTATE, End leaves the effect's shader bound, hence the explicit
            // SetVertexShader(nullptr) after each group.
            pEffect->Begin(&passes, D3DXFX_DONOTSAVESTATE);
            for (UINT p = 0; p < passes; ++p) {
                pEffect->CommitChanges();
                pEffect->BeginPass(p);
                mesh->DrawSubset(g);
                pEffect->EndPass();
            }
            pEffect->End();
            dev->SetVertexShader(nullptr);
        }
        if (mc->bSoftwareVP) dev->SetSoftwareVertexProcessing(FALSE);
        break;
    }
    case SKIN_INDEXED_ASM: {
        // Only 1 to 4 influences are drawn, because the shader is picked from pVShader by
        // influences less one.
        if (!combos || mc->NumInfluences == 0 || mc->NumInfluences > 4) return;
        if (mc->bSoftwareVP) dev->SetSoftwareVertexProcessing(TRUE);
        dev->SetVertexShader(pVShader[mc->NumInfluences - 1]);
        for (DWORD g = 0; g < mc->NumAttrGroups; ++g) {
            for (DWORD i = 0; i < mc->NumPalette; ++i) {
                DWORD b = combos[g].BoneId[i];
                if (b == UNUSED32 || b >= bones) continue;
                D3DXMATRIX m = BoneMatrix(mc, b) * mView, t;
                D3DXMatrixTranspose(&t, &m);
                // Each palette entry takes three registers from c9 up. For example, index 2 fills
                // c15 to c17 with the first three columns of its bone-to-view matrix.
                dev->SetVertexShaderConstantF(9 + 3 * i, &t._11, 3);
            }
            D3DMATERIAL9 *mat = &mc->pMaterials[combos[g].AttribId % mc->NumMaterials].MatD3D;
            SetDammedMat(mat);
            D3DXVECTOR4 diffuse(mat->Diffuse.r, mat->Diffuse.g, mat->Diffuse.b, mat->Diffuse.a);
            D3DXVECTOR4 ambient = AmbientTerm(*mat);
            // The tinted diffuse goes to c8 and the ambient term to c7 before the material is
            // restored.
            dev->SetVertexShaderConstantF(8, &diffuse.x, 1);
            dev->SetVertexShaderConstantF(7, &ambient.x, 1);
            D3DXVECTOR4 vConst(1.0f, mat->Power, 0.0f, 765.01f);
            dev->SetVertexShaderConstantF(0, &vConst.x, 1);
            mesh->DrawSubset(g);
            SetDefMat(mat);
        }
        if (mc->bSoftwareVP) dev->SetSoftwareVertexProcessing(FALSE);
        dev->SetVertexShader(nullptr);
        break;
    }
    case SKIN_INDEXED: {
        if (!combos) return;
        if (mc->bSoftwareVP) dev->SetSoftwareVertexProcessing(TRUE);
        // Fixed-function blending counts weights, not matrices. For example, 3 influences set 2
        // weights, and a single influence needs no weights.
        dev->SetRenderState(D3DRS_VERTEXBLEND, mc->NumInfluences == 1 ? DWORD(D3DVBF_0WEIGHTS)
                                                                      : mc->NumInfluences - 1);
        if (mc->NumInfluences) dev->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, TRUE);
        for (DWORD g = 0; g < mc->NumAttrGroups; ++g) {
            for (DWORD i = 0; i < mc->NumPalette; ++i) {
                DWORD b = combos[g].BoneId[i];
                if (b == UNUSED32 || b >= bones) continue;
                D3DXMATRIX m = BoneMatrix(mc, b);
                // The fixed pipeline applies the view transform itself, so these world matrices
                // are not multiplied by mView.
                dev->SetTransform(D3DTS_WORLDMATRIX(i), &m);
            }
            D3DMATERIAL9 *mat = &mc->pMaterials[combos[g].AttribId % mc->NumMaterials].MatD3D;
            SetDammedMat(mat);
            dev->SetMaterial(mat);
            // SetMaterial copies the tinted values into the device, so restoring the material
            // before DrawSubset still draws it red.
            SetDefMat(mat);
            mesh->DrawSubset(g);
        }
        dev->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE);
        dev->SetRenderState(D3DRS_VERTEXBLEND, 0);
        if (mc->bSoftwareVP) dev->SetSoftwareVertexProcessing(FALSE);
        break;
    }
    case SKIN_NONINDEXED: {
        if (!combos) return;
        // Skips SetMaterial when the combo shares the previous one's attribute.
        auto drawCombo = [&](DWORD g, DWORD blend, DWORD &lastAttr) {
            for (DWORD i = 0; i < mc->NumInfluences; ++i) {
                DWORD b = combos[g].BoneId[i];
                if (b == UNUSED32 || b >= bones) continue;
                D3DXMATRIX m = BoneMatrix(mc, b);
                dev->SetTransform(D3DTS_WORLDMATRIX(i), &m);
            }
            dev->SetRenderState(D3DRS_VERTEXBLEND, blend);
            if (lastAttr != combos[g].AttribId) {
                D3DMATERIAL9 *mat = &mc->pMaterials[combos[g].AttribId % mc->NumMaterials].MatD3D;
                SetDammedMat(mat);
                dev->SetMaterial(mat);
                SetDefMat(mat);
                lastAttr = combos[g].AttribId;
            }
            mesh->DrawSubset(g);
        };
        // Returns the highest palette slot in use. For example, BoneId {4, 7, UNUSED32, UNUSED32}
        // gives 1, meaning one blend weight and two matrices.
        auto blendCount = [&](DWORD g) {
            DWORD count = 0;
            for (DWORD i = 0; i < mc->NumInfluences; ++i)
                if (combos[g].BoneId[i] != UNUSED32) count = i;
            return count;
        };
        DWORD lastAttr = UNUSED32;
        for (DWORD g = 0; g < mc->NumAttrGroups; ++g) {
            DWORD blend = blendCount(g);
            // The first pass draws only the combos the hardware can blend, that is, those needing
            // blend + 1 matrices within MaxVertexBlendMatrices.
            if (blend + 1 <= Caps.MaxVertexBlendMatrices) drawCombo(g, blend, lastAttr);
        }
        // Combos from FirstSWAttr on that need more matrices than the hardware offers are drawn
        // again under software vertex processing.
        if (mc->FirstSWAttr < mc->NumAttrGroups) {
            dev->SetSoftwareVertexProcessing(TRUE);
            // Forces the first software-drawn combo to set its material again.
            lastAttr = UNUSED32;
            for (DWORD g = mc->FirstSWAttr; g < mc->NumAttrGroups; ++g) {
                DWORD blend = blendCount(g);
                if (blend + 1 > Caps.MaxVertexBlendMatrices) drawCombo(g, blend, lastAttr);
            }
            dev->SetSoftwareVertexProcessing(FALSE);
        }
        dev->SetRenderState(D3DRS_VERTEXBLEND, 0);
        break;
    }
    case SKIN_SOFTWARE: {
        // pBonePalette must hold one matrix per bone of this skin, since every bone is written
        // below.
        if (!mc->pSourceMesh || !pBonePalette) return;
        for (DWORD b = 0; b < bones; ++b)
            pBonePalette[b] = BoneMatrix(mc, b);
        D3DXMATRIX id;
        D3DXMatrixIdentity(&id);
        // UpdateSkinnedMesh writes vertices already in world space, because the bone matrices
        // include mWorld. The world transform is therefore identity.
        dev->SetTransform(D3DTS_WORLD, &id);
        void *src = nullptr, *dst = nullptr;
        mc->pSourceMesh->LockVertexBuffer(D3DLOCK_READONLY, &src);
        mesh->LockVertexBuffer(0, &dst);
        // Reads the bind-pose source vertices and writes the skinned ones into the drawn mesh,
        // which must stay locked until this returns.
        mc->pSkinInfo->UpdateSkinnedMesh(pBonePalette, nullptr, src, dst);
        mc->pSourceMesh->UnlockVertexBuffer();
        mesh->UnlockVertexBuffer();
        for (DWORD i = 0; i < mc->NumAttrGroups; ++i) {
            // Subsets are drawn by the attribute IDs in the attribute table, not by group
            // position.
            DWORD a = mc->pAttrTable[i].AttribId;
            D3DMATERIAL9 *mat = &mc->pMaterials[a % mc->NumMaterials].MatD3D;
            SetDammedMat(mat);
            dev->SetMaterial(mat);
            mesh->DrawSubset(a);
            SetDefMat(mat);
        }
        break;
    }
    default:
        break;
    }
}
