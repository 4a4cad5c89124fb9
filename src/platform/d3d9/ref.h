// Reference counting shared by the device's objects.
#pragma once
#include "platform/d3d9/d3d9.h"

#include <utility>

namespace qm::d3d {

// Implements AddRef/Release for one of the interfaces: created with one reference, deleted by
// the last Release. The game runs on one thread, so a plain counter is enough.
template <class Interface> class RefCounted : public Interface {
  public:
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

  protected:
    ULONG refs_ = 1;
};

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
