#include "player/jet.h"

void Jet_Init() {}
