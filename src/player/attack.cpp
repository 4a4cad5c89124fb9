// The hero's attack point and the rule every target is struck by.
#include "player/attack.h"

#include "math/gmath.h"
#include "math/steering.h"
#include "player/kunai.h"
#include "player/laser.h"

float AtRot = 0.0f;

void SetAttackRot(float fRot) {
    AtRot = fRot;
}

D3DXVECTOR3 GetAttackedPoint(D3DXVECTOR3 vPoint, short *Attack) {
    *Attack = attack::Decode(*Attack).reach;
    // Decode leaves only the units digit, so attack value 23 reaches 3 units; at AtRot 90 the sine
    // is 1 and the cosine 0, giving vPoint + (3, 0, 0).
    const float r = float(*Attack);
    const float rad = AtRot * gm::DegToRad;
    return vPoint + D3DXVECTOR3(r * gm::sinf(rad), 0.0f, r * gm::cosf(rad));
}

short GetWeaponHits(D3DXVECTOR3 vPos, float fSize) {
    short w = short(HitKunai(vPos, fSize));
    if (HitLaser(vPos, fSize)) w = short(w + 5);
    return w;
}

namespace attack {

namespace {
int16_t ThrownHits(D3DXVECTOR3 pos, const Target &t) {
    if (t.kunai) return GetWeaponHits(pos, t.size);
    return HitLaser(pos, t.size) ? int16_t(5) : int16_t(0);
}
} // namespace

Strike Struck(D3DXVECTOR3 hero, int16_t value, D3DXVECTOR3 pos, const Target &t) {
    Strike s{};
    if (t.thrown == Thrown::First) s.thrown = ThrownHits(pos, t);
    int16_t a = value;
    // A thrown hit without a swing takes thrownReach as its attack value, so the reach and the
    // swing point both come from it.
    if (a == 0 && s.thrown > 0) a = t.thrownReach;
    const Blow blow = Decode(a);
    s.reach = blow.reach;
    s.point = pos;
    if (a != 0) {
        // GetAttackedPoint overwrites its argument, so it gets a copy and a stays whole for the
        // damage below.
        short r = a;
        s.point = GetAttackedPoint(hero, &r);
    }
    s.dist = GetLen(t.fromHero ? hero : s.point, pos);
    s.hit = s.dist < t.factor * float(s.reach);
    if (!s.hit && t.thrown == Thrown::IfSwingMisses) s.thrown = ThrownHits(pos, t);
    // With a = 23 and 5 thrown, a boss loses 2.3 + 1.5, cut to 3, and any other target 2 + 5 = 7.
    s.hit = s.hit || s.thrown != 0;
    if (t.boss)
        s.damage = int16_t(float(a) * 0.1f + float(s.thrown) * 0.3f);
    else
        s.damage = int16_t(blow.damage + s.thrown);
    return s;
}

} // namespace attack
