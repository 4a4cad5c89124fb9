// Confusion rings and notes.
#pragma once

void LoadRing();
void ReleaseRing();
