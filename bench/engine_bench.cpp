// The cost of the engine's frame: tweened nodes, touch dispatch, and a frame
// of a room-sized scene.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/run/launcher.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60;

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
    // An untimed frame first, so that what only the first frame after building costs stays out of
    // the measurement.
    Director::instance().stepFrame(kFrame);
    for (auto _ : state) Director::instance().stepFrame(kFrame);
    benchmark::DoNotOptimize(calls);
    // kIsRate divides the count by the seconds measured and kInvert turns that over, giving
    // seconds per node and frame. With n = 1000, 2000 iterations in 0.1 s give 0.1 / 2,000,000 =
    // 5e-8, printed with a suffix as 50n.
    state.counters["ns_per_action"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(n);
    // The tweens point at the local calls, so the scene has to be reset before this function
    // returns.
    resetProcess();
}
BENCHMARK(BM_FrameWithTweenedNodes)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

// The floor for the benchmark above: the same tweens (the same steps,
// durations, easing, carried-over time and call-backs) over a flat array of
// plain structs, with no nodes, no action objects and no virtual calls. The
// engine's ns per running action is judged against this one's.
struct FlatTween {
    // Wait and Call touch neither position, scale nor rotation. Wait only uses up time, and Call
    // uses none.
    enum Kind : uint8_t { Move, Scale, Rotate, Wait, Call };
    struct Step {
        Kind kind;
        bool eased;
        // The inverse is worked out beforehand so that a running step multiplies instead of
        // dividing. Call leaves it 0, as its branch never reads it.
        double seconds, inverse;
        float x, y;  // target: position, or scale / angle in x
    };
    Vec2 position;
    float scale = 1, rotation = 0;
    Vec2 fromPosition;
    // Start value of the running scale or turn. One field serves both because a node is in one
    // step at a time.
    float from = 0;
    uint8_t step = 0;
    // False means the current step has yet to record its start values, which happens when it first
    // gets time, after the step before has written its result.
    bool started = false;
    double elapsed = 0;
};

void BM_FlatArrayTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<FlatTween> nodes(n);
    // Each node has its own table of eight steps, since the move targets depend on i.
    std::vector<std::array<FlatTween::Step, 8>> steps(n);
    for (int i = 0; i < n; ++i) {
        const float x = static_cast<float>(i % 1024), y = static_cast<float>(i % 768);
        using K = FlatTween::Kind;
        steps[i] = {{{K::Move, true, 0.3, 1 / 0.3, x + 20, y + 40},
                     {K::Scale, true, 0.2, 1 / 0.2, 1.2f, 0},
                     {K::Rotate, true, 0.25, 1 / 0.25, 15, 0},
                     {K::Wait, false, 0.1, 1 / 0.1, 0, 0},
                     {K::Call, false, 0, 0, 0, 0},
                     {K::Move, false, 0.3, 1 / 0.3, x, y},
                     {K::Scale, false, 0.2, 1 / 0.2, 1.0f, 0},
                     {K::Rotate, false, 0.25, 1 / 0.25, 0, 0}}};
    }
    int calls = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            FlatTween& t = nodes[i];
            // Time this node still has to spend in the frame. The loop below hands it from step to
            // step until one is unfinished or nothing is left.
            double left = kFrame;
            for (;;) {
                const FlatTween::Step& s = steps[i][t.step];
                if (!t.started) {
                    t.started = true;
                    t.elapsed = 0;
                    if (s.kind == FlatTween::Move) t.fromPosition = t.position;
                    if (s.kind == FlatTween::Scale) t.from = t.scale;
                    // Wraps the angle before the turn and writes it back, as the engine's RotateTo
                    // does: 370 becomes 10.
                    if (s.kind == FlatTween::Rotate) t.from = t.rotation = std::fmod(t.rotation, 360.0f);
                }
                // A call-back takes no time, so left stays as it was and the move that follows
                // gets the same remainder in the same frame.
                if (s.kind == FlatTween::Call) {
                    ++calls;
                } else {
                    t.elapsed += left;
                    // The tolerance absorbs rounding in the summed frame times. Without it a 0.3 s
                    // step could sit a hair below 0.3 after 18 frames and need a 19th.
                    const bool done = t.elapsed + 1e-6 >= s.seconds;
                    float f = done ? 1.0f : static_cast<float>(t.elapsed * s.inverse);
                    // Skipped on the last frame, where f is already exactly 1 and the curve would
                    // return 1 anyway.
                    if (s.eased && !done) f = backOutCurve(f);
                    if (s.kind == FlatTween::Move)
                        t.position =
                            done ? Vec2{s.x, s.y} : t.fromPosition + (Vec2{s.x, s.y} - t.fromPosition) * f;
                    else if (s.kind == FlatTween::Scale)
                        t.scale = t.from + (s.x - t.from) * f;
                    else if (s.kind == FlatTween::Rotate)
                        t.rotation = t.from + (s.x - t.from) * f;
                    if (!done) break;
                    // The tolerance can end a step slightly early, making the difference negative,
                    // so it is held at 0.
                    left = std::max(0.0, t.elapsed - s.seconds);
                }
                t.started = false;
                // Step 7 wraps to 0, which makes the tween endless.
                t.step = static_cast<uint8_t>((t.step + 1) % 8);
                if (left <= 0) break;
            }
        }
        // Makes the array count as used, so the compiler cannot drop the work whose results
        // nothing else reads.
        benchmark::DoNotOptimize(nodes.data());
    }
    benchmark::DoNotOptimize(calls);
    state.counters["ns_per_action"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any emitter reads it. A file from an earlier run is overwritten.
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
    return dir;
}

// 200 nodes, 100 of them running actions, 4 emitters of 100 particles.
void BM_RoomSizedFrame(benchmark::State& state) {
    const std::string dir = writeHundredParticleEmitter();
    Layer* layer = freshScene();
    // Has to follow freshScene, which resets the process and sets an asset root of its own.
    setAssetRoot(dir);
    int calls = 0;
    for (int i = 0; i < 200; ++i) {
        Sprite* s = Sprite::create("play_obj_1.png");
        s->setPosition(static_cast<float>(i * 5 % 1024), static_cast<float>(i * 7 % 768));
        // The sprites share five z-orders, 40 in each, and the emitters are added above them all
        // at 10.
        layer->addChild(s, i % 5);
        if (i % 2 == 0) s->runAction(tween(i, &calls));
    }
    for (int i = 0; i < 4; ++i) {
        ParticleEmitter* e = ParticleEmitter::create("hundred.plist");
        e->setPosition(256.0f * static_cast<float>(i) + 128, 700);
        layer->addChild(e, 10);
    }
    // 300 frames are 5 s, well past the 2 s a particle lives, so births and deaths balance before
    // timing starts.
    for (int i = 0; i < 300; ++i) Director::instance().stepFrame(kFrame);  // let the emitters fill up
    std::size_t particles = 0;
    // Counted before the timed loop and reported, so a reader can see whether the four emitters
    // really hold about 400 particles.
    for (Node* n : layer->getChildren())
        if (auto* e = dynamic_cast<ParticleEmitter*>(n)) particles += e->getParticleCount();
    for (auto _ : state) Director::instance().stepFrame(kFrame);
    state.counters["particles"] = static_cast<double>(particles);
    resetProcess();
}
BENCHMARK(BM_RoomSizedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
