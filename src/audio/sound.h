// Sound effects and jingles: one-shot buffers filled once from WAV files, asked for by small
// codes. Five-copy sounds may overlap; every other sound is not restarted while it plays,
// except the boost and thunder sounds, which rewind on a rhythm while they are held.
#pragma once
#include "platform/sound/dsound.h"
#include "platform/win/wintypes.h"

#include <cstdint>

extern LPDIRECTSOUND8 lpDSound;
extern LPDIRECTSOUNDBUFFER lpSPrimary;
extern LONG SaveVol, SavePan;
extern LPDIRECTSOUNDBUFFER8 lpSMouse1[5], lpSMouse2[5], lpSMouse3[5], lpSBom[5];
extern LPDIRECTSOUNDBUFFER8 lpSRing, lpSLaser, lpSBoost, lpSPiyo, lpSPochi, lpSJump, lpSBlaster,
    lpSHyun, lpSCharge, lpSBoss1, lpSBoss3, lpSBoss4, lpSBoss5;
extern LPDIRECTSOUNDBUFFER8 lpSBoss2, lpSBoss6; // replaced at each stage load
extern LPDIRECTSOUNDBUFFER8 lpSGames;           // the jingle slot
extern DWORD HyunHz, ChargeHz;
extern int16_t soBoost, soThunder;

void InitSound(HWND hwnd);
void ReleaseSound();
HRESULT LoadWAVE(LPDIRECTSOUNDBUFFER8 *pDSData, const char *fname);
void LoadBossSound(int16_t Stage);

void PSound(int16_t Type);
void MShout(int16_t Type);
void B1Sound(int16_t Type);
void ChargingSound(float Charge);
void SinglePlay(LPDIRECTSOUNDBUFFER8 lpSSound);
void PlaySoundM(LPDIRECTSOUNDBUFFER8 *lpSMouse);

void LoadSound2(int16_t Type);
void ReleaseSound2();
void ChangeSounds(int16_t Stage, int16_t sFlg);
int16_t CheckSounds();
