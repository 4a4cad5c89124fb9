// The game's scalar math. Every trigonometric and root call of the game goes through these,
// so results are the same on every machine: each evaluates the double-precision function and
// rounds once to float, instead of trusting whatever the float entry points of the C library
// do. They live in namespace gm because the names are those of the C library's own
// functions: game code calls them qualified, gm::sinf(a * gm::DegToRad), and never relies on
// `using namespace gm` (an unqualified sinf would then be ambiguous with <cmath>'s).
#pragma once
#include <cmath>

namespace gm {

// Game state keeps angles in degrees; these convert just before a rotation or trig call.
constexpr float DegToRad = 0.017453292f;
constexpr float RadToDeg = 57.295776f;

inline float sinf(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
inline float cosf(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
inline float sqrtf(float x) {
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}
inline float tanf(float x) {
    return static_cast<float>(std::tan(static_cast<double>(x)));
}
inline float atanf(float x) {
    return static_cast<float>(std::atan(static_cast<double>(x)));
}

// The cosine of the angle between two unit vectors comes from a float dot product and can
// land a rounding step outside -1..1; clamping keeps such an angle at 0 or 180 degrees
// instead of turning it into NaN, which would then spread through every later turn.
inline float acosf(float x) {
    if (x > 1.0f) x = 1.0f;
    if (x < -1.0f) x = -1.0f;
    return static_cast<float>(std::acos(static_cast<double>(x)));
}

inline float sin(float x) {
    return gm::sinf(x);
}
inline float cos(float x) {
    return gm::cosf(x);
}
inline float sqrt(float x) {
    return gm::sqrtf(x);
}

} // namespace gm
