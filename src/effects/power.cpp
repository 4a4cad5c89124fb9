#include "effects/power.h"

void Pow_Load() {}
void Pow_Release() {}
// The particles arrive with their own module.
void Pow_Main() {}
void Pow_Draw() {}
