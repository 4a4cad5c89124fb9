// MP3 encoding with LAME: 44100 Hz stereo, constant bit rate. The output is the same bytes on
// every run: no ID3 tag (it would carry nothing but could carry dates), and the LAME info
// frame written in front records the encoder delay and padding, so a gapless decoder gives
// back exactly the samples encoded and a looping piece has no hole at its seam.
#pragma once
#include "assetgen/core/registry.h"
#include "assetgen/music/sequencer.h"

namespace assetgen::music {

// Throws std::runtime_error when the encoder cannot be set up.
Bytes EncodeMp3(const Stereo &pcm, int kbps = 128);

// The recipe of a music file: render the song as a loop and encode it.
Bytes SongToMp3(const Song &song);

} // namespace assetgen::music
