#include "hud/hud.h"

void Load_Num() {}
void Release_Num() {}
void Load_Bar() {}
void Release_Bar() {}
