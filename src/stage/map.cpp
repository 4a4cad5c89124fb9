#include "stage/map.h"

// The props, their drawing and collision arrive with the stage map module.
void Map_Load(int16_t) {}
void Map_Release() {}
void Map_Render() {}
void SetBossOBJMatrix(D3DXMATRIX) {}
