// The mouse swarm: 100 slots of mice that come out of the holes, roam, chase the hero, climb
// the arena walls, hover on their whiskers, are hit, knocked about and burst. The same slots
// carry the bosses' weapon objects (Type 18 and above, enemy_weapon.h).
#pragma once
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

// What a slot of En holds (its Type): a mouse's state below 18, a boss's weapon object from
// 18 on.
namespace etype {
enum : int16_t {
    kRoam = 0,           // wander, no chasing
    kChase = 1,          // wander, steering toward the hero
    kAggressive = 2,     // chase and pick attacks
    kWag = 3,            // tail wag, standing
    kTackle = 4,         // wind-up wiggle, then a spinning leap
    kFire = 5,           // fire the cannon: aim, fire, recoil
    kHop = 6,            // hop forward
    kHopAttack = 7,      // two hops on the spot
    kSquashed = 8,       // squashed flat
    kUnsquash = 9,       // recovering from the squash
    kRoll = 10,          // side roll, also the dodge
    kGather = 11,        // group attack: gathering
    kHold = 12,          // group attack: hold or march
    kFlash = 13,         // bulb flash
    kKnockedFlying = 14, // knocked flying, bouncing
    kKnockedBack = 15,   // knocked back with a small hop
    kKnockOut = 16,      // knock-out spin
    kPuff = 17,          // vanishing puff, then the mouse respawns
    kBlast = 18,         // blast puff of a burst weapon object
    kFirstWeapon = kBlast,
    kFree = 19,          // free slot, waiting for a boss
    kMissileLaunch = 20, // missile: launch
    kMissileHoming = 21, // missile: homing
    kMissileRising = 22, // missile: rising
    kMissileCruise = 23, // missile: cruising
    kStandBy = 25,       // a mouse called to the boss, running to it
    kBubble = 26,        // boss 2's bubble
    kBolt = 27,          // laser bolt
    kBullet = 28,        // gatling bullet
    kThunder = 29,       // thunderbolt
    kFireMarker = 30,    // fire marker on the floor
};
} // namespace etype

struct _Enemy {
    D3DXVECTOR3 vPos;
    D3DXMATRIX mPos;  // orientation x translation to vPos, rebuilt every update
    float fRot;       // heading in degrees, 0..360
    int16_t Wall;     // 0 free; 1, 2 turning away from a wall; 3..6 climbing x=0, x=675, z=0, z=755
    float HW_Rot;     // heading at the wall contact; hop or leap phase; flying back speed
    int16_t Type;     // below 18 a mouse, 18 and above a boss weapon object
    int16_t Fly;      // 0 on foot, 1 taking off, 2 hovering
    float fFall;      // fall speed; the vertical speed while knocked flying
    float G_Height;   // ground under the mouse, the lowest vPos.y allowed
    int16_t Action;   // roaming action 0..13, or a counter of the state
    int16_t AcLock;   // frames the roaming action has run, or a sub-phase of the state
    float wRot;       // animation angle in degrees (sway, whisker spin, wag, roll, tumble)
    int16_t EffectNo; // attack ribbon handle 0..4, -1 none (kMuzzleSmokeDone while firing)
    int16_t Mesh;     // kind + 10 x metal tier
    int16_t Status;   // -2 slot unused; -1 knocked out; 0 too far to draw; 1..6 expression
    int16_t HP;
};

extern _Enemy En[100];

extern int16_t MeshType;  // kinds on this stage: 5 on stage 1, 6 (with guitars) on 2 and 3
extern int16_t LockTime;  // frames a roaming action lasts
extern int16_t ShoutLock; // pause counter of the random squeak, shared by the whole swarm

// The cannon mouse marks its muzzle smoke as made with this value. It lies outside the ribbon
// handles 0..4, so the mark is never taken for a ribbon, nor a ribbon for the mark.
constexpr int16_t kMuzzleSmokeDone = 5;

// Long-lived meshes (program start / end) and the per-stage body and cannon base.
void Enemy_Load();
void Enemy_Release();
void Enemy_Load2(int16_t Stage);
void Enemy_Release2();

// (Re)spawns a mouse at a hole, or marks the slot unused when no hole is left.
void Enemy_Init(_Enemy *En);
// One frame of one mouse: vPos is the hero, Attacked his attack value (tens the damage, units
// the reach), Dam his damage of this frame and KO_Count his knock-outs.
void Enemy_Main(_Enemy *En, D3DXVECTOR3 vPos, int16_t Attacked, int16_t *Dam, int32_t *KO_Count);

// Roaming: picks and times the actions, turns an action into a local step and a turn (fRot
// receives the turn in degrees), and steers the turn toward a target.
void Enemy_MovePattern(int16_t *Action, int16_t *AcLock, int16_t Fly, int16_t Wall);
void Enemy_Move(D3DXVECTOR3 *vFow, float *fRot, int16_t *Fly, int16_t eAction, int16_t *Wall,
                float *wRot);
void Enemy_Chase(D3DXMATRIX mPos, D3DXVECTOR3 TargetPos, float *Rot, int16_t eAction);
// Arena walls: turning away, starting and ending climbs, and the stage's climbing limits.
void Enemy_HitWall(D3DXVECTOR3 *vPos, float fRot, int16_t *Wall, float *HW_Rot, int16_t *Fly,
                   int16_t *AcLock, float eSize);
void HitWallPlus(D3DXVECTOR3 vPos, float fRot, int16_t *Wall, float *HW_Rot, int16_t *Fly);
// Motion shared by the roaming states and the special moves (enemy_motion.cpp).
// One step of a leap: adds sin(HW_Rot) x plus to vFow's y and twice that x Hou to its z,
// advances the phase by pAng; 1 once the arc is over (phase past 180).
short Enemy_Action(D3DXVECTOR3 *vFow, float *HW_Rot, short Hou, float plus, float pAng);
void Jumping(float *fy, float *HW_Rot, float yp, float rp);
// The hop sequences by eAction (0 one hop, 1 then 2 two hops); at the end *eType becomes 1.
void Enemy_Jump(float *fy, float *HW_Rot, short *eType, short *eAction);
// Ground gravity of a mouse standing or hopping.
void Enemy_Fall(D3DXVECTOR3 *vPos, float *fFall, float G_Height);
// Keeps a mouse at v1 clear of one at v2 and raises *G_Height to stand on it.
void En_Hits(D3DXVECTOR3 *v1, D3DXVECTOR3 v2, float *G_Height);
// Tilts an orientation onto the surface normal n.
void VecControl(D3DXMATRIX *mRot, D3DXVECTOR3 n);

// Drawing: every visible slot, one mouse, one missile mouse.
void Enemy_Render();
void Enemy_Draw(D3DXMATRIX EmPos, float EwRot, int16_t Fly, int16_t Type, int16_t Status,
                int16_t Mesh);
void Enemy_DrawMs(D3DXMATRIX EmPos, float EwRot, int16_t Fly, int16_t Type, int16_t Status,
                  int16_t Mesh);

// Live mice: slots of a mouse type that are neither unused nor bursting.
inline bool Enemy_IsLive(const _Enemy &e) {
    return e.Type < etype::kPuff && e.Status >= 0;
}
