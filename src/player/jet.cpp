#include "player/jet.h"

void Jet_Init() {}
// The trails arrive with the jet module.
void Jet_Render() {}
void Boost_Render() {}
