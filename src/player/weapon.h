// The hero's four hand weapons: switching, starting and releasing attacks, the phase machines
// that pose the arms and set the attack value, the weapon meshes on the hands, and the fading
// slash trails of the knife and the kunai.
#pragma once
#include "gfx/exfile.h"
#include "platform/d3dx/d3dx9math.h"
#include "player/motion.h"

#include <cstdint>

struct WEAPON {
    EXFILE xMesh[3];
    IDirect3DTexture9 *lpTex;
    D3DXVECTOR3 vGrip[2]; // offset from the hand: [0] right, [1] left
    _OBJS mPart[3];
};

extern WEAPON Wp[4];
extern int16_t Weapon_No;     // 1 knife, 2 kendama, 3 kunai, 4 tuna
extern int16_t wAttack;       // phase of the running attack, 0 none
extern int16_t wAttack_Next;  // kendama combo requested
extern int16_t wAttack_Count; // kendama phase frame counter
extern float wCharge;         // tuna charge; kendama in power mode: swing queued for release
extern float wCSize;          // scale of the held weapon, grows after a switch
extern int16_t mgbib;         // the tuna's twitch
extern D3DXMATRIX hGhost_R[11], hGhost_L[11];

void Weapon_Load();
void Weapon_Release();
// Every stage starts with the knife at rest, no attack, no charge, nothing in flight.
void Weapon_Reset();
void SetWeapon(WEAPON *wp, int16_t wNo);
void Weapon_DefMotion();
// LR 1: next weapon, otherwise previous.
void Weapon_Change(int16_t LR);
// The attack button is held this frame.
void Weapon_Start(int16_t *Energy, int16_t *EnStock, int16_t Status, int16_t Command);
// The attack button is not held this frame.
void Weapon_Start2(D3DXVECTOR3 vPos, float fRot, int16_t *Energy);
// One frame of the running phase; returns the movement lock: 0 free, 1 the hero stands and
// turns at half rate, 2 he stands and cannot turn.
int16_t Weapon_Motion(int16_t *Attack, D3DXVECTOR3 vPos, float fRot, float G_Height,
                      int16_t *Energy, int16_t *EnStock);
void Weapon_Set();
void Weapon_Render();
void Weapon_Effect();
