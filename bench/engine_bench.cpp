// The cost of the engine's frame: tweened nodes beside their floor (the same
// tweens over a flat array), touch dispatch, and a frame of a room-sized
// scene; each figure against its target at the end.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/tween_floor.h"
#include "engine/engine.h"
#include "engine/run/launcher.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60;

// Steps the frames the benchmark asks for and tells the nanoseconds each
// running action took in a frame.
template <class Frame>
void timeActions(benchmark::State& state, int actions, Frame frame) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    state.counters["ns_per_action"] = ns / (static_cast<double>(state.iterations()) * actions);
}

// The reset comes before the asset root and the scene are set up, so a benchmark measures its own
// scene. The caller gets a layer that already hangs in the running scene, one frame old.
Layer* freshScene() {
    resetProcess();
    setAssetRoot(ROOMCLEAN_RESOURCES);
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Director::instance().runWithScene(scene);
    Director::instance().stepFrame(kFrame);
    return layer;
}

// One looping tween per node: eased move, scale and rotate, a delay and a
// call-back, as the rooms' bobbing arrows and pulsing buttons do.
ActionPtr tween(int i, int* calls) {
    // Spreads the targets over a 1024 x 768 area: node 1000 gets x = 1000 and y = 232, so its
    // first move goes to (1020, 272).
    const float x = static_cast<float>(i % 1024), y = static_cast<float>(i % 768);
    // The second half undoes the first, so every round after the first begins from the same pose.
    // A round lasts 1.6 s, or 96 frames, and adds one to *calls, which must therefore outlive the
    // action.
    return act::repeatForever(
        act::seq(act::backOut(act::moveTo(0.3, {x + 20, y + 40})), act::backOut(act::scaleTo(0.2, 1.2f)),
                 act::backOut(act::rotateTo(0.25, 15)), act::delay(0.1), act::call([calls] { ++*calls; }),
                 act::moveTo(0.3, {x, y}), act::scaleTo(0.2, 1.0f), act::rotateTo(0.25, 0)));
}

void BM_FrameWithTweenedNodes(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Layer* layer = freshScene();
    int calls = 0;
    for (int i = 0; i < n; ++i) {
        Node* node = Node::create();
        node->setContentSize({40, 40});
        layer->addChild(node);
        node->runAction(tween(i, &calls));
    }
    Director::instance().stepFrame(kFrame);
    timeActions(state, n, [] { Director::instance().stepFrame(kFrame); });
    benchmark::DoNotOptimize(calls);
    state.SetComplexityN(n);
    resetProcess();
}
BENCHMARK(BM_FrameWithTweenedNodes)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// The floor for the benchmark above (bench/tween_floor.h).
void BM_FlatArrayTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::FlatTweens tweens(n, false);
    timeActions(state, n, [&] {
        tweens.step(kFrame);
        benchmark::DoNotOptimize(tweens.data());
    });
    benchmark::DoNotOptimize(tweens.calls());
}
BENCHMARK(BM_FlatArrayTweens)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Measures one Began touch sent to 20 listeners, each doing its own bounds test. Only the dispatch
// is timed; sprites and listeners are built beforehand.
void BM_TouchToTwentyListeners(benchmark::State& state) {
    Layer* layer = freshScene();
    int heard = 0;
    for (int i = 0; i < 20; ++i) {
        Sprite* s = Sprite::create("missing.png");
        s->setPosition(static_cast<float>(i * 40), 100);
        layer->addChild(s);
        TouchListener l;
        // Holds a reference to the local heard and a plain pointer to the sprite, so the listener
        // must not be called once either is gone.
        l.onBegan = [&heard, s](const Touches& t) {
            if (s->getBoundingBox().containsPoint(t.front().location)) ++heard;
        };
        EventDispatcher::instance().addTouchListener(s, l);
    }
    // The touch is at the position of sprite 5 (5 * 40 = 200), in the middle of a row running from
    // x = 0 to 760.
    const Touches touches{{0, {200, 100}}};
    for (auto _ : state) EventDispatcher::instance().dispatchTouches(TouchPhase::Began, touches);
    benchmark::DoNotOptimize(heard);
    resetProcess();
}
BENCHMARK(BM_TouchToTwentyListeners);

// A child pressing back n times within one frame asks for n scenes; each
// is built (20 sprites with an action, a timer and a listener each) and
// superseded by the next, and they all go when the frame's pool drains.
// The cost per request must not grow with n.
void BM_SceneRequestsInOneFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Runs inside the timed loop, so every iteration starts from a new scene. Its cost does
        // not depend on n and weighs less per request as n grows.
        freshScene();
        for (int i = 0; i < n; ++i) {
            Scene* scene = Scene::create();
            Layer* layer = Layer::create();
            scene->addChild(layer);
            for (int k = 0; k < 20; ++k) {
                Sprite* s = Sprite::create("play_obj_1.png");
                layer->addChild(s);
                s->runAction(act::repeatForever(act::rotateBy(1, 90)));
                s->scheduleOnce([] {}, 1, "blink");
                EventDispatcher::instance().addTouchListener(s, TouchListener{});
            }
            Director::instance().replaceScene(scene, 0.5f);
        }
        // Timed together with the requests, because clearing away the superseded scenes is part of
        // what they cost.
        Director::instance().stepFrame(kFrame);
    }
    state.SetComplexityN(n);
    resetProcess();
}
// Range gives both ends and the powers of 4 between them: 250, 256, 1024, 4096 and 16000.
// Complexity fits a growth curve to those times.
BENCHMARK(BM_SceneRequestsInOneFrame)
    ->RangeMultiplier(4)
    ->Range(250, 16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// An endless emitter that keeps 100 particles alive: 50 a second, 2 s each.
std::string writeHundredParticleEmitter() {
    const std::string dir = std::filesystem::temp_directory_path() / "roomclean-bench";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/hundred.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>emitterType</key><real>0</real><key>maxParticles</key><real>100</real>
<key>duration</key><real>-1</real><key>particleLifespan</key><real>2</real>
<key>angle</key><real>270</real><key>angleVariance</key><real>30</real>
<key>speed</key><real>80</real><key>speedVariance</key><real>20</real>
<key>gravityx</key><real>0</real><key>gravityy</key><real>-20</real>
<key>sourcePositionVariancex</key><real>200</real><key>sourcePositionVariancey</key><real>10</real>
<key>startParticleSize</key><real>20</real><key>finishParticleSize</key><real>5</real>
<key>rotationStart</key><real>0</real><key>rotationEnd</key><real>180</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real><key>startColorBlue</key><real>0.5</real><key>startColorAlpha</key><real>1</real>
<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real><key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>0</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
<key>textureFileName</key><string>particle_star.png</string>
</dict></plist>
)";
    // Its picture, beside it as the game's descriptions have theirs.
    std::filesystem::copy_file(std::string(ROOMCLEAN_RESOURCES) + "/particle_star.png",
                               dir + "/particle_star.png", std::filesystem::copy_options::overwrite_existing);
    return dir;
}

// 200 nodes, 100 of them running actions, 4 emitters of 100 particles; the
// sprites and the particles show the game's pictures.
void BM_RoomSizedFrame(benchmark::State& state) {
    const std::string dir = writeHundredParticleEmitter();
    Layer* layer = freshScene();
    int calls = 0;
    for (int i = 0; i < 200; ++i) {
        Sprite* s = Sprite::create("play_obj_1.png");
        s->setPosition(static_cast<float>(i * 5 % 1024), static_cast<float>(i * 7 % 768));
        layer->addChild(s, i % 5);
        if (i % 2 == 0) s->runAction(tween(i, &calls));
    }
    for (int i = 0; i < 4; ++i) {
        ParticleEmitter* e = ParticleEmitter::create(dir + "/hundred.plist");
        e->setPosition(256.0f * static_cast<float>(i) + 128, 700);
        layer->addChild(e, 10);
    }
    for (int i = 0; i < 300; ++i) Director::instance().stepFrame(kFrame);  // let the emitters fill up
    std::size_t particles = 0, pictures = 0;
    for (Node* n : layer->getChildren()) {
        if (auto* e = dynamic_cast<ParticleEmitter*>(n)) {
            particles += e->getParticleCount();
            pictures += e->getTexture() != nullptr;
        } else if (auto* s = dynamic_cast<Sprite*>(n)) {
            pictures += s->getTexture() != nullptr;
        }
    }
    if (pictures != 204) {
        state.SkipWithError("the pictures were not found");
        resetProcess();
        return;
    }
    for (auto _ : state) Director::instance().stepFrame(kFrame);
    state.counters["particles"] = static_cast<double>(particles);
    resetProcess();
}
BENCHMARK(BM_RoomSizedFrame)->Unit(benchmark::kMicrosecond);

// The floor and the target of each figure.
void figures(std::FILE* out, const bench::KeepingReporter& runs) {
    if (!std::isnan(runs.fastest("BM_RoomSizedFrame")))
        std::fprintf(out, "  a room-sized frame (BM_RoomSizedFrame): %.2f / %.2f us (target: under 2 us)\n",
                     runs.fastest("BM_RoomSizedFrame") * 1e6, runs.median("BM_RoomSizedFrame") * 1e6);
    std::fprintf(out, "  tweened nodes against the same tweens as a flat array (target: at most 2 times):\n");
    for (int n : {100, 1000, 10000}) {
        const std::string arg = "/" + std::to_string(n);
        const double ours = runs.fastest("BM_FrameWithTweenedNodes" + arg);
        const double flat = runs.fastest("BM_FlatArrayTweens" + arg);
        if (std::isnan(ours) || std::isnan(flat)) continue;
        std::fprintf(out,
                     "    N = %5d: %6.2f / %6.2f ns an action, the floor %5.2f / %5.2f: %.2f / %.2f times\n",
                     n, ours * 1e9 / n, runs.median("BM_FrameWithTweenedNodes" + arg) * 1e9 / n,
                     flat * 1e9 / n, runs.median("BM_FlatArrayTweens" + arg) * 1e9 / n, ours / flat,
                     runs.median("BM_FrameWithTweenedNodes" + arg) / runs.median("BM_FlatArrayTweens" + arg));
    }
}

}  // namespace

int main(int argc, char** argv) { return bench::runAndReport(argc, argv, figures); }
