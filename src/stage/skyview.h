// The overhead view.
#pragma once

void SkyView_Init();
void SkyView_Release();
