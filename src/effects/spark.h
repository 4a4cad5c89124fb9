// Electric sparks and fire bursts.
#pragma once

void Sparking();
void Fire();
