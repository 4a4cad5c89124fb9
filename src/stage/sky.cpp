#include "stage/sky.h"

// The sky cylinder and the fog arrive with the fog and sky module.
int16_t InitBg(int16_t) {
    return 0;
}
void DrawBg() {}
void ReleaseBg() {}
void SetFogColor(int16_t) {}
void SetFog() {}
void UpDateFog() {}
float GetSightLen() {
    return 150.0f;
}
