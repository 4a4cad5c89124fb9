// The reference-counted object model of the platform's interfaces (Direct3D, the extension
// library, DirectSound, DirectInput): IUnknown, and the one counter that implements it.
#pragma once
#include "platform/win/wintypes.h"

// The reference-counting base of every interface. Objects are created with one reference;
// the last Release deletes them.
class IUnknown {
  public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

  protected:
    virtual ~IUnknown() = default;
};

namespace qm {

// Implements AddRef/Release for one of the interfaces: created with one reference, deleted by
// the last Release (through the object's virtual destructor, which does any tidying). The
// game runs on one thread, so a plain counter is enough.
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

} // namespace qm
