// Boss 3's behaviour states, shared between the ship's frame (boss3.cpp), the states
// themselves (boss3_states.cpp) and its drawing (boss3_draw.cpp); not for use elsewhere.
#pragma once
#include "boss/boss.h"
#include "boss/stage_boss.h"

namespace boss3 {

// The ship's states (bType).
enum : int16_t {
    kTurn = 0,     // turn toward the hero and choose
    kDrill = 1,    // drill thrust
    kGatling = 2,  // gatling fire from the head
    kMissiles = 3, // missile salvo from the gun bay
    kLasers = 4,   // two laser fans
    kRing = 5,     // huge shock ring
    kFireball = 6, // homing fireball, the super attack
    kThunder = 7,  // thunderbolts all over the arena
    kCreeping = 8, // a fire creeping after the hero
    kMarkers = 9,  // fire markers all over the floor
    kShrink = 10,  // from the giant drop to fighting size
    kDeath = 11,   // hit points gone
};

// What one frame of the ship decided: its orientation and its sounds.
struct Frame {
    D3DXMATRIX R;     // orientation part of the world matrix; all zeros hides the parts
    short sound = -1; // B1Sound code
    short cry = -1;   // MShout code
    float d = 0.0f;   // hero-to-ship distance at the frame's start
    D3DXVECTOR3 hero; // the hero's position
};

D3DXMATRIX RotY(float deg);
// A point of the ship's own space at scale fScale, turned by the heading, in the world.
D3DXVECTOR3 ShipPoint(const _BOSS *b, float x, float y, float z);
// The gun bay, where missiles and laser fans leave (not turned with the heading).
D3DXVECTOR3 GunBay(const _BOSS *b);

void Choose(_BOSS *b, Frame &f);
void StateTurn(_BOSS *b, Frame &f, int16_t *Dam);
void StateDrill(_BOSS *b, Frame &f);
void StateGatling(_BOSS *b, Frame &f);
void StateMissiles(_BOSS *b, Frame &f);
void StateLasers(_BOSS *b, Frame &f);
void StateRing(_BOSS *b, Frame &f);
void StateFireball(_BOSS *b, Frame &f, int16_t *Dam);
void StateThunder(_BOSS *b, Frame &f);
void StateCreeping(_BOSS *b, Frame &f);
void StateMarkers(_BOSS *b, Frame &f);
void StateShrink(_BOSS *b, Frame &f);
void StateDeath(_BOSS *b, Frame &f);

// The ring reaches the hero: within 2 of the ship's height, on the band 40 wide inside the
// radius wRot / 2.
bool InRing(const _BOSS *b, const Frame &f);

} // namespace boss3
