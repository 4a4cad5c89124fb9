// The skinned, animated mesh of the hero's legs: one .x file with a frame hierarchy, skinned
// meshes and an animation, played and drawn in one of five skinning ways.
#pragma once
#include "platform/d3dx/d3dx9anim.h"
#include "platform/d3dx/d3dx9effect.h"

#include <cstdint>

enum METHOD : uint32_t {
    SKIN_NONINDEXED = 0,  // fixed-function blending, software processing past the blend count
    SKIN_INDEXED = 1,     // fixed-function indexed blending with a matrix palette
    SKIN_SOFTWARE = 2,    // skinned on the CPU into a copy every frame
    SKIN_INDEXED_ASM = 3, // the shader files, picked by the number of influences
    SKIN_INDEXED_FX = 4,  // the effect file (the way the game uses)
};

struct D3DXFRAME_DERIVED : public D3DXFRAME {
    D3DXMATRIXA16 CombinedMatrix;
};

struct D3DXMESHCONTAINER_DERIVED : public D3DXMESHCONTAINER {
    ID3DXMesh *pSourceMesh;
    D3DXATTRIBUTERANGE *pAttrTable;
    DWORD NumAttrGroups;
    DWORD NumInfluences;
    ID3DXBuffer *pBoneCombos;
    D3DXMATRIX **ppBoneFrameMatrices;
    D3DXMATRIX *pBoneOffsets;
    DWORD NumPalette;
    bool bSoftwareVP;
    DWORD FirstSWAttr;
};

class CSkinMesh9;

class CAllocateHierarchy : public ID3DXAllocateHierarchy {
  public:
    explicit CAllocateHierarchy(CSkinMesh9 *p) : pSkin(p) {}
    virtual ~CAllocateHierarchy() = default;
    HRESULT CreateFrame(LPCSTR Name, D3DXFRAME **ppNewFrame) override;
    HRESULT CreateMeshContainer(LPCSTR Name, const D3DXMESHDATA *pMeshData,
                                const D3DXMATERIAL *pMaterials,
                                const D3DXEFFECTINSTANCE *pEffectInstances, DWORD NumMaterials,
                                const DWORD *pAdjacency, ID3DXSkinInfo *pSkinInfo,
                                D3DXMESHCONTAINER **ppNewMeshContainer) override;
    HRESULT DestroyFrame(D3DXFRAME *pFrameToFree) override;
    HRESULT DestroyMeshContainer(D3DXMESHCONTAINER *pMeshContainerBase) override;

    CSkinMesh9 *pSkin;
};

class CSkinMesh9 {
  public:
    CSkinMesh9();
    ~CSkinMesh9();
    CSkinMesh9(const CSkinMesh9 &) = delete;
    CSkinMesh9 &operator=(const CSkinMesh9 &) = delete;

    HRESULT Setup(const char *filename);
    HRESULT ChangeSkinMethod(METHOD method);
    HRESULT Render(double fElapsedTime, D3DXMATRIX mWorld, D3DXMATRIXA16 *mView,
                   D3DXMATRIXA16 *mProj, D3DXVECTOR4 *vLight);
    void SetAnimTime(double SetTime);
    void ResetAnimTime();
    void Cleanup();

    HRESULT GenerateSkinnedMesh(D3DXMESHCONTAINER_DERIVED *pMeshContainer);
    void UpdateSkinningMethod(D3DXFRAME *pFrameBase);
    HRESULT SetupBoneMatrixPointers(D3DXFRAME *pFrame);
    HRESULT SetupBoneMatrixPointersOnMesh(D3DXMESHCONTAINER *pMeshContainer);
    void UpdateFrameMatrices(D3DXFRAME *pFrameBase, D3DXMATRIX *pParentMatrix);
    void DrawFrame(D3DXFRAME *pFrame);
    void DrawMeshContainer(D3DXMESHCONTAINER *pMeshContainer, D3DXFRAME *pFrame);

    D3DXFRAME *pRoot;
    ID3DXAnimationController *pAnimCtrl;
    D3DCAPS9 Caps;
    METHOD SkinMethod;
    D3DXMATRIXA16 *pBonePalette;
    DWORD NumBonePalette;
    IDirect3DVertexShader9 *pVShader[4];
    ID3DXEffect *pEffect;
    D3DXMATRIXA16 mView;

  private:
    HRESULT GrowPalette(DWORD bones);
    D3DXMATRIX BoneMatrix(D3DXMESHCONTAINER_DERIVED *mc, DWORD b) const;
};

// Copies a name with its terminator into a new buffer (free with delete[]); null gives null.
HRESULT AllocateName(const char *Name, char **pNewName);
