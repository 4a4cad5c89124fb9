// Prepared mouse slots for the special-move tests: each test places mice in En[] by hand and
// runs their moves frame by frame, the way the swarm's frame does around them (the group
// sweep first, then the move, then the world matrix rebuilt from the move's orientation).
#pragma once
#include "enemy/canon.h"
#include "enemy/enemy.h"
#include "enemy/group.h"
#include "enemy/moves.h"
#include "effects/ring.h"
#include "math/steering.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace spectest {

inline const D3DXVECTOR3 kFarHero(600.0f, 0.0f, 700.0f);

// A standing mouse of kind Mesh facing fRot, in state Type.
inline _Enemy &Place(int i, int16_t Type, D3DXVECTOR3 vPos, float fRot = 0.0f, int16_t Mesh = 0) {
    _Enemy &e = En[i];
    e = _Enemy{};
    e.vPos = vPos;
    e.fRot = fRot;
    e.Type = Type;
    e.G_Height = vPos.y;
    e.Mesh = Mesh;
    e.Status = 1;
    e.HP = 1;
    e.EffectNo = -1;
    D3DXMatrixTranslation(&e.mPos, vPos.x, vPos.y, vPos.z);
    D3DXMATRIX r;
    D3DXMatrixRotationY(&r, fRot * 0.017453292f);
    D3DXMatrixMultiply(&e.mPos, &r, &e.mPos);
    return e;
}

struct Frame {
    D3DXVECTOR3 step;
    int16_t cry;
};

// One frame of mouse i's move, with the hero at vHero.
inline Frame Step(int i, D3DXVECTOR3 vHero = kFarHero) {
    _Enemy &e = En[i];
    Frame f{D3DXVECTOR3(0.0f, 0.0f, 0.0f), -1};
    D3DXMATRIX orient;
    D3DXMatrixIdentity(&orient);
    Enemy_Special(&e, vHero, GetLen(vHero, e.vPos), &f.step, &orient, &f.cry);
    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, e.vPos.x, e.vPos.y, e.vPos.z);
    D3DXMatrixMultiply(&e.mPos, &orient, &t);
    return f;
}

// One frame of the whole field: the sweep, then every mouse in index order.
inline void StepAll(D3DXVECTOR3 vHero = kFarHero) {
    ExAtSweep();
    for (int i = 0; i < 100; ++i)
        if (En[i].Status != -2 && En[i].Type >= 3 && En[i].Type <= 13) Step(i, vHero);
}

class SpecialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::srand(7);
        for (_Enemy &e : En) {
            e = _Enemy{};
            e.Status = -2;
            e.EffectNo = -1;
        }
        ExAtReset();
        Canon_Clear();
        ClearRing();
    }
};

} // namespace spectest
