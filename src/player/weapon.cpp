/*
 * Runs the hero's four weapons: a press or release starts, queues or ends an attack, Weapon_Motion
 * advances the held weapon's phase machine, Weapon_Set hangs the weapon's parts on the posed
 * hands, and the render and effect calls draw the meshes and slash trails. Weapon_No, 1 to 4,
 * picks both the Wp record at Weapon_No - 1 and the phase routine, and wAttack holds the phase, 0
 * meaning idle. Energy is taken when an attack starts and on each frame of the tuna's charge, and
 * a battery from EnStock refills an empty bar; with none left the attack is dropped. Thrown kunai
 * and the tuna's beam are started from phases here but kept in their own modules.
 */
#include "player/weapon.h"

#include "core/globals.h"
#include "core/device.h"
#include "audio/sound.h"
#include "effects/power.h"
#include "gfx/texture.h"
#include "math/gmath.h"
#include "math/matrix.h"
#include "player/kunai.h"
#include "player/laser.h"
#include "player/weapon_phases.h"

#include <initializer_list>

WEAPON Wp[4];
int16_t Weapon_No = 1;
// Phase of the held weapon's attack; Weapon_Motion does nothing while it is 0.
int16_t wAttack = 0;
// Set by a press during kendama phase 4 or 7 to chain another link of the combo.
int16_t wAttack_Next = 0;
int16_t wAttack_Count = 0;
// Tuna charge, rising 0.05 per frame, or, for the kendama in power mode, the number of presses
// made while idle.
float wCharge = 0.0f;
// Grows by 0.05 per Weapon_Set up to 1, so a newly drawn weapon scales in over 20 frames.
float wCSize = 0.0f;
// Flips on every Weapon_Set while the tuna is held, lifting its grip by 0.1 on every other frame.
int16_t mgbib = 0;
// Eleven past attach matrices per hand, newest first, bounding the ten bands of a trail.
D3DXMATRIX hGhost_R[11], hGhost_L[11];

namespace {

// The trail history takes the held pose whole on the next attach instead of shifting, so a
// fresh weapon's trail does not stretch back to wherever a weapon was last held.
bool GhostFill = true;

// The kendama's stick, ball and spikes become parts 0, 1 and 2; null entries are not loaded.
const char *const kMeshes[4][3] = {
    {"Data\\X_File\\武器\\包丁\\包丁.x", nullptr, nullptr},
    {"Data\\X_File\\武器\\けん玉\\けん.x", "Data\\X_File\\武器\\けん玉\\たま.x",
     "Data\\X_File\\武器\\けん玉\\とげ.x"},
    {"Data\\X_File\\武器\\クナイ\\クナイ(手持ち).x", nullptr, nullptr},
    {"Data\\X_File\\武器\\マグロ\\マグロ.x", nullptr, nullptr},
};
// The kunai has no texture, so its lpTex stays null and it is drawn with no texture bound.
const char *const kTex[4] = {"Data\\X_File\\武器\\包丁\\包丁用.bmp",
                             "Data\\X_File\\武器\\けん玉\\けん玉.bmp", nullptr,
                             "Data\\X_File\\武器\\マグロ\\マグロ.bmp"};
const int kTexSize[4] = {128, 256, 0, 256};

void SetRot(_OBJS *p, float x, float y, float z) {
    p->Rot[0] = x;
    p->Rot[1] = y;
    p->Rot[2] = z;
}

// A used battery refills the energy; with none left the energy stays empty and the caller
// gives up what the energy was paying for.
bool PayOrEmpty(int16_t *Energy, int16_t *EnStock) {
    if (*Energy > 0) return true;
    if (*EnStock > 0) {
        *EnStock -= 1;
        *Energy = 250;
        return true;
    }
    *Energy = 0;
    return false;
}

// Rotation by degrees in the order the weapon's grip uses (y, x, z or x, y, z).
D3DXMATRIX GripRotation(const _OBJS &p, bool xFirst) {
    D3DXMATRIX rx, ry, rz;
    MatRotX(rx, p.Rot[0] * gm::DegToRad);
    MatRotY(ry, p.Rot[1] * gm::DegToRad);
    MatRotZ(rz, p.Rot[2] * gm::DegToRad);
    return xFirst ? rx * ry * rz : ry * rx * rz;
}

D3DXMATRIX Attach(const D3DXMATRIX &S, const _OBJS &p, bool xFirst, D3DXVECTOR3 grip,
                  const _OBJS &hand) {
    D3DXMATRIX t;
    MatTrans(t, grip.x, grip.y, grip.z);
    // The part is scaled and turned in its own space, moved to the grip offset in the hand's
    // space, then carried along by the hand's world matrix.
    return S * GripRotation(p, xFirst) * t * hand.mObj;
}

void PushGhost(D3DXMATRIX *hist, const D3DXMATRIX &m) {
    if (GhostFill) {
        for (int i = 0; i < 11; ++i)
            hist[i] = m;
        return;
    }
    // Shifts the history one place back, dropping the oldest matrix at index 10.
    for (int i = 10; i > 0; --i)
        hist[i] = hist[i - 1];
    hist[0] = m;
}

// The tuna's grip slides 0.1 per frame and counts as arrived only once a step would pass its
// limit.
void GripStep(float *g, float limit, int16_t *next) {
    // Going toward 1.5 from 1.45 the step would reach 1.55, so g snaps to 1.5 and next is left
    // alone; from 1.3 it moves to 1.4 and clears next. Chained calls leave next set only when
    // every axis has arrived.
    if (limit > *g) {
        if (*g + 0.1f > limit) {
            *g = limit;
            return;
        }
        *g += 0.1f;
    } else {
        if (*g - 0.1f < limit) {
            *g = limit;
            return;
        }
        *g -= 0.1f;
    }
    *next = 0;
}

void Spikes(float delta) {
    // The spike scale is stored in the spike part's first angle and clamped to 0..1; at 0.05 a
    // frame it goes from nothing to full size in 20 frames.
    float &s = Wp[1].mPart[2].Rot[0];
    s += delta;
    if (s > 1.0f) s = 1.0f;
    if (s < 0.0f) s = 0.0f;
}

void KnifeMotion(int16_t *Attack, D3DXVECTOR3 vPos, float G_Height) {
    _OBJS *parts = Wp[0].mPart;
    // Phase 6 comes from letting go during the spin: the arms and blades go straight back to rest
    // and the attack ends.
    if (wAttack == 6) {
        Kaku_Init(1, mBody, mR_arm, mL_arm);
        SetRot(&parts[0], 90, 0, 0);
        SetRot(&parts[1], 90, 0, 0);
        wAttack = 0;
        return;
    }
    // The phase's motion is stepped before the switch; phase 5 ignores done and ends only on
    // release.
    int16_t done = RunPhase(kKnife[wAttack], parts);
    switch (wAttack) {
    case 1:
        // A wind-up in the air waits for the ground before it slashes.
        if (done && vPos.y < G_Height + 2.0f) {
            wAttack = 2;
            PSound(3);
        }
        break;
    case 2:
        *Attack = 11;
        if (done) wAttack = 3;
        break;
    case 3:
        if (done) wAttack = 0;
        break;
    case 4:
        if (done) wAttack = 5;
        break;
    case 5: {
        // The hands whirl the knives in opposite directions until the button is let go.
        *Attack = 11;
        float &r = mR_arm[2].Rot[1];
        float &l = mL_arm[2].Rot[1];
        // Wrapping keeps the whirling hand angles from growing without end.
        if (r > 360.0f) r -= 360.0f;
        if (l < 0.0f) l += 360.0f;
        break;
    }
    default:
        break;
    }
}

void KendamaMotion(int16_t *Attack) {
    _OBJS *parts = Wp[1].mPart;
    switch (wAttack) {
    case 1:
        // The spikes grow and the chain counters are zeroed on every frame of the wind-up.
        Spikes(0.05f);
        wAttack_Count = 0;
        wAttack_Next = 0;
        if (RunPhase(kKendama[1], parts)) {
            wAttack = 2;
            PSound(4);
        }
        break;
    case 2:
        *Attack = 11;
        if (RunPhase(kKendama[2], parts)) wAttack = 3;
        break;
    case 3:
        *Attack = 22;
        if (RunPhase(kKendama[3], parts)) wAttack = 4;
        break;
    case 4:
        *Attack = 11;
        // A press queued during this phase leads into phase 6; without one, phase 5 pulls the
        // spikes back in.
        if (RunPhase(kKendama[4], parts)) wAttack = wAttack_Next ? 6 : 5;
        break;
    case 5:
        Spikes(-0.05f);
        if (RunPhase(kKendama[5], parts)) wAttack = 0;
        break;
    case 6: {
        wAttack_Next = 0;
        // A press made during phase 6 is dropped, and the phase lasts at least 11 frames, longer
        // if its motion has not finished.
        int16_t done = RunPhase(kKendama[6], parts);
        ++wAttack_Count;
        if (done && wAttack_Count > 10) {
            wAttack = 7;
            wAttack_Count = 0;
        }
        break;
    }
    case 7:
        *Attack = 22;
        PSound(4);
        // Each press during phase 7 buys one more pass through phase 8 and back; without one the
        // combo moves to the rest of phase 9.
        if (RunPhase(kKendama[7], parts)) {
            if (wAttack_Next) {
                wAttack = 8;
                wAttack_Next = 0;
            } else {
                wAttack = 9;
                wAttack_Count = 0;
            }
        }
        break;
    case 8:
        if (RunPhase(kKendama[8], parts)) {
            ++wAttack_Count;
            wAttack_Next = 0;
            wAttack = 7;
        }
        break;
    case 9: {
        Spikes(-0.05f);
        ++wAttack_Count;
        // The arms rest for 20 frames before they recover; the combo ends only once the
        // recovery has brought every channel home.
        if (wAttack_Count > 20 && RunPhase(kKendama[9], parts)) wAttack = 0;
        break;
    }
    default:
        break;
    }
}

void KunaiMotion(int16_t *Attack, D3DXVECTOR3 vPos, float fRot) {
    _OBJS *parts = Wp[2].mPart;
    // Phase 2 calls InitKunai and PSound on every frame it lasts; busy slots are skipped, so later
    // calls only refill slots that have come free.
    int16_t done = RunPhase(kKunai[wAttack], parts);
    switch (wAttack) {
    case 1:
        if (done) wAttack = 2;
        break;
    case 2:
        *Attack = 1;
        InitKunai(vPos, fRot);
        PSound(3);
        if (done) wAttack = 3;
        break;
    case 3:
        if (done) wAttack = 0;
        break;
    default:
        break;
    }
}

void TunaMotion(D3DXVECTOR3 vPos, float fRot, int16_t *Energy, int16_t *EnStock) {
    WEAPON &w = Wp[3];
    D3DXVECTOR3 &g = w.vGrip[0];
    switch (wAttack) {
    case 1: {
        // The grip slides along all three axes with the arm motion, and charging begins only if
        // done survives all three GripStep calls.
        int16_t done = RunPhase(kTuna[1], w.mPart);
        GripStep(&g.z, 1.5f, &done);
        GripStep(&g.x, 1.1f, &done);
        GripStep(&g.y, -1.0f, &done);
        if (done) {
            wAttack = 2;
            Pow_Init(vPos, fRot);
        }
        break;
    }
    case 2: {
        *Energy -= 5;
        bool stop = !PayOrEmpty(Energy, EnStock);
        if (!stop) {
            wCharge += 0.05f;
            if (wCharge >= 3.0f) {
                wCharge = 3.0f;
                stop = true;
            }
        }
        ChargingSound(wCharge);
        if (stop) {
            if (wCharge < 0.5f) {
                wAttack = 4;
            } else {
                wAttack = 3;
                InitLaser(vPos, fRot, wCharge);
            }
            Pow_End();
            wCharge = 0.0f;
            PSound(5);
        }
        break;
    }
    case 3:
        // The beam is re-anchored to the hero on each frame, and once it has faded CheckLaser
        // returns 1 and recovery begins.
        if (CheckLaser(vPos, fRot)) wAttack = 4;
        break;
    case 4: {
        int16_t done = RunPhase(kTuna[4], w.mPart);
        // These limits equal the tuna's grip from SetWeapon, so recovery returns the tuna to where
        // it was drawn.
        GripStep(&g.z, 0.4f, &done);
        GripStep(&g.x, 0.7f, &done);
        GripStep(&g.y, -0.4f, &done);
        if (done) wAttack = 0;
        break;
    }
    default:
        break;
    }
}

} // namespace

void SetWeapon(WEAPON *wp, int16_t wNo) {
    // Every part and both grips are cleared first, so a weapon is set up the same way whatever it
    // was doing when last held.
    for (_OBJS &p : wp->mPart) {
        MatIdent(p.mObj);
        SetRot(&p, 0, 0, 0);
    }
    wp->vGrip[0] = wp->vGrip[1] = D3DXVECTOR3(0, 0, 0);
    switch (wNo) {
    case 1:
        SetRot(&wp->mPart[0], 90, 0, 0);
        SetRot(&wp->mPart[1], 90, 0, 0);
        // The two knives sit at grips mirrored in x, one per hand.
        wp->vGrip[0] = D3DXVECTOR3(0.45f, -0.4f, 0.0f);
        wp->vGrip[1] = D3DXVECTOR3(-0.45f, -0.4f, 0.0f);
        break;
    case 2:
        // The spike scale lives in the spikes' first angle and starts at nothing.
        SetRot(&wp->mPart[0], 38, 60, 0);
        wp->vGrip[0] = D3DXVECTOR3(0.3f, -0.1f, 0.4f);
        break;
    case 3:
        SetRot(&wp->mPart[0], 90, 0, 0);
        wp->vGrip[0] = D3DXVECTOR3(0.45f, -0.4f, 0.0f);
        break;
    case 4:
        SetRot(&wp->mPart[0], 340, 70, 0);
        wp->vGrip[0] = D3DXVECTOR3(0.7f, -0.4f, 0.4f);
        break;
    default:
        break;
    }
}

void Weapon_DefMotion() {
    Kaku_Init(Weapon_No, mBody, mR_arm, mL_arm);
}

void Weapon_Load() {
    for (int w = 0; w < 4; ++w) {
        for (int m = 0; m < 3; ++m)
            if (kMeshes[w][m]) LoadMeshE(&Wp[w].xMesh[m], kMeshes[w][m]);
        Wp[w].lpTex = nullptr;
        if (kTex[w]) LoadText(&Wp[w].lpTex, kTex[w], kTexSize[w], kTexSize[w], 0);
    }
    LoadKunai();
    // Weapon_Reset then puts every weapon at rest, so loading also readies weapon 1.
    Weapon_Reset();
}

void Weapon_Reset() {
    for (int16_t w = 0; w < 4; ++w)
        SetWeapon(&Wp[w], int16_t(w + 1));
    Weapon_No = 1;
    wAttack = wAttack_Next = wAttack_Count = 0;
    wCharge = wCSize = 0.0f;
    // Knives in flight, a beam and the charge particles belong to the stage being left.
    ClearKunai();
    ClearLaser();
    Pow_End();
    GhostFill = true;
    Weapon_DefMotion();
}

void Weapon_Release() {
    for (WEAPON &w : Wp) {
        for (EXFILE &m : w.xMesh)
            ReleaseMeshE(&m);
        if (w.lpTex) w.lpTex->Release();
        w.lpTex = nullptr;
    }
    ReleaseKunai();
}

void Weapon_Change(int16_t LR) {
    // Changing is refused mid-attack; LR 1 steps forward and any other value back, wrapping so 4
    // goes to 1 forward and 1 goes to 4 back.
    if (wAttack != 0) return;
    if (LR == 1)
        Weapon_No = int16_t(Weapon_No == 4 ? 1 : Weapon_No + 1);
    else
        Weapon_No = int16_t(Weapon_No == 1 ? 4 : Weapon_No - 1);
    wAttack = wAttack_Next = wAttack_Count = 0;
    // Only the newly held weapon is reset; the others keep whatever state they were left in.
    SetWeapon(&Wp[Weapon_No - 1], Weapon_No);
    Kaku_Init(Weapon_No, mBody, mR_arm, mL_arm);
    // Zero scale makes Weapon_Set grow the new weapon in from nothing.
    wCSize = 0.0f;
    // A kendama swing queued in power mode belongs to the kendama: left in wCharge it would
    // fire the tuna's beam with whatever count the button was held for.
    wCharge = 0.0f;
    GhostFill = true;
    // The new weapon is drawn with its own first phase, free of charge.
    wAttack = 1;
    PSound(2);
}

// Handles a press: a weapon starts its attack only from idle and pays at once, 2 for the knife, 4
// for the kendama plus 3 per queued link, 10 for the kunai and 50 for the tuna.
void Weapon_Start(int16_t *Energy, int16_t *EnStock, int16_t Status, int16_t Command) {
    switch (Weapon_No) {
    case 1:
        if (wAttack == 0) {
            // Right then left without a neutral frame spins the knives.
            wAttack = Command == 2 ? 4 : 1;
            *Energy -= 2;
        }
        break;
    case 2:
        if (Status < 10) {
            if (wAttack == 0) {
                wAttack = 1;
                *Energy -= 4;
            }
            // A press in phase 4 or 7 queues the next link of the combo.
            if (wAttack == 4 || wAttack == 7) {
                wAttack_Next = 1;
                *Energy -= 3;
            }
        } else if (wAttack == 0) {
            // In power mode the swing waits for the button to be let go.
            wCharge += 1.0f;
        }
        break;
    case 3:
        if (wAttack == 0) {
            wAttack = 1;
            *Energy -= 10;
        }
        break;
    case 4:
        if (wAttack == 0) {
            wAttack = 1;
            *Energy -= 50;
            PSound(4);
        }
        break;
    default:
        break;
    }
    // When the cost empties the bar and no battery is left, the kendama keeps its current swing
    // but loses the queued link, while any other weapon's attack is cancelled.
    if (*Energy <= 0 && !PayOrEmpty(Energy, EnStock)) {
        if (Weapon_No == 2)
            wAttack_Next = 0;
        else
            wAttack = 0;
    }
}

// Handles the release: it ends the knives' spin, starts a power-mode kendama swing, or cuts the
// tuna's charge short, firing with the charge so far when it has reached 0.5.
void Weapon_Start2(D3DXVECTOR3 vPos, float fRot, int16_t *Energy) {
    switch (Weapon_No) {
    case 1:
        if (wAttack == 5) wAttack = 6;
        break;
    case 2:
        if (wCharge > 0.0f) {
            if (wAttack == 0) {
                wAttack = 1;
                *Energy -= 4;
            }
            // Presses counted while a swing was already running are thrown away here.
            wCharge = 0.0f;
        }
        break;
    case 4:
        if (wAttack == 2) {
            if (wCharge < 0.5f) {
                wAttack = 4;
            } else {
                wAttack = 3;
                InitLaser(vPos, fRot, wCharge);
                PSound(5);
            }
            Pow_End();
            wCharge = 0.0f;
        }
        break;
    default:
        break;
    }
}

int16_t Weapon_Motion(int16_t *Attack, D3DXVECTOR3 vPos, float fRot, float G_Height,
                      int16_t *Energy, int16_t *EnStock) {
    if (wAttack == 0) return 0;
    switch (Weapon_No) {
    case 1:
        KnifeMotion(Attack, vPos, G_Height);
        break;
    case 2:
        KendamaMotion(Attack);
        break;
    case 3:
        KunaiMotion(Attack, vPos, fRot);
        break;
    case 4:
        TunaMotion(vPos, fRot, Energy, EnStock);
        break;
    default:
        break;
    }
    // The result is taken after the phase step, so an attack that ended on this frame gives 0; it
    // is 2 while the tuna charges and 1 during the tuna's other phases and kendama phases 1 to 5.
    if (Weapon_No == 4 && wAttack != 0) return wAttack == 2 ? 2 : 1;
    if (Weapon_No == 2 && wAttack >= 1 && wAttack <= 5) return 1;
    return 0;
}

void Weapon_Set() {
    wCSize += 0.05f;
    if (wCSize > 1.0f) wCSize = 1.0f;
    D3DXMATRIX S;
    MatScale(S, wCSize, wCSize, wCSize);
    // The hand matrices of mR_arm[2] and mL_arm[2] are read below, so this frame's SetMotions has
    // to run first for the weapon to sit in the current hand.
    WEAPON &w = Wp[Weapon_No - 1];
    switch (Weapon_No) {
    case 1:
        w.mPart[0].mObj = Attach(S, w.mPart[0], false, w.vGrip[0], mR_arm[2]);
        w.mPart[1].mObj = Attach(S, w.mPart[1], false, w.vGrip[1], mL_arm[2]);
        PushGhost(hGhost_R, w.mPart[0].mObj);
        PushGhost(hGhost_L, w.mPart[1].mObj);
        // From here on each call shifts the history instead of filling it.
        GhostFill = false;
        break;
    case 2: {
        w.mPart[0].mObj = Attach(S, w.mPart[0], true, w.vGrip[0], mR_arm[2]);
        w.mPart[1].mObj = w.mPart[0].mObj;
        // The spikes grow out of the ball, about (0, 3, 0) in the kendama's space.
        float s = w.mPart[2].Rot[0];
        D3DXMATRIX sc, t;
        MatScale(sc, s, s, s);
        // At s 0.5 a point at (0, 5, 0) goes to (0, 4, 0), and at s 0 every point collapses onto
        // (0, 3, 0).
        MatTrans(t, 0.0f, 3.0f * (1.0f - s), 0.0f);
        w.mPart[2].mObj = sc * t * w.mPart[1].mObj;
        break;
    }
    case 3:
        w.mPart[0].mObj = Attach(S, w.mPart[0], false, w.vGrip[0], mR_arm[2]);
        PushGhost(hGhost_R, w.mPart[0].mObj);
        GhostFill = false;
        break;
    case 4: {
        mgbib = int16_t(mgbib ? 0 : 1);
        D3DXVECTOR3 g = w.vGrip[0];
        g.y += 0.1f * float(mgbib);
        w.mPart[0].mObj = Attach(S, w.mPart[0], false, g, mR_arm[2]);
        break;
    }
    default:
        break;
    }
    // Knives in flight advance once per call whichever weapon is held.
    MoveKunai();
}

void Weapon_Render() {
    IDirect3DDevice9 *dev = GetDevice();
    // Back-face culling is set for the weapon meshes and switched off again at the end.
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    WEAPON &w = Wp[Weapon_No - 1];
    dev->SetTexture(0, w.lpTex);
    auto draw = [&](EXFILE *mesh, const _OBJS &part, short metal) {
        dev->SetTransform(D3DTS_WORLD, &part.mObj);
        if (GameMode == 1)
            DrawMeshE(mesh, metal);
        else
            DrawMeshEx(mesh);
    };
    switch (Weapon_No) {
    case 1:
        draw(&w.xMesh[0], w.mPart[0], 6);
        draw(&w.xMesh[0], w.mPart[1], 6);
        break;
    case 2:
        draw(&w.xMesh[0], w.mPart[0], 7);
        draw(&w.xMesh[1], w.mPart[1], 5);
        draw(&w.xMesh[2], w.mPart[2], 5);
        break;
    case 3:
        draw(&w.xMesh[0], w.mPart[0], 6);
        // Thrown kunai are drawn only while the kunai is the held weapon.
        DrawKunai();
        break;
    case 4:
        draw(&w.xMesh[0], w.mPart[0], 7);
        break;
    default:
        break;
    }
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

namespace {

// One fading band of a slash trail between a blade's far and near points.
void TrailBand(const D3DXMATRIX *hist, D3DXVECTOR3 vFar, D3DXVECTOR3 vNear) {
    IDirect3DDevice9 *dev = GetDevice();
    // Band i joins history matrices i and i + 1, its alpha falling from 100 - 10i to 90 - 10i, so
    // the newest band runs from 100 to 90 and the oldest from 10 to 0.
    for (int i = 0; i < 10; ++i) {
        _TLVERTEX v[4];
        // Each point is moved into world space on the CPU by its past matrix, so the world
        // transform stays the identity that Weapon_Effect sets.
        D3DXVec3TransformCoord(&v[0].Pos, &vFar, &hist[i]);
        D3DXVec3TransformCoord(&v[1].Pos, &vNear, &hist[i]);
        D3DXVec3TransformCoord(&v[2].Pos, &vNear, &hist[i + 1]);
        D3DXVec3TransformCoord(&v[3].Pos, &vFar, &hist[i + 1]);
        DWORD a0 = DWORD(100 - 10 * i) << 24, a1 = DWORD(100 - 10 * (i + 1)) << 24;
        v[0].Color = v[1].Color = a0 | 0xFFFFFFu;
        v[2].Color = v[3].Color = a1 | 0xFFFFFFu;
        float t0 = float(i) / 10.0f, t1 = float(i + 1) / 10.0f;
        v[0].Tex = D3DXVECTOR2(1.0f, t0);
        v[1].Tex = D3DXVECTOR2(0.0f, t0);
        v[2].Tex = D3DXVECTOR2(0.0f, t1);
        v[3].Tex = D3DXVECTOR2(1.0f, t1);
        dev->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, v, sizeof(_TLVERTEX));
    }
}

} // namespace

void Weapon_Effect() {
    // Only the knife and the kunai leave trails, and only during an attack.
    if (wAttack == 0 || (Weapon_No != 1 && Weapon_No != 3)) return;
    IDirect3DDevice9 *dev = GetDevice();
    dev->SetTexture(0, nullptr);
    dev->SetFVF(TLVERTEX_FVF);
    D3DXMATRIX mIdent;
    D3DXMatrixIdentity(&mIdent);
    dev->SetTransform(D3DTS_WORLD, &mIdent);
    if (Weapon_No == 1) {
        // The inner band doubles the brightness of the blade's middle.
        for (const D3DXMATRIX *hist : {hGhost_R, hGhost_L}) {
            TrailBand(hist, D3DXVECTOR3(0, 1.0f, 0), D3DXVECTOR3(0, 0.5f, 0));
            TrailBand(hist, D3DXVECTOR3(0, 0.85f, 0), D3DXVECTOR3(0, 0.65f, 0));
        }
    } else {
        // The kunai's blade runs along z, so its band spans 0.5 to 1 along z rather than y.
        TrailBand(hGhost_R, D3DXVECTOR3(0, 0, 1.0f), D3DXVECTOR3(0, 0, 0.5f));
    }
}
