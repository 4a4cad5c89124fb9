// The game's cast as 2D cartoon pictures: the hero (a small round-headed boy with a red scarf)
// and the mice (grey, big round ears, pink nose and tail). One drawing of each, posed by a few
// parameters, keeps every screen in one friendly outlined style.
#pragma once
#include "assetgen/paint/paint.h"

namespace assetgen::paint {

enum class Eyes { Open, Happy, Spiral, Squeeze, Tired, Fierce };
enum class Mouth { Smile, Grin, Open, Wobble, Frown, Flat };
enum class Held { None, Knife, Kendama, Kunai, Tuna };

struct HeroPose {
    float dir = 1;       // +1 faces right, -1 left
    float frontArm = 30; // arm angles in degrees from hanging down, towards the facing side
    float backArm = -20;
    float stride = 0; // -1..1: legs apart as in running
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Smile;
    Held held = Held::None;
    bool scarfFlying = true;
};

// Draws the hero standing on (x, feetY), `height` pixels tall.
void DrawHero(Image &img, float x, float feetY, float height, const HeroPose &pose = {});
// The hero's head alone (status icons, small portraits), radius r.
void DrawHeroHead(Image &img, float cx, float cy, float r, Eyes eyes, Mouth mouth, float dir = 0);

struct MousePose {
    float dir = -1;    // the way the mouse looks
    bool angry = true; // eyebrows of a mouse on the attack
    float armsUp = 0;  // 0..1: raises the little hands (cheering, charging)
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Grin;
    Rgba fur = Rgb(0x9AA0A8);
};

// Draws a mouse standing on (x, feetY), `height` pixels tall (ears included).
void DrawMouse(Image &img, float x, float feetY, float height, const MousePose &pose = {});

// A little battery (the hero's energy pickup), centred, `h` tall, lying when `angle` is 90.
void DrawBattery(Image &img, float cx, float cy, float h, float angle = 0);

} // namespace assetgen::paint
