#include "stage/battery.h"

void LoadBattery() {}
void ReleaseBattery() {}
