// The boss battle shared by the three bosses: the two boss records, the start of a battle,
// the boss meshes, the key-frame motion of the movable parts and the rule by which the
// hero's blows hurt a boss.
#pragma once
#include "enemy/enemy.h"
#include "gfx/exfile.h"
#include "platform/d3dx/d3dx9math.h"
#include "player/jiki.h"
#include "player/objs.h"

#include <cstdint>

// What every boss record shares, field for field in the order and widths of the mouse
// record, so the mouse steering functions run on a boss as well.
struct _BOSSBASE {
    D3DXVECTOR3 vPos;
    D3DXMATRIX mPos; // rebuilt every frame by the boss's update
    float fRot;      // heading in degrees, 0..360
    int16_t Wall;    // arena-wall contact 0..4
    float HW_Rot;    // heading at wall contact; reused by attacks
    int16_t bType;   // behaviour state: 0 roam, others the boss's attacks
    int16_t Fly;
    float fFall; // fall speed
    float G_Height;
    int16_t Action;
    int16_t AcLock;
    float wRot;
    int16_t EffectNo; // trail or ribbon handle, -1 none
    int16_t SubCount;
    int16_t Status;
    int16_t HP;
};

struct _BOSS : _BOSSBASE {
    float fScale;
    int16_t bFlg; // battle state: 0 waiting .. 3 fighting, 4 beaten, 5 done, 6 fading, 7 faded
    D3DXVECTOR3 vSub;
    float fASize;
};

struct _BOSS2 : _BOSSBASE {
    D3DXVECTOR3 vBoost; // impulses: x sideways, y up, z forward
    int16_t bFlg;
    int16_t JetNo; // jet trail handle, -1 none
};

extern _BOSS Boss1;  // the boss of stages 1 and 3
extern _BOSS2 Boss2; // the boss of stage 2

extern int16_t bLEVEL;      // anger 0..2, rises as the hit points fall, never falls
extern int16_t SuperAttack; // 1 once the boss's strongest attack has been used or struck
extern int16_t bMType;      // key-frame motion playing on the parts, 0 none
extern _OBJS mBoss_Hair;    // part 0
extern _OBJS mBoss_ArmR[2]; // parts 1 (upper arm) and 2 (forearm)
extern _OBJS mBoss_ArmL[2]; // parts 3 and 4
extern EXFILE xBossBody, xBossAfuro, xBossEye, xBossArm_R[2], xBossArm_L[2];

void MakeBossBattle(D3DXVECTOR3 vBPos, float *fBRot, D3DXMATRIX *mBPos, D3DXVECTOR3 vJPos,
                    int16_t *bType, int16_t *bFlg, int16_t ESMax, int16_t KO_Count);
// One frame of a mouse running to the boss at vPos; it bursts on arrival.
void Boss_StanBy(_Enemy *En, D3DXVECTOR3 vPos, short *Flg);

void LoadBossMesh(short Stage);
void ReleaseBossMesh(short Stage);
void RenderBossMesh(short Stage);

void InitBossMotion(D3DXMATRIX mPos);
// Ignored while another motion plays, except 12 after 11 and 16 after 15.
void SetBossMotionType(short Type);
void BossMotion(D3DXMATRIX mPos);
D3DXMATRIX *GetBossMotionMatrix(D3DXMATRIX *out, short sPart);
void SetBossMotionMatrix(_OBJS *o, float yf, float xf, float zf, D3DXMATRIX muPos);

// The hero's blow against a boss at vBoss (steps shared by every boss). Lowers *HP, shows
// the clash and raises bLEVEL below the two thresholds; returns 1 when something landed.
// *Attacked is left holding the reach of the blow; *weaponHits, when given, the kunai and
// laser hits of the frame.
short Boss_Hit(D3DXVECTOR3 vBoss, D3DXVECTOR3 vHero, short *Attacked, short *HP, float fReach,
               short sLevel1, short sLevel2, short *weaponHits = nullptr);
// After a hit: with the hit points gone the boss enters its death state (deathType), the
// battle state becomes 4 and the camera pulls back. Returns 1 when that happened.
short Boss_Defeat(short *HP, short *bType, short *bFlg, short deathType);
// The boss's jet trail: carried in the states that want one, ended in the others.
void Boss_Trail(D3DXMATRIX mPos, short *EffectNo, bool carry);
// Height falls by 0.1 + *fFall, floored at G_Height (which stops the fall); then the fall
// speed grows by g.
void Boss_Gravity(D3DXVECTOR3 *vPos, float *fFall, float G_Height, float g);

// The start every boss takes at load: the shared fields cleared, then placed at vStart with
// its hit points, falling from rest, no trail.
void Boss_LoadCommon(_BOSSBASE *b, D3DXVECTOR3 vStart, int16_t hp);
// A new battle starts calm: anger 0, no super attack yet, no sparks.
void Boss_ResetBattle();
// The shock ring spreads fast at first and slows as tan(2 wRot) catches up with the frame
// count Action; wRot is a quarter of the ring's radius.
void Boss_GrowRing(int16_t Action, float *wRot);
// The ring's edge reaches the hero: within 2 of the boss's height and inside the band
// 4 wRot - 20 .. 4 wRot of distance d.
bool Boss_InRing(D3DXVECTOR3 vHero, D3DXVECTOR3 vBoss, float wRot, float d);
// Blast puffs in the boss's slots first and first + 1 near vAt, never past E1Num: the
// slots beyond belong to live mice.
void Boss_BombPair(int16_t first, D3DXVECTOR3 vAt);
// Every boss slot from..E1Num - 1 is free (Type 19).
bool Boss_SlotsFree(int16_t from);

// Drawing shared by the bosses' effects (additive pass).
// The wind column where the mice gather before the fight: scaled (sx, sy, sx), its foot at
// (x, 3, z + 2), rings of the given radius.
void Boss_WindColumn(D3DXVECTOR3 vPos, float sx, float sy, float radius);
// The ring fades as it spreads.
int Boss_RingAlpha(float wRot);
// The twin wind bands of the shock ring in world mWorld.
void Boss_RingBands(const D3DXMATRIX &mWorld, DWORD color);
// The flash on the ground under the ring: a quad of half-size 4 wRot at (0, 1.5, 2) of mPos.
// It fades with the ring, or keeps the colour given.
void Boss_GroundFlash(const D3DXMATRIX &mPos, float wRot);
void Boss_GroundFlash(const D3DXMATRIX &mPos, float wRot, DWORD color);
