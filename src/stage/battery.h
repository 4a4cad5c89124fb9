// Batteries lying on the stage.
#pragma once

void LoadBattery();
void ReleaseBattery();
