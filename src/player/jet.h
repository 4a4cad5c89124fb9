// Jet and boost trails.
#pragma once

void Jet_Init();
