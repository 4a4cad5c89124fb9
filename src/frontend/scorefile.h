// The ranking table: the five best final scores with three-letter initials, kept in
// "Data\Save\score.sav" (five entries of 36 bytes, best first, no header).
#pragma once
#include <cstdint>

struct SCOREDATA {
    char name[32]; // upper-case initials; a loaded name is padded with 'A' and unterminated
    int32_t score;
};

extern SCOREDATA sdata[5];  // the table, best first
extern SCOREDATA pdata;     // the entry being built on the result screen
extern int16_t SafeLoading; // 1 table loaded, -1 file unreadable, 0 not yet loaded

// Reads the file into sdata: 1, or -1 when it cannot be opened (sdata unchanged). Entries
// or fields the file is too short to hold keep their earlier contents.
int16_t Data_Load();
// Writes sdata atomically; false when the file could not be written.
bool Data_Save();
// Puts the default table into sdata, saves it and reads it back (SafeLoading).
void Data_Default();
// 1 when pdata beats at least one entry of the table.
int16_t Data_Check();
// Inserts pdata below every entry that is not beaten by it; the last entry drops out.
void Data_Sort();
void Data_Change();

// The 36 bytes of one entry as the file holds them, and back (used by the load and save).
void EncodeScoreEntry(const SCOREDATA &entry, unsigned char out[36]);
void DecodeScoreName(char name[32]);
