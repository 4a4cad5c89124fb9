/*
 * Turns the text notations into Patterns and Chord lists, then derives bass, arpeggio and pad
 * Patterns from a Chord list. ParseNote is the one note-name parser: NoteNumber requires it to
 * consume the whole string, and Progression reaches it through NoteNumber with octave 3 appended
 * to the root. BassLine, Arpeggio and ChordPad keep a running start `at`, so each chord's notes
 * begin where the previous chord ended. Bad names throw std::invalid_argument, and a bad length
 * after ':' makes std::stof or std::stoi throw.
 */
#include "assetgen/music/compose.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

namespace assetgen::music {

namespace {

// Parses "c#4" from `s` at `i`: letter, accidentals, octave (may be negative).
int ParseNote(const std::string &s, size_t &i) {
    // Semitones above C for each letter, indexed by the letter minus 'a'; the result is (octave +
    // 1) * 12 plus this class, so c4 = 60 and c-1 = 0.
    static const int kLetter[7] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    if (i >= s.size()) throw std::invalid_argument("empty note");
    char c = char(std::tolower(static_cast<unsigned char>(s[i])));
    if (c < 'a' || c > 'g') throw std::invalid_argument("bad note name: " + s);
    int pc = kLetter[c - 'a'];
    ++i;
    // Accidentals stack and may push the class outside 0..11: "cb4" gives -1 + 60 = 59, the number
    // of b3. A 'b' here is always a flat, since the letter has already been read.
    while (i < s.size() && (s[i] == '#' || s[i] == 'b'))
        pc += s[i++] == '#' ? 1 : -1;
    bool neg = i < s.size() && s[i] == '-';
    if (neg) ++i;
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i])))
        throw std::invalid_argument("note without octave: " + s);
    int oct = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        oct = oct * 10 + (s[i++] - '0');
    if (neg) oct = -oct;
    // Worked example: "bb3" is letter b (11), one flat (10), octave 3, so (3 + 1) * 12 + 10 = 58.
    return (oct + 1) * 12 + pc;
}

std::vector<std::string> Tokens(const std::string &text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string t; in >> t;)
        out.push_back(t);
    return out;
}

} // namespace

int NoteNumber(const std::string &name) {
    size_t i = 0;
    int n = ParseNote(name, i);
    if (i != name.size()) throw std::invalid_argument("trailing characters in note: " + name);
    return n;
}

Pattern Melody(const std::string &text, int transpose) {
    Pattern p;
    float at = 0.f, len = 1.f;
    for (const std::string &tok : Tokens(text)) {
        size_t colon = tok.find(':');
        std::string name = tok.substr(0, colon);
        // The length is read before the name is looked at, so "r:2" and "-:2" also set the length
        // for the tokens that follow.
        if (colon != std::string::npos) len = std::stof(tok.substr(colon + 1));
        if (name == "-") {
            if (!p.notes.empty()) p.notes.back().length += len;
        } else if (name != "r") {
            p.notes.push_back({at, len, NoteNumber(name) + transpose, 0.85f});
        }
        // Trace of "e5:2 g5 a5:4": e5 at 0 for 2 steps, g5 at 2 for 2, a5 at 4 for 4, leaving `at`
        // at 8.
        at += len;
    }
    return p;
}

Pattern Drums(const std::string &grid, int pitch) {
    Pattern p;
    int step = 0;
    for (char c : grid) {
        if (c == ' ' || c == '|') continue;
        // Any other character, '.' included, is a silent step that still advances `step`; spaces
        // and '|' do not.
        float vel = c == 'X' ? 1.f : c == 'x' ? 0.8f : c == 'o' ? 0.45f : 0.f;
        if (vel > 0.f) p.notes.push_back({float(step), 1.f, pitch, vel});
        ++step;
    }
    return p;
}

std::vector<Chord> Progression(const std::string &text, int stepsPerBar) {
    std::vector<Chord> out;
    for (const std::string &tok : Tokens(text)) {
        size_t colon = tok.find(':');
        std::string name = tok.substr(0, colon);
        int steps = colon == std::string::npos ? stepsPerBar : std::stoi(tok.substr(colon + 1));
        // Root: a letter and accidentals, placed in octave 3.
        std::string rootName;
        size_t i = 0;
        rootName += name[i++];
        while (i < name.size() && (name[i] == '#' || name[i] == 'b'))
            rootName += name[i++];
        // Example: "Bbm" takes "Bb" as the root, NoteNumber("Bb3") = 58, and leaves the quality
        // "m".
        int root = NoteNumber(rootName + "3");
        std::string q = name.substr(i);
        std::vector<int> tones;
        // Qualities match by prefix, so a longer name is tested before a shorter one it starts
        // with: "maj7" and "m7b5" before "m7", and all three before "m". Text after a matched
        // prefix is ignored.
        if (q.rfind("maj7", 0) == 0)
            tones = {0, 4, 7, 11};
        else if (q.rfind("m7b5", 0) == 0)
            tones = {0, 3, 6, 10};
        else if (q.rfind("m7", 0) == 0)
            tones = {0, 3, 7, 10};
        else if (q.rfind("m9", 0) == 0)
            tones = {0, 3, 7, 10, 14};
        else if (q.rfind("dim", 0) == 0)
            tones = {0, 3, 6, 9};
        else if (q.rfind("sus4", 0) == 0)
            tones = {0, 5, 7};
        else if (q.rfind("sus2", 0) == 0)
            tones = {0, 2, 7};
        else if (q.rfind("add9", 0) == 0)
            tones = {0, 4, 7, 14};
        else if (q.rfind("m", 0) == 0)
            tones = {0, 3, 7};
        else if (q.rfind("7", 0) == 0)
            tones = {0, 4, 7, 10};
        else if (q.rfind("5", 0) == 0)
            tones = {0, 7};
        else if (q.empty())
            tones = {0, 4, 7};
        else
            throw std::invalid_argument("unknown chord: " + name);
        out.push_back({root, tones, steps});
    }
    return out;
}

Pattern BassLine(const std::vector<Chord> &chords, const std::string &rhythm, int octave,
                 float velocity) {
    std::string grid;
    for (char c : rhythm)
        if (c != ' ' && c != '|') grid += c;
    Pattern p;
    float at = 0.f;
    for (const Chord &ch : chords) {
        int base = ch.root + (octave - 3) * 12;
        for (int s = 0; s < ch.steps; ++s) {
            // `s` counts from the chord's first step, so the rhythm restarts at every chord and
            // wraps modulo its length; an empty rhythm yields no notes.
            char c = grid.empty() ? '.' : grid[size_t(s) % grid.size()];
            if (c == '.') continue;
            int len = 1;
            // A hit lasts until the next non-'.' step or the chord's end: with "x..f" the root
            // lasts 3 steps and the fifth 1.
            while (s + len < ch.steps && grid[size_t(s + len) % grid.size()] == '.')
                ++len;
            // The fallbacks are major intervals; for a "5" chord {0, 7} the third is tones[1] = 7
            // and the fifth falls back to 7.
            int third = ch.tones.size() > 1 ? ch.tones[1] : 4;
            int fifth = ch.tones.size() > 2 ? ch.tones[2] : 7;
            int pitch = base + (c == 'f' ? fifth : c == 'o' ? 12 : c == 't' ? third : 0);
            float vel = velocity * (s % 4 == 0 ? 1.f : 0.85f);
            p.notes.push_back({at + s, float(len), pitch, vel});
        }
        at += ch.steps;
    }
    return p;
}

Pattern Arpeggio(const std::vector<Chord> &chords, const std::string &order, int every, int octave,
                 float velocity) {
    std::vector<int> idx;
    for (size_t i = 0; i < order.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(order[i]))) continue;
        int v = order[i] - '0';
        // Adding 100 marks the octave lift; the loop below splits it off again with v >= 100 and v
        // %= 100.
        if (i + 1 < order.size() && order[i + 1] == '+') v += 100;
        idx.push_back(v);
    }
    Pattern p;
    float at = 0.f;
    for (const Chord &ch : chords) {
        int base = ch.root + (octave - 3) * 12;
        int k = 0;
        for (int s = 0; s < ch.steps; s += every, ++k) {
            int v = idx.empty() ? 0 : idx[size_t(k) % idx.size()];
            int up = v >= 100 ? 12 : 0;
            v %= 100;
            int n = int(ch.tones.size());
            // Indices past the chord climb octaves: with tones {0, 3, 7}, index 4 is tones[1] + 12
            // = 15 semitones above `base`, and "4+" adds 12 more.
            int pitch = base + ch.tones[size_t(v % n)] + 12 * (v / n) + up;
            float vel = velocity * (k % 2 == 0 ? 1.f : 0.8f);
            p.notes.push_back({at + s, float(every), pitch, vel});
        }
        at += ch.steps;
    }
    return p;
}

Pattern ChordPad(const std::vector<Chord> &chords, int octave, float velocity,
                 const std::string &hits) {
    Pattern p;
    float at = 0.f;
    for (const Chord &ch : chords) {
        // Each tone is folded into one octave from a fixed floor, so successive chords move
        // by small steps instead of jumping with their roots.
        const int floor = NoteNumber("g3") + (octave - 4) * 12;
        auto voice = [&](float start, float len, float vel) {
            for (size_t t = 0; t < ch.tones.size() && t < 4; ++t) {
                int n = ch.root + ch.tones[t];
                // C (root 48, tones {0, 4, 7}) folds to 60, 64, 55, next to Am's 57, 60, 64.
                while (n < floor)
                    n += 12;
                while (n >= floor + 12)
                    n -= 12;
                p.notes.push_back({start, len, n, vel});
            }
        };
        if (hits.empty()) {
            voice(at, float(ch.steps), velocity);
        } else {
            std::string grid;
            for (char c : hits)
                if (c != ' ' && c != '|') grid += c;
            for (int s = 0; s < ch.steps; ++s) {
                char c = grid[size_t(s) % grid.size()];
                if (c == '.' || c == '-') continue;
                int len = 1;
                while (s + len < ch.steps && grid[size_t(s + len) % grid.size()] == '-')
                    ++len;
                voice(at + s, float(len), velocity * (c == 'X' ? 1.f : 0.8f));
            }
        }
        at += ch.steps;
    }
    return p;
}

std::string Repeat(const std::string &text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

Pattern Append(Pattern a, const Pattern &b, float offsetSteps) {
    // `a` is taken by value and returned with `b`'s notes after its own, each shifted by
    // `offsetSteps`.
    for (Note n : b.notes) {
        n.step += offsetSteps;
        a.notes.push_back(n);
    }
    return a;
}

} // namespace assetgen::music
