// A headless device over the generated Data folder, for tests that load the stage props and
// probe them, or read what the stage drawers asked of the device.
#pragma once
#include "support/drawing.h"

#include "core/globals.h"
#include "platform/win/files.h"
#include "stage/map.h"

namespace stagetest {

class Stage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        device = new drawtest::Drawing(true);
        qm::SetAssetRoot(QM_DATA_DIR);
    }
    static void TearDownTestSuite() {
        Map_Release();
        delete device;
        device = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(device->ok()); }
    // Loads stage n's props as the loading screen does, and plays it.
    static void Play(int16_t n) {
        Map_Load(n);
        NowPlaying = n;
    }
    static drawtest::Drawing *device;
};
inline drawtest::Drawing *Stage::device = nullptr;

} // namespace stagetest
