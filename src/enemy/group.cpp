#include "enemy/group.h"

#include "enemy/enemy.h"

#include <cstdlib>

EXATTACK ExAt;
EXATHOLD ExAtHold[5];
EXATMEMBER ExAtMember[100];
int32_t WaitBreak = 0;
int16_t ExAtLock = 0;
int16_t ExAtFlg = 0;
int16_t ExAtHolding = kHoldNotMade;

// Members and slots start owned by nobody.
[[maybe_unused]] static const bool kExAtReady = (ExAtReset(), true);

namespace {

constexpr int16_t kGather = 11;
constexpr int16_t kHolding = 12;

bool ValidMouse(int16_t No) {
    return No >= 0 && No < 100;
}

bool ValidHold(int16_t HoldPass) {
    return HoldPass >= 0 && HoldPass < 5;
}

// The member's ticket is good for the hold's current issue.
bool HoldsTicket(int16_t HoldPass, int16_t No) {
    if (!ValidHold(HoldPass) || !ValidMouse(No)) return false;
    const EXATMEMBER &m = ExAtMember[No];
    const EXATHOLD &h = ExAtHold[HoldPass];
    return m.sHold == HoldPass && h.sUsed && m.sGen == h.sGen;
}

void FreeSlot(int i) {
    ExAt.sUsed[i] = 0;
    ExAt.sOwner[i] = -1;
}

// Drops No's hold membership and its place in ExAtLock; frees the marker too when No was the
// last member of its current issue.
void LeaveHold(int16_t No) {
    EXATMEMBER &m = ExAtMember[No];
    if (m.sHold < 0) return;
    if (HoldsTicket(m.sHold, No)) {
        EXATHOLD &h = ExAtHold[m.sHold];
        if (--h.sMembers <= 0) h.sUsed = 0;
    }
    m.sHold = -1;
    m.sGen = 0;
    if (ExAtLock > 0) --ExAtLock;
}

bool OwnsSlotRightly(int i) {
    int16_t o = ExAt.sOwner[i];
    if (!ValidMouse(o)) return false;
    const _Enemy &e = En[o];
    if (e.Type == kGather) return e.Action == i;
    // A member that joined its hold keeps its slot until the whole group has joined.
    return e.Type == kHolding && ExAtMember[o].sHold >= 0;
}

} // namespace

void ExAtReset() {
    for (int i = 0; i < 3; ++i) {
        ExAt.vSlot[i] = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        FreeSlot(i);
    }
    ExAt.sType = 0;
    for (EXATHOLD &h : ExAtHold)
        h = EXATHOLD{D3DXVECTOR3(0.0f, 0.0f, 0.0f), 0, 0, 0};
    for (EXATMEMBER &m : ExAtMember)
        m = EXATMEMBER{-1, 0, 0};
    WaitBreak = 0;
    ExAtLock = 0;
    ExAtFlg = 0;
    ExAtHolding = kHoldNotMade;
}

void ExAtRelease(int16_t No) {
    if (!ValidMouse(No)) return;
    for (int i = 0; i < 3; ++i)
        if (ExAt.sUsed[i] && ExAt.sOwner[i] == No) FreeSlot(i);
    LeaveHold(No);
    ExAtMember[No].sTimer = 0;
}

void ExAtSweep() {
    for (int16_t No = 0; No < 100; ++No) {
        const EXATMEMBER &m = ExAtMember[No];
        if (m.sHold >= 0 && !(En[No].Type == kHolding && En[No].Action == m.sHold)) LeaveHold(No);
    }
    bool gathering = false, claimed = false;
    for (int i = 0; i < 3; ++i) {
        if (!ExAt.sUsed[i]) continue;
        if (!OwnsSlotRightly(i)) {
            FreeSlot(i);
            continue;
        }
        claimed = true;
        if (En[ExAt.sOwner[i]].Type == kGather) gathering = true;
    }
    // Everyone left of the group has joined its hold (a lost member can keep the joining count
    // from ever reaching three): the slots go to the next group.
    if (claimed && !gathering) ExAtAllEnd();
    // Holds whose members have all gone.
    for (EXATHOLD &h : ExAtHold)
        if (h.sUsed && h.sMembers <= 0) h.sUsed = 0;
}

void ExAtInit(D3DXVECTOR3 vPos, int16_t *Action, int16_t *AcLock, int16_t *Type, int16_t No) {
    for (int16_t i = 0; i < 3; ++i) {
        if (ExAt.sUsed[i]) continue;
        ExAt.vSlot[i] = vPos;
        ExAt.sUsed[i] = 1;
        ExAt.sOwner[i] = No;
        ExAt.sType = int16_t(std::rand() % 2);
        *Action = i;
        *AcLock += 1;
        WaitBreak = 0;
        if (ValidMouse(No)) ExAtMember[No].sTimer = 0;
        break;
    }
    if (*Action == -1) {
        *Type = etype::kChase;
        *Action = 0;
    }
}

int16_t ExAtWait(int16_t *Lock) {
    if (ExAt.sUsed[0] && ExAt.sUsed[1] && ExAt.sUsed[2]) {
        *Lock += 1;
        WaitBreak = 0;
        return 0;
    }
    // Shared by every waiting member, so it runs faster the more mice wait.
    WaitBreak += 1;
    return WaitBreak > kExAtWaitLimit ? -1 : 0;
}

void ExAtEnd(int16_t *Type, int16_t *Action, int16_t *AcLock, int16_t No) {
    if (*Action >= 0 && *Action < 3 && ExAt.sOwner[*Action] == No) FreeSlot(*Action);
    if (ValidMouse(No)) ExAtMember[No].sTimer = 0;
    *Type = etype::kChase;
    *AcLock = 0;
    *Action = 0;
}

void ExAtAllEnd() {
    for (int i = 0; i < 3; ++i)
        FreeSlot(i);
    // The joining count belongs to the group just ended; left standing at three it would end
    // every later group on its first claim.
    ExAtFlg = 0;
}

int16_t ExAtCheck() {
    int n = ExAt.sUsed[0] + ExAt.sUsed[1] + ExAt.sUsed[2];
    if (n == 0) return -1;
    return n == 3 ? 1 : 0;
}

void GetExAtPos(D3DXVECTOR3 *vPos, int16_t No) {
    if (No >= 0 && No < 3) *vPos = ExAt.vSlot[No];
}

int16_t GetExAtType() {
    return ExAt.sType;
}

int16_t MakeHold(D3DXVECTOR3 vPos) {
    for (int16_t i = 0; i < 5; ++i) {
        EXATHOLD &h = ExAtHold[i];
        if (h.sUsed) continue;
        h.vHold = vPos;
        h.sUsed = 1;
        h.sGen = int16_t(h.sGen + 1);
        h.sMembers = 0;
        return i;
    }
    return kHoldNone;
}

void JoinHold(int16_t HoldPass, int16_t No) {
    if (!ValidHold(HoldPass) || !ValidMouse(No) || !ExAtHold[HoldPass].sUsed) return;
    LeaveHold(No);
    EXATMEMBER &m = ExAtMember[No];
    m.sHold = HoldPass;
    m.sGen = ExAtHold[HoldPass].sGen;
    m.sTimer = 0;
    ExAtHold[HoldPass].sMembers += 1;
    ExAtLock += 1;
}

void DeleteHold(int16_t HoldPass, int16_t No) {
    if (!ValidMouse(No)) return;
    // A ticket for an earlier issue is a foreign free: the marker belongs to another group now.
    if (HoldsTicket(HoldPass, No)) ExAtHold[HoldPass].sUsed = 0;
    LeaveHold(No);
}

int16_t GetHoldPos(D3DXVECTOR3 *vPos, int16_t HoldPass, int16_t No) {
    if (!HoldsTicket(HoldPass, No)) return 0;
    *vPos = ExAtHold[HoldPass].vHold;
    return 1;
}

int16_t SetHoldPos(D3DXVECTOR3 vPos, int16_t HoldPass, int16_t No) {
    if (!HoldsTicket(HoldPass, No)) return 0;
    ExAtHold[HoldPass].vHold = vPos;
    return 1;
}
