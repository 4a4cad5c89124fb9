#include "platform/sound/music_stream.h"

#include "platform/sound/al_device.h"

#include <AL/al.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mpg123.h>
#include <mutex>
#include <thread>
#include <vector>

namespace qm::sound {

namespace {

// 12 buffers of 8192 frames hold over two seconds at 44.1 kHz: far more than the longest
// frame of the game, even when the feeder thread itself is delayed.
constexpr int kBuffers = 12;
constexpr size_t kFramesPerBuffer = 8192;
// Buffers decoded at once on a play request, so the music starts without waiting for the
// feeder; it fills the rest.
constexpr int kPrefill = 2;

void InitDecoderOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

} // namespace

struct MusicStream::Impl {
    mpg123_handle *decoder = nullptr;
    long rate = 0;
    int channels = 0;
    ALenum alFormat = AL_NONE;
    ALuint source = 0;
    ALuint buffers[kBuffers] = {};
    std::vector<ALuint> idle; // buffers not in the source's queue
    std::vector<unsigned char> pcm;
    bool endOfPiece = false;
    Mode mode = Mode::Stopped;

    std::mutex lock;
    std::condition_variable wake;
    bool quit = false;
    std::thread feeder;

    ~Impl() {
        {
            std::lock_guard<std::mutex> hold(lock);
            quit = true;
        }
        wake.notify_all();
        if (feeder.joinable()) feeder.join();
        if (source) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
            alDeleteSources(1, &source);
            alDeleteBuffers(kBuffers, buffers);
            ReleaseDevice();
        }
        if (decoder) {
            mpg123_close(decoder);
            mpg123_delete(decoder);
        }
    }

    // Decodes the next stretch of the piece into `buffer` and queues it. False at the end.
    bool FillAndQueue(ALuint buffer) {
        size_t want = kFramesPerBuffer * size_t(channels) * 2;
        pcm.resize(want);
        size_t got = 0;
        while (got < want) {
            size_t done = 0;
            int r = mpg123_read(decoder, pcm.data() + got, want - got, &done);
            got += done;
            if (r == MPG123_DONE || (r != MPG123_OK && r != MPG123_NEW_FORMAT && done == 0)) {
                endOfPiece = true;
                break;
            }
        }
        got -= got % size_t(channels * 2);
        if (got == 0) return false;
        alBufferData(buffer, alFormat, pcm.data(), ALsizei(got), ALsizei(rate));
        alSourceQueueBuffers(source, 1, &buffer);
        return true;
    }

    void FillIdle(int atMost) {
        while (!idle.empty() && !endOfPiece && atMost-- > 0) {
            ALuint b = idle.back();
            if (!FillAndQueue(b)) break;
            idle.pop_back();
        }
    }

    ALint Queued() const {
        ALint n = 0;
        alGetSourcei(source, AL_BUFFERS_QUEUED, &n);
        return n;
    }

    void DropQueue() {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        idle.assign(buffers, buffers + kBuffers);
    }

    void StartFromDecoder() {
        DropQueue();
        FillIdle(kPrefill);
        if (Queued() > 0) {
            alSourcePlay(source);
            mode = Mode::Playing;
        } else {
            mode = Mode::Stopped;
        }
        wake.notify_all();
    }

    // Called with the lock held: recycles played buffers, refills, restarts after a
    // starved queue, and notices the end of the piece.
    void Service() {
        if (mode != Mode::Playing) return;
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint b = 0;
            alSourceUnqueueBuffers(source, 1, &b);
            idle.push_back(b);
        }
        FillIdle(kBuffers);
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        // Every played buffer was taken out above, so a halted source with a queue was
        // starved, and one without a queue has reached the end of the piece.
        if (state != AL_PLAYING) {
            if (Queued() > 0)
                alSourcePlay(source);
            else if (endOfPiece)
                mode = Mode::Stopped;
        }
    }

    void FeederLoop() {
        std::unique_lock<std::mutex> hold(lock);
        while (!quit) {
            Service();
            wake.wait_for(hold, std::chrono::milliseconds(10));
        }
    }
};

std::unique_ptr<MusicStream> MusicStream::Open(const std::string &path, std::string &error) {
    InitDecoderOnce();
    auto impl = std::make_unique<Impl>();
    int err = MPG123_OK;
    impl->decoder = mpg123_new(nullptr, &err);
    if (!impl->decoder) {
        error = "cannot start the MP3 decoder";
        return nullptr;
    }
    mpg123_param(impl->decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Always 16-bit samples, whatever the piece's rate and channels.
    mpg123_format_none(impl->decoder);
    const long *rates = nullptr;
    size_t nRates = 0;
    mpg123_rates(&rates, &nRates);
    for (size_t i = 0; i < nRates; ++i)
        mpg123_format(impl->decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(impl->decoder, path.c_str()) != MPG123_OK) {
        error = mpg123_strerror(impl->decoder);
        return nullptr;
    }
    int encoding = 0;
    if (mpg123_getformat(impl->decoder, &impl->rate, &impl->channels, &encoding) != MPG123_OK ||
        (impl->channels != 1 && impl->channels != 2) || impl->rate <= 0) {
        error = "not an MP3 file";
        return nullptr;
    }
    mpg123_format_none(impl->decoder);
    mpg123_format(impl->decoder, impl->rate, impl->channels, MPG123_ENC_SIGNED_16);
    impl->alFormat = impl->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;

    if (!AcquireDevice()) {
        error = "no audio device";
        return nullptr;
    }
    alGetError();
    alGenSources(1, &impl->source);
    if (alGetError() != AL_NO_ERROR) {
        impl->source = 0;
        ReleaseDevice();
        error = "cannot create an OpenAL source";
        return nullptr;
    }
    alGenBuffers(kBuffers, impl->buffers);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &impl->source);
        impl->source = 0;
        ReleaseDevice();
        error = "cannot create OpenAL buffers";
        return nullptr;
    }
    alSourcei(impl->source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(impl->source, AL_ROLLOFF_FACTOR, 0.0f);
    impl->idle.assign(impl->buffers, impl->buffers + kBuffers);
    Impl *raw = impl.get();
    impl->feeder = std::thread([raw] { raw->FeederLoop(); });
    return std::unique_ptr<MusicStream>(new MusicStream(std::move(impl)));
}

MusicStream::MusicStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MusicStream::~MusicStream() = default;

void MusicStream::PlayFrom(long milliseconds) {
    std::lock_guard<std::mutex> hold(impl_->lock);
    off_t frame = off_t(milliseconds) * impl_->rate / 1000;
    mpg123_seek(impl_->decoder, frame, SEEK_SET);
    impl_->endOfPiece = false;
    impl_->StartFromDecoder();
}

void MusicStream::Play() {
    std::lock_guard<std::mutex> hold(impl_->lock);
    if (impl_->mode == Mode::Paused) {
        alSourcePlay(impl_->source);
        impl_->mode = Mode::Playing;
    } else if (impl_->mode == Mode::Stopped) {
        impl_->StartFromDecoder();
    }
}

void MusicStream::Pause() {
    std::lock_guard<std::mutex> hold(impl_->lock);
    if (impl_->mode != Mode::Playing) return;
    alSourcePause(impl_->source);
    impl_->mode = Mode::Paused;
}

void MusicStream::Resume() {
    std::lock_guard<std::mutex> hold(impl_->lock);
    if (impl_->mode != Mode::Paused) return;
    alSourcePlay(impl_->source);
    impl_->mode = Mode::Playing;
    impl_->wake.notify_all();
}

void MusicStream::Stop() {
    std::lock_guard<std::mutex> hold(impl_->lock);
    impl_->DropQueue();
    impl_->mode = Mode::Stopped;
}

MusicStream::Mode MusicStream::GetMode() {
    // The feeder notices the end of the piece within one of its rounds; the game's thread
    // never decodes here.
    std::lock_guard<std::mutex> hold(impl_->lock);
    return impl_->mode;
}

} // namespace qm::sound
