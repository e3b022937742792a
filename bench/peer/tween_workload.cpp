// The peer workload in our engine: N nodes, each running an endless
// sequence of eased move, scale and rotate tweens with a delay and a
// call-back, stepped for M frames with no drawing. Prints ns per frame.
// With `floor`, the same tweens over a flat array instead (bench/tween_floor.h),
// the bound of what any engine can do with them.
//   tween_workload N M [floor]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/tween_floor.h"
#include "engine/engine.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60;

template <class Frame>
double nsPerFrame(int frames, Frame frame) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) frame();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 600;
    if (argc > 3 && std::strcmp(argv[3], "floor") == 0) {
        bench::FlatTweens tweens(n, true);
        tweens.step(kFrame);
        std::printf("%.0f\n", nsPerFrame(frames, [&] { tweens.step(kFrame); }));
        std::fprintf(stderr, "calls %ld\n", tweens.calls());
        return 0;
    }
    Director& director = Director::instance();
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    director.runWithScene(scene);
    long calls = 0;
    for (int i = 0; i < n; ++i) {
        Node* node = Node::create();
        const float x = static_cast<float>(i % 1024), y = static_cast<float>(i % 768);
        node->setPosition(x, y);
        layer->addChild(node);
        node->runAction(act::repeatForever(
            act::seq(act::backOut(act::moveTo(0.3, {x + 20, y + 40})), act::backOut(act::scaleTo(0.2, 1.2f)),
                     act::backOut(act::rotateTo(0.25, 15)), act::delay(0.1), act::call([&calls] { ++calls; }),
                     act::backOut(act::moveTo(0.3, {x, y})), act::backOut(act::scaleTo(0.2, 1.0f)),
                     act::backOut(act::rotateTo(0.25, 0)))));
    }
    director.stepFrame(kFrame);
    std::printf("%.0f\n", nsPerFrame(frames, [&] { director.stepFrame(kFrame); }));
    std::fprintf(stderr, "calls %ld\n", calls);
    return 0;
}
