// The title screen: a four-sided drum turning between start, options, ranking and quit.
#pragma once
#include <cstdint>

struct sTITLE {
    int16_t Select;  // 0 start, 1 options, 2 ranking, 3 quit
    int16_t Decided; // 1 once attack confirmed the item
    int16_t TurnDir; // -1 left, +1 right
    int16_t Turning; // 1 while the drum turns
    float Angle;     // yaw of the drum in degrees; item k rests at k x 90
};

extern sTITLE sti;
extern int16_t TInit; // 1 while the title's resources are loaded

void TitleInit();
void TitleUpDate();
void TitleRender();
void TitleCheck();
void TitleRelease();
void tUpdate();
// The caption of a menu item and the left edge it is drawn from (row 450).
const char *TitleCaption(int16_t Select, int *left);
