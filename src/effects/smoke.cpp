#include "effects/smoke.h"

void Smoke_Load() {}
