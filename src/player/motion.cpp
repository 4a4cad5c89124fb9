/*
 * Holds the nine upper-body parts as angle triples, resets or poses them, steps single angles
 * toward key-frame targets, and rebuilds each part's world matrix from its angles and its parent's
 * matrix. Set_Motion reads the parent's mObj as it stands, so SetMotions has to rebuild parents
 * before children.
 */
#include "player/motion.h"

#include "math/gmath.h"
#include "math/matrix.h"

#include <initializer_list>

_OBJS mBody[3];
_OBJS mR_arm[3];
_OBJS mL_arm[3];

namespace {

void Rest(_OBJS *part, float x, float y, float z) {
    part->Rot[0] = x;
    part->Rot[1] = y;
    part->Rot[2] = z;
}

} // namespace

void Init_Motion() {
    // Every part gets an identity matrix and zero angles, so a part read before the first
    // SetMotions has a defined matrix.
    for (_OBJS *arr : {mBody, mR_arm, mL_arm})
        for (int i = 0; i < 3; ++i) {
            MatIdent(arr[i].mObj);
            Rest(&arr[i], 0.0f, 0.0f, 0.0f);
        }
}

void Kaku_Init(int16_t Weapon_No, _OBJS *Body, _OBJS *R_arm, _OBJS *L_arm) {
    for (int i = 0; i < 3; ++i)
        Rest(&Body[i], 0.0f, 0.0f, 0.0f);
    // Upper arm, forearm, hand; right then left.
    static const float kPose[4][6][3] = {
        {{23, 0, 0}, {96, 0, 0}, {0, 0, 0}, {23, 0, 0}, {62, 0, 0}, {0, 0, 0}},
        {{70, 8, 10}, {9, 9, 16}, {0, 19, 0}, {76, 0, 4}, {30, 10, -47}, {0, 19, 0}},
        {{23, 0, 0}, {96, 0, 0}, {0, 0, 0}, {23, 0, 0}, {62, 0, 0}, {55, 0, 0}},
        {{24, 23, 5}, {55, 32, 354}, {0, 0, 0}, {86, 348, 345}, {47, 17, 335}, {0, 0, 0}},
    };
    // Row Weapon_No - 1 holds the right arm in entries 0 to 2 and the left arm in 3 to 5.
    if (Weapon_No < 1 || Weapon_No > 4) return;
    const float(*p)[3] = kPose[Weapon_No - 1];
    for (int i = 0; i < 3; ++i) {
        Rest(&R_arm[i], p[i][0], p[i][1], p[i][2]);
        Rest(&L_arm[i], p[3 + i][0], p[3 + i][1], p[3 + i][2]);
    }
}

// With angle 80, Move 15 and Lock 90 the step reaches 95, snaps to 90 and leaves Next set; from 75
// it lands on 90 and clears Next, and the following call returns at the equality test.
void Move_Part(_OBJS *mPart, int16_t R, float Move, float Lock, int16_t *Next) {
    float &a = mPart->Rot[R];
    if (a == Lock) return;
    a += Move;
    // An overshoot snaps onto the target and counts as arrived on this frame; landing on it
    // exactly by the addition only reports arrival on the next frame.
    if ((Move > 0.0f && a > Lock) || (Move < 0.0f && a < Lock)) {
        a = Lock;
        return;
    }
    *Next = 0;
}

void Set_Motion(_OBJS *mPart, float yf, float xf, const _OBJS *muPart) {
    D3DXMATRIX a, r, b, P, Y, Z, m;
    // Pitch about the joint; the game's angles turn the opposite way to the matrix helpers.
    MatTrans(a, 0.0f, yf, 0.0f);
    MatRotX(r, (360.0f - mPart->Rot[0]) * gm::DegToRad);
    MatTrans(b, 0.0f, -yf, 0.0f);
    P = a * r * b;
    // Each rotation sits between a translation and its inverse, so with D3DX row vectors pitch
    // pivots at (0, -yf, 0), yaw at (xf, 0, 0) and roll at (xf, -yf, 0).
    MatTrans(a, -xf, 0.0f, 0.0f);
    MatRotY(r, (360.0f - mPart->Rot[1]) * gm::DegToRad);
    MatTrans(b, xf, 0.0f, 0.0f);
    Y = a * r * b;
    MatTrans(a, -xf, yf, 0.0f);
    MatRotZ(r, (360.0f - mPart->Rot[2]) * gm::DegToRad);
    MatTrans(b, xf, -yf, 0.0f);
    Z = a * r * b;
    // Roll applies first, then yaw, then pitch, then the parent's world matrix.
    m = Z * Y;
    m = m * P;
    mPart->mObj = m * muPart->mObj;
}

void SetMotions(D3DXMATRIX mPos, float) {
    _OBJS root;
    root.mObj = mPos;
    // The head and both arms hang off mBody[1], so it is rebuilt first; the unnamed yaw argument
    // is not used.
    Set_Motion(&mBody[1], 0.0f, 0.0f, &root);
    Set_Motion(&mBody[2], 0.0f, 0.0f, &root);
    Set_Motion(&mBody[0], -0.7f, 0.0f, &mBody[1]);
    Set_Motion(&mR_arm[0], -0.5f, 0.5f, &mBody[1]);
    Set_Motion(&mL_arm[0], -0.5f, -0.5f, &mBody[1]);
    Set_Motion(&mR_arm[1], -0.1f, 0.55f, &mR_arm[0]);
    Set_Motion(&mL_arm[1], -0.1f, -0.55f, &mL_arm[0]);
    Set_Motion(&mR_arm[2], 0.3f, 0.55f, &mR_arm[1]);
    Set_Motion(&mL_arm[2], 0.3f, -0.55f, &mL_arm[1]);
}
