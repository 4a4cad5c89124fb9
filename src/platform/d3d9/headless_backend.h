// The backend of --headless runs: no window, no GL. The device keeps every state and counts
// and logs the draws itself; here nothing is drawn.
#pragma once
#include "platform/d3d9/backend.h"

#include <memory>

namespace qm::d3d {

class HeadlessBackend final : public Backend {
  public:
    bool IsHeadless() const override { return true; }
    bool WantsVertices() const override { return false; }
};

} // namespace qm::d3d
