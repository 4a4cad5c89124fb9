/*
 * Emulates the command-string music interface for a single device under the alias "bgm".
 * mciSendStringA takes the global lock, clears the reply and passes the command to Run, which
 * splits off the verb. "open" goes to Open with its raw argument text, because the path may hold
 * spaces. Every other verb is split into words and must name "bgm" on an open device. The shared
 * gBgm records whether the alias is open and owns its MusicStream. A null stream with open set is
 * the silent path, on which the play, pause, resume and stop commands do nothing and still return
 * 0.
 */
#include "platform/sound/mci.h"

#include "platform/sound/music_stream.h"
#include "platform/win/files.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace {

using qm::sound::MusicStream;

// The one alias. `stream` is null while it is open on the silent path (no device).
struct Device {
    // Set from a successful open until close; this flag, not the stream, decides whether commands
    // on "bgm" are accepted.
    bool open = false;
    std::unique_ptr<MusicStream> stream;
};

// Serialises every command, because gBgm is shared by all callers of mciSendStringA.
std::mutex gLock;
Device gBgm;

// Keywords and the alias are matched without regard to case.
bool Same(const std::string &a, const char *b) {
    return ::strcasecmp(a.c_str(), b) == 0;
}

// An all-whitespace string gives "", so "  play bgm \r\n" becomes "play bgm" and "   " becomes
// empty.
std::string Trim(const std::string &s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Splits on any run of whitespace: "play  bgm\tfrom 0" gives {"play","bgm","from","0"}, and ""
// gives no words; the unsigned char cast keeps isspace defined for bytes above 127.
std::vector<std::string> Words(const std::string &s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        if (i >= s.size()) break;
        size_t j = i;
        while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])))
            ++j;
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// snprintf keeps at most len-1 characters and always terminates; a null or zero-length buffer is
// left untouched.
void Reply(LPSTR out, UINT len, const char *text) {
    if (!out || len == 0) return;
    std::snprintf(out, len, "%s", text);
}

// Finds the keyword `word` as a whole word in `s`, from the right (a path may hold spaces,
// but never the keywords that follow it).
size_t FindKeyword(const std::string &s, const char *word) {
    const size_t n = std::strlen(word);
    // Walks i from the last index down, so the first hit is the rightmost; a keyword at index 0
    // never matches, since it needs whitespace before it.
    for (size_t i = s.size(); i-- > 0;) {
        if (i + n > s.size()) continue;
        bool startOk = i > 0 && std::isspace(static_cast<unsigned char>(s[i - 1]));
        bool endOk = i + n == s.size() || std::isspace(static_cast<unsigned char>(s[i + n]));
        if (startOk && endOk && ::strncasecmp(s.c_str() + i, word, n) == 0) return i;
    }
    return std::string::npos;
}

// "open PATH [type T] alias bgm", PATH plain (spaces allowed) or in double quotes.
MCIERROR Open(const std::string &args) {
    std::string path, options;
    if (!args.empty() && args[0] == '"') {
        size_t close = args.find('"', 1);
        // An unclosed quote leaves no usable path.
        if (close == std::string::npos) return MCIERR_MISSING_PARAMETER;
        path = args.substr(1, close - 1);
        options = " " + args.substr(close + 1);
    } else {
        // Keyword pairs are taken off the end; what is left is the path.
        std::string rest = args;
        for (;;) {
            // Trace for `C:\My Music\a.mp3 type mpegvideo alias bgm`: the first round moves "
            // alias bgm" into options, the second " type mpegvideo", and then only two words
            // remain, so the loop stops with the path intact.
            std::vector<std::string> w = Words(rest);
            if (w.size() < 3 || !(Same(w[w.size() - 2], "alias") || Same(w[w.size() - 2], "type")))
                break;
            // The last word is cut off before searching, so a keyword's own value is never taken
            // for the keyword.
            size_t at =
                FindKeyword(rest.substr(0, rest.size() - w.back().size()), w[w.size() - 2].c_str());
            if (at == std::string::npos) break;
            options = " " + rest.substr(at) + options;
            rest = Trim(rest.substr(0, at));
        }
        path = rest;
    }
    if (path.empty()) return MCIERR_MISSING_PARAMETER;
    std::vector<std::string> opt = Words(options);
    std::string alias;
    // Options come in keyword/value pairs; an odd count is a missing parameter, and a later alias
    // overrides an earlier one.
    for (size_t i = 0; i < opt.size(); i += 2) {
        if (i + 1 >= opt.size()) return MCIERR_MISSING_PARAMETER;
        if (Same(opt[i], "alias"))
            alias = opt[i + 1];
        else if (!Same(opt[i], "type"))
            return MCIERR_UNRECOGNIZED_KEYWORD;
    }
    // An open with no alias leaves alias empty and fails here too.
    if (!Same(alias, "bgm")) return MCIERR_UNRECOGNIZED_KEYWORD;
    if (gBgm.open) return MCIERR_DUPLICATE_ALIAS;

    std::string real = qm::ResolveAssetPath(path.c_str());
    struct stat st;
    // Checking first gives MCIERR_FILE_NOT_FOUND for a missing path or a directory, instead of a
    // decoder error.
    if (::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "quillmoor: music: cannot open %s: no such file\n", real.c_str());
        return MCIERR_FILE_NOT_FOUND;
    }
    std::string error;
    std::unique_ptr<MusicStream> stream = MusicStream::Open(real, error);
    // This exact text is what MusicStream::Open reports when no audio device exists; the open then
    // succeeds with a null stream.
    if (!stream && error != "no audio device") {
        std::fprintf(stderr, "quillmoor: music: cannot play %s: %s\n", real.c_str(), error.c_str());
        return MCIERR_INVALID_FILE;
    }
    gBgm.open = true;
    gBgm.stream = std::move(stream);
    return 0;
}

MCIERROR Play(const std::vector<std::string> &w) {
    // "play bgm" plays without a position.
    if (w.size() == 2) {
        if (gBgm.stream) gBgm.stream->Play();
        return 0;
    }
    if (w.size() != 4 || !Same(w[2], "from")) return MCIERR_UNRECOGNIZED_KEYWORD;
    char *end = nullptr;
    long from = std::strtol(w[3].c_str(), &end, 10);
    // end must reach the terminator, so "10ms" is rejected; "play bgm from 1500" reaches
    // PlayFrom(1500).
    if (*end != '\0' || from < 0) return MCIERR_BAD_INTEGER;
    if (gBgm.stream) gBgm.stream->PlayFrom(from);
    return 0;
}

MCIERROR Status(const std::vector<std::string> &w, LPSTR out, UINT len) {
    if (w.size() != 3 || !Same(w[2], "mode")) return MCIERR_UNRECOGNIZED_KEYWORD;
    // With no stream, the mode is always reported as stopped.
    MusicStream::Mode mode = gBgm.stream ? gBgm.stream->GetMode() : MusicStream::Mode::Stopped;
    Reply(out, len,
          mode == MusicStream::Mode::Playing  ? "playing"
          : mode == MusicStream::Mode::Paused ? "paused"
                                              : "stopped");
    return 0;
}

MCIERROR Run(const std::string &command, LPSTR out, UINT len) {
    std::string cmd = Trim(command);
    if (cmd.empty()) return MCIERR_MISSING_COMMAND_STRING;
    size_t verbEnd = cmd.find_first_of(" \t");
    std::string verb = cmd.substr(0, verbEnd);
    // open is dispatched before the word split so that spaces inside the path survive.
    if (Same(verb, "open"))
        return Open(verbEnd == std::string::npos ? "" : Trim(cmd.substr(verbEnd)));

    std::vector<std::string> w = Words(cmd);
    static const char *const kVerbs[] = {"play", "status", "pause", "resume", "stop", "close"};
    bool known = false;
    for (const char *v : kVerbs)
        known = known || Same(verb, v);
    // The verb is checked before the device, so "foo bgm" gives MCIERR_UNRECOGNIZED_COMMAND, not a
    // device error.
    if (!known) return MCIERR_UNRECOGNIZED_COMMAND;
    if (w.size() < 2) return MCIERR_MISSING_PARAMETER;
    if (!Same(w[1], "bgm") || !gBgm.open) return MCIERR_INVALID_DEVICE_NAME;

    if (Same(verb, "play")) return Play(w);
    if (Same(verb, "status")) return Status(w, out, len);
    // pause, resume, stop and close take no words after the alias.
    if (w.size() != 2) return MCIERR_UNRECOGNIZED_KEYWORD;
    if (Same(verb, "pause")) {
        if (gBgm.stream) gBgm.stream->Pause();
    } else if (Same(verb, "resume")) {
        if (gBgm.stream) gBgm.stream->Resume();
    } else if (Same(verb, "stop")) {
        if (gBgm.stream) gBgm.stream->Stop();
    } else {
        // Destroying the stream runs Impl's destructor, which joins the feeder thread and deletes
        // the OpenAL source and buffers.
        gBgm.stream.reset();
        gBgm.open = false;
    }
    return 0;
}

} // namespace

MCIERROR mciSendStringA(LPCSTR lpstrCommand, LPSTR lpstrReturnString, UINT uReturnLength, HWND) {
    std::lock_guard<std::mutex> hold(gLock);
    // Cleared first, so every failure path leaves an empty reply.
    Reply(lpstrReturnString, uReturnLength, "");
    if (!lpstrCommand) return MCIERR_MISSING_COMMAND_STRING;
    return Run(lpstrCommand, lpstrReturnString, uReturnLength);
}
