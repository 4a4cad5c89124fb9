// The stage collision against the generated props: ground heights and blocking at chosen
// points on and beside each prop, worked out from the props' measurements (fence top 5,
// signboard top 66, fridge top 170, counter top 48, table top 56 with its probe slab at
// 57.75, chair seat 18) and the rest heights of the hero (1.55) and the mice (0.15).
#include "stage_fixture.h"

#include "math/matrix.h"

namespace {

using stagetest::Stage;

struct HeroCase {
    const char *what;
    D3DXVECTOR3 pos;
    float yaw;
    int16_t code;
    float gh;          // expected G_Height (kKept: left as it was)
    float tol = 2e-3f; // sloped surfaces are checked more loosely
};

constexpr float kKept = -7.0f; // a G_Height the probe must not touch

void CheckHero(int16_t stage, const HeroCase &c) {
    float gh = kKept;
    int16_t code = stage == 1   ? St1_Ray_Jiki(c.pos, c.yaw, &gh)
                   : stage == 2 ? St2_Ray_Jiki(c.pos, c.yaw, &gh)
                                : St3_Ray_Jiki(c.pos, c.yaw, &gh);
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_NEAR(gh, c.gh, c.tol) << c.what;
}

TEST_F(Stage, yard_probes_stand_the_hero_on_props_and_stop_him_at_their_sides) {
    Play(1);
    const HeroCase cases[] = {
        {"open lawn", {600, 1.55f, 600}, 0, -1, 1.55f},
        {"walking into the fence", {200, 1.55f, 155}, 0, 1, 1.55f},
        {"a low hop into the fence", {500, 4.0f, 155.5f}, 0, 1, 1.55f},
        {"standing on the fence", {200, 6.55f, 155}, 0, -1, 6.55f},
        {"on the fence at the seam", {340, 6.55f, 155}, 90, -1, 6.55f},
        {"on the fence just left of the seam, a little above it",
         {339.9f, 7.0f, 155},
         0,
         -1,
         6.55f},
        {"just right of the seam", {340.1f, 6.55f, 155.5f}, 0, -1, 6.55f},
        {"beside the fence", {200, 1.55f, 158}, 0, -1, 1.55f},
        {"nose against a signboard post", {446.5f, 1.55f, 287.5f}, 0, 2, 1.55f},
        {"back to the post", {446.5f, 1.55f, 287.5f}, 180, -1, 1.55f},
        {"under the board between the posts", {470, 1.55f, 290}, 0, -1, 1.55f},
        {"on the signboard", {470, 67.55f, 290}, 0, -1, 67.55f},
        {"near the top of the sand pile", {151, 20, 501}, 0, -1, 14.45f, 0.11f},
        {"on the pipe", {250, 25, 490}, 0, -1, 20.05f},
        {"walking through the pipe", {250, 1.55f, 490}, 0, -1, 1.55f},
    };
    for (const HeroCase &c : cases)
        CheckHero(1, c);
}

TEST_F(Stage, kitchen_probes_follow_fridge_counter_table_and_chair) {
    Play(2);
    const HeroCase cases[] = {
        {"open floor", {500, 1.55f, 300}, 0, -1, 1.55f},
        {"nose against the fridge", {622, 1.55f, 74.5f}, 180, 1, 1.55f},
        {"fridge just over a unit ahead", {622, 1.55f, 75.2f}, 180, -1, 1.55f},
        {"on the fridge", {622, 171.55f, 40}, 0, -1, 171.55f},
        {"into the counter from the floor", {200, 1.55f, 150}, 0, 2, kKept},
        {"jumping into the counter's side", {100, 20, 112}, 0, 2, kKept},
        {"on the counter", {200, 49.55f, 150}, 0, -1, 49.55f},
        {"a counter step under 1.5", {300, 48.1f, 180}, 0, -1, 49.55f},
        {"beside the counter", {200, 1.55f, 100}, 0, -1, 1.55f},
        {"on the table top", {180, 57.55f, 530}, 0, -1, 57.55f},
        {"falling onto the table", {180, 60, 530}, 0, -1, 57.55f},
        {"head against the table slab", {180, 52, 530}, 0, 3, 1.55f},
        {"under the table", {180, 1.55f, 530}, 0, -1, 1.55f},
        {"nose against a table leg", {103, 1.55f, 474.5f}, 0, 3, 1.55f},
        {"on the chair seat", {470, 19.55f, 495}, 0, -1, 19.55f},
        {"under the chair", {470, 1.55f, 495}, 0, -1, 1.55f},
    };
    for (const HeroCase &c : cases)
        CheckHero(2, c);
}

TEST_F(Stage, open_ground_has_no_prop_in_reach_before_the_warship_fights) {
    Play(2);
    Play(3);
    // Nothing of the kitchen survives into the next stage's load.
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(xMapObj[i].lpMesh, nullptr) << "prop " << i;
    for (const EXFILE &x : xMapHan)
        EXPECT_EQ(x.lpMesh, nullptr);
    // Parked by the stage load itself: the hero's first probe comes before the frame driver
    // parks it.
    EXPECT_EQ(MapObj[1].vPos, D3DXVECTOR3(1000, 0, 1000));
    CheckHero(3, {"the middle of the field", {340, 1.55f, 405}, 0, -1, 1.55f});
    CheckHero(3, {"the corner nearest the parked ship", {674, 1.55f, 754}, 0, -1, 1.55f});
}

struct MouseCase {
    const char *what;
    D3DXVECTOR3 pos;
    int16_t code;
    float gh;
};

TEST_F(Stage, mouse_probes_lift_mice_onto_props_and_leave_them_alone_elsewhere) {
    Play(1);
    const MouseCase yard[] = {
        {"far from every prop", {600, 0.15f, 700}, -2, 0.15f},
        {"on the fence", {200, 0.15f, 155}, 1, 5.15f},
        {"beside the fence", {200, 0.15f, 158}, -1, 0.15f},
        {"at a signboard post", {446.5f, 0.15f, 290}, 2, 0.15f},
        {"at the foot of the sand pile", {151, 0.15f, 571}, -1, 1.08f},
    };
    for (const MouseCase &c : yard) {
        float gh = kKept;
        D3DXVECTOR3 n(9, 9, 9), n2(9, 9, 9);
        EXPECT_EQ(St1_Ray_Enemy(c.pos, 0, &gh, &n, &n2), c.code) << c.what;
        EXPECT_NEAR(gh, c.gh, 0.1f) << c.what;
    }
    Play(2);
    const MouseCase kitchen[] = {
        {"open floor", {500, 0.15f, 300}, -2, 0.15f},
        {"in the fridge's footprint", {622, 0.15f, 40}, 1, 0.15f},
        {"at the counter's foot", {200, 0.15f, 150}, 2, 4.15f},
        {"on the counter", {200, 48.15f, 150}, 2, 48.15f},
        {"under the table", {180, 0.15f, 530}, -2, 0.15f},
        {"on the table", {180, 56.15f, 530}, 3, 56.15f},
        {"on the chair", {470, 18.15f, 495}, 4, 18.15f},
    };
    for (const MouseCase &c : kitchen) {
        float gh = kKept;
        D3DXVECTOR3 n, n2;
        EXPECT_EQ(St2_Ray_Enemy(c.pos, 0, &gh, &n, &n2), c.code) << c.what;
        EXPECT_NEAR(gh, c.gh, 2e-3f) << c.what;
    }
}

TEST_F(Stage, a_blocked_hero_loses_his_step_and_a_blocked_mouse_most_of_it) {
    Play(1);
    // A hero who stepped from z 153.5 onto the fence line goes back, keeping his height.
    D3DXVECTOR3 pos(200, 1.55f, 155), step(0.25f, 0, 1.5f);
    float gh = 0;
    Map_Ray_Jiki(&pos, 0, &gh, &step);
    EXPECT_FLOAT_EQ(pos.x, 199.75f);
    EXPECT_FLOAT_EQ(pos.z, 153.5f);
    EXPECT_FLOAT_EQ(pos.y, 1.55f);
    EXPECT_EQ(step, D3DXVECTOR3(0, 0, 0));

    // A mouse at the fence is lifted onto it and pushed back by 0.95 of its step.
    D3DXVECTOR3 mouse(200, 0.15f, 155), n;
    EXPECT_EQ(Map_Ray_Enemy(&mouse, 0, &gh, D3DXVECTOR3(0, 0, 1), &n), 1);
    EXPECT_FLOAT_EQ(mouse.z, 154.05f);
    EXPECT_NEAR(mouse.y, 5.15f, 2e-3f);

    // In the kitchen the counter gives way more: 0.55 of the step.
    Play(2);
    D3DXVECTOR3 m2(200, 0.15f, 150);
    EXPECT_EQ(Map_Ray_Enemy(&m2, 0, &gh, D3DXVECTOR3(1, 0, 0), &n), 1);
    EXPECT_FLOAT_EQ(m2.x, 199.45f);

    // A mouse far from every prop is neither lifted nor pushed.
    D3DXVECTOR3 m3(500, 0.15f, 300);
    EXPECT_EQ(Map_Ray_Enemy(&m3, 0, &gh, D3DXVECTOR3(1, 0, 0), &n), 0);
    EXPECT_EQ(m3, D3DXVECTOR3(500, 0.15f, 300));
}

TEST_F(Stage, cover_tells_spots_under_blocking_props_from_open_ones) {
    Play(2);
    EXPECT_EQ(Map_Covered({622, 0.3f, 40}), 1);   // inside the fridge
    EXPECT_EQ(Map_Covered({200, 0.3f, 150}), 1);  // inside the counter
    EXPECT_EQ(Map_Covered({180, 0.3f, 530}), 1);  // under the table
    EXPECT_EQ(Map_Covered({500, 0.3f, 300}), 0);  // open floor
    EXPECT_EQ(Map_Covered({470, 18.3f, 495}), 0); // on the chair
    Play(1);
    EXPECT_EQ(Map_Covered({200, 5.3f, 155}), 0); // on the fence
    EXPECT_EQ(Map_Covered({470, 0.3f, 290}), 1); // under the signboard
}

TEST_F(Stage, a_missing_prop_file_is_open_floor) {
    Map_Release();
    NowPlaying = 1;
    float gh = kKept;
    EXPECT_EQ(St1_Ray_Jiki({200, 1.55f, 155}, 0, &gh), -1);
    EXPECT_FLOAT_EQ(gh, 1.55f);
}

} // namespace
