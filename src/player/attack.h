// The hero's blows as the things he fights take them: the attack heading, the point his
// swing reaches, the kunai and laser hits, and the one rule by which every target (the mice,
// their missiles and bullets, the cannon shells, the holes and the bosses) is struck.
#pragma once
#include "platform/d3dx/d3dx9math.h"

#include <cstdint>

extern float AtRot; // the hero's heading in degrees

void SetAttackRot(float fRot);
// The point the hero's current swing reaches: vPoint plus the reach (the units digit of
// *Attack) along the attack heading. *Attack is left holding only the reach.
D3DXVECTOR3 GetAttackedPoint(D3DXVECTOR3 vPoint, short *Attack);
// Damage that thrown kunai and the laser deal to a sphere this frame. Kunai that touch it
// are spent.
short GetWeaponHits(D3DXVECTOR3 vPos, float fSize);

namespace attack {

// The attack value packs a swing in two digits: the tens the damage, the units the reach.
struct Blow {
    int16_t damage;
    int16_t reach;
};
constexpr Blow Decode(int16_t value) {
    return {int16_t(value / 10), int16_t(value % 10)};
}

// When a target looks for thrown kunai and the laser: before the swing is measured (every
// kunai touching it is spent), or only when the swing misses (a kunai is spared while the
// blade does the work).
enum class Thrown { First, IfSwingMisses };

// How one kind of target takes the hero's blows.
struct Target {
    float size;   // radius of the sphere kunai and the laser must touch
    float factor; // the swing lands closer than factor × reach
    Thrown thrown = Thrown::First;
    bool kunai = true;       // false: only the laser is looked for this frame
    bool fromHero = false;   // the swing is measured from the hero, not from his attack point
    int16_t thrownReach = 0; // the reach a thrown hit has while the hero does not swing
    bool boss = false;       // a boss adds a tenth of the attack value and 0.3 per thrown hit, and
                             // only then drops the fraction; others add the tens digit and the hits
};

// One blow against one target.
struct Strike {
    bool hit;
    int16_t damage;    // what the target loses when hit
    int16_t reach;     // the swing's reach (thrownReach for a thrown hit without a swing)
    int16_t thrown;    // kunai and laser damage found (0 when not looked for)
    D3DXVECTOR3 point; // where the swing lands; the target itself when there is no swing
    float dist;        // from the point (or the hero) to the target
};

// Is the target at pos hit by the hero at hero with this attack value, and how hard.
Strike Struck(D3DXVECTOR3 hero, int16_t attack, D3DXVECTOR3 pos, const Target &t);

} // namespace attack
