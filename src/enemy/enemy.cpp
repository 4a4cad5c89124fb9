#include "enemy/enemy.h"

void Enemy_Load() {}
void Enemy_Release() {}
void Enemy_Release2() {}
