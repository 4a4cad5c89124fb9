#include "effects/attack_effect.h"

void LoadEfTexs() {}
void ReleaseEfTexs() {}
void At_Init() {}
// The ribbons arrive with the attack-effect module.
void At_Render() {}
