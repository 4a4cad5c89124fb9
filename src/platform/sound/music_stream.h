// One MP3 piece decoded with libmpg123 and streamed through a queue of OpenAL buffers into
// one source. A feeder thread keeps the queue full, so a long frame of the game (a whole
// stage loading) does not starve the music.
#pragma once

#include <memory>
#include <string>

namespace qm::sound {

class MusicStream {
  public:
    enum class Mode { Stopped, Playing, Paused };

    // Opens and checks the file (`error` tells why when null is returned). Requires the
    // OpenAL device, which the stream holds until it is destroyed.
    static std::unique_ptr<MusicStream> Open(const std::string &path, std::string &error);
    ~MusicStream();

    void PlayFrom(long milliseconds); // from a position; the start is 0
    void Play();                      // from wherever the piece stands
    void Pause();
    void Resume();
    void Stop();
    Mode GetMode();

    MusicStream(const MusicStream &) = delete;
    MusicStream &operator=(const MusicStream &) = delete;

  private:
    struct Impl;
    explicit MusicStream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace qm::sound
