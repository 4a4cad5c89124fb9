#include "assetgen/music/mp3.h"

#include <lame/lame.h>

#include <memory>
#include <stdexcept>

namespace assetgen::music {

namespace {
struct LameDeleter {
    void operator()(lame_global_flags *g) const { lame_close(g); }
};
} // namespace

Bytes EncodeMp3(const Stereo &pcm, int kbps) {
    std::unique_ptr<lame_global_flags, LameDeleter> gf(lame_init());
    if (!gf) throw std::runtime_error("lame_init failed");
    lame_set_in_samplerate(gf.get(), synth::kRate);
    lame_set_out_samplerate(gf.get(), synth::kRate);
    lame_set_num_channels(gf.get(), 2);
    lame_set_mode(gf.get(), JOINT_STEREO);
    lame_set_brate(gf.get(), kbps);
    lame_set_VBR(gf.get(), vbr_off);
    // Quality 5 is LAME's "fast" psychoacoustics: no audible loss at 128 kb/s for these
    // synthesized mixes, at twice the speed of the default, which keeps the build quick.
    lame_set_quality(gf.get(), 5);
    lame_set_write_id3tag_automatic(gf.get(), 0);
    lame_set_bWriteVbrTag(gf.get(), 1);
    if (lame_init_params(gf.get()) < 0) throw std::runtime_error("lame_init_params failed");

    const size_t n = std::min(pcm.left.size(), pcm.right.size());
    Bytes out;
    out.reserve(n * size_t(kbps) / 8 * 1000 / synth::kRate + 16384);
    const size_t chunk = 8192;
    std::vector<unsigned char> buf(chunk * 5 / 4 + 7200);
    for (size_t at = 0; at < n; at += chunk) {
        int count = int(std::min(chunk, n - at));
        int got =
            lame_encode_buffer_ieee_float(gf.get(), pcm.left.data() + at, pcm.right.data() + at,
                                          count, buf.data(), int(buf.size()));
        if (got < 0) throw std::runtime_error("lame_encode_buffer failed");
        out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    int got = lame_encode_flush(gf.get(), buf.data(), int(buf.size()));
    if (got < 0) throw std::runtime_error("lame_encode_flush failed");
    out.insert(out.end(), buf.begin(), buf.begin() + got);

    // The first frame was a placeholder; now that the length is known, fill it in.
    std::vector<unsigned char> tag(2880);
    size_t tagSize = lame_get_lametag_frame(gf.get(), tag.data(), tag.size());
    if (tagSize > 0 && tagSize <= out.size())
        std::copy(tag.begin(), tag.begin() + long(tagSize), out.begin());
    return out;
}

Bytes SongToMp3(const Song &song) {
    return EncodeMp3(RenderSong(song));
}

} // namespace assetgen::music
