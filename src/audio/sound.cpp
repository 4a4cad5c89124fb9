/*
 * Manages DirectSound effects. InitSound creates the device, sets the primary format and fills one
 * secondary buffer per sound through LoadWAVE, which reads the file with CWaveSoundRead. Numbered
 * requests (PSound, MShout, B1Sound) go either to SinglePlay, which never restarts a sound already
 * playing, or to PlaySoundM, which picks an idle copy of a five-copy sound. LoadBossSound swaps
 * the boss pair per stage. LoadSound2, ChangeSounds and CheckSounds load, start, poll and free one
 * jingle slot, handing the music state over through BGMFlg.
 */
#include "audio/sound.h"

#include "core/globals.h"
#include "audio/bgm.h"
#include "audio/wave_read.h"
#include "platform/win/files.h"

#include <cstdio>

LPDIRECTSOUND8 lpDSound = nullptr;
LPDIRECTSOUNDBUFFER lpSPrimary = nullptr;
LONG SaveVol = 0, SavePan = 0;
LPDIRECTSOUNDBUFFER8 lpSMouse1[5], lpSMouse2[5], lpSMouse3[5], lpSBom[5];
LPDIRECTSOUNDBUFFER8 lpSRing, lpSLaser, lpSBoost, lpSPiyo, lpSPochi, lpSJump, lpSBlaster, lpSHyun,
    lpSCharge, lpSBoss1, lpSBoss3, lpSBoss4, lpSBoss5;
LPDIRECTSOUNDBUFFER8 lpSBoss2, lpSBoss6;
LPDIRECTSOUNDBUFFER8 lpSGames;
DWORD HyunHz = 0, ChargeHz = 0;
int16_t soBoost = 0, soThunder = 0;

#define SE_DIR "Data\\SOUND\\効果音\\"

namespace {

template <class T> void SafeRelease(T *&p) {
    if (p) p->Release();
    p = nullptr;
}

// Fills elements 1-4 of a five-copy array with duplicates of element 0, which share its
// sample memory.
void DuplicateInto(LPDIRECTSOUNDBUFFER8 *arr, int i) {
    // When element 0 failed to load, the copies stay empty too, so every request for that sound is
    // ignored.
    if (!arr[0]) return;
    LPDIRECTSOUNDBUFFER copy = nullptr;
    if (FAILED(lpDSound->DuplicateSoundBuffer(arr[0], &copy))) return;
    // The duplicate comes back as the older interface; the version 8 interface the arrays hold is
    // taken from it, and the temporary reference is dropped.
    copy->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<LPVOID *>(&arr[i]));
    copy->Release();
}

} // namespace

void InitSound(HWND hwnd) {
    DirectSoundCreate8(nullptr, &lpDSound, nullptr);
    // Without a device every LoadWAVE returns E_FAIL, so all sounds stay empty and silent.
    if (!lpDSound) return;
    lpDSound->SetCooperativeLevel(hwnd, DSSCL_PRIORITY);

    DSBUFFERDESC dsbd{};
    dsbd.dwSize = sizeof(DSBUFFERDESC);
    dsbd.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
    if (SUCCEEDED(lpDSound->CreateSoundBuffer(&dsbd, &lpSPrimary, nullptr))) {
        WAVEFORMATEX wfx{};
        wfx.wFormatTag = WAVE_FORMAT_PCM;
        wfx.nChannels = 2;
        wfx.nSamplesPerSec = 44100;
        wfx.wBitsPerSample = 16;
        // Block align is 2 channels of 2 bytes; 44100 blocks a second give 176400 bytes.
        wfx.nBlockAlign = 4;
        wfx.nAvgBytesPerSec = 44100 * 4;
        lpSPrimary->SetFormat(&wfx);
        // The saved volume and pan are put back by ReleaseSound.
        lpSPrimary->GetVolume(&SaveVol);
        lpSPrimary->GetPan(&SavePan);
        lpSPrimary->SetVolume(SaveVol);
        lpSPrimary->SetPan(SavePan);
    }

    LoadWAVE(&lpSMouse1[0], SE_DIR "DamageB@11.wav");
    LoadWAVE(&lpSMouse2[0], SE_DIR "SLUDGE.wav");
    LoadWAVE(&lpSMouse3[0], SE_DIR "MissB@11.wav");
    LoadWAVE(&lpSBom[0], SE_DIR "bigshot1.wav");
    LoadWAVE(&lpSRing, SE_DIR "BoomB@11.wav");
    LoadWAVE(&lpSLaser, SE_DIR "laser02.wav");
    for (int i = 1; i < 5; i++) {
        DuplicateInto(lpSMouse1, i);
        DuplicateInto(lpSMouse2, i);
        DuplicateInto(lpSMouse3, i);
        DuplicateInto(lpSBom, i);
    }

    LoadWAVE(&lpSBoost, SE_DIR "ClothF2.wav");
    LoadWAVE(&lpSPiyo, SE_DIR "be-chick.wav");
    LoadWAVE(&lpSPochi, SE_DIR "pochi01@11.wav");
    LoadWAVE(&lpSJump, SE_DIR "jump.wav");
    LoadWAVE(&lpSBlaster, SE_DIR "Beep019@16.wav");
    if (lpSBlaster) {
        DWORD hz = 0;
        lpSBlaster->GetFrequency(&hz);
        // The blaster plays at 78% of its file rate, lower and slower: 22050 Hz becomes 17199 Hz.
        lpSBlaster->SetFrequency(DWORD(hz * 0.78));
    }
    LoadWAVE(&lpSHyun, SE_DIR "Throw01@22.wav");
    // The natural rates are kept so later calls scale from them, never from a rate already
    // changed.
    if (lpSHyun) lpSHyun->GetFrequency(&HyunHz);
    LoadWAVE(&lpSCharge, SE_DIR "pochi03@11.wav");
    if (lpSCharge) lpSCharge->GetFrequency(&ChargeHz);
    LoadWAVE(&lpSBoss1, SE_DIR "poyon2.wav");
    LoadWAVE(&lpSBoss3, SE_DIR "rakka.wav");
    LoadWAVE(&lpSBoss4, SE_DIR "bom12.wav");
    LoadWAVE(&lpSBoss5, SE_DIR "suna.wav");
}

// A missing or damaged file leaves *pDSData empty: that sound is silent, every request for it
// is ignored.
HRESULT LoadWAVE(LPDIRECTSOUNDBUFFER8 *pDSData, const char *fname) {
    if (!lpDSound) return E_FAIL;
    CWaveSoundRead WaveFile;
    if (FAILED(WaveFile.Open(fname))) {
        std::fprintf(stderr,
                     "quillmoor: cannot load the sound %s (missing, or not a PCM wave file); it "
                     "stays silent\n",
                     qm::ResolveAssetPath(fname).c_str());
        return E_FAIL;
    }

    DSBUFFERDESC dsbd{};
    dsbd.dwSize = sizeof(DSBUFFERDESC);
    // Global focus keeps the effects sounding while the window is in the background.
    dsbd.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                   DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
    // The buffer is exactly as long as the data chunk, whose size the reader has already cut down
    // to the bytes present.
    dsbd.dwBufferBytes = WaveFile.DataChunk.cksize;
    dsbd.lpwfxFormat = WaveFile.Format;

    LPDIRECTSOUNDBUFFER lpTemp = nullptr;
    if (FAILED(lpDSound->CreateSoundBuffer(&dsbd, &lpTemp, nullptr))) {
        std::fprintf(stderr, "quillmoor: %s cannot be played; it stays silent\n", fname);
        return E_FAIL;
    }
    lpTemp->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<LPVOID *>(pDSData));
    lpTemp->Release();

    LPVOID pbData = nullptr, pbData2 = nullptr;
    DWORD dwLength = 0, dwLength2 = 0;
    // The whole buffer is locked from offset 0; the second pointer is for a wrapped region and is
    // filled only when Lock returns one.
    HRESULT hr =
        (*pDSData)->Lock(0, dsbd.dwBufferBytes, &pbData, &dwLength, &pbData2, &dwLength2, 0L);
    // A lost buffer is restored once and locked again; a second failure gives up.
    if (hr == DSERR_BUFFERLOST) {
        (*pDSData)->Restore();
        hr = (*pDSData)->Lock(0, dsbd.dwBufferBytes, &pbData, &dwLength, &pbData2, &dwLength2, 0L);
    }
    if (FAILED(hr)) return hr;

    UINT cbWavSize = 0;
    hr = WaveFile.Read(dwLength, static_cast<BYTE *>(pbData), &cbWavSize);
    if (SUCCEEDED(hr) && pbData2)
        hr = WaveFile.Read(dwLength2, static_cast<BYTE *>(pbData2), &cbWavSize);
    if (FAILED(hr)) std::fprintf(stderr, "quillmoor: %s ends before its data chunk does\n", fname);
    (*pDSData)->Unlock(pbData, dwLength, pbData2, dwLength2);
    return S_OK;
}

void LoadBossSound(int16_t Stage) {
    // The previous stage's pair is released first, so loading another stage does not leak it.
    SafeRelease(lpSBoss2);
    SafeRelease(lpSBoss6);
    if (Stage == 3) {
        LoadWAVE(&lpSBoss2, SE_DIR "CleanerA@08.wav");
        LoadWAVE(&lpSBoss6, SE_DIR "MachineGunA@08.wav");
    } else {
        LoadWAVE(&lpSBoss2, SE_DIR "gogo.wav");
        LoadWAVE(&lpSBoss6, SE_DIR "rocket.wav");
    }
}

void SinglePlay(LPDIRECTSOUNDBUFFER8 lpSSound) {
    if (!lpSSound) return;
    DWORD status = 0;
    lpSSound->GetStatus(&status);
    if (!(status & DSBSTATUS_PLAYING)) lpSSound->Play(0, 0, 0);
}

// The first copy not playing starts; when all five are busy the request is dropped.
void PlaySoundM(LPDIRECTSOUNDBUFFER8 *lpSMouse) {
    for (int i = 0; i < 5; i++) {
        if (!lpSMouse[i]) continue;
        DWORD status = 0;
        lpSMouse[i]->GetStatus(&status);
        if (!(status & DSBSTATUS_PLAYING)) {
            lpSMouse[i]->Play(0, 0, 0);
            return;
        }
    }
}

void PSound(int16_t Type) {
    switch (Type) {
    case 0:
        SinglePlay(lpSJump);
        break;
    case 1:
        SinglePlay(lpSPiyo);
        break;
    case 2:
        SinglePlay(lpSPochi);
        break;
    case 3:
        // Type 4 leaves the rate at 30%, so type 3 resets it to HyunHz before every play.
        if (lpSHyun) lpSHyun->SetFrequency(HyunHz);
        SinglePlay(lpSHyun);
        break;
    case 4:
        // The heavy swing is the throw played slow: lower and longer.
        if (lpSHyun) lpSHyun->SetFrequency(DWORD(HyunHz * 0.3));
        SinglePlay(lpSHyun);
        break;
    case 5:
        SinglePlay(lpSBlaster);
        break;
    case 10:
        // Called every frame while boosting: the cloth sound is taken from its start again on
        // every 7th call, and otherwise just goes on.
        if (!lpSBoost) break;
        // soBoost runs 0 to 6, so the 1st, 8th and 15th calls rewind; Play on a buffer already
        // playing just lets it go on.
        if (soBoost == 0) lpSBoost->SetCurrentPosition(0);
        soBoost++;
        if (soBoost > 6) soBoost = 0;
        lpSBoost->Play(0, 0, 0);
        break;
    default:
        break;
    }
}

void MShout(int16_t Type) {
    switch (Type) {
    case 0:
        PlaySoundM(lpSMouse1);
        break;
    case 1:
        PlaySoundM(lpSMouse2);
        break;
    case 2:
        PlaySoundM(lpSMouse3);
        break;
    case 3:
        PlaySoundM(lpSBom);
        break;
    case 4:
        SinglePlay(lpSRing);
        break;
    case 5:
        SinglePlay(lpSLaser);
        break;
    default:
        break;
    }
}

void B1Sound(int16_t Type) {
    switch (Type) {
    case 0:
        SinglePlay(lpSBoss1);
        break;
    case 1:
        SinglePlay(lpSBoss2);
        break;
    case 2:
        if (lpSBoss2) lpSBoss2->Stop();
        break;
    case 3:
        SinglePlay(lpSBoss3);
        break;
    case 4:
        SinglePlay(lpSBoss4);
        break;
    case 5:
        // Thunder rolls on while it is called; every 5th call takes it from its start.
        if (!lpSBoss5) break;
        // Rewinding works on a playing buffer, which SinglePlay then leaves running; soThunder
        // runs 0 to 4, rewinding on calls 1, 6, 11 and so on.
        if (soThunder == 0) lpSBoss5->SetCurrentPosition(0);
        soThunder++;
        if (soThunder > 4) soThunder = 0;
        SinglePlay(lpSBoss5);
        break;
    case 6:
        SinglePlay(lpSBoss6);
        break;
    default:
        break;
    }
}

void ChargingSound(float Charge) {
    if (!lpSCharge) return;
    // A charge of 0 plays at half speed, 1 at the natural pitch, 3 at double speed.
    float factor = (Charge + 1.0f) * 0.5f;
    // Example: ChargeHz 11025 and a charge of 2 give a factor of 1.5, so 16537 Hz.
    lpSCharge->SetFrequency(DWORD(ChargeHz * factor));
    SinglePlay(lpSCharge);
}

void LoadSound2(int16_t Type) {
    // The ending loads the victory jingle while the result screen's copy is still in the
    // slot; without this the earlier buffer would be lost, never released.
    ReleaseSound2();
    switch (Type) {
    case 0:
        LoadWAVE(&lpSGames, SE_DIR "AlarumA@08.wav");
        break;
    case 1:
        LoadWAVE(&lpSGames, "Data\\SOUND\\BGM\\Win2.wav");
        break;
    case 2:
        LoadWAVE(&lpSGames, "Data\\SOUND\\BGM\\Lost.wav");
        break;
    default:
        return;
    }
    // The alarm waits for ChangeSounds; victory and defeat start at once.
    if (Type != 0 && lpSGames) lpSGames->Play(0, 0, 0);
}

void ReleaseSound2() {
    SafeRelease(lpSGames);
}

void ChangeSounds(int16_t Stage, int16_t sFlg) {
    // sFlg 0 hands over from music to the jingle: BGMFlg 1 stops the loop polling BGM_Loop, and
    // the piece is closed. Any other sFlg opens piece 10 plus Stage, which the loop starts once
    // CheckSounds sets BGMFlg back to 0.
    if (sFlg == 0) {
        BGMFlg = 1;
        BGM_Release();
        if (lpSGames) lpSGames->Play(0, 0, 0);
    } else {
        BGM_Load(int16_t(10 + Stage));
    }
}

// Returns 0 while the jingle plays. Once it stops, or if none is loaded, the slot is released,
// BGMFlg 0 lets music polling resume, and 1 is returned.
int16_t CheckSounds() {
    DWORD status = 0;
    if (lpSGames) lpSGames->GetStatus(&status);
    if (status & DSBSTATUS_PLAYING) return 0;
    ReleaseSound2();
    BGMFlg = 0;
    return 1;
}

void ReleaseSound() {
    for (int i = 0; i < 5; i++)
        SafeRelease(lpSMouse1[i]);
    for (int i = 0; i < 5; i++)
        SafeRelease(lpSMouse2[i]);
    for (int i = 0; i < 5; i++)
        SafeRelease(lpSMouse3[i]);
    for (int i = 0; i < 5; i++)
        SafeRelease(lpSBom[i]);
    SafeRelease(lpSRing);
    SafeRelease(lpSLaser);
    SafeRelease(lpSJump);
    SafeRelease(lpSPiyo);
    SafeRelease(lpSPochi);
    SafeRelease(lpSHyun);
    SafeRelease(lpSBlaster);
    SafeRelease(lpSBoost);
    SafeRelease(lpSCharge);
    SafeRelease(lpSBoss1);
    SafeRelease(lpSBoss2);
    SafeRelease(lpSBoss3);
    SafeRelease(lpSBoss4);
    SafeRelease(lpSBoss5);
    SafeRelease(lpSBoss6);
    // Shutting down from the game-over or stage-clear screen leaves the jingle loaded.
    SafeRelease(lpSGames);
    // The primary buffer gets its saved volume and pan back before release; the device goes last,
    // after every buffer made from it.
    if (lpSPrimary) {
        lpSPrimary->SetVolume(SaveVol);
        lpSPrimary->SetPan(SavePan);
    }
    SafeRelease(lpSPrimary);
    SafeRelease(lpDSound);
}
