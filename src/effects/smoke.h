// Dust bursts, cannon smoke and the big smoke.
#pragma once

void Smoke_Load();
