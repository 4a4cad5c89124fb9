#include "effects/power.h"

void Pow_Load() {}
void Pow_Release() {}
