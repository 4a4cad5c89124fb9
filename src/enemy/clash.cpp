#include "enemy/clash.h"

void Clash_Load() {}
void Clash_Release() {}
