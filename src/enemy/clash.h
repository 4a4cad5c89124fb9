// Hit sparks where blows land.
#pragma once

void Clash_Load();
void Clash_Release();
