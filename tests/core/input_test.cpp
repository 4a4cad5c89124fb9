#include "core/input.h"
#include "platform/input/hooks.h"
#include "platform/win/hooks.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

struct InputFixture : ::testing::Test {
    void SetUp() override { qm::SetHeadless(true); }
    void TearDown() override {
        ReleaseDevice();
        qm::SetVirtualController(nullptr);
        qm::SetKeyStateSource(nullptr);
        UsePad = 0;
    }
};

// Keyboard: each logical code answers for its own key only.
TEST_F(InputFixture, KeyboardMapsEachLogicalCodeToItsKey) {
    struct Row {
        int16_t code;
        int vk; // 0: never down
    };
    const Row rows[] = {{0, VK_UP}, {1, VK_DOWN}, {2, VK_LEFT},   {3, VK_RIGHT}, {4, 'Z'},
                        {5, 'X'},   {6, 'Q'},     {7, 'W'},       {8, 'A'},      {9, 'S'},
                        {10, 0},    {11, 0},      {12, VK_SPACE}, {13, 0},       {-1, 0}};
    InitDevice(nullptr, nullptr);
    ASSERT_EQ(UsePad, 0);
    for (const Row &r : rows) {
        for (const Row &held : rows) {
            if (!held.vk) continue;
            qm::SetKeyStateSource([&](int vk) { return vk == held.vk; });
            EXPECT_EQ(KeyPush(r.code), r.vk == held.vk ? 1 : 0)
                << "code " << r.code << " with key " << held.vk;
        }
    }
    // Opposite directions can be held together on the keyboard.
    qm::SetKeyStateSource([](int vk) { return vk == VK_UP || vk == VK_DOWN; });
    EXPECT_EQ(KeyPush(0), 1);
    EXPECT_EQ(KeyPush(1), 1);
}

// Controller: axis thresholds at +-200 and the button numbers of each logical code.
TEST_F(InputFixture, ControllerAxesAndButtons) {
    DIJOYSTATE2 pad{};
    qm::SetVirtualController([&](DIJOYSTATE2 &s) { s = pad; });
    // The keyboard is not consulted once a controller is in use.
    qm::SetKeyStateSource([](int) { return true; });
    InitDevice(nullptr, nullptr);
    ASSERT_EQ(UsePad, 1);

    struct AxisRow {
        LONG x, y;
        bool up, down, left, right;
    };
    const AxisRow axes[] = {
        {0, 0, false, false, false, false},       {-199, 199, false, false, false, false},
        {-200, 0, false, false, true, false},     {200, 0, false, false, false, true},
        {0, -200, true, false, false, false},     {0, 200, false, true, false, false},
        {-1000, -1000, true, false, true, false}, {1000, 1000, false, true, false, true},
        {199, -199, false, false, false, false},
    };
    for (const AxisRow &a : axes) {
        pad = DIJOYSTATE2{};
        pad.lX = a.x;
        pad.lY = a.y;
        EXPECT_EQ(KeyPush(0), a.up) << a.x << "," << a.y;
        EXPECT_EQ(KeyPush(1), a.down) << a.x << "," << a.y;
        EXPECT_EQ(KeyPush(2), a.left) << a.x << "," << a.y;
        EXPECT_EQ(KeyPush(3), a.right) << a.x << "," << a.y;
    }

    struct ButtonRow {
        int button;
        int16_t code; // -1: no logical key
    };
    const ButtonRow buttons[] = {{0, 7},  {1, 4}, {2, 5}, {3, 6},  {4, -1},
                                 {5, -1}, {6, 8}, {7, 9}, {8, 12}, {9, -1}};
    for (const ButtonRow &b : buttons) {
        pad = DIJOYSTATE2{};
        pad.rgbButtons[b.button] = 0x80;
        for (int16_t code = 0; code <= 12; ++code)
            EXPECT_EQ(KeyPush(code), code == b.code ? 1 : 0)
                << "button " << b.button << " code " << code;
    }
}

// Hot-plug: the pad can be unplugged and plugged back mid-game. While none is connected the
// keyboard answers; a pad connected later, or the same one back, is taken into use with the
// same mapping and thresholds.
TEST_F(InputFixture, ControllerCanBeUnpluggedAndPluggedBackMidGame) {
    DIJOYSTATE2 pad{};
    auto plugIn = [&] { qm::SetVirtualController([&](DIJOYSTATE2 &s) { s = pad; }); };
    auto unplug = [] { qm::SetVirtualController(nullptr); };
    qm::SetKeyStateSource([](int vk) { return vk == 'Z'; }); // attack held on the keyboard

    struct Step {
        const char *what;
        std::function<void()> act;
        int32_t usePad;
        int16_t attack; // KeyPush(4): the keyboard's Z, or the pad's button 1
        int16_t left;   // KeyPush(2): the pad's axis at -200
    } steps[] = {
        {"start with the pad: the keyboard is not read", [&] { pad.lX = -200; }, 1, 0, 1},
        {"unplugged: the keyboard answers", unplug, 0, 1, 0},
        {"still unplugged", [] {}, 0, 1, 0},
        {"plugged back: the pad answers again", plugIn, 1, 0, 1},
        {"its buttons read as before",
         [&] {
             pad.lX = -199;
             pad.rgbButtons[1] = 0x80;
         },
         1, 1, 0},
        {"unplugged and plugged back between two reads", [&] { unplug(), plugIn(); }, 1, 1, 0},
    };
    plugIn();
    InitDevice(nullptr, nullptr);
    for (const Step &st : steps) {
        st.act();
        EXPECT_EQ(KeyPush(4), st.attack) << st.what;
        EXPECT_EQ(KeyPush(2), st.left) << st.what;
        EXPECT_EQ(UsePad, st.usePad) << st.what;
    }
}

TEST_F(InputFixture, ControllerConnectedAfterStartUpIsTakenIntoUse) {
    qm::SetKeyStateSource([](int vk) { return vk == VK_SPACE; });
    InitDevice(nullptr, nullptr);
    ASSERT_EQ(UsePad, 0);
    EXPECT_EQ(KeyPush(12), 1);
    DIJOYSTATE2 pad{};
    pad.lY = 200;
    qm::SetVirtualController([&](DIJOYSTATE2 &s) { s = pad; });
    EXPECT_EQ(KeyPush(12), 0) << "the pad is in use, its start button is up";
    EXPECT_EQ(KeyPush(1), 1);
    EXPECT_EQ(UsePad, 1);
    ReleaseDevice();
    EXPECT_EQ(lpDInput, nullptr);
    EXPECT_EQ(lpDIDevice, nullptr);
}

} // namespace
