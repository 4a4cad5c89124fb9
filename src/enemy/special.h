// A mouse's special moves, states 3 to 13: tail wag, tackle, cannon, hops, squash, side roll,
// group attack and bulb flash.
#pragma once
#include "enemy/enemy.h"

// One frame of the move in En->Type (3..13). step is the frame's move in the mouse's own
// frame (x sideways, y up, z forward), orient its orientation, d its distance to the hero at
// vTarget; a move that moves the mouse adds its turned step to En->vPos itself. *cry takes
// the cry to play this frame (-1 none).
void Enemy_Special(_Enemy *En, D3DXVECTOR3 vTarget, float d, D3DXVECTOR3 *step, D3DXMATRIX *orient,
                   int16_t *cry);
