#include "player/laser.h"

// The beam arrives with the laser module.
void UpDateLaser() {}
void RenderLaser() {}
