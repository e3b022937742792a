// What the desktop renderer puts on screen, probed pixel by pixel from
// offscreen renders of small scenes: transforms and densities, visibility
// and z-order, progress bars, fades, particles, the canvas stretch and
// screenshots; then drawing only what changed; last the game's own screens.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/game_hooks.h"
#include "engine/engine.h"
#include "engine/render/rasterizer.h"
#include "engine/render/renderer.h"
#include "engine/run/launcher.h"
#include "engine/run/recording.h"
#include "engine/scene_changes.h"
#include "engine/sdl/geometry_renderer.h"
#include "engine/texture.h"
#include "menus/Mainscreen.h"
#include "rooms/WashRoomView.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// The colours the probes look for. Black is also what the tests expect wherever nothing was drawn,
// so a probe that finds kBlack means an empty spot on the canvas.
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

::testing::AssertionResult colourNear(Rgba got, Rgba want, int tolerance = 24) {
    // The distance is the largest gap on a single channel, not their sum, and alpha is left out.
    // Against a wanted (128, 0, 0), a pixel of (110, 0, 0) is 18 away and passes at the default
    // 24, while (100, 0, 0) is 28 away and fails.
    const int d = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want (" << int(want.r)
           << ", " << int(want.g) << ", " << int(want.b) << ")";
}

// Each test writes its own small pictures into a private asset folder, builds a scene from them
// with stage() and sprite(), and probes it with at(). The first probe draws the scene and later
// ones read that same drawing, so a test that changes the scene has to call redraw() before it
// probes again.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run side by side out of each
        // other's pictures.
        folder = fs::temp_directory_path() / ("render_test_" + std::to_string(getpid()));
        fs::create_directories(folder);
        // The folder has to exist by now: it is handed over as the place where the bare file names
        // given to Sprite::create are looked up.
        resetForScenes(folder.string());
    }
    void TearDown() override {
        // The process state goes first, while its asset folder is still there. The removal takes
        // an error_code, so a folder that can't be deleted doesn't throw out of the teardown.
        resetProcess();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Writes a w x h PNG into the asset folder, coloured by `paint(x, y)`
    // with rows counted from the top of the picture.
    std::string picture(const std::string& name, int w, int h, std::function<Rgba(int, int)> paint) {
        // RGBA32 names the byte order red, green, blue, alpha on either endianness, so the PNG
        // comes out with the channels paint() gave.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgba c = paint(x, y);
                // The pitch is the length of a row in bytes and may include padding, so the row
                // step in 32-bit pixels is pitch / 4 and not w.
                static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] =
                    SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
            }
        const std::string file = name + ".png";
        // An EXPECT, since gtest's ASSERT macros return without a value and can't stand in a
        // function that returns a string.
        EXPECT_EQ(IMG_SavePNG(s, (folder / file).string().c_str()), 0);
        SDL_FreeSurface(s);
        // The name goes back without the folder, ready for Sprite::create or a plist. A name such
        // as "2x/p" needs its subfolder made beforehand, because saving doesn't create it.
        return file;
    }
    std::string solid(const std::string& name, int w, int h, Rgba c) {
        return picture(name, w, h, [c](int, int) { return c; });
    }

    // A running scene with one layer; returns the layer.
    Layer* stage() {
        // One frame is stepped before the layer is handed back, so callers add their nodes to a
        // scene that is already running. A test that calls this again for another case resets the
        // Director first.
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        Director::instance().runWithScene(scene);
        Director::instance().stepFrame(1.0 / 60);
        return layer;
    }

    // The position is in the parent's own coordinates, whose origin is the bottom-left corner of
    // the parent's box, and it places the sprite's centre. A child at (50, 50) in a 100 x 100
    // parent therefore sits in the parent's middle.
    static Sprite* sprite(Node* parent, const std::string& file, Vec2 at, int z = 0) {
        Sprite* s = Sprite::create(file);
        s->setPosition(at);
        parent->addChild(s, z);
        return s;
    }

    // The colour under a canvas point after drawing the current frame.
    Rgba at(float x, float y) {
        // Drawing is put off until the first probe and then kept, so many probes cost one render.
        // The canvas has a pixel for each point, 1024 x 768, which lets the tests give probe
        // positions in canvas points.
        if (!canvas) {
            canvas = std::make_unique<render::OffscreenCanvas>(1024, 768);
            canvas->draw();
        }
        return canvas->canvasPixel(x, y);
    }
    // This draws nothing itself: it drops the kept canvas, and the next at() renders the scene as
    // it is then.
    void redraw() { canvas.reset(); }

    // The rectangle is painted in `c` just inside its edges and left black
    // just outside them.
    void expectPaintedExactly(const Rect& r, Rgba c) {
        // Three points of margin on either side keep the probes clear of the edge pixels, where
        // smoothing may mix colours. The rectangle must be more than 6 points wide and high, with
        // nothing else drawn within 3 points of its sides.
        const float in = 3, out = 3;
        const float cx = r.centre().x, cy = r.centre().y;
        EXPECT_TRUE(colourNear(at(cx, cy), c)) << "centre";
        EXPECT_TRUE(colourNear(at(r.minX() + in, r.minY() + in), c)) << "bottom-left inside";
        EXPECT_TRUE(colourNear(at(r.maxX() - in, r.maxY() - in), c)) << "top-right inside";
        EXPECT_TRUE(colourNear(at(r.minX() - out, cy), kBlack)) << "left of it";
        EXPECT_TRUE(colourNear(at(r.maxX() + out, cy), kBlack)) << "right of it";
        EXPECT_TRUE(colourNear(at(cx, r.minY() - out), kBlack)) << "below it";
        EXPECT_TRUE(colourNear(at(cx, r.maxY() + out), kBlack)) << "above it";
    }

    fs::path folder;
    // Null until the first probe and again after redraw(); at() takes null as the sign that the
    // scene has yet to be drawn.
    std::unique_ptr<render::OffscreenCanvas> canvas;
};

}  // namespace

// The numbers of the second case: the child at (50, 0) is doubled to (100, 0) and turned clockwise
// to (0, -100), so its centre lands on (512, 284). Its 40 x 20 box becomes 80 x 40 and then, on
// its side, 40 x 80, which gives x 492 to 532 and y 244 to 324. Each case checks both the box the
// node reports and the pixels drawn, so the two can't drift apart.
TEST_F(RenderTest, TurnedAndScaledChildrenLandWhereTheirBoxesSay) {
    const std::string bar = solid("bar", 40, 20, kRed);
    struct Case {
        const char* what;
        Vec2 parentAt;
        float parentRot, parentSx, parentSy;
        Vec2 childAt;
        float childRot;
        Rect expected;  // on the canvas, worked out by hand
    } cases[] = {
        {"plain", {100, 100}, 0, 1, 1, {0, 0}, 0, {80, 90, 40, 20}},
        {"parent turned a quarter clockwise and doubled",
         {512, 384},
         90,
         2,
         2,
         {50, 0},
         0,
         {492, 244, 40, 80}},
        {"parent stretched in x, child turned", {200, 600}, 0, 2, 1, {0, 0}, 90, {180, 580, 40, 40}},
        {"parent flipped and turned half way", {700, 200}, 180, -1, 3, {10, 10}, 0, {690, 140, 40, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the scene of the case before, so that stage() starts a new one. The canvas kept by
        // the fixture is a separate matter and needs the redraw() further down.
        Director::instance().reset();
        Layer* layer = stage();
        Node* parent = Node::create();
        parent->setPosition(c.parentAt);
        parent->setRotation(c.parentRot);
        parent->setScale(c.parentSx, c.parentSy);
        layer->addChild(parent);
        Sprite* child = sprite(parent, bar, c.childAt);
        child->setRotation(c.childRot);
        const Rect box = child->getWorldBoundingBox();
        EXPECT_NEAR(box.minX(), c.expected.minX(), 1e-3);
        EXPECT_NEAR(box.minY(), c.expected.minY(), 1e-3);
        redraw();
        expectPaintedExactly(c.expected, kRed);
    }
}

TEST_F(RenderTest, OnATwoPixelsPerPointScreenTheTwinIsDrawnInThePicturesOwnBox) {
    // The picture is red; its twin, twice the pixels, green on the left and
    // blue on the right, so what is drawn tells which one it was.
    const std::string file = solid("p", 40, 20, kRed);
    // The folder is made before picture() writes into it. The twin has the same file name as the
    // plain picture and differs just in the folder it lies in.
    fs::create_directory(folder / "2x");
    picture("2x/p", 80, 40, [](int x, int) { return x < 40 ? kGreen : kBlue; });
    struct Case {
        int width, height;
        Rgba left, right;
    } cases[] = {{1024, 768, kRed, kRed}, {2048, 1536, kGreen, kBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Director::instance().reset();
        // The view and the canvas below get the same size. 1024 x 768 is one pixel a point and
        // calls for the plain picture; 2048 x 1536 is two and calls for the twin.
        Director::instance().getView()->setFrameSize(Size(c.width, c.height));
        Sprite* s = sprite(stage(), file, {300, 300});
        // The size in points stays that of the plain picture even when the twin is drawn, so a
        // layout doesn't change with the screen.
        EXPECT_EQ(s->getContentSize(), Size(40, 20));
        render::OffscreenCanvas screen(c.width, c.height);
        screen.draw();
        // The box covers x 280 to 320 and y 290 to 310. The probes at 283 and 317 lie 3 points
        // inside its sides, those at 277 and 323 lie 3 points outside, and 312 is 2 above its top.
        EXPECT_TRUE(colourNear(screen.canvasPixel(283, 300), c.left));
        EXPECT_TRUE(colourNear(screen.canvasPixel(317, 300), c.right));
        // On the dense screen x 300 is pixel 600, 40 pixels in from the box's left side at 560,
        // where the twin turns from green to blue. That is why the middle counts as the right
        // half.
        EXPECT_TRUE(colourNear(screen.canvasPixel(300, 308), c.right));
        EXPECT_TRUE(colourNear(screen.canvasPixel(277, 300), kBlack)) << "left of its box";
        EXPECT_TRUE(colourNear(screen.canvasPixel(323, 300), kBlack)) << "right of its box";
        EXPECT_TRUE(colourNear(screen.canvasPixel(300, 312), kBlack)) << "above its box";
    }
}

TEST_F(RenderTest, ATurnedChildOfAStretchedParentIsShearedIntoADiamond) {
    Layer* layer = stage();
    Node* parent = Node::create();
    parent->setPosition(300, 300);
    parent->setScale(2, 1);
    layer->addChild(parent);
    sprite(parent, solid("square", 40, 40, kRed), {0, 0})->setRotation(45);
    // Half-diagonals of 56.6 across and 28.3 up.
    EXPECT_TRUE(colourNear(at(300, 300), kRed));
    // The probes bracket the tips of the diamond: 50 across is within 56.6 and 62 is beyond it, 24
    // up is within 28.3 and 33 is beyond it.
    EXPECT_TRUE(colourNear(at(350, 300), kRed));
    EXPECT_TRUE(colourNear(at(362, 300), kBlack));
    EXPECT_TRUE(colourNear(at(300, 324), kRed));
    EXPECT_TRUE(colourNear(at(300, 333), kBlack));
    // A point is in the diamond when its shares of the two half-diagonals add up to at most 1.
    // Here 40 / 56.6 + 20 / 28.3 is about 1.41, though each share alone is below 1, so a renderer
    // that filled the bounding box would show red.
    EXPECT_TRUE(colourNear(at(340, 320), kBlack)) << "inside the box, outside the diamond";
}

TEST_F(RenderTest, PicturesKeepTheirOrientationThroughTurnsAndFlips) {
    // Red top-left quarter, blue elsewhere.
    const std::string file =
        picture("corner", 60, 60, [](int x, int y) { return x < 30 && y < 30 ? kRed : kBlue; });
    struct Case {
        float rot, sx, sy;
        Vec2 redQuarter;  // offset of the red quarter's centre from the sprite's centre
    } cases[] = {
        {0, 1, 1, {-15, 15}},    {90, 1, 1, {15, 15}}, {180, 1, 1, {15, -15}},
        {-90, 1, 1, {-15, -15}}, {0, -1, 1, {15, 15}}, {0, 1, -1, {-15, -15}},
    };
    // Canvas y grows upwards while picture rows count down, so the red quarter, centred on pixel
    // (15, 15) of 60, starts at offset (-15, 15). A clockwise quarter turn takes (x, y) to (y,
    // -x), which makes it (15, 15), and a half turn makes it (15, -15).
    for (const Case& c : cases) {
        SCOPED_TRACE("rotation " + std::to_string(c.rot) + ", scale " + std::to_string(c.sx) + " x " +
                     std::to_string(c.sy));
        Director::instance().reset();
        Sprite* s = sprite(stage(), file, {300, 300});
        s->setRotation(c.rot);
        s->setScale(c.sx, c.sy);
        redraw();
        EXPECT_TRUE(colourNear(at(300 + c.redQuarter.x, 300 + c.redQuarter.y), kRed));
        // The opposite quarter is blue in each case, so a sprite painted red all over would not
        // pass.
        EXPECT_TRUE(colourNear(at(300 - c.redQuarter.x, 300 - c.redQuarter.y), kBlue));
    }
}

TEST_F(RenderTest, HiddenSubtreesAndClearSpritesAreNotDrawnButOpacityStaysWithItsNode) {
    const std::string big = solid("big", 100, 100, kRed);
    const std::string small = solid("small", 20, 20, kGreen);
    Layer* layer = stage();

    Sprite* hidden = sprite(layer, big, {150, 150});
    hidden->setVisible(false);
    sprite(hidden, small, {50, 50});  // the child of a hidden sprite hides with it

    Sprite* clear = sprite(layer, big, {450, 150});
    clear->setOpacity(0);
    sprite(clear, small, {50, 50});  // a clear parent's child still shows in full

    Sprite* half = sprite(layer, big, {750, 150});
    half->setOpacity(128);

    // Two probes for each of the first two sprites: the centre, where the small child would show,
    // and a point 30 off it, where just the big sprite itself could.
    EXPECT_TRUE(colourNear(at(150, 150), kBlack));
    EXPECT_TRUE(colourNear(at(120, 120), kBlack));
    EXPECT_TRUE(colourNear(at(450, 150), kGreen));
    EXPECT_TRUE(colourNear(at(420, 120), kBlack));
    // Opacity 128 over black gives 255 * 128 / 255 = 128 on the red channel.
    EXPECT_TRUE(colourNear(at(750, 150), {128, 0, 0, 255}));
}

TEST_F(RenderTest, NegativeZChildrenDrawBehindTheirParentAndSiblingsByOrder) {
    const std::string big = solid("big", 100, 100, kRed);
    const std::string small = solid("small", 40, 40, kGreen);
    const std::string other = solid("other", 40, 40, kBlue);
    Layer* layer = stage();
    // The big sprite covers 150 to 250 across and the child sits in its middle, so z -1 hides the
    // child completely while z 1 shows it.
    Sprite* behind = sprite(layer, big, {200, 400});
    sprite(behind, small, {50, 50}, -1);
    Sprite* inFront = sprite(layer, big, {500, 400});
    sprite(inFront, small, {50, 50}, 1);
    // Equal z: the later arrival draws on top, until the first one is given z again.
    Sprite* first = sprite(layer, small, {800, 400});
    sprite(layer, other, {800, 400});

    EXPECT_TRUE(colourNear(at(200, 400), kRed));
    EXPECT_TRUE(colourNear(at(500, 400), kGreen));
    EXPECT_TRUE(colourNear(at(800, 400), kBlue));
    // The value is the one the node already has, yet setting it makes the node the latest arrival
    // among equals, and it moves on top of the blue sprite.
    first->setLocalZOrder(0);
    redraw();
    EXPECT_TRUE(colourNear(at(800, 400), kGreen));
}

TEST_F(RenderTest, ProgressBarShowsOnlyTheLeftPartOfItsPicture) {
    // Left half red, right half blue: a squeezed picture would show blue too early.
    const std::string file = picture("dust", 200, 40, [](int x, int) { return x < 100 ? kRed : kBlue; });
    Layer* layer = stage();
    ProgressBar* bar = ProgressBar::create(Sprite::create(file));
    // With the anchor at the bottom-left corner the full picture would run from x 100 to 300, so
    // positions on the bar are 100 plus the picture's own x.
    bar->setAnchorPoint({0, 0});
    bar->setPosition(100, 100);
    bar->setPercentage(75);
    layer->addChild(bar);

    // At 75 of 100 the bar shows 150 of its 200 points, x 100 to 250, with the colours changing at
    // 200. Had the picture been squeezed into that width, blue would start at 175 and the probe at
    // 190 would see it. 245 and 255 bracket the cut end.
    EXPECT_TRUE(colourNear(at(110, 120), kRed));
    EXPECT_TRUE(colourNear(at(190, 120), kRed));
    EXPECT_TRUE(colourNear(at(210, 120), kBlue));
    EXPECT_TRUE(colourNear(at(245, 120), kBlue));
    EXPECT_TRUE(colourNear(at(255, 120), kBlack));
    EXPECT_TRUE(colourNear(at(290, 120), kBlack));

    // The lower end of the range: at zero not even a sliver of the left edge is painted.
    bar->setPercentage(0);
    redraw();
    EXPECT_TRUE(colourNear(at(110, 120), kBlack));
}

TEST_F(RenderTest, FadeDarkensTheOldSceneToBlackThenShowsTheNewOne) {
    const std::string red = solid("red", 1024, 768, kRed);
    const std::string green = solid("green", 1024, 768, kGreen);
    sprite(stage(), red, {512, 384});
    // The second scene is built by hand, because stage() would run it at once instead of leaving
    // it to the transition.
    Scene* next = Scene::create();
    Layer* layer = Layer::create();
    next->addChild(layer);
    sprite(layer, green, {512, 384});
    Director::instance().replaceScene(next, 1.0f);

    Director::instance().stepFrame(0.25);  // the switch takes effect: the fade starts
    struct Step {
        const char* when;
        Rgba seen;
    } steps[] = {
        {"a quarter in", {128, 0, 0, 255}},
        {"half way", kBlack},
        {"three quarters in", {0, 128, 0, 255}},
        {"done", kGreen},
    };
    // The first half of the one-second fade darkens the old scene and the second half brightens
    // the new one. A quarter in, the red is half way to black, about 128; at 0.5 s the screen is
    // black; at 0.75 s the green is half way up; the last step reaches 1 s and the plain new
    // scene.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.when);
        Director::instance().stepFrame(0.25);
        redraw();
        EXPECT_TRUE(colourNear(at(512, 384), s.seen, 30));
    }
}

TEST_F(RenderTest, ParticlesDrawAsTurnedSquaresInTheirBlend) {
    const std::string dot = solid("dot", 16, 16, kWhite);
    const std::string backdrop = solid("backdrop", 300, 300, kBlue);
    constexpr Rgba kMagenta{255, 0, 255, 255};
    struct Case {
        const char* what;
        int source, destination;
        float spin;
        Rgba centre, nearEdge, onTheDiagonal;  // (512, 384), (550, 384), (536, 408)
    } cases[] = {
        {"normal", 770, 771, 0, kRed, kBlue, kRed},
        {"additive", 770, 1, 0, kMagenta, kBlue, kMagenta},
        {"additive from one", 1, 1, 0, kMagenta, kBlue, kMagenta},
        {"turned an eighth", 770, 771, 45, kRed, kRed, kBlue},
    };
    // An upright square of 60 points reaches 30 from its centre, so the probe 38 to the right sees
    // the backdrop. Turned by 45 degrees its corner reaches 42.4 and covers that probe. The probe
    // 24 across and 24 up is inside the upright square but outside the turned one, where 24 + 24 =
    // 48 is more than 42.4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Director::instance().reset();
        // The case's index goes into the name, so each case has a settings file of its own and
        // can't be given those of the case before.
        const std::string file = std::string("glow_") + std::to_string(&c - cases) + ".plist";
        FILE* f = std::fopen((folder / file).string().c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Still red squares of 60 points that live long enough to be seen.
        std::fprintf(f,
                     "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                     "<key>maxParticles</key><integer>20</integer>"
                     "<key>particleLifespan</key><real>2</real>"
                     "<key>duration</key><real>-1</real>"
                     "<key>speed</key><real>0</real>"
                     "<key>startParticleSize</key><real>60</real>"
                     "<key>finishParticleSize</key><real>60</real>"
                     "<key>rotationStart</key><real>%g</real><key>rotationEnd</key><real>%g</real>"
                     "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0</real>"
                     "<key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>"
                     "<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0</real>"
                     "<key>finishColorBlue</key><real>0</real><key>finishColorAlpha</key><real>1</real>"
                     "<key>blendFuncSource</key><integer>%d</integer>"
                     "<key>blendFuncDestination</key><integer>%d</integer>"
                     "<key>textureFileName</key><string>%s</string>"
                     "</dict></plist>",
                     c.spin, c.spin, c.source, c.destination, dot.c_str());
        std::fclose(f);
        Layer* layer = stage();
        sprite(layer, backdrop, {512, 384});
        ParticleEmitter* emitter = ParticleEmitter::create(file);
        emitter->setPosition(512, 384);
        layer->addChild(emitter);
        // Half a second of steps is well within the particles' life of 2 s. At speed 0 they stay
        // piled on the emitter, and as red is already at its full value, adding several on top of
        // one another doesn't change the colour.
        for (int i = 0; i < 5; ++i) Director::instance().stepFrame(0.1);
        // Without a living particle the probes would just see the backdrop and point to the wrong
        // cause, so the case stops here.
        ASSERT_GT(emitter->getParticleCount(), 0u);
        redraw();
        EXPECT_TRUE(colourNear(at(512, 384), c.centre)) << "centre";
        EXPECT_TRUE(colourNear(at(550, 384), c.nearEdge))
            << "beyond the square's side, inside its turned corner";
        EXPECT_TRUE(colourNear(at(536, 408), c.onTheDiagonal)) << "inside the square's corner";
    }
}

TEST_F(RenderTest, CanvasStretchesOverTheOutputOnEachAxis) {
    sprite(stage(), solid("block", 100, 100, kWhite), {512, 384});
    // The axes are stretched apart on purpose: 2048 pixels double x and 384 halve y, so a renderer
    // that used one scale for both would miss the box.
    render::OffscreenCanvas wide(2048, 384);
    wide.draw();
    // Canvas box x 462..562, y 334..434 -> pixels x 924..1124, rows 167..217.
    EXPECT_TRUE(colourNear(wide.pixel(930, 172), kWhite));
    EXPECT_TRUE(colourNear(wide.pixel(1118, 212), kWhite));
    EXPECT_TRUE(colourNear(wide.pixel(916, 192), kBlack));
    EXPECT_TRUE(colourNear(wide.pixel(1132, 192), kBlack));
    EXPECT_TRUE(colourNear(wide.pixel(1024, 162), kBlack));
    EXPECT_TRUE(colourNear(wide.pixel(1024, 222), kBlack));
}

// A pixel a box is drawn on is a touch on that box, and a pixel beside it
// is not: touched at its centre, every pixel of the box's outline lands
// inside, on any window size (edges at fractions of a pixel included).
TEST_F(RenderTest, EveryPixelDrawnAsPartOfABoxTouchesThatBox) {
    Layer* layer = stage();
    const Rect boxes[] = {{269.8f, 176.3f, 61, 47}, {600, 500, 90, 90}, {32.4f, 613.9f, 70, 66}};
    // The whole part of minX names the picture, giving box269, box600 and box32, so no box
    // overwrites another's file. The sizes are whole numbers, so the casts lose nothing; the
    // fractions are all in the positions.
    for (const Rect& box : boxes)
        sprite(layer,
               solid("box" + std::to_string(static_cast<int>(box.minX())), static_cast<int>(box.size.width),
                     static_cast<int>(box.size.height), kWhite),
               box.centre());
    const struct {
        int width, height;
    } windows[] = {{1920, 1080}, {1366, 768}, {2532, 1170}, {1024, 768}, {800, 600}};
    for (const auto& window : windows) {
        render::OffscreenCanvas drawn(window.width, window.height);
        drawn.draw();
        const render::CanvasMapping mapping{{1024, 768}, window.width, window.height};
        for (const Rect& box : boxes) {
            // The pixel range is half open, x1 and y1 being the first ones past it. The scan goes
            // 2 pixels further on each side, so it also covers pixels that must not be white.
            const render::PixelRect around = mapping.pixelsTouched(box);
            int painted = 0;
            for (int y = around.y0 - 2; y < around.y1 + 2; ++y)
                for (int x = around.x0 - 2; x < around.x1 + 2; ++x) {
                    const bool white = colourNear(drawn.pixel(x, y), kWhite, 8);
                    painted += white;
                    // In a window 1920 wide a point is 1.875 pixels, so the box at 269.8 starts at
                    // pixel 505.875. Pixel 505 has its centre at 505.5, which is point 269.6 and
                    // outside; pixel 506 has it at point 270.1 and inside. The narrow tolerance of
                    // 8 makes a half-blended edge pixel count as not drawn. The ASSERT stops at
                    // the first mismatch instead of reporting a whole edge.
                    ASSERT_EQ(box.containsPoint(mapping.pixelCentre(x, y)), white)
                        << window.width << "x" << window.height << ", box at " << box.minX() << ", pixel "
                        << x << ", " << y;
                }
            // Were nothing drawn and no point inside the box, the comparison above would still
            // hold for every pixel; this rules that out.
            EXPECT_GT(painted, 0);
        }
    }
}

TEST_F(RenderTest, ScreenshotWritesTheFrameAsPng) {
    // The mark covers x 50 to 150 and, counted from the top, rows 50 to 150. At half size that is
    // 25 to 75 on both axes, with (50, 50) as its centre.
    sprite(stage(), solid("mark", 100, 100, kBlue), {100, 668});
    const std::string file = (folder / "shot.png").string();
    ASSERT_TRUE(render::saveScreenshot(file, 512, 384));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 512);
    EXPECT_EQ(loaded->h, 384);
    // A loaded PNG may come in another pixel layout, with three bytes a pixel for instance. The
    // conversion makes the 32-bit reads in pixelAt valid.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    auto pixelAt = [rgba](int x, int y) {
        Rgba c;
        SDL_GetRGBA(static_cast<uint32_t*>(rgba->pixels)[y * (rgba->pitch / 4) + x], rgba->format, &c.r, &c.g,
                    &c.b, &c.a);
        return c;
    };
    EXPECT_TRUE(colourNear(pixelAt(50, 50), kBlue));  // top-left corner of the canvas
    // A picture saved upside down would have the mark around row 334, so this probe has to be
    // black.
    EXPECT_TRUE(colourNear(pixelAt(50, 330), kBlack));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    // A folder that doesn't exist is reported through the return value, and the caller has to look
    // at it.
    EXPECT_FALSE(render::saveScreenshot((folder / "no-such-folder" / "shot.png").string()));
}

// ---- drawing only what changed ----

namespace {

// Every pixel of two canvases of the same size, as raw 32-bit values.
::testing::AssertionResult samePixels(const render::OffscreenCanvas& a, const render::OffscreenCanvas& b) {
    // Red, green and blue have to match exactly, with no tolerance, and alpha isn't compared. The
    // loops run over the size of the first canvas, so the second must be at least as large. The
    // search ends at the first difference, which is the one named in the message.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Rgba p = a.pixel(x, y), q = b.pixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b)
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is (" << int(p.r) << ", " << int(p.g) << ", "
                       << int(p.b) << "), drawn whole (" << int(q.r) << ", " << int(q.g) << ", " << int(q.b)
                       << ")";
        }
    return ::testing::AssertionSuccess();
}

long long areaOf(const std::vector<render::PixelRect>& rects) {
    long long area = 0;
    // The rectangles are half open, so one from (0, 0) to (10, 5) counts 50. Pixels in two
    // overlapping rectangles count twice, and an empty list gives 0, which is how a frame with
    // nothing to redraw shows.
    for (const render::PixelRect& r : rects) area += static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0);
    return area;
}

}  // namespace

TEST_F(RenderTest, APictureKeptUpToDateByPartsEqualsOneDrawnWholeAfterEveryChange) {
    // The gradient gives neighbouring regions different colours, so a piece left stale or painted
    // in the wrong place shows up. The divisions keep the values in a byte: 1023 / 4 and 767 / 3
    // are both 255.
    const std::string backdrop = picture("backdrop", 1024, 768, [](int x, int y) {
        return Rgba{Uint8(x / 4), Uint8(y / 3), 90, 255};
    });
    // The ring is clear in its middle and its corners, and the glass below it is see-through all
    // over. A partial redraw that didn't repaint what lies underneath would differ there.
    const std::string ring = picture("ring", 60, 60, [](int x, int y) {
        const int d = (x - 30) * (x - 30) + (y - 30) * (y - 30);
        return d < 900 && d > 300 ? Rgba{250, 200, 20, 255} : Rgba{0, 0, 0, 0};
    });
    const std::string glass = solid("glass", 80, 50, {20, 240, 200, 120});
    const std::string wide = solid("wide", 120, 30, kRed);
    const std::string dot = solid("dot", 8, 8, kWhite);
    std::FILE* f = std::fopen((folder / "sparks.plist").string().c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f,
                 "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                 "<key>maxParticles</key><integer>30</integer><key>particleLifespan</key><real>1</real>"
                 "<key>duration</key><real>0.3</real><key>speed</key><real>120</real>"
                 "<key>angleVariance</key><real>180</real><key>startParticleSize</key><real>14</real>"
                 "<key>rotationEnd</key><real>90</real><key>blendFuncSource</key><integer>770</integer>"
                 "<key>blendFuncDestination</key><integer>1</integer>"
                 "<key>textureFileName</key><string>%s</string></dict></plist>",
                 dot.c_str());
    std::fclose(f);

    Layer* layer = stage();
    sprite(layer, backdrop, {512, 384});
    Sprite* a = sprite(layer, ring, {200, 200});
    Sprite* b = sprite(layer, glass, {220, 210});
    Sprite* c = sprite(layer, wide, {700, 500});
    ProgressBar* bar = ProgressBar::create(Sprite::create(wide));
    bar->setPosition(500, 100);
    bar->setPercentage(30);
    layer->addChild(bar);
    // Both stay null until their own change in the table runs. The changes add up and their order
    // matters: "removed" needs the sprite that "added" made, and the later sparks steps need the
    // emitter.
    ParticleEmitter* sparks = nullptr;
    Sprite* added = nullptr;

    struct Change {
        const char* what;
        std::function<void()> apply;
        bool small;  // redraws well under a tenth of the picture
    } changes[] = {
        {"nothing", [] {}, true},
        {"moved", [&] { a->setPosition(260, 240); }, true},
        {"turned", [&] { b->setRotation(33); }, true},
        {"scaled and flipped", [&] { c->setScale(-1.5f, 0.8f); }, true},
        {"faded", [&] { a->setOpacity(90); }, true},
        {"hidden", [&] { b->setVisible(false); }, true},
        {"shown", [&] { b->setVisible(true); }, true},
        {"raised over its neighbour", [&] { a->setLocalZOrder(3); }, true},
        {"picture swapped", [&] { c->setTexture(ring); }, true},
        {"bar filled further", [&] { bar->setPercentage(85); }, true},
        {"added",
         [&] {
             added = sprite(layer, glass, {800, 200}, 2);
         },
         true},
        {"removed", [&] { added->removeFromParent(); }, true},
        {"sparks",
         [&] {
             sparks = ParticleEmitter::create("sparks.plist");
             sparks->setPosition(512, 384);
             layer->addChild(sparks, 5);
             Director::instance().stepFrame(0.05);  // its first particles
         },
         false},
        {"sparks fly", [] { Director::instance().stepFrame(0.1); }, false},
        {"sparks fade out",
         [] {
             // The emitter sends for 0.3 s and a particle lives for 1 s, so it is empty after
             // about 1.3 s. These 1.2 s, with the steps before them, come to about 1.4 s, and the
             // last particles have to be wiped off the kept picture.
             for (int i = 0; i < 12; ++i) Director::instance().stepFrame(0.1);
         },
         false},
        {"backdrop moved: everything", [&] { layer->setPosition(5, -3); }, false},
    };

    render::OffscreenCanvas kept(1024, 768);
    ASSERT_TRUE(kept.valid());
    // This renderer remembers the frame it drew last and repaints just the differences, so it must
    // be given the same target each time and nothing else may paint on that target.
    render::IncrementalRenderer parts;
    const render::PixelTarget target = kept.target();
    const render::CanvasMapping mapping;
    DrawList frame;
    appendFrame(frame, {1024, 768});
    // There is no earlier frame to compare with, so the whole canvas is due. The changes below all
    // build on this picture, hence the ASSERT.
    ASSERT_EQ(areaOf(parts.update(frame, target, mapping)), 1024LL * 768) << "the first frame is drawn whole";
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // The count and the frame are both taken before the change, to be held against the ones
        // after it.
        const uint64_t counted = sceneChanges();
        const DrawList before = frame;
        change.apply();
        Director::instance().stepFrame(1.0 / 60);
        // appendFrame adds to the list it is given, so the old contents have to go first.
        frame.clear();
        appendFrame(frame, {1024, 768});
        // The rule runs one way: a frame that differs must have moved the count. The count may
        // also move without a visible difference, which costs a needless look and nothing more.
        if (!(frame == before)) {
            EXPECT_NE(sceneChanges(), counted) << "a change the window would not see";
        }
        const long long area = areaOf(parts.update(frame, target, mapping));
        // A frame equal to the last must give no rectangles at all. The other changes must give
        // some, and the small ones fewer than 78643 of the 786432 pixels, so redrawing everything
        // each time would not pass.
        if (std::string(change.what) == "nothing") {
            EXPECT_EQ(area, 0) << "nothing changed, nothing drawn";
        } else {
            EXPECT_GT(area, 0);
        }
        if (change.small) {
            EXPECT_LT(area, 1024LL * 768 / 10);
        }
        // The measure is a fresh canvas with no history, drawn from the same scene in one go.
        render::OffscreenCanvas whole(1024, 768);
        whole.draw();
        EXPECT_TRUE(samePixels(kept, whole));
    }
}

// Leaving a screen frees its pictures: after the switch the renderer keeps
// copies only of what the new screen shows, the picture both show included,
// and one the new screen brings back is simply drawn again.
TEST_F(RenderTest, LeavingAScreenLetsItsPicturesGo) {
    const std::string first = solid("first", 40, 20, kRed);
    const std::string second = solid("second", 30, 30, kGreen);
    const std::string both = solid("both", 10, 10, kBlue);
    auto screen = [&](const std::string& own, float fade) {
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        sprite(layer, own, {300, 300});
        sprite(layer, both, {600, 300});
        // The first call has no running scene to replace and starts one; the later calls go
        // through replaceScene and its fade.
        if (Director::instance().getRunningScene() == nullptr)
            Director::instance().runWithScene(scene);
        else
            Director::instance().replaceScene(scene, fade);
        // Sixty steps make one second, longer than the 0.5 s fade. During a fade both scenes could
        // be on screen, and the old pictures would rightly still be held.
        for (int i = 0; i < 60; ++i) Director::instance().stepFrame(1.0 / 60);  // any fade is over
    };
    render::OffscreenCanvas screenPixels(1024, 768);
    // One renderer serves all the draws below, since what it keeps from one frame to the next is
    // what is measured.
    render::SoftwareRenderer renderer;
    const render::PixelTarget target = screenPixels.target();
    auto draw = [&] {
        DrawList frame;
        appendFrame(frame, {1024, 768});
        renderer.draw(frame, target, render::CanvasMapping{});
        return renderer.pictureBytes();
    };
    // A picture takes four bytes a pixel: 3200, 3600 and 400. The draws should therefore hold
    // 3600, then 4000 twice, then 3600 again; a renderer that let nothing go would reach 7200 on
    // the second screen.
    constexpr std::size_t kFirst = 40 * 20 * 4, kSecond = 30 * 30 * 4, kBoth = 10 * 10 * 4;
    screen(first, 0);
    EXPECT_EQ(draw(), kFirst + kBoth);
    screen(second, 0.5f);
    EXPECT_EQ(draw(), kSecond + kBoth);
    EXPECT_EQ(draw(), kSecond + kBoth) << "the same screen again: nothing let go";
    screen(first, 0);
    EXPECT_EQ(draw(), kFirst + kBoth);
    // The bytes alone would not show that the picture came back properly after it was let go, so
    // its pixels are probed too.
    EXPECT_TRUE(colourNear(screenPixels.canvasPixel(300, 300), kRed));
}

TEST_F(RenderTest, DrawingStartsAtTheLastOpaquePictureCoveringTheArea) {
    const std::string opaque = solid("opaque", 1024, 768, kBlue);
    const std::string seeThrough = solid("see_through", 1024, 768, {0, 0, 255, 200});
    const Rect whole{0, 0, 1024, 768};
    struct Case {
        const char* what;
        std::function<void(Sprite*)> dress;
        Rect area;
        bool covers;
    } cases[] = {
        {"upright and solid", [](Sprite*) {}, whole, true},
        {"flipped", [](Sprite* s) { s->setScaleX(-1); }, whole, true},
        {"faded", [](Sprite* s) { s->setOpacity(254); }, whole, false},
        {"turned a little", [](Sprite* s) { s->setRotation(1); }, {400, 300, 100, 100}, false},
        {"shifted off the area", [](Sprite* s) { s->setPosition(520, 384); }, whole, false},
        {"shifted, covering the area",
         [](Sprite* s) { s->setPosition(520, 384); },
         {100, 100, 200, 200},
         true},
    };
    // The list holds the small red sprite at 0, the cover at 1 and the green one at 2, so a
    // covering picture gives index 1. Opacity 254 is already too little. Turned by one degree, the
    // cover doesn't count even for an area well inside it. Moved to 520 it spans x 8 to 1032: the
    // first 8 points of the canvas are bare, but the area from 100 to 300 is still covered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Director::instance().reset();
        Layer* layer = stage();
        sprite(layer, solid("under", 50, 50, kRed), {100, 100});
        Sprite* cover = sprite(layer, opaque, {512, 384});
        sprite(layer, solid("over", 50, 50, kGreen), {300, 300});
        c.dress(cover);
        redraw();
        EXPECT_TRUE(colourNear(at(600, 600), kBlue));  // drawn once: its pixels are known now
        DrawList list;
        appendFrame(list, {1024, 768});
        // The index 1 expected below means the cover just as long as the list holds exactly these
        // three.
        ASSERT_EQ(list.quads.size(), 3u);
        EXPECT_EQ(lastCovering(list, c.area), c.covers ? 1 : -1);
    }
    Director::instance().reset();
    sprite(stage(), seeThrough, {512, 384});
    redraw();
    // Blue at alpha 200 over black comes out as 200. This probe also gets the picture drawn, so
    // the -1 below is the answer for a picture whose pixels have been looked at.
    EXPECT_TRUE(colourNear(at(600, 600), {0, 0, 200, 255})) << "over black";
    DrawList list;
    appendFrame(list, {1024, 768});
    EXPECT_EQ(lastCovering(list, whole), -1);
}

TEST_F(RenderTest, DecodedPixelsAreGivenBackOnceDrawnAndDecodedAgainWhenNeeded) {
    const std::string file = solid("kept", 64, 64, kGreen);
    sprite(stage(), file, {512, 384});
    // The cache is asked for the same file the sprite uses, to watch that texture's pixels before
    // and after drawing.
    const Texture* texture = TextureCache::instance().get(file);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(colourNear(at(512, 384), kGreen));
    EXPECT_TRUE(texture->rgba.empty()) << "the renderer keeps its own copy only";
    // Whether the picture is opaque has to stay known after its pixels are gone, as the search for
    // a covering picture relies on it.
    EXPECT_TRUE(texture->isOpaque());
    // A second renderer (a screenshot beside the window) decodes it again.
    render::OffscreenCanvas other(1024, 768);
    // The fixture's canvas is still alive with its own copy, which this one can't use. The pixels
    // must be decoded anew for it, and afterwards they are given back again.
    other.draw();
    EXPECT_TRUE(colourNear(other.canvasPixel(512, 384), kGreen));
    EXPECT_TRUE(texture->rgba.empty());
}

// Our drawing on the processor and SDL's own renderer, given the same
// frames of the game's screens, agree nearly everywhere: only edges, where
// the two sample the pictures a little differently, may differ.
// Pixels are blended four at a time where a row has four more to go, one at
// a time at its end: each way gives the same pixel. Drawn whole, and drawn
// one column at a time (every pixel a row's end), a picture of every kind of
// texel comes out the same, in every blend, upright, stretched, turned and
// sheared (by steps that fixed point holds exactly, so that both ways
// sample the same texels).
TEST(Rasterizer, FourPixelsAtATimeBlendAsOneAtATime) {
    constexpr int kSide = 24;
    std::vector<uint8_t> rgba(kSide * kSide * 4);
    // A fixed seed makes the same texels on each run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition, and the top byte is taken because the low bits of such a
    // generator repeat after short cycles.
    uint32_t random = 99;
    for (uint8_t& c : rgba) {
        random = random * 1664525u + 1013904223u;
        c = static_cast<uint8_t>(random >> 24);
    }
    // Every third texel gets an extreme alpha, by turns: texel 0 is opaque, 3 is clear, 6 is
    // opaque again. The others keep their random alpha, so rows mix all three kinds.
    for (int i = 0; i < kSide * kSide; i += 3)
        rgba[4 * i + 3] = i % 2 ? 0 : 255;  // clear and opaque texels too
    const render::Picture picture = render::makePicture(rgba.data(), kSide, kSide);
    struct Case {
        const char* what;
        Transform toPixels;
        Rgba tint;
        Blend blend;
    } cases[] = {
        {"upright, over", Transform::translation(5, 7), {}, Blend::Normal},
        {"doubled, tinted over", {2, 0, 0, 2, 3, 2}, {200, 90, 40, 150}, Blend::Normal},
        {"halved and turned, tinted over", {0, 0.5f, -0.5f, 0, 40, 4}, {90, 250, 180, 200}, Blend::Normal},
        {"upright, additive", Transform::translation(5, 7), {}, Blend::Additive},
        {"sheared, tinted additive", {1, 0.5f, 0, 1, 20, 3}, {255, 120, 60, 90}, Blend::Additive},
    };
    constexpr int kW = 64, kH = 48;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> whole(kW * kH), columns(kW * kH);
        // Each target pixel starts opaque with a colour scattered by its index. Blending depends
        // on what lies beneath, so a pixel mixed with its neighbour's background would come out
        // different.
        for (int i = 0; i < kW * kH; ++i) whole[i] = columns[i] = 0xFF000000u | (i * 2654435761u >> 8);
        const render::PixelTarget a{whole.data(), kW, kH, kW}, b{columns.data(), kW, kH, kW};
        const Size size{kSide, kSide};
        render::drawPicture(a, {0, 0, kW, kH}, picture, c.toPixels, size, 1, c.tint, c.blend);
        // The clip is a single column wide, so each row has one pixel to draw and there are no
        // four to take together. The transform is the same as for the whole picture, so each pixel
        // samples the same texel.
        for (int x = 0; x < kW; ++x)
            render::drawPicture(b, {x, 0, x + 1, kH}, picture, c.toPixels, size, 1, c.tint, c.blend);
        long drawn = 0;
        // Recomputes the starting pattern to count the pixels that changed. Clear texels leave
        // theirs as it was, so the bound is far below the 144 pixels of the smallest case.
        for (int i = 0; i < kW * kH; ++i) drawn += whole[i] != (0xFF000000u | (i * 2654435761u >> 8));
        EXPECT_GT(drawn, 40);  // the smallest, halved, covers 12 x 12
        // Equality is exact, to the last bit of each pixel, since even a rounding difference would
        // show as seams where a row's groups of four end.
        EXPECT_EQ(whole, columns);
    }
}

TEST(RenderLook, TheGameScreensLookAsSdlDrawsThem) {
    struct Screen {
        const char* what;
        Scene* (*create)();
        double seconds;  // played before the picture: emitters and tweens running
    } screens[] = {
        {"title", Mainscreen::createScene, 2.0},
        {"washroom", WashRoomView::createScene, 1.0},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.what);
        // Each screen starts from a clean state, this time with the game's real resources in place
        // of a test folder.
        resetForScenes(ROOMCLEAN_RESOURCES);
        Director& director = Director::instance();
        director.runWithScene(screen.create());
        for (int i = 0; i < screen.seconds * 60; ++i) director.stepFrame(1.0 / 60);
        // The frame is gathered once and given to both renderers, so moving particles and running
        // tweens stand at the same spot in both pictures.
        DrawList frame;
        appendFrame(frame, {1024, 768});

        render::OffscreenCanvas ours(1024, 768);
        ours.draw(frame);
        SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(theirs);
        ASSERT_NE(renderer, nullptr);
        {
            // The block ends the life of this object before the SDL renderer it draws with is
            // destroyed.
            sdl::GeometryRenderer sdlDrawing(renderer);
            sdlDrawing.draw(frame);
            // SDL queues its drawing commands, and the surface is read directly below, so the
            // queue has to be carried out first.
            SDL_RenderFlush(renderer);
        }
        long differing = 0;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                Rgba c;
                SDL_GetRGBA(static_cast<const uint32_t*>(theirs->pixels)[y * theirs->pitch / 4 + x],
                            theirs->format, &c.r, &c.g, &c.b, &c.a);
                if (!colourNear(ours.pixel(x, y), c, 24)) ++differing;
            }
        // Up to one pixel in a hundred, fewer than 7864 of 786432, may be more than 24 apart on
        // some channel.
        EXPECT_LT(differing, 1024 * 768 / 100) << differing << " pixels differ";
        // The renderer draws into the surface, so it goes before the surface does.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(theirs);
    }
    resetProcess();
}

// The window gathers a frame only when the scene's count of changes moved:
// through the game's whole autoplay (menus, fades, every room, the star
// showers), each frame with an unchanged count draws what the frame before
// it drew.
TEST(SceneChanges, AFrameWithNoChangeCountedDrawsWhatTheLastOneDrew) {
    // The platform is given plain pointers to these objects. Being static, they outlive the test
    // body, even when an ASSERT leaves it early.
    static run::RecordingAudio audio;
    static run::RecordingHost recordingHost;
    static run::RewardingHost host(recordingHost);
    Platform platform;
    platform.audio = &audio;
    platform.host = &host;
    platform.assets = ROOMCLEAN_RESOURCES;
    const GameHooks hooks = gameHooks();
    ASSERT_TRUE(launchGame(std::move(platform), hooks));
    LaunchOptions options;
    options.headless = options.autoplay = true;
    FramePlayer player = hooks.autoplay(options);
    Director& director = Director::instance();
    // The frames of two neighbouring steps. The first list is empty, so the first frame with
    // anything on it has to come with a moved count.
    DrawList last, now;
    uint64_t counted = sceneChanges();
    long unchanged = 0, frames = 0;
    std::vector<PlayerInput> in;
    int status = kKeepPlaying;
    // Two things can end the play: the game itself ending, or the player giving a status other
    // than kKeepPlaying. The frame in which that status arrives is still stepped and compared.
    while (!director.hasEnded() && status == kKeepPlaying) {
        // A reward the game asked the host for is granted before the next input, so the autoplay
        // doesn't wait for a video.
        if (host.takeReward()) grantRewardVideo();
        in.clear();
        status = player(in);
        for (const PlayerInput& p : in) deliverPlayerInput(p, nullptr, {});
        director.stepFrame(1.0 / 60);
        now.clear();
        appendFrame(now, render::currentCanvasSize());
        ++frames;
        // The count is compared after the step and after the input was delivered, so changes from
        // either are included. The ASSERT stops at the first frame that differs, and its number
        // tells where in the play it happened.
        if (sceneChanges() == counted) {
            ++unchanged;
            ASSERT_TRUE(now == last) << "frame " << frames << ": drawn differently with no change counted";
        }
        counted = sceneChanges();
        // The swap makes this frame the one to compare with next and reuses the older list's
        // memory; its contents are cleared before the next gathering.
        std::swap(last, now);
    }
    EXPECT_EQ(status, 0) << "the autoplay cleaned every room";
    // If the count moved on every frame, the comparison in the loop would not have run once and
    // the test would prove nothing.
    EXPECT_GT(unchanged, 0) << "some frames rest";
    resetProcess(hooks);
}
