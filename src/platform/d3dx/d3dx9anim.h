// Frame hierarchies, skin information and the animation controller of the extension
// library: what a skinned, animated .x file loads into.
#pragma once
#include "platform/d3dx/d3dx9mesh.h"

#include <string>
#include <vector>

class ID3DXSkinInfo;
struct D3DXMESHCONTAINER;

struct D3DXFRAME {
    LPSTR Name;
    D3DXMATRIX TransformationMatrix;
    D3DXMESHCONTAINER *pMeshContainer;
    D3DXFRAME *pFrameSibling;
    D3DXFRAME *pFrameFirstChild;
};
using LPD3DXFRAME = D3DXFRAME *;

enum D3DXMESHDATATYPE : uint32_t {
    D3DXMESHTYPE_MESH = 1,
    D3DXMESHTYPE_PMESH = 2,
    D3DXMESHTYPE_PATCHMESH = 3,
};

struct D3DXMESHDATA {
    D3DXMESHDATATYPE Type;
    union {
        ID3DXMesh *pMesh;
        void *pPMesh;
        void *pPatchMesh;
    };
};

struct D3DXMESHCONTAINER {
    LPSTR Name;
    D3DXMESHDATA MeshData;
    D3DXMATERIAL *pMaterials;
    D3DXEFFECTINSTANCE *pEffects;
    DWORD NumMaterials;
    DWORD *pAdjacency;
    ID3DXSkinInfo *pSkinInfo;
    D3DXMESHCONTAINER *pNextMeshContainer;
};
using LPD3DXMESHCONTAINER = D3DXMESHCONTAINER *;

// The allocator the hierarchy loader calls back while it reads.
class ID3DXAllocateHierarchy {
  public:
    virtual HRESULT CreateFrame(LPCSTR Name, D3DXFRAME **ppNewFrame) = 0;
    virtual HRESULT CreateMeshContainer(LPCSTR Name, const D3DXMESHDATA *pMeshData,
                                        const D3DXMATERIAL *pMaterials,
                                        const D3DXEFFECTINSTANCE *pEffectInstances,
                                        DWORD NumMaterials, const DWORD *pAdjacency,
                                        ID3DXSkinInfo *pSkinInfo,
                                        D3DXMESHCONTAINER **ppNewMeshContainer) = 0;
    virtual HRESULT DestroyFrame(D3DXFRAME *pFrameToFree) = 0;
    virtual HRESULT DestroyMeshContainer(D3DXMESHCONTAINER *pMeshContainerToFree) = 0;

  protected:
    ~ID3DXAllocateHierarchy() = default;
};
using LPD3DXALLOCATEHIERARCHY = ID3DXAllocateHierarchy *;

class ID3DXLoadUserData; // user data in .x files is not read here

// One group of faces that share a palette of bones after a conversion; its faces are the
// subset whose number is the group's index.
struct D3DXBONECOMBINATION {
    DWORD AttribId;
    DWORD FaceStart;
    DWORD FaceCount;
    DWORD VertexStart;
    DWORD VertexCount;
    DWORD *BoneId; // palette slot -> bone, UNUSED32 where unused
};
using LPD3DXBONECOMBINATION = D3DXBONECOMBINATION *;

// Bones (name, offset matrix, the vertices each moves and by how much) of one mesh.
class ID3DXSkinInfo : public qm::RefCounted<IUnknown> {
  public:
    ID3DXSkinInfo(DWORD numVertices, DWORD fvf, DWORD numBones);

    DWORD GetNumBones() const { return DWORD(bones_.size()); }
    LPCSTR GetBoneName(DWORD Bone);
    HRESULT SetBoneName(DWORD Bone, LPCSTR pName);
    D3DXMATRIX *GetBoneOffsetMatrix(DWORD Bone);
    HRESULT SetBoneOffsetMatrix(DWORD Bone, const D3DXMATRIX *pBoneTransform);
    DWORD GetNumBoneInfluences(DWORD Bone);
    HRESULT GetBoneInfluence(DWORD Bone, DWORD *vertices, float *weights);
    HRESULT SetBoneInfluence(DWORD Bone, DWORD numInfluences, const DWORD *vertices,
                             const float *weights);
    HRESULT GetMaxVertexInfluences(DWORD *maxVertexInfluences);
    // The most bones acting on one face of the mesh whose indices are given.
    HRESULT GetMaxFaceInfluences(IDirect3DIndexBuffer9 *pIB, DWORD NumFaces,
                                 DWORD *maxFaceInfluences);
    DWORD GetFVF() const { return fvf_; }
    // The vertex format UpdateSkinnedMesh reads and writes.
    HRESULT SetFVF(DWORD FVF);

    // Software skinning: every vertex's position (and normal) becomes the weighted sum of
    // it moved by each of its bones. Vertices no bone moves are copied unchanged.
    HRESULT UpdateSkinnedMesh(const D3DXMATRIX *pBoneTransforms,
                              const D3DXMATRIX *pBoneInvTransposeTransforms,
                              const void *pVerticesSrc, void *pVerticesDst);

    // Blended copy for fixed-function vertex blending without indices: each group of faces
    // uses at most the mesh's largest per-face bone count (*pMaxFaceInfl) of world matrices,
    // and its vertices carry one weight per matrix but the last.
    HRESULT ConvertToBlendedMesh(ID3DXMesh *pMesh, DWORD Options, const DWORD *pAdjacencyIn,
                                 DWORD *pAdjacencyOut, DWORD *pFaceRemap,
                                 ID3DXBuffer **ppVertexRemap, DWORD *pMaxFaceInfl,
                                 DWORD *pNumBoneCombinations, ID3DXBuffer **ppBoneCombinationTable,
                                 ID3DXMesh **ppMesh);
    // Indexed copy: each group's faces use at most paletteSize bones; every vertex carries
    // its weights but the last and four bone slots as unsigned bytes (*pMaxVertexInfl
    // influences at most).
    HRESULT ConvertToIndexedBlendedMesh(ID3DXMesh *pMesh, DWORD Options, DWORD paletteSize,
                                        const DWORD *pAdjacencyIn, DWORD *pAdjacencyOut,
                                        DWORD *pFaceRemap, ID3DXBuffer **ppVertexRemap,
                                        DWORD *pMaxVertexInfl, DWORD *pNumBoneCombinations,
                                        ID3DXBuffer **ppBoneCombinationTable, ID3DXMesh **ppMesh);

    struct Influence {
        DWORD bone;
        float weight;
    };
    // Per vertex, the bones moving it, heaviest first (kept until the weights change, so
    // skinning every frame does not rebuild it).
    const std::vector<std::vector<Influence>> &VertexInfluences() const;

  protected:
    ~ID3DXSkinInfo() override = default;

  private:
    struct Bone {
        std::string name;
        D3DXMATRIX offset;
        std::vector<DWORD> vertices;
        std::vector<float> weights;
    };
    HRESULT Convert(ID3DXMesh *pMesh, DWORD Options, DWORD paletteSize, bool indexed,
                    DWORD *pMaxInfl, DWORD *pNumBoneCombinations,
                    ID3DXBuffer **ppBoneCombinationTable, ID3DXMesh **ppMesh);

    DWORD numVertices_;
    DWORD fvf_;
    std::vector<Bone> bones_;
    mutable std::vector<std::vector<Influence>> influences_;
    mutable bool influencesDirty_ = true;
};
using LPD3DXSKININFO = ID3DXSkinInfo *;

HRESULT D3DXCreateSkinInfoFVF(DWORD NumVertices, DWORD FVF, DWORD NumBones,
                              ID3DXSkinInfo **ppSkinInfo);

// Plays the file's animation sets on the frames they name. Track 0 plays the first set.
// Times are in seconds; the file's keys are in ticks (AnimTicksPerSecond, 4800 when the
// file does not say). A set loops over its longest animation.
class ID3DXAnimationController : public qm::RefCounted<IUnknown> {
  public:
    // Moves the global time and every enabled track on by TimeDelta and poses the frames.
    HRESULT AdvanceTime(double TimeDelta, void *pCallbackHandler);
    HRESULT SetTrackPosition(UINT Track, double Position);
    // Back to the start: the global time and the track positions. The frames are posed on
    // the next AdvanceTime.
    HRESULT ResetTime();
    double GetTime() const { return time_; }
    HRESULT SetTrackSpeed(UINT Track, double Speed);
    HRESULT SetTrackEnable(UINT Track, BOOL Enable);
    HRESULT SetTrackAnimationSet(UINT Track, UINT SetIndex);
    UINT GetNumAnimationSets() const { return UINT(sets_.size()); }
    UINT GetMaxNumTracks() const { return UINT(tracks_.size()); }
    double GetTrackPosition(UINT Track) const;

    // --- for this library's own code -------------------------------------------------------
    struct Channel {
        D3DXFRAME *frame = nullptr;
        D3DXVECTOR3 restScale, restPos;
        D3DXQUATERNION restRot;
        std::vector<uint32_t> rotT, scaleT, posT, matT;
        std::vector<D3DXQUATERNION> rot;
        std::vector<D3DXVECTOR3> scale, pos;
        std::vector<D3DXMATRIX> mat;
    };
    struct Set {
        std::string name;
        std::vector<Channel> channels;
        double period = 0; // ticks
    };
    ID3DXAnimationController(double ticksPerSecond, std::vector<Set> sets);
    // The local transform of a channel at a time in ticks.
    static D3DXMATRIX Pose(const Channel &c, double ticks);

  protected:
    ~ID3DXAnimationController() override = default;

  private:
    struct Track {
        UINT set = 0;
        double position = 0;
        double speed = 1;
        bool enabled = false;
    };
    void Apply();

    double ticksPerSecond_;
    double time_ = 0;
    std::vector<Set> sets_;
    std::vector<Track> tracks_;
};
using LPD3DXANIMATIONCONTROLLER = ID3DXAnimationController *;

// Reads a .x file into frames and mesh containers made by the allocator, with skin
// information for skinned meshes and a controller when the file has animation sets (null
// otherwise). A failing callback or an unreadable file destroys what was built and returns
// the error (E_FAIL for a file, with a message naming it and the line).
HRESULT D3DXLoadMeshHierarchyFromXA(LPCSTR Filename, DWORD MeshOptions, IDirect3DDevice9 *pDevice,
                                    ID3DXAllocateHierarchy *pAlloc,
                                    ID3DXLoadUserData *pUserDataLoader,
                                    D3DXFRAME **ppFrameHierarchy,
                                    ID3DXAnimationController **ppAnimController);
D3DXFRAME *D3DXFrameFind(const D3DXFRAME *pFrameRoot, LPCSTR Name);
HRESULT D3DXFrameDestroy(D3DXFRAME *pFrameRoot, ID3DXAllocateHierarchy *pAlloc);
