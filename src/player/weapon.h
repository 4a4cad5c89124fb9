// The hero's four weapons.
#pragma once

void Weapon_Load();
void Weapon_Release();
void Weapon_Effect();
