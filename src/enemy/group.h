// The group attack's shared bookkeeping: three gathering slots for the group being formed and
// five hold markers that a formed group follows. Nothing here moves a mouse; the gathering and
// holding states (moves.cpp) call these.
//
// Every slot, hold and count is owned: a mouse is named by its slot number in En, and a mouse
// can only free what it took. A member that leaves by any road its own state does not take (a
// hit, a knock-out, a respawn, the boss taking its slot) is released by ExAtSweep, so no group
// can keep the feature busy once its mice have gone.
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

struct EXATTACK {
    D3DXVECTOR3 vSlot[3]; // where each member stood when it joined; slot 0's is the meeting point
    int16_t sUsed[3];
    int16_t sType;     // 0 tower, 1 file; drawn anew at every claim
    int16_t sOwner[3]; // En index of the member holding the slot, -1 for none
};

struct EXATHOLD {
    D3DXVECTOR3 vHold;
    int16_t sUsed;
    int16_t sGen;     // issue number: a member's ticket is good only for the issue it joined
    int16_t sMembers; // members still following this issue
};

// A mouse's standing in the group attack, by its En index.
struct EXATMEMBER {
    int16_t sHold;  // hold joined, -1 none
    int16_t sGen;   // the hold's issue when joined
    int16_t sTimer; // frames spent walking to the meeting point, waiting for the hold or
                    // standing in a tower
};

constexpr int16_t kHoldNone = 5;      // MakeHold's answer when every marker is in use
constexpr int16_t kHoldNotMade = -1;  // ExAtHolding before the forming group's hold exists
constexpr int16_t kExAtMaxGroup = 15; // no new group starts while this many mice are in holds
constexpr int16_t kExAtWaitLimit = 1000;
// Frames a member may walk or wait for its hold before it gives up: enough to cross the
// whole arena at the walking speed of 1, and then some.
constexpr int16_t kExAtWalkLimit = 1200;
// Frames a tower waits for the hero before its mice hop down again (half a minute).
constexpr int16_t kTowerPatience = 1800;

extern EXATTACK ExAt;
extern EXATHOLD ExAtHold[5];
extern EXATMEMBER ExAtMember[100];
extern int32_t WaitBreak;
extern int16_t ExAtLock;    // mice following a hold; no new group starts at kExAtMaxGroup
extern int16_t ExAtFlg;     // members of the forming group that passed the joining step
extern int16_t ExAtHolding; // hold made for the forming group, kHoldNotMade or kHoldNone

// Forgets every group: called at stage load.
void ExAtReset();
// Releases whatever mice have left the group states by a road of their own; once per frame.
void ExAtSweep();
// Mouse No leaves the group attack now, freeing what it owns.
void ExAtRelease(int16_t No);

void ExAtInit(D3DXVECTOR3 vPos, int16_t *Action, int16_t *AcLock, int16_t *Type, int16_t No);
int16_t ExAtWait(int16_t *Lock);
void ExAtEnd(int16_t *Type, int16_t *Action, int16_t *AcLock, int16_t No);
void ExAtAllEnd();
int16_t ExAtCheck();
void GetExAtPos(D3DXVECTOR3 *vPos, int16_t No);
int16_t GetExAtType();

int16_t MakeHold(D3DXVECTOR3 vPos);
// Mouse No follows hold HoldPass from now on; it counts in ExAtLock until it leaves.
void JoinHold(int16_t HoldPass, int16_t No);
// Mouse No leaves its hold and ExAtLock drops by one; the marker itself is freed only when
// No's ticket is for its current issue, never a later group's.
void DeleteHold(int16_t HoldPass, int16_t No);
int16_t GetHoldPos(D3DXVECTOR3 *vPos, int16_t HoldPass, int16_t No);
int16_t SetHoldPos(D3DXVECTOR3 vPos, int16_t HoldPass, int16_t No);
