// Confusion rings and notes: the antenna mouse's sound ring and the guitar mouse's note drift
// from the mouse, grow and fade, and confuse the hero they touch early in their life.
#pragma once
#include "platform/d3d9/d3d9.h"
#include "platform/d3dx/d3dx9math.h"
#include <cstdint>

struct RING {
    D3DXVECTOR3 vPos;
    float fRot;    // heading in degrees
    float fLife;   // age, +5 a frame; also the fade (alpha 255 - fLife)
    int16_t Flg;   // 1 in use
    int16_t sType; // 0 sound ring, otherwise a note
};

extern RING ring[5];
extern int16_t rUsed; // free slots counted by the last update
extern IDirect3DTexture9 *lpRing;
extern IDirect3DTexture9 *lpNote;

void LoadRing();
void ReleaseRing();
// Frees every slot; at every stage load, so nothing of the last stage keeps flying.
void ClearRing();
// Starts a ring in the first free slot; false when all five are flying.
bool InitRing(D3DXVECTOR3 vPos, float fRot, short sType);
// Writes 2 (confused) through Status when any ring touches the hero at vPos.
void Ring(D3DXVECTOR3 vPos, int16_t *Status);
int16_t UpDateRing(RING *r, D3DXVECTOR3 vPos);
void RenderRing();
