// Power particles of the laser charge.
#pragma once

void Pow_Load();
void Pow_Release();
void Pow_Main();
void Pow_Draw();
