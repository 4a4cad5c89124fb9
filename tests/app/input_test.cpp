/*
 * These tests check how logical key codes map to real input: KeyPush answers from either the
 * keyboard or a controller, and the choice is made when InitDevice runs. Each test installs its
 * key-state or controller hook before calling InitDevice, then reads KeyPush. The fixture runs
 * headless, and TearDown releases the device, clears both injected sources and resets UsePad, so
 * no test inherits a controller from another.
 */
#include "app/input.h"
#include "platform/input/hooks.h"
#include "platform/win/hooks.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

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
    // A vk of 0 marks codes with no key: 10, 11, 13 and -1 must stay up whatever is held.
    const Row rows[] = {{0, VK_UP}, {1, VK_DOWN}, {2, VK_LEFT},   {3, VK_RIGHT}, {4, 'Z'},
                        {5, 'X'},   {6, 'Q'},     {7, 'W'},       {8, 'A'},      {9, 'S'},
                        {10, 0},    {11, 0},      {12, VK_SPACE}, {13, 0},       {-1, 0}};
    InitDevice(nullptr, nullptr);
    ASSERT_EQ(UsePad, 0);
    for (const Row &r : rows) {
        // Every code is checked against every bindable key held alone, so a code that also answers
        // to a second key fails. For example, code 4 with 'X' held must give 0.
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
    // The threshold is inclusive at 200 in magnitude: -199 and 199 stay neutral, while -200 reads
    // as left. A full diagonal such as (-1000, -1000) gives two directions at once, up and left.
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
        // 0x80 is DirectInput's pressed bit. Buttons 4, 5 and 9 must leave every code from 0 to 12
        // up.
        pad.rgbButtons[b.button] = 0x80;
        for (int16_t code = 0; code <= 12; ++code)
            EXPECT_EQ(KeyPush(code), code == b.code ? 1 : 0)
                << "button " << b.button << " code " << code;
    }
}

} // namespace
