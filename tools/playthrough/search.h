// Look-ahead over the game's own runs: at a decision frame the process forks once per
// candidate way of playing the next stretch, each child plays its candidate for a while and
// reports how far it got, and the parent goes on with the best. The game is deterministic for
// a seed and a key sequence, so the parent's own play of the chosen candidate is the child's.
#pragma once
#include "playthrough/player.h"
#include "playthrough/view.h"

#include <vector>

namespace playthrough {

struct Candidate {
    Style style;
    Detour detour;
};

// How far a run has got: milestones first (stage cleared, holes, the boss's battle and hit
// points), then the hero's health and the distance to his next target.
double Progress(const View &v);

// The candidates tried at a decision: the current way of playing first, so it wins ties.
std::vector<Candidate> Candidates(const Style &current);

struct SearchSettings {
    long horizon = 240; // frames each candidate is played ahead
    int jobs = 2;       // children running at once
    // The current way of playing is kept without trying the others when it gains this much
    // progress over the look-ahead.
    double goodGain = 150;
};

// Called in the parent at a decision frame. Forks the children; in a child it returns the
// candidate the child plays (with `child` set); in the parent, after every child has
// reported, the best candidate.
struct Choice {
    bool child = false;
    Candidate candidate;
    double progress = 0;
};
Choice Decide(const std::vector<Candidate> &candidates, const SearchSettings &settings,
              double progressNow);

// In a child: whether its look-ahead is over at this frame; if so it reports and exits.
void ChildFrame(long frame, const View &v);

} // namespace playthrough
