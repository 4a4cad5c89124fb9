// The game's sound files as small tones written by the tests, one distinct pitch per file,
// under a Data folder of their own.
#pragma once
#include "audio/sound_fixtures.h"

#include <string>
#include <sys/stat.h>
#include <vector>

namespace qmtest {

// One test sound file. dir is a folder below Data/SOUND, rate and seconds set the length of the
// PCM data, and hz is the tone's pitch.
struct EffectFile {
    const char *dir; // below Data/SOUND
    const char *name;
    int rate;
    double seconds;
    double hz;
};

inline const std::vector<EffectFile> &EffectFiles() {
    // Built once on first call. Every entry has its own pitch, mostly 20 Hz apart from 300 to 760,
    // with the throw at 1000 Hz, so a captured tone tells which file played.
    static const std::vector<EffectFile> files = {
        {"効果音", "DamageB@11.wav", 11025, 1.0, 300},
        {"効果音", "SLUDGE.wav", 22050, 1.0, 320},
        {"効果音", "MissB@11.wav", 11025, 1.0, 340},
        {"効果音", "bigshot1.wav", 22050, 1.0, 360},
        {"効果音", "BoomB@11.wav", 11025, 1.0, 380},
        {"効果音", "laser02.wav", 22050, 1.0, 400},
        {"効果音", "jump.wav", 22050, 1.0, 420},
        {"効果音", "be-chick.wav", 22050, 1.0, 440},
        {"効果音", "pochi01@11.wav", 11025, 1.0, 460},
        {"効果音", "Throw01@22.wav", 22050, 0.25, 1000},
        {"効果音", "Beep019@16.wav", 16000, 1.0, 500},
        {"効果音", "ClothF2.wav", 22050, 1.0, 520},
        {"効果音", "pochi03@11.wav", 11025, 1.0, 540},
        {"効果音", "poyon2.wav", 22050, 1.0, 560},
        {"効果音", "rakka.wav", 22050, 1.0, 580},
        {"効果音", "bom12.wav", 22050, 1.0, 600},
        {"効果音", "suna.wav", 22050, 1.0, 620},
        {"効果音", "gogo.wav", 22050, 1.0, 640},
        {"効果音", "rocket.wav", 16000, 1.0, 660},
        {"効果音", "CleanerA@08.wav", 8000, 1.0, 680},
        {"効果音", "MachineGunA@08.wav", 12000, 1.0, 700},
        {"効果音", "AlarumA@08.wav", 8000, 0.3, 720},
        {"BGM", "Win2.wav", 22050, 0.5, 740},
        {"BGM", "Lost.wav", 22050, 0.5, 760},
    };
    return files;
}

// Creates root and then each nested folder in turn, for example root/Data, then root/Data/SOUND.
// mkdir failures, such as a folder that already exists, are ignored, so repeated calls on one root
// are harmless.
inline void MakeDirs(const std::string &root, const std::vector<std::string> &dirs) {
    std::string path = root;
    ::mkdir(path.c_str(), 0755);
    for (const std::string &d : dirs) {
        path += "/" + d;
        ::mkdir(path.c_str(), 0755);
    }
}

// Writes every effect and jingle under root/Data/SOUND and returns root.
inline std::string MakeSoundData(const std::string &root) {
    // Both folders must exist before any file is written into them.
    MakeDirs(root, {"Data", "SOUND", "効果音"});
    MakeDirs(root, {"Data", "SOUND", "BGM"});
    for (const EffectFile &f : EffectFiles())
        WriteBytes(root + "/Data/SOUND/" + f.dir + "/" + f.name, ToneWav(f.rate, f.seconds, f.hz));
    return root;
}

// Writes an MP3 piece under root/Data/SOUND/BGM.
inline void MakeMusic(const std::string &root, const char *name,
                      const std::vector<int16_t> &samples, int rate) {
    // Creates the BGM folder itself, so a piece can be added to a root that MakeSoundData never
    // prepared.
    MakeDirs(root, {"Data", "SOUND", "BGM"});
    WriteBytes(root + "/Data/SOUND/BGM/" + name, EncodeMp3(samples, rate));
}

} // namespace qmtest
