/*
 * Holds each bone's vertex influences and offset matrix for a skinned mesh, and builds from them a
 * per-vertex influence list, heaviest first, which is cached and rebuilt after SetBoneInfluence
 * marks it stale. UpdateSkinnedMesh blends positions and normals in software from those lists.
 * ConvertToBlendedMesh and ConvertToIndexedBlendedMesh share Convert, which splits the faces into
 * bone-palette groups, copies vertices per group, writes blend weights and indices, and describes
 * each group in a bone-combination table. Every query and conversion reads influences through
 * VertexInfluences, never directly from the bones.
 */
#include "platform/d3dx/d3dx9anim.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

ID3DXSkinInfo::ID3DXSkinInfo(DWORD numVertices, DWORD fvf, DWORD numBones)
    : numVertices_(numVertices), fvf_(fvf), bones_(numBones) {
    // Offsets stay identity until SetBoneOffsetMatrix replaces them.
    for (Bone &b : bones_)
        D3DXMatrixIdentity(&b.offset);
}

HRESULT D3DXCreateSkinInfoFVF(DWORD NumVertices, DWORD FVF, DWORD NumBones,
                              ID3DXSkinInfo **ppSkinInfo) {
    // Only a null out-pointer is rejected; the counts are stored unchecked and fix the sizes for
    // every later call.
    if (!ppSkinInfo) return D3DERR_INVALIDCALL;
    *ppSkinInfo = new ID3DXSkinInfo(NumVertices, FVF, NumBones);
    return D3D_OK;
}

LPCSTR ID3DXSkinInfo::GetBoneName(DWORD Bone) {
    // Out-of-range bones give null; otherwise the pointer is into the stored name and stays valid
    // until that name is set again.
    return Bone < bones_.size() ? bones_[Bone].name.c_str() : nullptr;
}

HRESULT ID3DXSkinInfo::SetBoneName(DWORD Bone, LPCSTR pName) {
    if (Bone >= bones_.size() || !pName) return D3DERR_INVALIDCALL;
    bones_[Bone].name = pName;
    return D3D_OK;
}

D3DXMATRIX *ID3DXSkinInfo::GetBoneOffsetMatrix(DWORD Bone) {
    // Returns a pointer into the bone itself, so writing through it changes the stored offset.
    return Bone < bones_.size() ? &bones_[Bone].offset : nullptr;
}

HRESULT ID3DXSkinInfo::SetBoneOffsetMatrix(DWORD Bone, const D3DXMATRIX *m) {
    if (Bone >= bones_.size() || !m) return D3DERR_INVALIDCALL;
    bones_[Bone].offset = *m;
    return D3D_OK;
}

DWORD ID3DXSkinInfo::GetNumBoneInfluences(DWORD Bone) {
    // Counts stored entries, including zero-weight ones that VertexInfluences later drops.
    return Bone < bones_.size() ? DWORD(bones_[Bone].vertices.size()) : 0;
}

HRESULT ID3DXSkinInfo::GetBoneInfluence(DWORD Bone, DWORD *vertices, float *weights) {
    // No array length is passed: the caller must size both arrays from GetNumBoneInfluences for
    // this bone.
    if (Bone >= bones_.size() || !vertices || !weights) return D3DERR_INVALIDCALL;
    std::copy(bones_[Bone].vertices.begin(), bones_[Bone].vertices.end(), vertices);
    std::copy(bones_[Bone].weights.begin(), bones_[Bone].weights.end(), weights);
    return D3D_OK;
}

HRESULT ID3DXSkinInfo::SetBoneInfluence(DWORD Bone, DWORD n, const DWORD *vertices,
                                        const float *weights) {
    // n of zero with null arrays is allowed and clears the bone's influences.
    if (Bone >= bones_.size() || (n && (!vertices || !weights))) return D3DERR_INVALIDCALL;
    // Every vertex index is checked before anything is written, so a bad index leaves the bone's
    // old influences intact. Duplicate indices are kept and give that vertex two entries for the
    // same bone.
    for (DWORD i = 0; i < n; ++i)
        if (vertices[i] >= numVertices_) return D3DERR_INVALIDCALL;
    bones_[Bone].vertices.assign(vertices, vertices + n);
    bones_[Bone].weights.assign(weights, weights + n);
    influencesDirty_ = true;
    return D3D_OK;
}

HRESULT ID3DXSkinInfo::SetFVF(DWORD FVF) {
    // Rejects any FVF whose vertex size comes out as zero.
    if (D3DXGetFVFVertexSize(FVF) == 0) return D3DERR_INVALIDCALL;
    fvf_ = FVF;
    return D3D_OK;
}

const std::vector<std::vector<ID3DXSkinInfo::Influence>> &ID3DXSkinInfo::VertexInfluences() const {
    // Rebuilds only when stale. Weights of zero or below are dropped. Bones are visited in
    // ascending order and the sort is stable, so equal weights stay in bone order: bone 2 at 0.3,
    // bone 0 at 0.7 and bone 1 at 0.3 on one vertex give (0,0.7),(1,0.3),(2,0.3).
    if (!influencesDirty_) return influences_;
    std::vector<std::vector<Influence>> per(numVertices_);
    for (DWORD b = 0; b < bones_.size(); ++b)
        for (size_t i = 0; i < bones_[b].vertices.size(); ++i)
            if (bones_[b].weights[i] > 0.0f)
                per[bones_[b].vertices[i]].push_back({b, bones_[b].weights[i]});
    for (auto &v : per)
        std::stable_sort(v.begin(), v.end(), [](const Influence &a, const Influence &b) {
            return a.weight > b.weight;
        });
    influences_ = std::move(per);
    influencesDirty_ = false;
    return influences_;
}

HRESULT ID3DXSkinInfo::GetMaxVertexInfluences(DWORD *out) {
    if (!out) return D3DERR_INVALIDCALL;
    size_t m = 0;
    // Takes the longest per-vertex list, so the result is 0 when no vertex has a positive weight.
    for (const auto &v : VertexInfluences())
        m = std::max(m, v.size());
    *out = DWORD(m);
    return D3D_OK;
}

HRESULT ID3DXSkinInfo::GetMaxFaceInfluences(IDirect3DIndexBuffer9 *pIB, DWORD NumFaces,
                                            DWORD *out) {
    if (!pIB || !out) return D3DERR_INVALIDCALL;
    D3DINDEXBUFFER_DESC desc{};
    pIB->GetDesc(&desc);
    bool wide = desc.Format == D3DFMT_INDEX32;
    size_t isz = wide ? 4 : 2;
    // The buffer must hold three indices per face; 10 faces of 16-bit indices need at least 60
    // bytes.
    if (size_t(NumFaces) * 3 * isz > desc.Size) return D3DERR_INVALIDCALL;
    void *p = nullptr;
    if (FAILED(pIB->Lock(0, 0, &p, D3DLOCK_READONLY))) return D3DERR_INVALIDCALL;
    const auto &per = VertexInfluences();
    size_t m = 0;
    for (DWORD f = 0; f < NumFaces; ++f) {
        // A set is used so a bone shared by the three vertices counts once. Vertices {0,1}, {1,2}
        // and {2} give 3.
        std::set<DWORD> bones;
        for (int j = 0; j < 3; ++j) {
            DWORD v = wide ? static_cast<uint32_t *>(p)[f * 3 + j]
                           : static_cast<uint16_t *>(p)[f * 3 + j];
            // Indices past the vertex count add no bones.
            if (v < per.size())
                for (const Influence &i : per[v])
                    bones.insert(i.bone);
        }
        m = std::max(m, bones.size());
    }
    pIB->Unlock();
    *out = DWORD(m);
    return D3D_OK;
}

HRESULT ID3DXSkinInfo::UpdateSkinnedMesh(const D3DXMATRIX *pBoneTransforms,
                                         const D3DXMATRIX *pBoneInvTransposeTransforms,
                                         const void *pVerticesSrc, void *pVerticesDst) {
    // pBoneTransforms is indexed by bone number and must have an entry for every bone that has
    // influences. The inverse-transpose array may be null.
    if (!pBoneTransforms || !pVerticesSrc || !pVerticesDst) return D3DERR_INVALIDCALL;
    D3DVERTEXELEMENT9 decl[MAX_FVF_DECL_SIZE];
    if (FAILED(D3DXDeclaratorFromFVF(fvf_, decl))) return D3DERR_INVALIDCALL;
    // The copy keeps the end element, which D3DXGetDeclLength does not count.
    std::vector<D3DVERTEXELEMENT9> d(decl, decl + D3DXGetDeclLength(decl) + 1);
    UINT stride = D3DXGetDeclVertexSize(decl, 0);
    // no is negative when the FVF has no normal, and then normals are neither read nor written.
    int no = qm::dx::ElementOffset(d, D3DDECLUSAGE_NORMAL);
    auto *src = static_cast<const uint8_t *>(pVerticesSrc);
    auto *dst = static_cast<uint8_t *>(pVerticesDst);
    // Copies the whole buffer first, so vertices without influences and all non-position data
    // carry over unchanged. When src and dst are the same, the work is done in place.
    if (src != dst) std::memcpy(dst, src, size_t(stride) * numVertices_);
    const auto &per = VertexInfluences();
    for (DWORD v = 0; v < numVertices_; ++v) {
        if (per[v].empty()) continue;
        D3DXVECTOR3 p, n(0, 0, 0), sp(0, 0, 0), sn(0, 0, 0);
        // The position is taken as the first 12 bytes of each vertex.
        std::memcpy(&p, src + size_t(v) * stride, 12);
        if (no >= 0) std::memcpy(&n, src + size_t(v) * stride + no, 12);
        // Weights are not renormalised. Weights 0.6 and 0.4 give 0.6·t1 + 0.4·t2, but weights
        // summing to 0.8 pull the position toward the origin.
        for (const Influence &i : per[v]) {
            D3DXVECTOR3 t;
            D3DXVec3TransformCoord(&t, &p, &pBoneTransforms[i.bone]);
            sp += t * i.weight;
            if (no >= 0) {
                const D3DXMATRIX &nm = pBoneInvTransposeTransforms
                                           ? pBoneInvTransposeTransforms[i.bone]
                                           : pBoneTransforms[i.bone];
                D3DXVec3TransformNormal(&t, &n, &nm);
                sn += t * i.weight;
            }
        }
        std::memcpy(dst + size_t(v) * stride, &sp, 12);
        if (no >= 0) {
            // The blended normal is normalised because its weighted sum need not have unit length.
            D3DXVec3Normalize(&sn, &sn);
            std::memcpy(dst + size_t(v) * stride + no, &sn, 12);
        }
    }
    return D3D_OK;
}

HRESULT ID3DXSkinInfo::ConvertToBlendedMesh(ID3DXMesh *pMesh, DWORD Options, const DWORD *, DWORD *,
                                            DWORD *, ID3DXBuffer **ppVertexRemap,
                                            DWORD *pMaxFaceInfl, DWORD *pNumBoneCombinations,
                                            ID3DXBuffer **ppBoneCombinationTable,
                                            ID3DXMesh **ppMesh) {
    // No remapping is produced; the remap buffer is always null. The ignored adjacency arguments
    // are unnamed.
    if (ppVertexRemap) *ppVertexRemap = nullptr;
    return Convert(pMesh, Options, 0, false, pMaxFaceInfl, pNumBoneCombinations,
                   ppBoneCombinationTable, ppMesh);
}

HRESULT ID3DXSkinInfo::ConvertToIndexedBlendedMesh(
    ID3DXMesh *pMesh, DWORD Options, DWORD paletteSize, const DWORD *, DWORD *, DWORD *,
    ID3DXBuffer **ppVertexRemap, DWORD *pMaxVertexInfl, DWORD *pNumBoneCombinations,
    ID3DXBuffer **ppBoneCombinationTable, ID3DXMesh **ppMesh) {
    if (ppVertexRemap) *ppVertexRemap = nullptr;
    // A zero palette is rejected here; Convert still raises a palette smaller than the largest
    // per-vertex influence count.
    if (paletteSize == 0) return D3DERR_INVALIDCALL;
    return Convert(pMesh, Options, paletteSize, true, pMaxVertexInfl, pNumBoneCombinations,
                   ppBoneCombinationTable, ppMesh);
}

// Both conversions: faces (already in subset order) are taken in order into groups whose
// bones fit the palette; a group ends at a subset change or when the next face would not
// fit. Vertices are copied per group, so a vertex shared by two groups gets a copy in each
// with that group's slot numbers.
HRESULT ID3DXSkinInfo::Convert(ID3DXMesh *pMesh, DWORD Options, DWORD paletteSize, bool indexed,
                               DWORD *pMaxInfl, DWORD *pNumCombos, ID3DXBuffer **ppCombos,
                               ID3DXMesh **ppMesh) {
    if (!pMesh || !ppMesh) return D3DERR_INVALIDCALL;
    *ppMesh = nullptr;
    if (ppCombos) *ppCombos = nullptr;
    // The mesh must have exactly as many vertices as the skin info, because influences are indexed
    // by vertex number.
    if (pMesh->GetNumVertices() != numVertices_) return D3DERR_INVALIDCALL;
    const auto &per = VertexInfluences();
    DWORD nf = pMesh->GetNumFaces();
    std::vector<uint32_t> idx(size_t(nf) * 3);
    for (size_t i = 0; i < idx.size(); ++i) {
        idx[i] = pMesh->Index(i);
        // An out-of-range index rejects the call before any output is created.
        if (idx[i] >= numVertices_) return D3DERR_INVALIDCALL;
    }
    // Both maxima start at 1, so a mesh without influences still gets one blend slot.
    DWORD maxVertex = 1, maxFace = 1;
    for (const auto &v : per)
        maxVertex = std::max<DWORD>(maxVertex, DWORD(v.size()));
    std::vector<std::set<DWORD>> faceBones(nf);
    for (DWORD f = 0; f < nf; ++f) {
        for (int j = 0; j < 3; ++j)
            for (const Influence &i : per[idx[f * 3 + j]])
                faceBones[f].insert(i.bone);
        maxFace = std::max<DWORD>(maxFace, DWORD(faceBones[f].size()));
    }
    // Indexed vertices hold four slots in one UBYTE4; non-indexed ones four blend matrices.
    DWORD influences = std::min<DWORD>(indexed ? maxVertex : maxFace, 4);
    // For example, indexed with a largest vertex count of 3 and paletteSize 2 gives influences 3
    // and palette 3. Non-indexed, the palette equals influences, at most 4 bones.
    DWORD palette = indexed ? std::max(paletteSize, influences) : influences;

    struct Group {
        DWORD attr, faceStart, faceCount = 0;
        std::vector<DWORD> bones;
    };
    std::vector<Group> groups;
    const std::vector<DWORD> &attrs = pMesh->Attributes();
    for (DWORD f = 0; f < nf; ++f) {
        // With palette 4, a group holding {0,1,2} and a face needing {2,3,5} gives a union of 5,
        // so that face starts a new group. Faces of one subset that are not contiguous also end up
        // in separate groups.
        bool fresh = groups.empty() || groups.back().attr != attrs[f];
        if (!fresh) {
            std::set<DWORD> u(groups.back().bones.begin(), groups.back().bones.end());
            u.insert(faceBones[f].begin(), faceBones[f].end());
            fresh = u.size() > palette;
        }
        if (fresh) groups.push_back({attrs[f], f, 0, {}});
        Group &g = groups.back();
        // A single face with more bones than the palette keeps only its lowest-numbered bones that
        // fit. The weights of the other bones are skipped when vertices are filled below.
        for (DWORD b : faceBones[f])
            if (std::find(g.bones.begin(), g.bones.end(), b) == g.bones.end() &&
                g.bones.size() < palette)
                g.bones.push_back(b);
        ++g.faceCount;
    }

    // The output format: the source's, with blend weights (and indices) after the position.
    D3DVERTEXELEMENT9 srcDecl[MAX_FVF_DECL_SIZE];
    pMesh->GetDeclaration(srcDecl);
    DWORD srcFvf = pMesh->GetFVF();
    // Only FVF-described meshes can be converted.
    if (!srcFvf) return D3DERR_INVALIDCALL;
    DWORD betas = indexed ? influences : influences - 1;
    DWORD fvf =
        srcFvf & ~(D3DFVF_POSITION_MASK | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR);
    // XYZRHW + 2·n is the position format with n betas. Indexed with influences 3 gives XYZB3,
    // whose last beta is the UBYTE4 of indices; non-indexed with influences 1 gives plain XYZ and
    // no weights.
    fvf |= betas == 0 ? D3DFVF_XYZ : DWORD(D3DFVF_XYZRHW + 2 * betas);
    if (indexed) fvf |= D3DFVF_LASTBETA_UBYTE4;

    // Vertices per group.
    std::vector<std::pair<DWORD, DWORD>> made; // (source vertex, group)
    std::vector<uint32_t> outIdx(idx.size());
    std::vector<std::pair<DWORD, DWORD>> vertexRange(groups.size());
    for (size_t g = 0; g < groups.size(); ++g) {
        // local is fresh for each group, so a vertex used by two groups is copied once into each.
        std::map<DWORD, uint32_t> local;
        DWORD first = DWORD(made.size());
        for (DWORD f = groups[g].faceStart; f < groups[g].faceStart + groups[g].faceCount; ++f)
            for (int j = 0; j < 3; ++j) {
                DWORD v = idx[f * 3 + j];
                auto [it, fresh] = local.emplace(v, uint32_t(made.size()));
                if (fresh) made.push_back({v, DWORD(g)});
                outIdx[f * 3 + j] = it->second;
            }
        // Each group's vertices are contiguous because groups are processed in order.
        vertexRange[g] = {first, DWORD(made.size()) - first};
    }
    // Without 32-bit indices, output vertex numbers must fit in 16 bits.
    if (!(Options & D3DXMESH_32BIT) && made.size() > 0xFFFF) return D3DERR_INVALIDCALL;

    ID3DXMesh *out = nullptr;
    IDirect3DDevice9 *dev = nullptr;
    pMesh->GetDevice(&dev);
    DWORD opts = Options & ~(D3DXMESHOPT_VERTEXCACHE | D3DXMESHOPT_ATTRSORT | D3DXMESHOPT_COMPACT);
    HRESULT hr = D3DXCreateMeshFVF(nf, DWORD(made.size()), opts, fvf, dev, &out);
    // Drops the device reference that GetDevice added.
    dev->Release();
    if (FAILED(hr)) return hr;
    const uint8_t *src = pMesh->VertexBytes();
    uint8_t *dst = out->MutableVertexBytes();
    DWORD ss = pMesh->GetNumBytesPerVertex(), ds = out->GetNumBytesPerVertex();
    std::vector<D3DVERTEXELEMENT9> srcElems = pMesh->Elements();
    std::vector<D3DVERTEXELEMENT9> dstElems = out->Elements();
    int wOff = qm::dx::ElementOffset(dstElems, D3DDECLUSAGE_BLENDWEIGHT);
    int iOff = qm::dx::ElementOffset(dstElems, D3DDECLUSAGE_BLENDINDICES);
    for (size_t k = 0; k < made.size(); ++k) {
        auto [v, g] = made[k];
        uint8_t *o = dst + k * ds;
        // Zeroing leaves any element absent from the source, and any unused blend slot, at zero.
        std::memset(o, 0, ds);
        // Everything but the blend data comes across by usage.
        for (const D3DVERTEXELEMENT9 &de : dstElems) {
            // Stream 0xFF marks the end of the declaration.
            if (de.Stream == 0xFF) break;
            if (de.Usage == D3DDECLUSAGE_BLENDWEIGHT || de.Usage == D3DDECLUSAGE_BLENDINDICES)
                continue;
            // Elements are matched by usage and usage index. Elements with no source match stay
            // zero.
            int so = qm::dx::ElementOffset(srcElems, de.Usage, de.UsageIndex);
            if (so < 0) continue;
            UINT sz = qm::dx::DeclTypeSize(de.Type);
            std::memcpy(o + de.Offset, src + size_t(v) * ss + so, sz);
        }
        const std::vector<DWORD> &bones = groups[g].bones;
        float w[4] = {0, 0, 0, 0};
        uint8_t slot[4] = {0, 0, 0, 0};
        if (indexed) {
            // Heaviest first; the weights are renormalised over the slots kept.
            float sum = 0;
            DWORD n = 0;
            for (const Influence &i : per[v]) {
                auto at = std::find(bones.begin(), bones.end(), i.bone);
                // Keeps the first influences entries whose bone is in the group. For per[v] =
                // (7,0.5),(3,0.3),(9,0.2), group bones [3,7] and influences 2, the slots are {1,0}
                // and the weights {0.5,0.3}, which become {0.625,0.375}.
                if (n >= influences || at == bones.end()) continue;
                slot[n] = uint8_t(at - bones.begin());
                w[n++] = i.weight;
                sum += i.weight;
            }
            // With no usable bone, full weight goes to slot 0, the group's first bone.
            if (n == 0)
                w[0] = 1.0f;
            else
                for (float &x : w)
                    x /= sum;
        } else {
            float sum = 0;
            for (const Influence &i : per[v]) {
                auto at = std::find(bones.begin(), bones.end(), i.bone);
                if (at == bones.end()) continue;
                // Each weight is added at the bone's position in the group, which is below 4
                // because the palette is at most 4 here.
                w[at - bones.begin()] += i.weight;
                sum += i.weight;
            }
            if (sum > 0)
                for (float &x : w)
                    x /= sum;
            else
                w[0] = 1.0f;
        }
        // Only betas-1 floats are written when indexed, because the UBYTE4 takes the last beta.
        // The last weight is not stored and is taken as one minus the others.
        if (wOff >= 0) std::memcpy(o + wOff, w, sizeof(float) * (indexed ? betas - 1 : betas));
        if (iOff >= 0) std::memcpy(o + iOff, slot, 4);
    }
    void *ib = nullptr;
    out->LockIndexBuffer(0, &ib);
    for (size_t i = 0; i < outIdx.size(); ++i) {
        // The index width follows the created mesh, which is 16-bit unless D3DXMESH_32BIT was
        // given.
        if (out->Uses32BitIndices())
            static_cast<uint32_t *>(ib)[i] = outIdx[i];
        else
            static_cast<uint16_t *>(ib)[i] = uint16_t(outIdx[i]);
    }
    out->UnlockIndexBuffer();
    DWORD *oa = nullptr;
    out->LockAttributeBuffer(0, &oa);
    for (size_t g = 0; g < groups.size(); ++g)
        for (DWORD f = groups[g].faceStart; f < groups[g].faceStart + groups[g].faceCount; ++f)
            oa[f] = DWORD(g);
    out->UnlockAttributeBuffer();

    if (ppCombos) {
        // One buffer holds the combination array followed by palette DWORDs per group. Each BoneId
        // points into that tail, so the ids live exactly as long as the buffer.
        size_t head = groups.size() * sizeof(D3DXBONECOMBINATION);
        D3DXCreateBuffer(DWORD(head + groups.size() * palette * sizeof(DWORD)), ppCombos);
        auto *base = static_cast<uint8_t *>((*ppCombos)->GetBufferPointer());
        auto *combos = reinterpret_cast<D3DXBONECOMBINATION *>(base);
        auto *ids = reinterpret_cast<DWORD *>(base + head);
        for (size_t g = 0; g < groups.size(); ++g) {
            D3DXBONECOMBINATION &c = combos[g];
            c.AttribId = groups[g].attr;
            c.FaceStart = groups[g].faceStart;
            c.FaceCount = groups[g].faceCount;
            c.VertexStart = vertexRange[g].first;
            c.VertexCount = vertexRange[g].second;
            c.BoneId = ids + g * palette;
            for (DWORD s = 0; s < palette; ++s)
                c.BoneId[s] = s < groups[g].bones.size() ? groups[g].bones[s] : UNUSED32;
        }
    }
    // For the indexed form this is the per-vertex slot count; for the non-indexed form it is the
    // per-face bone count. Either way it is capped at 4.
    if (pMaxInfl) *pMaxInfl = influences;
    if (pNumCombos) *pNumCombos = DWORD(groups.size());
    *ppMesh = out;
    return D3D_OK;
}
