#include "effects/circle.h"

void InitTE() {}
void ReleaseTE() {}
// The ground circles arrive with their own module.
void SurcleHeight() {}
