// The camera over random-key runs on every stage, in ordinary play and in the boss battle that
// developer mode's G key opens: in no frame of any run does the eye stand under the ground, or
// behind a wall or prop as seen from the hero. The runs here are short; `make soak` runs them
// for longer (QM_SOAK_FRAMES).
//
// The game's trace gives the hero and the eye of every frame. The check loads the stage's
// meshes itself and asks each of them, whole and with no range test, whether its surface cuts
// the line from the hero to the eye.
#include "support/drawing.h"

#include "core/globals.h"
#include "stage/map.h"
#include "support/trace_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

int EnvInt(const char *name, int fallback) {
    const char *v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// Random play from frame 100 on, after "attack" on the title has started a new game at the
// stage asked for: running, turning, boosting, swinging and tapping lock-on. With `battle`,
// G (developer mode) destroys the holes at frame 300 and the boss battle follows.
std::string RandomKeys(unsigned seed, int frames, bool battle) {
    static const char *const kKeys[] = {"up",   "up",     "up",    "left",  "right",
                                        "down", "attack", "boost", "boost", "lock"};
    std::mt19937 rng(seed);
    std::string script = "5 attack\n";
    if (battle) script += "300 g\n";
    for (int f = 100; f < frames;) {
        int len = 5 + int(rng() % 50);
        script += std::to_string(f) + "-" + std::to_string(f + len - 1);
        int n = 1 + int(rng() % 3);
        for (int k = 0; k < n; ++k)
            script += std::string(" ") + kKeys[rng() % (sizeof(kKeys) / sizeof(kKeys[0]))];
        script += "\n";
        f += len + int(rng() % 10);
    }
    return script;
}

struct Frame {
    long frame = -1;
    int scene = -1;
    int boss = 0;
    D3DXVECTOR3 hero, eye;
};

D3DXVECTOR3 Vec(std::map<std::string, std::string> &kv, const char *key) {
    D3DXVECTOR3 v(0, 0, 0);
    if (kv.count(key)) std::sscanf(kv[key].c_str(), "%f,%f,%f", &v.x, &v.y, &v.z);
    return v;
}

std::vector<Frame> Play(int stage, unsigned seed, int frames, bool battle, std::string *log) {
    fs::path dir = fs::temp_directory_path() /
                   ("qm_camera_" + std::to_string(stage) + "_" + std::to_string(seed) + "_" +
                    std::to_string(battle) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save" / "quillmoor");
    if (battle) {
        // Windowed, game mode 2: developer mode, whose G key opens the boss battle.
        const char config[4] = {0, 0, 2, 0};
        std::ofstream(dir / "save" / "quillmoor" / "config.dat", std::ios::binary).write(config, 4);
    }
    std::ofstream(dir / "keys.txt") << RandomKeys(seed, frames, battle);
    std::string cmd = "XDG_DATA_HOME='" + (dir / "save").string() +
                      "' '" QM_GAME_EXE "' --headless --data '" QM_DATA_DIR "' --seed " +
                      std::to_string(seed) + " --stage " + std::to_string(stage) + " --frames " +
                      std::to_string(frames) + " --input '" + (dir / "keys.txt").string() +
                      "' --trace '" + (dir / "trace.txt").string() + "' > '" +
                      (dir / "log.txt").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    std::vector<Frame> out;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream in(dir / "log.txt");
        std::stringstream s;
        s << in.rdbuf();
        *log = "exit " + std::to_string(status) + "\n" + s.str();
        return out;
    }
    std::ifstream in(dir / "trace.txt");
    std::string line;
    while (std::getline(in, line)) {
        auto kv = qm_test::ParseTraceLine(line);
        Frame f;
        f.frame = std::atol(kv["frame"].c_str());
        f.scene = std::atoi(kv["scene"].c_str());
        f.boss = std::atoi(kv["boss"].c_str());
        f.hero = Vec(kv, "hero");
        f.eye = Vec(kv, "eye");
        out.push_back(f);
    }
    fs::remove_all(dir);
    return out;
}

// Where on the line from `from` to `to` the first surface of the stage's drawn meshes lies, as
// a share of the line (1 when the line is clear).
float FirstSurface(D3DXVECTOR3 from, D3DXVECTOR3 to) {
    float first = 1.0f;
    for (int16_t i = 0; i < MapObjs; ++i) {
        D3DXMATRIX world, inv;
        GetMapOBJMatrix(&world, i);
        D3DXMatrixInverse(&inv, nullptr, &world);
        D3DXVECTOR3 o, t;
        D3DXVec3TransformCoord(&o, &from, &inv);
        D3DXVec3TransformCoord(&t, &to, &inv);
        D3DXVECTOR3 d = t - o;
        BOOL hit = FALSE;
        DWORD face = 0;
        float u = 0, v = 0, dist = 0;
        D3DXIntersect(xMapObj[i].lpMesh, &o, &d, &hit, &face, &u, &v, &dist, nullptr, nullptr);
        if (hit && dist < first) first = dist;
    }
    return first;
}

class CameraSweep : public ::testing::TestWithParam<int> {};

TEST_P(CameraSweep, TheEyeNeverStandsUnderTheGroundOrBehindAWall) {
    const int stage = GetParam();
    const int frames = EnvInt("QM_SOAK_FRAMES", 2500);
    drawtest::Drawing device(true);
    ASSERT_TRUE(device.ok());
    qm::SetAssetRoot(QM_DATA_DIR);
    Map_Load(int16_t(stage));
    for (bool battle : {false, true}) {
        SCOPED_TRACE(std::string("stage ") + std::to_string(stage) +
                     (battle ? ", boss battle" : ", ordinary play"));
        std::string log;
        std::vector<Frame> run = Play(stage, unsigned(stage * 10 + battle), frames, battle, &log);
        ASSERT_EQ(run.size(), size_t(frames)) << log;
        long played = 0, fighting = 0, under = 0, behind = 0;
        int lastScene = -1;
        for (const Frame &f : run) {
            // The first line of the stage belongs to the loading screen's last frame.
            const bool drawn = f.scene == stage && lastScene == stage;
            lastScene = f.scene;
            if (!drawn) continue;
            ++played;
            fighting += f.boss >= 3;
            // The trace rounds to thousandths; the camera keeps a whole unit of room.
            if (f.eye.y < 0.5f) {
                if (++under <= 5) ADD_FAILURE() << "frame " << f.frame << ": eye at y " << f.eye.y;
            }
            D3DXVECTOR3 pivot = f.hero + D3DXVECTOR3(0.0f, 0.4f, 0.0f);
            D3DXVECTOR3 d = f.eye - pivot;
            float len = D3DXVec3Length(&d);
            float share = FirstSurface(pivot, f.eye);
            if (len > 0.0f && share * len < len - 0.5f) {
                if (++behind <= 5)
                    ADD_FAILURE() << "frame " << f.frame << ": a surface " << share * len
                                  << " from the hero, the eye " << len << " away";
            }
        }
        EXPECT_GT(played, frames / 2);
        if (battle) {
            EXPECT_GT(fighting, 0) << "the battle never began";
        }
        EXPECT_EQ(under, 0);
        EXPECT_EQ(behind, 0);
    }
    Map_Release();
}

INSTANTIATE_TEST_SUITE_P(Stages, CameraSweep, ::testing::Values(1, 2, 3));

} // namespace
