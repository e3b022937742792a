// The application shell: the device-class test, start-up, and the order of
// going to the background and coming back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/application.h"
#include "harness_util.h"

namespace {

using harness::Event;

// The table pins exact pairs, not a range. 1136 x 640 counts as small while 1136.5 x 640 does not,
// and turning a frame round is no rule either: 1920 x 320 counts but 320 x 1920 does not.
TEST(Shell, SmallPhonesAreTheListedFrameSizesExactly) {
    struct Case {
        float w, h;
        bool small;
    } cases[] = {
        {480, 320, true},    {960, 640, true},    {1920, 320, true},     {568, 320, true},
        {1136, 640, true},   {320, 480, true},    {640, 960, true},      {320, 568, true},
        {640, 1136, true},   {1920, 1280, false}, {320, 1920, false},    {1280, 720, false},
        {2048, 1536, false}, {1024, 768, false},  {1136.5f, 640, false}, {640, 640, false},
        {0, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSmallPhoneFrame(c.w, c.h), c.small) << c.w << " x " << c.h;
}

TEST(Shell, ContextAttributesAreRgba8Depth24Stencil8) {
    GameApp app;
    app.initContextAttributes();
    // The attributes are read back through a static getter of Application, not through app, so
    // this checks what the call left in shared state.
    const eng::ContextAttributes& a = eng::Application::getContextAttributes();
    // Comparing two whole vectors makes a failure print all six sizes at once, in the order red,
    // green, blue, alpha, depth, stencil.
    EXPECT_EQ(std::vector<int>({a.red, a.green, a.blue, a.alpha, a.depth, a.stencil}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
}

// Takes the same size rule through a real launch: --frame-size gives the frame, and the flag is
// read from the trace that the script's flags line leaves.
TEST(Shell, TheLaunchFrameSetsTheSmallPhoneFlagAndTheCanvasIsAlwaysTheDesignCanvas) {
    struct Case {
        const char* frame;
        bool small;
    } cases[] = {{"1136x640", true},
                 {"1920x320", true},
                 {"640x960", true},
                 {"1280x720", false},
                 {"2048x1536", false},
                 {"320x1920", false},
                 // The largest frame there is.
                 {"16384x16384", false}};
    for (const Case& c : cases) {
        harness::Run run = harness::runScript("wait 0.1\nflags\ndump bgSprite\n", {"--frame-size", c.frame});
        ASSERT_EQ(run.status, 0) << run.err;
        const Event* flags = harness::lastFlags(run.trace);
        ASSERT_NE(flags, nullptr) << c.frame;
        EXPECT_EQ(flags->flag("isIphone5"), c.small) << c.frame;
        EXPECT_FALSE(flags->flag("isVideoPlay1") || flags->flag("isVideoPlay2")) << c.frame;
        // The scale factors read 1 on every device: the background fills the canvas.
        const Event* bg = harness::dumpNode(run.trace, "bgSprite");
        ASSERT_NE(bg, nullptr) << c.frame;
        // 512, 384 is the middle of the 1024 x 768 canvas. It must hold even for the upright
        // 320x1920 frame, so the layout does not depend on the frame's shape.
        EXPECT_EQ(bg->num("wx"), 512) << c.frame;
        EXPECT_EQ(bg->num("wy"), 384) << c.frame;
        EXPECT_EQ(bg->num("sx"), 1) << c.frame;
        EXPECT_EQ(bg->num("sy"), 1) << c.frame;
    }
}

TEST(Shell, StartUpLogsOnceThenRunsTheTitleWithoutAFade) {
    harness::Run run = harness::runScript("wait 1\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Stops the test here on an empty trace, since the next lines index its first event.
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace[0].ev(), "log");
    EXPECT_EQ(run.trace[0].str("tag"), "main");
    EXPECT_EQ(harness::events(run.trace, "log").size(), 1u);
    const std::vector<Event> scenes = harness::events(run.trace, "scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].str("to"), "Mainscreen");
    // A fade of 0 means the title appears at once, unlike a room opened from the room selection,
    // which fades in over 0.5.
    EXPECT_EQ(scenes[0].num("fade"), 0);
}

TEST(Shell, BackgroundStopsTheLoopThenMusicThenEffectsAndForegroundUndoesThemInTheSameOrder) {
    harness::Run run = harness::runScript("wait 0.5\nbackground\nwait 1\nforeground\nwait 0.5\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> order;
    // Both start at -1, so a trace with neither event would pass the frame comparison below; the
    // check of the order is what catches that case.
    double backAt = -1, foreAt = -1;
    for (const Event& e : run.trace) {
        const std::string& ev = e.ev();
        // Only these six events are kept, so other events traced between them do not disturb the
        // expected order.
        if (ev == "stopAnimation" || ev == "pauseMusic" || ev == "pauseAllEffects" ||
            ev == "startAnimation" || ev == "resumeMusic" || ev == "resumeAllEffects")
            order.push_back(ev);
        if (ev == "stopAnimation") backAt = e.num("f");
        if (ev == "startAnimation") foreAt = e.num("f");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"stopAnimation", "pauseMusic", "pauseAllEffects",
                                               "startAnimation", "resumeMusic", "resumeAllEffects"}));
    // The script waits 1 between background and foreground, so a loop still running would move the
    // frame number on and the two would differ.
    EXPECT_EQ(backAt, foreAt) << "no frame runs in the background";
    // The one scene event is the title's at start-up; coming back must not add a second.
    EXPECT_EQ(harness::events(run.trace, "scene").size(), 1u) << "no screen is made again";
}

// Calls to the host are still traced when there is none, each marked as not found, and the
// play-through must reach the reward all the same.
TEST(Shell, WithoutAHostTheGameCarriesOnAsIfTheCallsWereMade) {
    harness::Run run = harness::runScript(
        "wait 0.1\ndown 99 90\nwait 0.6\n"
        "down 539 427\nwait 0.6\ndown 749 545\nwait 0.3\ndown 645 294\nreward\nframes 1\nflags\n",
        {"--no-host"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Event> calls = harness::events(run.trace, "host");
    // An exact count, so a call dropped or made twice fails here before the loop looks at each
    // one.
    ASSERT_EQ(calls.size(), 3u);  // the title's cache, its video button, the watch button
    for (const Event& e : calls) EXPECT_FALSE(e.flag("found")) << e.str("method");
    // The flag is false at launch, as the launch frame test checks, so true here comes from this
    // script's taps and its reward line.
    EXPECT_TRUE(harness::lastFlags(run.trace)->flag("isVideoPlay1"));
}

}  // namespace
