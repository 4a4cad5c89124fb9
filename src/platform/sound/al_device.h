// The one OpenAL device and context shared by the effect buffers and the music stream.
// Each user acquires it and releases it again; the device closes with its last user. When
// the machine has no audio device the game runs silently, and that is said once on stderr.
#pragma once

namespace qm::sound {

// Opens the default device on first use. Returns false when there is no device: the caller
// then behaves as a silent no-op.
bool AcquireDevice();
void ReleaseDevice();

} // namespace qm::sound
