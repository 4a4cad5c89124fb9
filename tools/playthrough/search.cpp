/*
 * Chooses how to play the next stretch by playing each candidate ahead in a forked copy of the
 * game and keeping the one that scores highest. Decide forks the children in batches and reads one
 * score from each through a pipe. Each child returns from Decide with its candidate, then calls
 * ChildFrame every frame until its look-ahead ends, scores its state with Progress, writes the
 * score and exits.
 */
#include "playthrough/search.h"

#include "app/automation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace playthrough {

namespace {

// Set in a child: the frame its look-ahead ends and the pipe it reports through.
long g_childEnd = -1;
int g_reportFd = -1;

float DistXZ(Vec a, Vec b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

bool InStage(const View &v) {
    return v.scene >= 1 && v.scene <= 3;
}

} // namespace

double Progress(const View &v) {
    if (v.scene == 9 || (InStage(v) && v.status < 0)) return -1e9; // the hero died
    if (!InStage(v)) return 1e9;                                   // the stage was left won
    double p = 0;
    const HoleView *next = nullptr;
    for (const HoleView &h : v.holes) {
        // Each hit point a hole loses is worth 10, and a downed hole gets 1000 more: a hole at hp
        // 150 adds 500, one at hp 0 adds 3000. The nearest live hole is the target whose distance
        // is subtracted below.
        p += (200 - h.hp) * 10.0 + (h.hp == 0 ? 1000.0 : 0.0);
        if (h.alive && (!next || DistXZ(v.hero, h.pos) < DistXZ(v.hero, next->pos))) next = &h;
    }
    p += v.bossFlag * 3000.0;
    // Boss damage counts only once the flag reaches 3: flag 3 with boss hp 400 adds 9000 plus
    // 12000.
    if (v.bossFlag >= 3) p += (1000 - v.bossHp) * 20.0;
    p += v.hp * 3.0 + v.ko;
    if (next)
        p -= DistXZ(v.hero, next->pos) * 2.0;
    else if (v.bossFlag == 3)
        p -= DistXZ(v.hero, v.boss) * 2.0;
    return p;
}

std::vector<Candidate> Candidates(const Style &current) {
    std::vector<Candidate> out;
    out.push_back({current, {}});
    Style s = current;
    // 1e9 puts the threshold beyond any distance, so this variant switches between never boosting
    // and boosting from 60.
    s.boostFrom = current.boostFrom < 1000 ? 1e9f : 60;
    out.push_back({s, {}});
    s = current;
    s.standOff = current.standOff > 0 ? 0 : 12;
    out.push_back({s, {}});
    s = current;
    s.circle = -current.circle;
    s.standOff = current.standOff > 0 ? current.standOff : 12;
    out.push_back({s, {}});
    const Detour detours[] = {
        {kUp | kLeft, 25}, {kUp | kRight, 25}, {kUp | kBoost, 40}, {kBoost, 6}, {kDown, 1}, {0, 20},
    };
    for (const Detour &d : detours)
        out.push_back({current, d});
    return out;
}

Choice Decide(const std::vector<Candidate> &candidates, const SearchSettings &settings,
              double progressNow) {
    const long start = qm::CurrentFrame();
    std::vector<double> scores(candidates.size(), -2e9);
    size_t next = 0;
    while (next < candidates.size()) {
        struct Running {
            pid_t pid;
            int fd;
            size_t index;
        };
        std::vector<Running> batch;
        for (int j = 0; j < settings.jobs && next < candidates.size(); ++j, ++next) {
            int fds[2];
            if (::pipe(fds) != 0) break;
            std::fflush(nullptr);
            pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                g_reportFd = fds[1];
                g_childEnd = start + settings.horizon;
                // The child leaves at once with its candidate and its end frame set, so it plays
                // on from this same frame.
                return {true, candidates[next], 0};
            }
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                break;
            }
            batch.push_back({pid, fds[0], next});
        }
        if (batch.empty()) break;
        for (const Running &r : batch) {
            double score;
            // A child that exits without writing keeps -2e9, which is below any score Progress can
            // give, so it never wins over one that reported.
            if (::read(r.fd, &score, sizeof score) == ssize_t(sizeof score))
                scores[r.index] = score;
            ::close(r.fd);
            int status = 0;
            ::waitpid(r.pid, &status, 0);
        }
        // Index 0 is in any non-empty first batch, so when the current way gains enough, the rest
        // are never forked and keep -2e9.
        if (scores[0] - progressNow >= settings.goodGain) break;
    }
    size_t best = 0;
    for (size_t i = 1; i < scores.size(); ++i)
        if (scores[i] > scores[best]) best = i;
    return {false, candidates[best], scores[best]};
}

void ChildFrame(long frame, const View &v) {
    if (g_reportFd < 0) return;
    // The child plays on until its end frame unless the stage is left or the hero's status goes
    // negative first.
    if (frame < g_childEnd && InStage(v) && v.status >= 0) return;
    double p = Progress(v);
    // An earlier finish beats a later one; an earlier death is worse than a later one.
    if (p >= 1e9) p += double(g_childEnd - frame);
    if (p <= -1e9) p -= double(g_childEnd - frame);
    (void)!::write(g_reportFd, &p, sizeof p);
    ::_exit(0);
}

} // namespace playthrough
