// Jet and boost trails.
#pragma once

void Jet_Init();
void Jet_Render();
void Boost_Render();
