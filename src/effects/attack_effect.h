// Attack ribbons and the shared effect textures.
#pragma once

void LoadEfTexs();
void ReleaseEfTexs();
void At_Init();
void At_Render();
