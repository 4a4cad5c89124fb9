// Ground circles and spheres.
#pragma once

void InitTE();
void ReleaseTE();
void SurcleHeight();
