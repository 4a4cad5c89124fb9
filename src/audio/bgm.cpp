/*
 * Plays background music through MCI command strings. BGM_Load opens one MP3 under the alias bgm,
 * chosen by scene or stage number. BGM_Loop is polled to start or restart the piece, and BGM_Pause
 * toggles it and records the state in BGMFlg. BGM_Release stops and closes the piece, so the alias
 * is free for the next load.
 */
#include "audio/bgm.h"

#include "core/globals.h"
#include "platform/sound/mci.h"

#include <cstring>

void BGM_Load(int16_t Stage) {
    const char *command;
    // Codes 11 to 13 are the pieces that ChangeSounds asks for as 10 plus the stage.
    switch (Stage) {
    case 0:
        command = "open Data\\Sound\\BGM\\Title.mp3 alias bgm";
        break;
    case 1:
        command = "open Data\\Sound\\BGM\\Stage01f.mp3 alias bgm";
        break;
    case 2:
        command = "open Data\\Sound\\BGM\\Stage02f.mp3 alias bgm";
        break;
    case 3:
        command = "open Data\\Sound\\BGM\\Stage03f.mp3 alias bgm";
        break;
    case 5:
        command = "open Data\\Sound\\BGM\\Score.mp3 alias bgm";
        break;
    case 6:
        command = "open Data\\Sound\\BGM\\Option.mp3 alias bgm";
        break;
    case 11:
        command = "open Data\\Sound\\BGM\\Stage01b.mp3 alias bgm";
        break;
    case 12:
        command = "open Data\\Sound\\BGM\\Stage02b.mp3 alias bgm";
        break;
    case 13:
        command = "open Data\\Sound\\BGM\\Stage03b.mp3 alias bgm";
        break;
    default:
        command = "";
        break;
    }
    mciSendStringA(command, nullptr, 0, nullptr);
}

// Called every frame while the music should run: a piece that has ended starts again from
// its beginning, and the first call after a load starts it.
void BGM_Loop() {
    char mode[256] = "";
    mciSendStringA("status bgm mode", mode, sizeof mode, nullptr);
    if (std::strcmp(mode, "playing") != 0) mciSendStringA("play bgm from 0", nullptr, 0, nullptr);
}

void BGM_Pause(int16_t Flg) {
    // BGMFlg 2 keeps the message loop from calling BGM_Loop, which would otherwise restart the
    // paused piece from its start.
    if (Flg == 1) {
        mciSendStringA("pause bgm", nullptr, 0, nullptr);
        BGMFlg = 2;
    } else {
        mciSendStringA("resume bgm", nullptr, 0, nullptr);
        BGMFlg = 0;
    }
}

void BGM_Release() {
    mciSendStringA("stop bgm", nullptr, 0, nullptr);
    mciSendStringA("close bgm", nullptr, 0, nullptr);
}
