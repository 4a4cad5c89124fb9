#include "player/weapon.h"

// The weapons arrive with their own module.
void Weapon_Load() {}
void Weapon_Release() {}
void Weapon_Effect() {}
