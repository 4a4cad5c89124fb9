// The tuna's laser.
#pragma once

void UpDateLaser();
void RenderLaser();
