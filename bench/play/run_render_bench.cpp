// run_render_bench: a frame of the run scene drawn by SDL's software renderer into a hidden
// window: the scripted player on the first floor (warrior, seed 7) with the HUD and the minimap,
// topped up to 75 live enemies around it. Reports the mean and median whole frame (the world's
// step with its drawing), the drawing alone, the drawing with the tile layers switched off (their
// share), a bare clear and present of the window (the floor), and side by side the same frame on
// the headless device. Aim: a frame within 4 ms.
// It needs a display (run it under Xvfb); without one it says so and exits 0. Run from the source
// folder (it reads data/).
//
//   run_render_bench [frames]   measured frames (default 300)
#include "enemies/enemy.h"
#include "enemies/enemy_creation.h"
#include "enemies/enemy_template.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/hidden_window.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_service.h"
#include "engine/render/tile_layer.h"
#include "assembly/game_manager.h"
#include "player/character.h"
#include "player/player_controller.h"
#include "support/scripted_player.h"
#include "support/shipped_game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Duskreach;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEnemies = 75;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

struct Figures {
    double mean = 0.0, median = 0.0, worst = 0.0;
};

Figures Summarise(std::vector<double> ms) {
    Figures f;
    if (ms.empty()) return f;
    for (double m : ms) f.mean += m;
    f.mean /= static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.worst = ms.back();
    return f;
}

bool Playing() {
    const Foundation::GameManager* run = Foundation::GameManager::Instance();
    const Player::Character* c = run ? run->GetCharacter() : nullptr;
    return c && run->currentDungeonFloor == 0 && c->playerController->inputEnabled() && !run->MessageOn();
}

int LiveEnemies() {
    int alive = 0;
    for (const Enemies::Enemy* e : Enemies::Enemy::AliveEnemies()) alive += e != nullptr;
    return alive;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(30, std::atoi(argv[1])) : 300;
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    std::string whyNot;
    auto window = Engine::CreateHiddenWindowGraphics({1280, 720}, whyNot);
    if (!window) {
        std::printf("run_render_bench: skipped: %s. Run it with a display, e.g. under Xvfb.\n", whyNot.c_str());
        return 0;
    }
    Engine::Random::InitState(7);
    Engine::SharedRandom::Seed(7);
    Engine::Guid::Seed(7);
    Testing::ShippedGame game;
    if (!game.EnterTitle()) {
        std::fprintf(stderr, "the title did not load the classes\n");
        return 1;
    }
    game.LoadRun("Warrior");
    Testing::ScriptedPlayer player(game.world());
    if (!player.PlayUntil(Playing, 120.f)) {
        std::fprintf(stderr, "the first floor did not start\n");
        return 1;
    }
    auto kind = Enemies::LoadEnemyKind("Enemies/Skeleton");
    if (!kind) {
        std::fprintf(stderr, "no enemy kind to fill the room with\n");
        return 1;
    }
    // A ring of newcomers around the player (the walls push out any that land in them).
    const Engine::Vec3 at = Foundation::GameManager::Instance()->GetCharacter()->object().position();
    for (int i = 0; LiveEnemies() < kEnemies && i < 4 * kEnemies; ++i) {
        const float a = static_cast<float>(i) * 0.61f, r = 3.f + static_cast<float>(i % 5);
        // Bodies of their own: the floor's pool holds only the floor's own share.
        const Engine::Vec3 p{at.x + r * std::cos(a), at.y + r * std::sin(a), 0.f};
        Engine::Object& body = game.world().Instantiate(Enemies::EnemyTemplate());
        body.SetPosition(p);
        Enemies::Enemy& enemy = *body.GetComponent<Enemies::Enemy>();
        enemy.SetUpEnemyPrefab(kind->look);
        enemy.InitialiseEnemy(kind->details, 100 + i, p, Enemies::PhaseList(kind->phases));
    }
    Engine::World& world = game.world();
    Engine::RenderService& render = world.GetService<Engine::RenderService>();
    std::vector<Engine::TileLayer*> tiles;

    // Headless and window passes interleave, so the machine's load falls on both alike.
    std::vector<double> headlessFrame, windowFrame, draw, drawNoTiles;
    int triangles = 0, batches = 0;
    auto pass = [&](bool windowed, int count) {
        for (int f = 0; f < count; ++f) {
            player.BeforeFrame();
            const auto t0 = Clock::now();
            world.Step(Testing::ScriptedPlayer::kFrame);
            const double ms = Ms(t0);
            player.AfterFrame();
            if (!windowed) {
                headlessFrame.push_back(ms);
                continue;
            }
            windowFrame.push_back(ms);
            triangles = render.lastFrameStats().triangles;
            batches = render.lastFrameStats().batches;
            auto t1 = Clock::now();
            render.Render();
            draw.push_back(Ms(t1));
        }
    };
    // The not-drawn rounds switch drawing off: the same world, frame for frame, with no painter.
    render.SetDevice(std::move(window));
    pass(true, 60);  // warm: text images, pools, vertex room
    windowFrame.clear();
    draw.clear();
    drawNoTiles.clear();
    const int rounds = 5;
    for (int r = 0; r < rounds && !player.stuck(); ++r) {
        render.SetEnabled(false);
        pass(false, frames / rounds);
        render.SetEnabled(true);
        pass(true, frames / rounds);
    }
    // DUSKREACH_RENDER_SHOT=FILE.png: the measured scene as a picture, to see what is drawn.
    if (const char* shot = std::getenv("DUSKREACH_RENDER_SHOT")) {
        std::string path = shot;
        render.RequestCapture([path](const Engine::Bitmap& image) {
            if (!Engine::WritePngFile(path, image)) std::fprintf(stderr, "could not write %s\n", path.c_str());
        });
        render.Render();
    }
    // Last, as switching the layers off and on again changes their place among equals.
    world.FindObjectsOfType(tiles);
    for (Engine::TileLayer* t : tiles) t->SetEnabled(false);
    for (int f = 0; f < frames / rounds; ++f) {
        const auto t1 = Clock::now();
        render.Render();
        drawNoTiles.push_back(Ms(t1));
    }
    for (Engine::TileLayer* t : tiles) t->SetEnabled(true);
    // The floor under any frame: the window's pixels cleared and shown, nothing drawn.
    std::vector<double> bare;
    Engine::GraphicsDevice& device = render.device();
    for (int f = 0; f < frames / rounds; ++f) {
        const auto t1 = Clock::now();
        device.BeginFrame({0.f, 0.f, 0.f, 1.f});
        device.Present();
        bare.push_back(Ms(t1));
    }
    const int alive = LiveEnemies();
    const Figures w = Summarise(windowFrame), h = Summarise(headlessFrame), d = Summarise(draw), n = Summarise(drawNoTiles);
    const Figures b = Summarise(bare);
    std::printf("run scene, hidden 1280x720 window, software renderer: %d live enemies, %zu tile layers, %d triangles, %d batches\n",
                alive, tiles.size(), triangles, batches);
    std::printf("%-34s %9s %9s %9s\n", "", "mean ms", "median ms", "worst ms");
    std::printf("%-34s %9.3f %9.3f %9.3f   aim <= 4 ms: %s\n", "whole frame, drawn", w.mean, w.median, w.worst,
                w.median <= 4.0 ? "met" : "NOT MET");
    std::printf("%-34s %9.3f %9.3f %9.3f\n", "drawing alone", d.mean, d.median, d.worst);
    std::printf("%-34s %9.3f %9.3f %9.3f   tiles' share %.0f %%\n", "drawing, tile layers off", n.mean, n.median, n.worst,
                d.median > 0.0 ? 100.0 * (d.median - n.median) / d.median : 0.0);
    std::printf("%-34s %9.3f %9.3f %9.3f   floor: what any drawn frame costs at least\n", "clear and present, nothing drawn", b.mean,
                b.median, b.worst);
    std::printf("%-34s %9.3f %9.3f %9.3f   side by side: drawn frame %.1fx the undrawn one\n", "whole frame, not drawn", h.mean,
                h.median, h.worst, h.median > 0.0 ? w.median / h.median : 0.0);
    if (alive < kEnemies / 2) std::printf("note: only %d enemies were alive at the end\n", alive);
    return 0;
}
