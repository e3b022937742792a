// Drawn frames with the software renderer: a busy room-like scene at
// 1024 x 768 (a full-screen background, dozens of turned and scaled props,
// progress bars and three live emitters), the game's screens, and each room
// at its end, at 1024 x 768 and 1920 x 1080, beside their floor: copying a
// frame's pixels. Target: the busiest room's frame within 2.5 times the copy
// at either size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_hooks.h"
#include "bench/figures.h"
#include "engine/draw_list.h"
#include "engine/engine.h"
#include "engine/headless/harness.h"
#include "engine/render/renderer.h"
#include "engine/run/launcher.h"
#include "engine/run/script.h"
#include "menus/Mainscreen.h"
#include "rooms/WashRoomView.h"

using namespace eng;

namespace {

const char* const kProps[] = {"wash_obj_1.png",   "wash_obj_2.png",       "wash_obj_3.png",  "wash_obj_4.png",
                              "wash_WallD_1.png", "class_brushD_1.png",   "dustbin_1.png",   "panel.png",
                              "icon_dust.png",    "commonHint_arrow.png", "title_obj_1.png", "main_play.png"};
const char* const kEmitters[] = {"starParticle.plist", "fruit.plist", "spaSelectionStarsTitle.plist"};

void buildBusyScene() {
    resetForScenes(ROOMCLEAN_RESOURCES);
    Director& director = Director::instance();

    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Sprite* bg = Sprite::create("wash_bg.png");
    bg->setPosition(512, 384);
    layer->addChild(bg);
    for (int i = 0; i < 48; ++i) {
        Sprite* s = Sprite::create(kProps[i % std::size(kProps)]);
        s->setPosition(40.0f + (i % 8) * 130, 60.0f + (i / 8) * 120);
        s->setRotation(static_cast<float>(i % 4 == 0 ? 0 : i * 17));
        s->setScale(0.6f + (i % 3) * 0.2f);
        s->setOpacity(static_cast<uint8_t>(i % 5 == 0 ? 160 : 255));
        layer->addChild(s, i % 3);
    }
    for (int i = 0; i < 2; ++i) {
        ProgressBar* bar = ProgressBar::create(Sprite::create("title_dust.png"));
        bar->setPosition(300.0f + i * 400, 600);
        bar->setPercentage(40.0f + i * 30);
        layer->addChild(bar, 4);
    }
    for (int i = 0; i < 3; ++i) {
        ParticleEmitter* e = ParticleEmitter::create(kEmitters[i]);
        e->setPosition(200.0f + i * 300, 400);
        e->setDuration(-1);
        layer->addChild(e, 5);
    }
    director.runWithScene(scene);
    // Let the emitters fill up.
    for (int i = 0; i < 120; ++i) director.stepFrame(1.0 / 60);
}

struct FrameSize {
    int width, height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
const FrameSize kFrameSizes[] = {{1024, 768}, {1920, 1080}};

// The floor of a drawn frame: its pixels copied from another frame.
void BM_CopyFrame(benchmark::State& state, FrameSize size) {
    const std::size_t n = static_cast<std::size_t>(size.width) * size.height;
    std::vector<uint32_t> from(n, 0xFF336699u), to(n);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), n * sizeof(uint32_t));
        benchmark::ClobberMemory();
    }
}

// Draws the running scene over and over; the pictures are uploaded once,
// before the timing starts.
void drawRepeatedly(benchmark::State& state, FrameSize size = kFrameSizes[0]) {
    render::OffscreenCanvas canvas(size.width, size.height);
    if (!canvas.valid()) {
        state.SkipWithError("no software renderer");
        return;
    }
    canvas.draw();
    for (auto _ : state) canvas.draw();
    resetProcess(gameHooks());
}

void BM_DrawBusyFrame(benchmark::State& state) {
    buildBusyScene();
    drawRepeatedly(state);
}
BENCHMARK(BM_DrawBusyFrame)->Unit(benchmark::kMillisecond);

// The game's own screens, two seconds in: every emitter running.
template <Scene* (*createScene)()>
void BM_DrawScreen(benchmark::State& state) {
    resetForScenes(ROOMCLEAN_RESOURCES);
    Director& director = Director::instance();
    director.runWithScene(createScene());
    for (int i = 0; i < 120; ++i) director.stepFrame(1.0 / 60);
    drawRepeatedly(state);
}
BENCHMARK(BM_DrawScreen<Mainscreen::createScene>)->Name("BM_DrawTitleScreen")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawScreen<WashRoomView::createScene>)->Name("BM_DrawWashroom")->Unit(benchmark::kMillisecond);

// Gathering what the washroom shows (the window does it every frame to learn
// whether anything changed), and comparing it with the frame before.
void BM_GatherWashroomFrame(benchmark::State& state) {
    resetForScenes(ROOMCLEAN_RESOURCES);
    Director& director = Director::instance();
    director.runWithScene(WashRoomView::createScene());
    for (int i = 0; i < 120; ++i) director.stepFrame(1.0 / 60);
    DrawList before, now;
    appendFrame(before, {1024, 768});
    for (auto _ : state) {
        now.clear();
        appendFrame(now, {1024, 768});
        benchmark::DoNotOptimize(now == before);
    }
    state.counters["quads"] = static_cast<double>(now.quads.size());
    resetProcess();
}
BENCHMARK(BM_GatherWashroomFrame)->Unit(benchmark::kMicrosecond);

// Plays a room's scripted playthrough in this process, as the harness does,
// from the title to the room's end, where the star shower, the burst and the fanned-out buttons
// make the busiest picture of the room.
bool playToTheEnd(const std::string& script, FrameSize size) {
    std::string text, error;
    if (!run::readScript(std::string(ROOMCLEAN_SOURCE_DIR) + "/tests/scripts/" + script, text, error))
        return false;
    std::vector<run::ScriptCommand> commands;
    if (!run::parseScript(text, commands, &error)) return false;
    Platform platform;
    platform.assets = ROOMCLEAN_RESOURCES;
    // The pictures' density follows the frame, as in the window.
    platform.frameSize = Size(static_cast<float>(size.width), static_cast<float>(size.height));
    const GameHooks hooks = gameHooks();
    launchGame(std::move(platform), hooks);
    headless::playScript(commands, hooks, nullptr);
    return true;
}

std::size_t liveParticles(const Node* n) {
    std::size_t count = 0;
    if (auto* e = dynamic_cast<const ParticleEmitter*>(n)) count += e->getParticleCount();
    for (const Node* c : n->getChildren()) count += liveParticles(c);
    return count;
}

void BM_DrawRoomAtItsEnd(benchmark::State& state, const std::string& script, FrameSize size) {
    if (!playToTheEnd(script, size)) {
        state.SkipWithError("cannot read the playthrough script");
        return;
    }
    state.counters["particles"] = static_cast<double>(liveParticles(Director::instance().getRunningScene()));
    drawRepeatedly(state, size);
}
// One per room and frame size: every scripted playthrough,
// tests/scripts/<room>/full.txt.
std::vector<std::string> roomsWithPlaythroughs() {
    std::vector<std::string> rooms;
    const std::filesystem::path scripts = std::string(ROOMCLEAN_SOURCE_DIR) + "/tests/scripts";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scripts, ec))
        if (std::filesystem::exists(entry.path() / "full.txt"))
            rooms.push_back(entry.path().filename().string());
    std::sort(rooms.begin(), rooms.end());
    return rooms;
}

void registerFrames() {
    for (const FrameSize& size : kFrameSizes)
        benchmark::RegisterBenchmark(("BM_CopyFrame/" + size.name()).c_str(), BM_CopyFrame, size)
            ->Unit(benchmark::kMillisecond);
    for (const FrameSize& size : kFrameSizes)
        for (const std::string& room : roomsWithPlaythroughs())
            benchmark::RegisterBenchmark(("BM_DrawRoomAtItsEnd/" + room + "/" + size.name()).c_str(),
                                         BM_DrawRoomAtItsEnd, room + "/full.txt", size)
                ->Unit(benchmark::kMillisecond);
}

// The busiest room's frame at each size against its floor.
void figures(std::FILE* out, const bench::KeepingReporter& runs) {
    for (const FrameSize& size : kFrameSizes) {
        const double copy = runs.fastest("BM_CopyFrame/" + size.name());
        std::string busiest;
        for (const std::string& room : roomsWithPlaythroughs()) {
            const std::string name = "BM_DrawRoomAtItsEnd/" + room + "/" + size.name();
            if (busiest.empty() || runs.fastest(name) > runs.fastest(busiest)) busiest = name;
        }
        const double frame = runs.fastest(busiest);
        if (std::isnan(copy) || std::isnan(frame)) continue;
        std::fprintf(out,
                     "  the busiest room's frame at %s (%s): %.3f / %.3f ms, copying a frame %.3f / %.3f ms: "
                     "%.2f / %.2f times (target: at most 2.5 times)\n",
                     size.name().c_str(), busiest.c_str(), frame * 1e3, runs.median(busiest) * 1e3,
                     copy * 1e3, runs.median("BM_CopyFrame/" + size.name()) * 1e3, frame / copy,
                     runs.median(busiest) / runs.median("BM_CopyFrame/" + size.name()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerFrames();
    return bench::runAndReport(argc, argv, figures);
}
