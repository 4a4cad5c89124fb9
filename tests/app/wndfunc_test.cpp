/*
 * These tests call the window procedure WndFunc directly and read its effects: a posted quit
 * message and the GameMode and ActiveWindow globals. The message-box answer is scripted to decide
 * the close prompt. DrainQuit runs in SetUp and TearDown, so a quit left in the queue by one test
 * cannot make another pass. TearDown also puts back GameMode 0, ActiveWindow 1 and a message-box
 * answer of 0.
 */
#include "core/globals.h"
#include "app/winmain.h"
#include "platform/win/hooks.h"
#include "platform/win/window.h"
#include "platform/win/winapi.h"

#include <gtest/gtest.h>

namespace {

// Takes every waiting message; true when one of them was the quit message.
bool DrainQuit() {
    bool quit = false;
    MSG m;
    // PM_REMOVE empties the queue, so each later check sees only messages posted after it.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        if (m.message == WM_QUIT) quit = true;
    return quit;
}

struct WndFuncFixture : ::testing::Test {
    void SetUp() override {
        qm::SetHeadless(true);
        DrainQuit();
    }
    void TearDown() override {
        qm::SetMessageBoxAnswer(0);
        GameMode = 0;
        ActiveWindow = 1;
        DrainQuit();
    }
};

TEST_F(WndFuncFixture, EscapeQuitsOnlyInDeveloperMode) {
    struct Row {
        int16_t mode;
        WPARAM key;
        bool quits;
    };
    // Only GameMode 2 with Escape posts a quit. Other keys in that mode, and Escape in modes 0 and
    // 1, do nothing.
    const Row rows[] = {{0, VK_ESCAPE, false},
                        {1, VK_ESCAPE, false},
                        {2, VK_ESCAPE, true},
                        {2, VK_RETURN, false},
                        {2, 'G', false}};
    for (const Row &r : rows) {
        GameMode = r.mode;
        EXPECT_EQ(WndFunc(nullptr, WM_KEYDOWN, r.key, 0), 0);
        EXPECT_EQ(DrainQuit(), r.quits) << "mode " << r.mode << " key " << r.key;
    }
}

TEST_F(WndFuncFixture, CloseAsksFirstAndOnlyYesQuits) {
    // With IDNO answered to the prompt, WM_CLOSE returns 0 and posts no quit; the IDYES call below
    // does post one.
    qm::SetMessageBoxAnswer(IDNO);
    EXPECT_EQ(WndFunc(nullptr, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(DrainQuit());
    qm::SetMessageBoxAnswer(IDYES);
    EXPECT_EQ(WndFunc(nullptr, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(DrainQuit());
}

TEST_F(WndFuncFixture, ActivationFollowsTheFocus) {
    struct Row {
        WPARAM wParam;
        int32_t active;
    };
    // The high word carries the minimised flag and must not confuse the low word's state.
    const Row rows[] = {
        {WA_INACTIVE, 0}, {WA_ACTIVE, 1}, {WA_INACTIVE | 0x10000, 0}, {WA_CLICKACTIVE, 1}};
    // WA_INACTIVE | 0x10000 must still read as inactive, since only the low word decides.
    for (const Row &r : rows) {
        EXPECT_EQ(WndFunc(nullptr, WM_ACTIVATE, r.wParam, 0), 0);
        EXPECT_EQ(ActiveWindow, r.active) << r.wParam;
    }
}

TEST_F(WndFuncFixture, DestroyQuits) {
    EXPECT_EQ(WndFunc(nullptr, WM_DESTROY, 0, 0), 0);
    // WM_DESTROY posts a quit with no prompt.
    EXPECT_TRUE(DrainQuit());
}

} // namespace
