#include "effects/attack_effect.h"

void LoadEfTexs() {}
void ReleaseEfTexs() {}
void At_Init() {}
