// The mouse swarm.
#pragma once

void Enemy_Load();
void Enemy_Release();
void Enemy_Release2();
