// One drawn frame of a busy room-like scene with the software renderer at
// 1024 x 768: a full-screen background, dozens of turned and scaled props,
// progress bars and three live emitters. Target: under 4 ms a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/sdl/renderer.h"

using namespace eng;

namespace {

const char* const kProps[] = {"wash_obj_1.png",   "wash_obj_2.png",       "wash_obj_3.png",  "wash_obj_4.png",
                              "wash_WallD_1.png", "class_brushD_1.png",   "dustbin_1.png",   "panel.png",
                              "icon_dust.png",    "commonHint_arrow.png", "title_obj_1.png", "main_play.png"};
const char* const kEmitters[] = {"starParticle.plist", "fruit.plist", "spaSelectionStarsTitle.plist"};

void buildBusyScene() {
    Director& director = Director::instance();
    director.reset();
    setAssetRoot(ROOMCLEAN_RESOURCES);
    director.setView(View::create("bench"));
    director.getView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);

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

void BM_DrawBusyFrame(benchmark::State& state) {
    buildBusyScene();
    sdl::OffscreenCanvas canvas(1024, 768);
    if (!canvas.valid()) {
        state.SkipWithError("no software renderer");
        return;
    }
    canvas.draw();  // pictures are uploaded once, outside the timing
    for (auto _ : state) canvas.draw();
    std::size_t particles = 0;
    for (Node* n : Director::instance().getRunningScene()->getChildren().front()->getChildren())
        if (auto* e = dynamic_cast<ParticleEmitter*>(n)) particles += e->getParticleCount();
    state.counters["particles"] = static_cast<double>(particles);
    Director::instance().reset();
}
BENCHMARK(BM_DrawBusyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
