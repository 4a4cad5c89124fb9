#include "effects/ring.h"

void LoadRing() {}
void ReleaseRing() {}
