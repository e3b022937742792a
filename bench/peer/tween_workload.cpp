// The peer workload in our engine: N nodes, each running an endless
// sequence of eased move, scale and rotate tweens with a delay and a
// call-back, stepped for M frames with no drawing. Prints ns per frame.
//   tween_workload N M
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"

using namespace eng;

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 600;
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
    director.stepFrame(1.0 / 60);
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) director.stepFrame(1.0 / 60);
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.0f\n", ns / frames);
    std::fprintf(stderr, "calls %ld\n", calls);
    return 0;
}
