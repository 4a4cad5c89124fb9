/*
 * Plays DirectSound-style buffers through OpenAL. Each secondary buffer shares a SampleMemory and
 * owns one Voice: the SampleMemory holds the bytes the game locks and writes plus one OpenAL
 * buffer, and the Voice is an OpenAL source attached to it. Duplicates share the SampleMemory and
 * add a Voice of their own. Written bytes reach OpenAL only when Unlock uploads the whole memory
 * again. Every OpenAL buffer and every source holds one AcquireDevice reference, released in its
 * destructor, so the shared device outlives them. Without a device, buffers still keep bytes and
 * settings but have no Voice, so playback calls do nothing.
 */
#include "platform/sound/dsound.h"

#include "platform/sound/al_device.h"

#include <AL/al.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

const IID IID_IDirectSoundBuffer = {
    0x279AFA85, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const IID IID_IDirectSoundBuffer8 = {
    0x6825A449, 0x7524, 0x4D82, {0x92, 0x0F, 0x50, 0xE3, 0x6A, 0xB3, 0xAB, 0x1E}};
const GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace qm::sound {

// The sample bytes of one buffer and of all its duplicates, with the OpenAL buffer that holds
// their playable copy. Holding the device keeps the OpenAL context alive while it exists.
struct SampleMemory {
    // Sized once, in CreateSoundBuffer, to dwBufferBytes; Lock hands out pointers straight into
    // this vector.
    std::vector<BYTE> bytes;
    WAVEFORMATEX format{};
    // Zero means there is no OpenAL copy, because there is no device or creation failed; nonzero
    // means one device reference is held.
    ALuint alBuffer = 0;
    // Non-owning pointers to each Voice attached to this memory, so Upload can detach and reattach
    // them; each Voice removes itself here when destroyed.
    std::vector<Voice *> voices;

    // The device is released only with a buffer, because MakeAlBuffer keeps its reference only
    // when alGenBuffers succeeded.
    ~SampleMemory() {
        if (alBuffer) {
            alDeleteBuffers(1, &alBuffer);
            ReleaseDevice();
        }
    }
};

// The OpenAL source that plays one buffer object.
struct Voice {
    ALuint source = 0;
    SampleMemory *memory = nullptr;

    // The buffer is detached before the source is deleted, and the voice unregisters itself from
    // memory; that memory must still be alive, so owners destroy the voice before dropping their
    // share.
    ~Voice() {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
        auto &v = memory->voices;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        ReleaseDevice();
    }

    ALint State() const {
        // AL_STOPPED is returned if the query writes nothing, so a failed query reads as not
        // playing.
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }
};

namespace {

void ReportOnce(const char *what) {
    // One flag for all messages: only the first failure of any kind is printed.
    static bool told = false;
    if (told) return;
    told = true;
    std::fprintf(stderr, "quillmoor: sound: %s; the affected sounds stay silent\n", what);
}

ALenum AlFormat(const WAVEFORMATEX &f) {
    // IsPlayableFormat has already limited formats to one or two channels and 8 or 16 bits, so
    // anything not mono is stereo.
    if (f.nChannels == 1) return f.wBitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return f.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// Copies the sample bytes to OpenAL. A buffer attached to sources cannot be refilled, so the
// sources let go of it for the moment of the copy.
void Upload(SampleMemory &m) {
    // Without an OpenAL buffer the bytes only live in memory, and Lock and Unlock still work.
    if (!m.alBuffer) return;
    for (Voice *v : m.voices) {
        alSourceStop(v->source);
        alSourcei(v->source, AL_BUFFER, 0);
    }
    // A trailing partial frame is dropped. For example, with 16-bit stereo (nBlockAlign 4) and
    // 1001 bytes, 1000 are uploaded.
    size_t usable = m.bytes.size() - m.bytes.size() % m.format.nBlockAlign;
    alBufferData(m.alBuffer, AlFormat(m.format), m.bytes.data(), ALsizei(usable),
                 ALsizei(m.format.nSamplesPerSec));
    // The sources get the buffer back but stay stopped, so every Unlock ends any sound playing
    // from this memory.
    for (Voice *v : m.voices)
        alSourcei(v->source, AL_BUFFER, ALint(m.alBuffer));
}

bool MakeAlBuffer(SampleMemory &m) {
    if (!AcquireDevice()) return false;
    // This clears any stale error, so the check below sees only alGenBuffers' own.
    alGetError();
    alGenBuffers(1, &m.alBuffer);
    if (alGetError() != AL_NO_ERROR) {
        m.alBuffer = 0;
        ReleaseDevice();
        ReportOnce("cannot create an OpenAL buffer");
        return false;
    }
    Upload(m);
    return true;
}

std::unique_ptr<Voice> MakeVoice(SampleMemory &m) {
    // A source needs the OpenAL buffer; it takes its own device reference, which ~Voice releases.
    if (!m.alBuffer || !AcquireDevice()) return nullptr;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        ReleaseDevice();
        ReportOnce("cannot create an OpenAL source");
        return nullptr;
    }
    auto v = std::make_unique<Voice>();
    v->source = source;
    v->memory = &m;
    // Effects are not placed in space: they play at the listener, unattenuated.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_BUFFER, ALint(m.alBuffer));
    // Registered so that Upload reaches this source.
    m.voices.push_back(v.get());
    return v;
}

// Converts hundredths of a decibel to linear gain as 10^(v/2000): 0 gives 1.0, -600 gives about
// 0.50, and -10000 gives 0.00001.
float GainOf(LONG hundredthsDb) {
    return std::pow(10.0f, float(hundredthsDb) / 2000.0f);
}

bool IsPlayableFormat(const WAVEFORMATEX &f) {
    // Besides the supported layouts, this requires nBlockAlign to equal one frame (4 for 16-bit
    // stereo), which keeps it nonzero for Upload and SetCurrentPosition to divide by.
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) &&
           f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 &&
           f.nSamplesPerSec >= DSBFREQUENCY_MIN && f.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

} // namespace
} // namespace qm::sound

using qm::sound::SampleMemory;
using qm::sound::Voice;

// ---- IDirectSoundBuffer8 ----

IDirectSoundBuffer8::~IDirectSoundBuffer8() {
    // The voice and its samples go before the device they were made on may close.
    voice_.reset();
    // The memory goes after the voice, since ~Voice still edits memory->voices; dropping the last
    // share deletes the OpenAL buffer.
    memory_.reset();
    // Clearing the owner's pointer lets a later CreateSoundBuffer make a new primary; Release
    // drops the reference taken when this primary was created.
    if (owner_) {
        owner_->primary_ = nullptr;
        owner_->Release();
    }
}

HRESULT IDirectSoundBuffer8::QueryInterface(REFIID riid, LPVOID *ppv) {
    if (!ppv) return DSERR_INVALIDPARAM;
    // Both interface IDs name this same object; as COM requires, a successful query adds a
    // reference.
    if (riid == IID_IDirectSoundBuffer8 || riid == IID_IDirectSoundBuffer) {
        AddRef();
        *ppv = this;
        return DS_OK;
    }
    *ppv = nullptr;
    return DSERR_NOINTERFACE;
}

HRESULT IDirectSoundBuffer8::GetStatus(DWORD *pdwStatus) {
    if (!pdwStatus) return DSERR_INVALIDPARAM;
    *pdwStatus = 0;
    // Without a voice the status stays 0, so such a buffer never reports playing.
    if (voice_ && voice_->State() == AL_PLAYING) {
        *pdwStatus = DSBSTATUS_PLAYING;
        ALint looping = AL_FALSE;
        alGetSourcei(voice_->source, AL_LOOPING, &looping);
        if (looping) *pdwStatus |= DSBSTATUS_LOOPING;
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::Play(DWORD, DWORD, DWORD dwFlags) {
    if (primary_) return DS_OK;
    if (!voice_) return DS_OK;
    // The looping flag is set even on a playing source, so Play can switch a running sound between
    // looping and one-shot.
    alSourcei(voice_->source, AL_LOOPING, (dwFlags & DSBPLAY_LOOPING) ? AL_TRUE : AL_FALSE);
    // A playing buffer just goes on; OpenAL would restart it from the beginning.
    if (voice_->State() != AL_PLAYING) alSourcePlay(voice_->source);
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::Stop() {
    // Pausing keeps the play position, as a stopped DirectSound buffer does.
    if (voice_ && voice_->State() == AL_PLAYING) alSourcePause(voice_->source);
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::SetCurrentPosition(DWORD dwNewPosition) {
    if (primary_) return DSERR_INVALIDCALL;
    if (dwNewPosition >= memory_->bytes.size()) return DSERR_INVALIDPARAM;
    // The position is rounded down to a whole frame: with nBlockAlign 4, 1003 becomes 1000.
    DWORD pos = dwNewPosition - dwNewPosition % format_.nBlockAlign;
    if (voice_) alSourcei(voice_->source, AL_BYTE_OFFSET, ALint(pos));
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::GetCurrentPosition(DWORD *pdwPlay, DWORD *pdwWrite) {
    DWORD pos = 0;
    if (voice_) {
        ALint offset = 0;
        alGetSourcei(voice_->source, AL_BYTE_OFFSET, &offset);
        // The play and write cursors are the same value; a negative offset reads as 0, and a
        // buffer without a voice reports 0.
        pos = DWORD(std::max(offset, 0));
    }
    if (pdwPlay) *pdwPlay = pos;
    if (pdwWrite) *pdwWrite = pos;
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::GetFrequency(DWORD *pdwFrequency) {
    if (!pdwFrequency) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    *pdwFrequency = frequency_;
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::SetFrequency(DWORD dwFrequency) {
    if (primary_ || !(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    // DSBFREQUENCY_ORIGINAL (0) returns to the data's own rate.
    if (dwFrequency == DSBFREQUENCY_ORIGINAL) dwFrequency = format_.nSamplesPerSec;
    if (dwFrequency < DSBFREQUENCY_MIN || dwFrequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    frequency_ = dwFrequency;
    // Frequency becomes a pitch ratio: 22050 Hz data set to 44100 plays at pitch 2.0.
    if (voice_)
        alSourcef(voice_->source, AL_PITCH, float(frequency_) / float(format_.nSamplesPerSec));
    return DS_OK;
}

void IDirectSoundBuffer8::ApplyGain() {
    float gain = qm::sound::GainOf(volume_);
    if (primary_) {
        // The primary buffer's volume is the master volume. Its pan has no counterpart in
        // OpenAL's listener and is only remembered.
        if (owner_ && owner_->device_) alListenerf(AL_GAIN, gain);
        return;
    }
    if (!voice_) return;
    alSourcef(voice_->source, AL_GAIN, gain);
    // A pan attenuates the far side; for a mono source that is a move toward the near side.
    if (format_.nChannels == 1) {
        // The pan from -10000 to 10000 maps to -1 to 1, then to an angle up to a quarter turn
        // either way, and the source sits on the unit circle ahead of the listener. A pan of 0
        // gives (0, 0, -1); a pan of 5000 gives about (0.71, 0, -0.71). Stereo sources get only
        // the gain.
        float side = float(pan_) / float(DSBPAN_RIGHT);
        float angle = side * 1.5707964f;
        alSource3f(voice_->source, AL_POSITION, std::sin(angle), 0.0f, -std::cos(angle));
    }
}

HRESULT IDirectSoundBuffer8::GetVolume(LONG *plVolume) {
    if (!plVolume) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    *plVolume = volume_;
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::SetVolume(LONG lVolume) {
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    // Volume is accepted from -10000 to 0 hundredths of a decibel, where 0 is full level.
    if (lVolume < DSBVOLUME_MIN || lVolume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    volume_ = lVolume;
    ApplyGain();
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::GetPan(LONG *plPan) {
    if (!plPan) return DSERR_INVALIDPARAM;
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    *plPan = pan_;
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::SetPan(LONG lPan) {
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (lPan < DSBPAN_LEFT || lPan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    pan_ = lPan;
    ApplyGain();
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::SetFormat(LPCWAVEFORMATEX pcfxFormat) {
    // Only the primary takes a format; the extra-bytes count is zeroed because only a plain
    // WAVEFORMATEX is stored.
    if (!primary_) return DSERR_INVALIDCALL;
    if (!pcfxFormat || !qm::sound::IsPlayableFormat(*pcfxFormat)) return DSERR_BADFORMAT;
    // OpenAL mixes at the device's own rate; the requested output format is only kept.
    format_ = *pcfxFormat;
    format_.cbSize = 0;
    frequency_ = format_.nSamplesPerSec;
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::GetFormat(LPWAVEFORMATEX pwfx, DWORD dwSizeAllocated,
                                       DWORD *pdwSizeWritten) {
    DWORD size = DWORD(sizeof(WAVEFORMATEX));
    if (pdwSizeWritten) *pdwSizeWritten = size;
    // A null pwfx together with pdwSizeWritten is a size query and succeeds.
    if (!pwfx) return pdwSizeWritten ? DS_OK : DSERR_INVALIDPARAM;
    if (dwSizeAllocated < size) return DSERR_INVALIDPARAM;
    *pwfx = format_;
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::Lock(DWORD dwOffset, DWORD dwBytes, LPVOID *ppvAudioPtr1,
                                  DWORD *pdwAudioBytes1, LPVOID *ppvAudioPtr2,
                                  DWORD *pdwAudioBytes2, DWORD dwFlags) {
    if (primary_) return DSERR_INVALIDCALL;
    if (!ppvAudioPtr1 || !pdwAudioBytes1) return DSERR_INVALIDPARAM;
    const DWORD size = DWORD(memory_->bytes.size());
    // DSBLOCK_FROMWRITECURSOR replaces dwOffset with the write cursor, which equals the play
    // position.
    if (dwFlags & DSBLOCK_ENTIREBUFFER) dwBytes = size;
    if (dwFlags & DSBLOCK_FROMWRITECURSOR) GetCurrentPosition(nullptr, &dwOffset);
    if (dwOffset >= size || dwBytes == 0 || dwBytes > size) return DSERR_INVALIDPARAM;
    // A region that runs past the end wraps to the start. With size 1000, offset 900 and 300
    // bytes, the first part is 100 bytes at 900 and the second is 200 bytes at 0.
    DWORD first = std::min(dwBytes, size - dwOffset);
    DWORD second = dwBytes - first;
    if (second > 0 && (!ppvAudioPtr2 || !pdwAudioBytes2)) return DSERR_INVALIDPARAM;
    *ppvAudioPtr1 = memory_->bytes.data() + dwOffset;
    *pdwAudioBytes1 = first;
    // The second pointer is null when the region does not wrap.
    if (ppvAudioPtr2) *ppvAudioPtr2 = second ? memory_->bytes.data() : nullptr;
    if (pdwAudioBytes2) *pdwAudioBytes2 = second;
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::Unlock(LPVOID pvAudioPtr1, DWORD dwAudioBytes1, LPVOID pvAudioPtr2,
                                    DWORD dwAudioBytes2) {
    if (primary_) return DSERR_INVALIDCALL;
    const BYTE *begin = memory_->bytes.data();
    const BYTE *end = begin + memory_->bytes.size();
    auto inside = [&](LPVOID p, DWORD n) {
        auto *b = static_cast<const BYTE *>(p);
        // A null pointer passes; a non-null one must lie wholly within the bytes.
        return !p || (b >= begin && b + n <= end);
    };
    if (!pvAudioPtr1 || !inside(pvAudioPtr1, dwAudioBytes1) || !inside(pvAudioPtr2, dwAudioBytes2))
        return DSERR_INVALIDPARAM;
    // The whole memory is uploaded, whatever ranges were written, which also stops every voice
    // sharing it.
    qm::sound::Upload(*memory_);
    return DS_OK;
}

HRESULT IDirectSoundBuffer8::Restore() {
    // Memory is never lost here, so there is nothing to restore.
    return DS_OK;
}

// ---- IDirectSound8 ----

HRESULT DirectSoundCreate8(LPCGUID, LPDIRECTSOUND8 *ppDS8, void *) {
    if (!ppDS8) return DSERR_INVALIDPARAM;
    // This succeeds even without a device; device_ records whether this object holds a reference,
    // which the destructor returns.
    auto *ds = new IDirectSound8;
    ds->device_ = qm::sound::AcquireDevice();
    *ppDS8 = ds;
    return DS_OK;
}

IDirectSound8::~IDirectSound8() {
    if (device_) qm::sound::ReleaseDevice();
}

HRESULT IDirectSound8::SetCooperativeLevel(HWND, DWORD dwLevel) {
    // There is no other program to share the device with; the level is only checked.
    if (dwLevel < DSSCL_NORMAL || dwLevel > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    return DS_OK;
}

HRESULT IDirectSound8::CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER *ppDSBuffer,
                                         void *pUnkOuter) {
    if (!desc || !ppDSBuffer || pUnkOuter) return DSERR_INVALIDPARAM;
    *ppDSBuffer = nullptr;
    // 20 and 36 are the sizes of the two descriptions on 32-bit Windows.
    if (desc->dwSize != 20 && desc->dwSize != 36 && desc->dwSize != sizeof(DSBUFFERDESC))
        return DSERR_INVALIDPARAM;

    // There is one primary per device object: later requests get the same buffer with an added
    // reference. It must come with no size and no format.
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
        if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
        if (primary_) {
            primary_->AddRef();
            *ppDSBuffer = primary_;
            return DS_OK;
        }
        auto *b = new IDirectSoundBuffer8;
        b->primary_ = true;
        b->flags_ = desc->dwFlags;
        // The primary's default format is PCM with 2 channels at 22050 Hz, 44100 bytes per second,
        // 2-byte frames and 8 bits.
        b->format_ = {WAVE_FORMAT_PCM, 2, 22050, 22050 * 2, 2, 8, 0};
        b->frequency_ = b->format_.nSamplesPerSec;
        b->owner_ = this;
        // The primary holds its device alive; its destructor releases this reference.
        AddRef();
        // This is a back-pointer with no reference of its own; the buffer's destructor clears it.
        primary_ = b;
        *ppDSBuffer = b;
        return DS_OK;
    }

    if (!desc->lpwfxFormat || !qm::sound::IsPlayableFormat(*desc->lpwfxFormat)) {
        std::fprintf(stderr, "quillmoor: sound: CreateSoundBuffer: unsupported wave format\n");
        return DSERR_BADFORMAT;
    }
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) {
        std::fprintf(stderr, "quillmoor: sound: CreateSoundBuffer: bad size %u\n",
                     unsigned(desc->dwBufferBytes));
        return DSERR_INVALIDPARAM;
    }
    auto memory = std::make_shared<SampleMemory>();
    memory->format = *desc->lpwfxFormat;
    memory->format.cbSize = 0;
    try {
        // A fresh buffer holds silence: 8-bit samples are unsigned around 128.
        memory->bytes.assign(desc->dwBufferBytes, memory->format.wBitsPerSample == 8 ? 0x80 : 0);
    } catch (const std::bad_alloc &) {
        return DSERR_OUTOFMEMORY;
    }
    auto *b = new IDirectSoundBuffer8;
    b->flags_ = desc->dwFlags;
    b->format_ = memory->format;
    b->frequency_ = b->format_.nSamplesPerSec;
    b->memory_ = memory;
    // The buffer is returned even when OpenAL setup fails; it then has no voice and stays silent,
    // while its bytes still work.
    if (device_ && qm::sound::MakeAlBuffer(*memory)) b->voice_ = qm::sound::MakeVoice(*memory);
    *ppDSBuffer = b;
    return DS_OK;
}

HRESULT IDirectSound8::DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original,
                                            LPDIRECTSOUNDBUFFER *ppDSBufferDuplicate) {
    if (!original || !ppDSBufferDuplicate) return DSERR_INVALIDPARAM;
    *ppDSBufferDuplicate = nullptr;
    // Past this check the original has sample memory to share.
    if (original->primary_) return DSERR_INVALIDCALL;
    auto *b = new IDirectSoundBuffer8;
    b->flags_ = original->flags_;
    b->format_ = original->format_;
    b->frequency_ = original->frequency_;
    b->volume_ = original->volume_;
    b->pan_ = original->pan_;
    // Settings are copied and memory is shared, but the play position and looping state are not.
    b->memory_ = original->memory_;
    // If the original has no OpenAL buffer, MakeVoice returns null and the duplicate is silent.
    if (device_) b->voice_ = qm::sound::MakeVoice(*b->memory_);
    if (b->voice_) {
        // A new source starts with default pitch and gain, so the copied frequency, volume and pan
        // are applied here.
        alSourcef(b->voice_->source, AL_PITCH,
                  float(b->frequency_) / float(b->format_.nSamplesPerSec));
        b->ApplyGain();
    }
    *ppDSBufferDuplicate = b;
    return DS_OK;
}
