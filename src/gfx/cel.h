// The metal pass: texture stage 0 takes its coordinates from the camera-space normal through
// a fixed texture matrix, so each surface picks a texel of the 64 x 64 metal ramp by the
// direction it faces.
#pragma once

void SellShading();
void SellEnd();
