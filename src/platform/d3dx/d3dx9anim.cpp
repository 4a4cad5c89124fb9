/*
 * Turns a parsed .x file into a frame hierarchy and an animation controller, and searches,
 * destroys and animates such hierarchies through their sibling and first-child pointers. The
 * loader builds frames and mesh containers only through the caller's allocator callbacks, so any
 * failure can hand back exactly what was built. The controller is made only after the whole
 * hierarchy exists, because its channels hold raw pointers to frames found by name. Each
 * AdvanceTime turns track seconds into ticks, wraps them over the set's period and writes
 * interpolated keys into the frames' TransformationMatrix.
 */
#include "platform/d3dx/d3dx9anim.h"

#include "platform/d3dx/d3dx9mesh_load.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------
// Frames.

namespace {

// A null name and an empty one both mean a frame without a name.
bool NameIs(const D3DXFRAME *f, LPCSTR name) {
    // A null name on either side compares as the empty string, so a null Name also matches a frame
    // whose Name is "".
    const char *have = f->Name ? f->Name : "";
    return std::strcmp(have, name ? name : "") == 0;
}

} // namespace

// The frame itself, then its siblings, then the children: from a frame, the search finishes
// the whole sibling chain (recursively) before it goes down. The chain is walked in a loop
// so a long row of siblings does not nest calls; the children are then searched from the
// last sibling's back to the first's, the order the recursion would take.
D3DXFRAME *D3DXFrameFind(const D3DXFRAME *root, LPCSTR Name) {
    // Remembers each sibling so the child searches can run after the whole chain has been checked.
    std::vector<const D3DXFRAME *> chain;
    for (const D3DXFRAME *f = root; f; f = f->pFrameSibling) {
        if (NameIs(f, Name)) return const_cast<D3DXFRAME *>(f);
        chain.push_back(f);
    }
    // Searching the chain in reverse visits the last sibling's children first, the same order the
    // recursive form would take.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (D3DXFRAME *found = D3DXFrameFind((*it)->pFrameFirstChild, Name)) return found;
    return nullptr;
}

// A null root or allocator gives D3DERR_INVALIDCALL; the results of the child and sibling
// destructions are ignored, and only the root frame's DestroyFrame result is returned.
HRESULT D3DXFrameDestroy(D3DXFRAME *root, ID3DXAllocateHierarchy *alloc) {
    if (!root || !alloc) return D3DERR_INVALIDCALL;
    if (root->pFrameFirstChild) D3DXFrameDestroy(root->pFrameFirstChild, alloc);
    if (root->pFrameSibling) D3DXFrameDestroy(root->pFrameSibling, alloc);
    // The containers are freed before their frame, while the frame still holds the only pointer to
    // the list.
    D3DXMESHCONTAINER *c = root->pMeshContainer;
    while (c) {
        D3DXMESHCONTAINER *next = c->pNextMeshContainer;
        alloc->DestroyMeshContainer(c);
        c = next;
    }
    return alloc->DestroyFrame(root);
}

// ---------------------------------------------------------------------------------------
// Animation controller.

ID3DXAnimationController::ID3DXAnimationController(double ticksPerSecond, std::vector<Set> sets)
    : ticksPerSecond_(ticksPerSecond), sets_(std::move(sets)), tracks_(2) {
    // Two tracks always exist, and both start on set 0; only track 0 plays, and only if there is a
    // set to play.
    if (!sets_.empty()) tracks_[0].enabled = true;
}

namespace {

// The key pair around t and the fraction between them; keys hold at both ends.
template <typename T>
bool Bracket(const std::vector<uint32_t> &times, double t, size_t &a, size_t &b, float &s) {
    // The type parameter is never used. For times {0, 100, 200} and t 150, upper_bound gives b 2,
    // so a is 1 and s is 0.5; a t of 200 or more holds key 2, and a t of 0 or less holds key 0.
    if (times.empty()) return false;
    if (t <= times.front()) {
        a = b = 0;
        s = 0;
        return true;
    }
    if (t >= times.back()) {
        a = b = times.size() - 1;
        s = 0;
        return true;
    }
    b = size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    a = b - 1;
    double span = double(times[b]) - double(times[a]);
    s = span > 0 ? float((t - times[a]) / span) : 0.0f;
    return true;
}

} // namespace

D3DXMATRIX ID3DXAnimationController::Pose(const Channel &c, double t) {
    size_t a, b;
    float s;
    // Matrix keys, when present, replace the scale, rotation and position keys entirely; the 16
    // entries are blended one by one, not decomposed.
    if (Bracket<D3DXMATRIX>(c.matT, t, a, b, s)) {
        D3DXMATRIX m;
        for (int i = 0; i < 16; ++i)
            (&m._11)[i] = (&c.mat[a]._11)[i] + ((&c.mat[b]._11)[i] - (&c.mat[a]._11)[i]) * s;
        return m;
    }
    // Any part without keys keeps the rest value decomposed from the frame's loaded matrix.
    D3DXVECTOR3 scale = c.restScale, pos = c.restPos;
    D3DXQUATERNION rot = c.restRot;
    if (Bracket<D3DXVECTOR3>(c.scaleT, t, a, b, s))
        D3DXVec3Lerp(&scale, &c.scale[a], &c.scale[b], s);
    if (Bracket<D3DXVECTOR3>(c.posT, t, a, b, s)) D3DXVec3Lerp(&pos, &c.pos[a], &c.pos[b], s);
    if (Bracket<D3DXQUATERNION>(c.rotT, t, a, b, s))
        D3DXQuaternionSlerp(&rot, &c.rot[a], &c.rot[b], s);
    D3DXMATRIX S, R, T;
    D3DXMatrixScaling(&S, scale.x, scale.y, scale.z);
    D3DXMatrixRotationQuaternion(&R, &rot);
    D3DXMatrixTranslation(&T, pos.x, pos.y, pos.z);
    // The product applies scale first, then rotation, then translation, in D3DX's row-vector
    // order.
    return S * R * T;
}

void ID3DXAnimationController::Apply() {
    for (const Track &tr : tracks_) {
        if (!tr.enabled || tr.set >= sets_.size()) continue;
        const Set &set = sets_[tr.set];
        // A track at 1.5 s with 4800 ticks per second is at 7200 ticks; with a period of 4800 this
        // wraps to 2400. A track moved backward to -100 ticks wraps to 4700.
        double ticks = tr.position * ticksPerSecond_;
        if (set.period > 0) {
            ticks = std::fmod(ticks, set.period);
            if (ticks < 0) ticks += set.period;
        } else {
            // A period of 0 means every key sits at tick 0, or there are no keys, so the pose is
            // pinned at the start.
            ticks = 0;
        }
        // When two enabled tracks drive the same frame, the later track's pose overwrites the
        // earlier one; nothing is blended.
        for (const Channel &c : set.channels)
            if (c.frame) c.frame->TransformationMatrix = Pose(c, ticks);
    }
}

HRESULT ID3DXAnimationController::AdvanceTime(double TimeDelta, void *) {
    // A non-finite delta is refused before the time or any track changes.
    if (!std::isfinite(TimeDelta)) return D3DERR_INVALIDCALL;
    time_ += TimeDelta;
    for (Track &tr : tracks_)
        if (tr.enabled) tr.position += TimeDelta * tr.speed;
    Apply();
    return D3D_OK;
}

HRESULT ID3DXAnimationController::SetTrackPosition(UINT Track, double Position) {
    if (Track >= tracks_.size() || !std::isfinite(Position)) return D3DERR_INVALIDCALL;
    // Only stores the position; the frames change on the next AdvanceTime, the only caller of
    // Apply.
    tracks_[Track].position = Position;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::ResetTime() {
    time_ = 0;
    for (Track &tr : tracks_)
        tr.position = 0;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::SetTrackSpeed(UINT Track, double Speed) {
    // The speed is not checked for finiteness, unlike positions and deltas.
    if (Track >= tracks_.size()) return D3DERR_INVALIDCALL;
    tracks_[Track].speed = Speed;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::SetTrackEnable(UINT Track, BOOL Enable) {
    if (Track >= tracks_.size()) return D3DERR_INVALIDCALL;
    tracks_[Track].enabled = Enable != FALSE;
    return D3D_OK;
}

HRESULT ID3DXAnimationController::SetTrackAnimationSet(UINT Track, UINT SetIndex) {
    // The set index is checked here as well as in Apply, which skips a track whose set is out of
    // range.
    if (Track >= tracks_.size() || SetIndex >= sets_.size()) return D3DERR_INVALIDCALL;
    tracks_[Track].set = SetIndex;
    return D3D_OK;
}

double ID3DXAnimationController::GetTrackPosition(UINT Track) const {
    // An out-of-range track reads as position 0, not as an error.
    return Track < tracks_.size() ? tracks_[Track].position : 0.0;
}

// ---------------------------------------------------------------------------------------
// Hierarchy loading.

namespace {

struct Loader {
    DWORD options;
    IDirect3DDevice9 *device;
    ID3DXAllocateHierarchy *alloc;
    std::string file;

    // Flattens the file's mesh, groups its faces by subset and builds an ID3DXMesh from it, with
    // three adjacency entries per face. If the mesh has skin weights it also builds skin
    // information, then passes all of these to the allocator.
    HRESULT MakeContainer(const qm::x::Mesh &xm, D3DXMESHCONTAINER **out) {
        *out = nullptr;
        qm::dx::FlatMesh flat;
        qm::dx::AppendFlat(xm, nullptr, &flat);
        qm::dx::SortBySubset(&flat);
        // The file and line name the mesh in any message CreateFromFlat prints.
        std::string what = file + ":" + std::to_string(xm.line);
        ID3DXMesh *mesh = nullptr;
        HRESULT hr = qm::dx::CreateFromFlat(flat, options, device, what, &mesh);
        if (FAILED(hr)) return hr;
        std::vector<DWORD> adjacency(size_t(mesh->GetNumFaces()) * 3);
        mesh->GenerateAdjacency(0.0f, adjacency.data());
        ID3DXBuffer *mats = nullptr;
        qm::dx::MakeMaterialBuffer(flat.materials, &mats);
        ID3DXSkinInfo *skin = nullptr;
        if (!xm.skins.empty()) {
            D3DXCreateSkinInfoFVF(mesh->GetNumVertices(), mesh->GetFVF(), DWORD(xm.skins.size()),
                                  &skin);
            // The file's weights name its own vertices; the mesh may have split them.
            std::vector<std::vector<DWORD>> copies;
            // Inverts origin, which maps each mesh vertex to its file vertex. For example, origin
            // {0, 1, 1, 2} gives copies[1] = {1, 2}.
            for (size_t v = 0; v < flat.origin.size(); ++v) {
                if (flat.origin[v] >= copies.size()) copies.resize(flat.origin[v] + 1);
                copies[flat.origin[v]].push_back(DWORD(v));
            }
            for (DWORD b = 0; b < xm.skins.size(); ++b) {
                const qm::x::SkinWeights &sw = xm.skins[b];
                skin->SetBoneName(b, sw.bone.c_str());
                skin->SetBoneOffsetMatrix(b, &sw.offset);
                std::vector<DWORD> verts;
                std::vector<float> weights;
                // Each file weight is copied to every mesh vertex split from that file vertex;
                // weights for file vertices no mesh vertex came from are dropped.
                for (size_t i = 0; i < sw.vertices.size(); ++i)
                    if (sw.vertices[i] < copies.size())
                        for (DWORD v : copies[sw.vertices[i]]) {
                            verts.push_back(v);
                            weights.push_back(sw.weights[i]);
                        }
                skin->SetBoneInfluence(b, DWORD(verts.size()), verts.data(), weights.data());
            }
        }
        D3DXMESHDATA data{};
        data.Type = D3DXMESHTYPE_MESH;
        data.pMesh = mesh;
        hr = alloc->CreateMeshContainer(
            xm.name.c_str(), &data,
            mats ? static_cast<D3DXMATERIAL *>(mats->GetBufferPointer()) : nullptr, nullptr,
            DWORD(flat.materials.size()), adjacency.data(), skin, out);
        // The loader drops its own references whether the call succeeded or failed, so the
        // allocator must take its own reference to anything it keeps.
        if (mats) mats->Release();
        if (skin) skin->Release();
        mesh->Release();
        if (FAILED(hr)) *out = nullptr;
        return hr;
    }

    HRESULT MakeFrame(const qm::x::Frame &xf, D3DXFRAME **out) {
        *out = nullptr;
        D3DXFRAME *f = nullptr;
        HRESULT hr = alloc->CreateFrame(xf.name.c_str(), &f);
        if (FAILED(hr)) return hr;
        if (!f) return E_FAIL;
        f->TransformationMatrix = xf.transform;
        // Links are cleared after CreateFrame because the allocator need not set them, and a
        // destroy on failure follows them.
        f->pMeshContainer = nullptr;
        f->pFrameSibling = f->pFrameFirstChild = nullptr;
        // Built piece by piece, so a failure anywhere can destroy exactly what exists.
        D3DXMESHCONTAINER **tail = &f->pMeshContainer;
        for (const qm::x::Mesh &m : xf.meshes) {
            // An empty mesh leaves its frame without a container, not the file unloaded.
            if (!qm::dx::HasTriangles(m)) continue;
            hr = MakeContainer(m, tail);
            if (FAILED(hr)) {
                // The new frame has no sibling yet, so this frees only its own containers and the
                // children built so far.
                D3DXFrameDestroy(f, alloc);
                return hr;
            }
            // The tail moves on only when the allocator actually produced a container.
            if (*tail) tail = &(*tail)->pNextMeshContainer;
        }
        D3DXFRAME **child = &f->pFrameFirstChild;
        for (const qm::x::Frame &c : xf.children) {
            hr = MakeFrame(c, child);
            if (FAILED(hr)) {
                D3DXFrameDestroy(f, alloc);
                return hr;
            }
            // A successful MakeFrame always stores a non-null frame, so the next sibling link is
            // valid to take.
            child = &(*child)->pFrameSibling;
        }
        *out = f;
        return D3D_OK;
    }
};

ID3DXAnimationController *MakeController(const qm::x::File &file, D3DXFRAME *root) {
    std::vector<ID3DXAnimationController::Set> sets;
    for (const qm::x::AnimationSet &xs : file.animationSets) {
        ID3DXAnimationController::Set set;
        set.name = xs.name;
        for (const qm::x::Animation &xa : xs.animations) {
            // An animation that names no frame animates none (not the first unnamed one).
            if (xa.frame.empty()) continue;
            ID3DXAnimationController::Channel c;
            // With duplicate frame names, only the first frame in D3DXFrameFind's order is
            // animated.
            c.frame = D3DXFrameFind(root, xa.frame.c_str());
            if (!c.frame) continue;
            // Channels without keys keep the frame's own part of its transform.
            D3DXMatrixDecompose(&c.restScale, &c.restRot, &c.restPos,
                                &c.frame->TransformationMatrix);
            for (const auto &k : xa.rotation) {
                c.rotT.push_back(k.time);
                c.rot.push_back(k.value);
            }
            for (const auto &k : xa.scale) {
                c.scaleT.push_back(k.time);
                c.scale.push_back(k.value);
            }
            for (const auto &k : xa.position) {
                c.posT.push_back(k.time);
                c.pos.push_back(k.value);
            }
            for (const auto &k : xa.matrix) {
                c.matT.push_back(k.time);
                c.mat.push_back(k.value);
            }
            // Keys out of time order would make the search meaningless: keep them sorted.
            auto sortKeys = [](auto &times, auto &values) {
                std::vector<size_t> order(times.size());
                for (size_t i = 0; i < order.size(); ++i)
                    order[i] = i;
                // A stable sort keeps keys with equal times in file order; the value vectors are
                // reordered with their times.
                std::stable_sort(order.begin(), order.end(),
                                 [&](size_t a, size_t b) { return times[a] < times[b]; });
                auto t2 = times;
                auto v2 = values;
                for (size_t i = 0; i < order.size(); ++i) {
                    t2[i] = times[order[i]];
                    v2[i] = values[order[i]];
                }
                times = t2;
                values = v2;
            };
            sortKeys(c.rotT, c.rot);
            sortKeys(c.scaleT, c.scale);
            sortKeys(c.posT, c.pos);
            sortKeys(c.matT, c.mat);
            // A set's period is the latest key across all of its channels. If rotation ends at
            // 4800 and position at 9600, the period is 9600, and the rotation holds its last key
            // for the second half.
            for (const auto *t : {&c.rotT, &c.scaleT, &c.posT, &c.matT})
                if (!t->empty()) set.period = std::max(set.period, double(t->back()));
            set.channels.push_back(std::move(c));
        }
        sets.push_back(std::move(set));
    }
    // A tick rate of 0 falls back to 4800 per second.
    double tps = file.ticksPerSecond ? file.ticksPerSecond : 4800.0;
    return new ID3DXAnimationController(tps, std::move(sets));
}

} // namespace

HRESULT D3DXLoadMeshHierarchyFromXA(LPCSTR Filename, DWORD MeshOptions, IDirect3DDevice9 *pDevice,
                                    ID3DXAllocateHierarchy *pAlloc, ID3DXLoadUserData *,
                                    D3DXFRAME **ppFrameHierarchy,
                                    ID3DXAnimationController **ppAnimController) {
    // The outputs are cleared first, so the caller sees null on every failure path.
    if (ppFrameHierarchy) *ppFrameHierarchy = nullptr;
    if (ppAnimController) *ppAnimController = nullptr;
    if (!Filename || !pDevice || !pAlloc || !ppFrameHierarchy) return D3DERR_INVALIDCALL;
    qm::x::File file;
    if (!qm::x::LoadX(Filename, &file)) return E_FAIL;
    if (file.frames.empty()) {
        std::fprintf(stderr, "quillmoor: .x file %s holds no frame or mesh\n", Filename);
        return E_FAIL;
    }
    Loader ld{MeshOptions, pDevice, pAlloc, Filename};
    // The file's top-level frames become the root and its siblings.
    D3DXFRAME *root = nullptr;
    // Top-level frames are chained as the root's siblings; on a failure, destroying the root frees
    // the whole chain, since D3DXFrameDestroy follows siblings.
    D3DXFRAME **next = &root;
    for (const qm::x::Frame &f : file.frames) {
        HRESULT hr = ld.MakeFrame(f, next);
        if (FAILED(hr)) {
            if (root) D3DXFrameDestroy(root, pAlloc);
            return hr;
        }
        next = &(*next)->pFrameSibling;
    }
    // The controller is made only when the caller asks for one and the file has sets; it needs the
    // finished hierarchy for its frame lookups.
    if (ppAnimController && !file.animationSets.empty())
        *ppAnimController = MakeController(file, root);
    *ppFrameHierarchy = root;
    return D3D_OK;
}
