// The knock-out counter, the hero's bars and the boss gauge.
#pragma once

void Load_Num();
void Release_Num();
void Load_Bar();
void Release_Bar();
