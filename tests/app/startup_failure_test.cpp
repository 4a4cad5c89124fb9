#include "app/winmain.h"
#include "core/device.h"
#include "platform/d3d9/platform_hooks.h"
#include "platform/win/hooks.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

// When no device can be made in any of the three ways, the player is told so, Direct3D is
// released and WinMain returns 0 without running a frame.
TEST(StartupFailure, AllThreeDeviceCreationsFailingShowsTheMessageAndReturns) {
    auto dir =
        std::filesystem::temp_directory_path() / ("qm_startup_" + std::to_string(::getpid()));
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    qm::SetHeadless(true);
    qm::SetMessageBoxAnswer(IDOK);
    qm::FailNextDeviceCreations(3);
    EXPECT_EQ(WinMain(nullptr, nullptr, const_cast<char *>(""), SW_SHOWDEFAULT), 0);
    EXPECT_EQ(qm::LastMessageBoxText(),
              "DirectX9が初期化できません。\n未対応のパソコンと思われます。");
    EXPECT_EQ(lpD3D, nullptr);
    EXPECT_EQ(lpD3DDevice, nullptr);
    qm::SetMessageBoxAnswer(0);
    std::filesystem::remove_all(dir);
}
