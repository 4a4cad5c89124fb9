// The ranking screen, and the sprite number writer it shares with the result screen.
#pragma once
#include "platform/d3d9/d3d9.h"

#include <cstdint>

extern int16_t RankUp; // 0 not loaded, 1 showing, 2 leaving
// Sheets of whichever of the ranking and result screens is open (never both at once).
extern IDirect3DTexture9 *lpName;  // the letters A-Z
extern IDirect3DTexture9 *lpScore; // the score digits
extern IDirect3DTexture9 *lpRank;  // the screen's captions

// Seven digit places of a number as DrawScNum lays them out: -1 for a place left empty.
// Numbers of up to five digits sit right-aligned in places 0..4; 0 leaves every place empty.
void ScNumDigits(int32_t ScNum, int digits[7]);
// Draws a number with the score digits; between the sprite batcher's Begin and End.
void DrawScNum(int X, int Y, int32_t ScNum);
// Draws the upper-case letters at the front of a name (at most three), 48 pixels apart.
void DrawInitials(const char name[32], int X, int Y);
// The sheets shared with the result screen.
void LoadScoreSheets(const char *captionSheet);
void ReleaseScoreSheets();

void RankLoad();
void RankRelease();
void RankUpDate();
void RankRender();
void RankCheck();
