// Holding and handing out references to the device's objects (counted by qm::RefCounted).
#pragma once
#include "platform/d3d9/d3d9.h"

#include <utility>

namespace qm::d3d {

// Holds one reference to an interface (the device's bindings: textures, streams, targets).
template <class T> class ComRef {
  public:
    ComRef() = default;
    explicit ComRef(T *p) : p_(p) {
        if (p_) p_->AddRef();
    }
    ComRef(const ComRef &o) : ComRef(o.p_) {}
    ComRef &operator=(const ComRef &o) {
        Reset(o.p_);
        return *this;
    }
    ~ComRef() { Reset(nullptr); }
    void Reset(T *p) {
        if (p) p->AddRef();
        T *old = std::exchange(p_, p);
        if (old) old->Release();
    }
    T *Get() const { return p_; }
    T *operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T *p_ = nullptr;
};

// Hands out a binding the Direct3D way: the caller receives its own reference.
template <class T, class U> HRESULT GiveOut(U *p, T **out) {
    if (!out) return D3DERR_INVALIDCALL;
    *out = p;
    if (p) p->AddRef();
    return D3D_OK;
}

} // namespace qm::d3d
