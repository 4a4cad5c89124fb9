// Placeholder bodies until the device lands; every hook answers "nothing there".
#include "platform/d3d9/platform_hooks.h"

namespace qm {
namespace {
std::vector<DrawRecord> gDrawLog;
}
bool SaveBackBufferPNG(const char *) {
    return false;
}
bool ReadBackBufferRGBA(std::vector<uint8_t> &) {
    return false;
}
DrawStats LastFrameDrawStats() {
    return {};
}
DrawStats CurrentFrameDrawStats() {
    return {};
}
uint64_t PresentedFrameCount() {
    return 0;
}
void SetDrawLogEnabled(bool) {}
const std::vector<DrawRecord> &DrawLog() {
    return gDrawLog;
}
void ClearDrawLog() {
    gDrawLog.clear();
}
UINT FvfVertexSize(DWORD) {
    return 0;
}
void FailNextDeviceCreations(int) {}
IDirect3DDevice9 *CurrentDevice() {
    return nullptr;
}
} // namespace qm

IDirect3D9 *Direct3DCreate9(UINT) {
    return nullptr;
}
