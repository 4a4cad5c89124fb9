// The band: drums and pitched instruments as synthesizer voices, each an Instrument the
// sequencer can play. Every instrument is deterministic (its noise is seeded by the note).
#pragma once
#include "assetgen/music/sequencer.h"

namespace assetgen::music {

// Drums (the pitch is ignored, except by the toms).
Instrument Kick();
Instrument Snare();
Instrument Clap();
Instrument HatClosed();
Instrument HatOpen();
Instrument Crash();
Instrument Tom();
Instrument Shaker();

// Bass.
Instrument SawBass(float brightness = 1.f); // a filtered saw with a plucked filter envelope
Instrument SubBass();                       // round and soft, for the calm pieces
// Leads and chords.
Instrument SquareLead(float pulse = 0.5f); // chip-like lead with a delayed vibrato
Instrument SawLead();                      // two detuned saws, for the driving themes
Instrument Pad(float brightness = 1.f);    // slow detuned saws, a wash of harmony
Instrument Strings();                      // a bowed ensemble, swelling
Instrument Brass();                        // a short brassy stab with a filter swell
Instrument Pluck();                        // a harp-like plucked string
Instrument Bell();                         // FM bell, glassy and long
Instrument EPiano();                       // FM electric piano
Instrument Flute();                        // breathy sine with vibrato
Instrument Organ();                        // drawbar organ, steady

} // namespace assetgen::music
