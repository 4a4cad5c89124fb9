// A DirectSound 8 subset on OpenAL Soft: the device object, the primary buffer and one-shot
// secondary buffers made from PCM wave data. A secondary buffer is an OpenAL buffer plus a
// source; a duplicate shares the sample memory with a source of its own. Frequency changes
// are pitch; volume and pan are in DirectSound's hundredths of a decibel.
//
// With no audio device every call succeeds as a no-op and no buffer ever reports playing.
#pragma once
#include "platform/sound/waveformat.h"
#include "platform/win/com.h"

#include <memory>

extern const IID IID_IDirectSoundBuffer;
extern const IID IID_IDirectSoundBuffer8;
extern const GUID GUID_NULL;

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DSERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DSERR_NOINTERFACE = int32_t(0x80004002u);
constexpr HRESULT DSERR_CONTROLUNAVAIL = int32_t(0x8878001Eu);
constexpr HRESULT DSERR_INVALIDCALL = int32_t(0x88780032u);
constexpr HRESULT DSERR_BADFORMAT = int32_t(0x88780064u);
constexpr HRESULT DSERR_BUFFERLOST = int32_t(0x88780096u);

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;
constexpr DWORD DSSCL_EXCLUSIVE = 3;
constexpr DWORD DSSCL_WRITEPRIMARY = 4;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr DWORD DSBCAPS_STATIC = 0x00000002;
constexpr DWORD DSBCAPS_LOCHARDWARE = 0x00000004;
constexpr DWORD DSBCAPS_LOCSOFTWARE = 0x00000008;
constexpr DWORD DSBCAPS_CTRL3D = 0x00000010;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
constexpr DWORD DSBCAPS_STICKYFOCUS = 0x00004000;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

constexpr DWORD DSBPLAY_LOOPING = 0x00000001;
constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;

constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_CENTER = 0;
constexpr LONG DSBPAN_RIGHT = 10000;
constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
    GUID guid3DAlgorithm;
};
using LPCDSBUFFERDESC = const DSBUFFERDESC *;

namespace qm::sound {
struct SampleMemory;
struct Voice;
} // namespace qm::sound

// One secondary (or the primary) buffer. IDirectSoundBuffer and IDirectSoundBuffer8 are the
// same object here, so QueryInterface for either hands back this buffer.
class IDirectSoundBuffer8 final : public qm::RefCounted<IUnknown> {
  public:
    HRESULT QueryInterface(REFIID riid, LPVOID *ppv);

    HRESULT GetStatus(DWORD *pdwStatus);
    HRESULT Play(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags);
    HRESULT Stop();
    HRESULT SetCurrentPosition(DWORD dwNewPosition);
    HRESULT GetCurrentPosition(DWORD *pdwCurrentPlayCursor, DWORD *pdwCurrentWriteCursor);
    HRESULT GetFrequency(DWORD *pdwFrequency);
    HRESULT SetFrequency(DWORD dwFrequency);
    HRESULT GetVolume(LONG *plVolume);
    HRESULT SetVolume(LONG lVolume);
    HRESULT GetPan(LONG *plPan);
    HRESULT SetPan(LONG lPan);
    HRESULT SetFormat(LPCWAVEFORMATEX pcfxFormat);
    HRESULT GetFormat(LPWAVEFORMATEX pwfxFormat, DWORD dwSizeAllocated, DWORD *pdwSizeWritten);
    HRESULT Lock(DWORD dwOffset, DWORD dwBytes, LPVOID *ppvAudioPtr1, DWORD *pdwAudioBytes1,
                 LPVOID *ppvAudioPtr2, DWORD *pdwAudioBytes2, DWORD dwFlags);
    HRESULT Unlock(LPVOID pvAudioPtr1, DWORD dwAudioBytes1, LPVOID pvAudioPtr2,
                   DWORD dwAudioBytes2);
    HRESULT Restore();

  private:
    friend class IDirectSound8;
    IDirectSoundBuffer8() = default;
    ~IDirectSoundBuffer8() override;
    void ApplyGain();

    DWORD flags_ = 0;
    bool primary_ = false;
    class IDirectSound8 *owner_ = nullptr; // the device, held by its primary buffer
    WAVEFORMATEX format_{};
    DWORD frequency_ = 0;
    LONG volume_ = 0;
    LONG pan_ = 0;
    std::shared_ptr<qm::sound::SampleMemory> memory_; // null for the primary buffer
    std::unique_ptr<qm::sound::Voice> voice_;         // null without a device
};
using IDirectSoundBuffer = IDirectSoundBuffer8;
using LPDIRECTSOUNDBUFFER = IDirectSoundBuffer *;
using LPDIRECTSOUNDBUFFER8 = IDirectSoundBuffer8 *;

class IDirectSound8 final : public qm::RefCounted<IUnknown> {
  public:
    HRESULT SetCooperativeLevel(HWND hwnd, DWORD dwLevel);
    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC pcDSBufferDesc, LPDIRECTSOUNDBUFFER *ppDSBuffer,
                              void *pUnkOuter);
    HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER pDSBufferOriginal,
                                 LPDIRECTSOUNDBUFFER *ppDSBufferDuplicate);

    // True when sound really reaches a device (false on the silent path).
    bool HasDevice() const { return device_; }

  private:
    friend class IDirectSoundBuffer8;
    friend HRESULT DirectSoundCreate8(LPCGUID, IDirectSound8 **, void *);
    IDirectSound8() = default;
    ~IDirectSound8() override;

    bool device_ = false;
    IDirectSoundBuffer8 *primary_ = nullptr; // the one primary buffer, while someone holds it
};
using LPDIRECTSOUND8 = IDirectSound8 *;

// Opens the default device. Without one it still succeeds, with a silent device object.
HRESULT DirectSoundCreate8(LPCGUID pcGuidDevice, LPDIRECTSOUND8 *ppDS8, void *pUnkOuter);
