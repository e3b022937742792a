// The title and room selection screens, and the exit pop-up and settings
// panel over a room, played through the headless harness.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness_util.h"
#include "host/AppActivity.h"

namespace {

using harness::Event;

// A script kept under tests/scripts/menus/.
std::string script(const std::string& name) {
    // The path is built from the ROOMCLEAN_SOURCE_DIR macro, so the working directory of the test
    // binary does not matter. A file that cannot be opened yields an empty string and reports
    // nothing here; a misspelt name shows only through the expectations of the calling test.
    std::ifstream in(std::string(ROOMCLEAN_SOURCE_DIR) + "/tests/scripts/menus/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a script and returns its whole trace. The status check is an EXPECT because ASSERT macros
// need a function returning void; the test therefore goes on after a failed run, with the
// harness's error text in the report.
harness::Run play(const std::string& text, const std::vector<std::string>& extra = {}) {
    harness::Run run = harness::runScript(text, extra);
    EXPECT_EQ(run.status, 0) << run.err;
    return run;
}

// Reduces the sound events to their file names in order of play, so that a test can compare a
// whole sequence at once and an extra or missing click fails it.
std::vector<std::string> sounds(const std::vector<Event>& trace) {
    std::vector<std::string> files;
    for (const Event& e : harness::events(trace, "sound")) files.push_back(e.str("file"));
    return files;
}

// Events from frame `from` on.
std::vector<Event> since(const std::vector<Event>& trace, double from) {
    // The bound is inclusive: an event on the very frame of a tap is kept. Tests that want to
    // leave out the tap's own effects pass the following frame.
    std::vector<Event> out;
    for (const Event& e : trace)
        if (e.num("f") >= from) out.push_back(e);
    return out;
}

// With the default empty field and value the lookup names only the event kind. A missing event
// gives -1, which matches no expected frame, so callers can compare the result directly without a
// null check.
double frameOf(const std::vector<Event>& trace, const std::string& ev, const std::string& field = "",
               const std::string& value = "") {
    const Event* e = harness::findEvent(trace, ev, field, value);
    return e == nullptr ? -1 : e->num("f");
}

// ---- title ----

TEST(TitleScreen, SetUpResetsRectadsCachesTheInterstitialAndLaysOutTheTitle) {
    harness::Run run = play("wait 0.1\ndump\n");
    // The lines below index the first five events, so a shorter trace must stop the test here.
    ASSERT_GE(run.trace.size(), 5u);
    // The order matters as well as the presence: the setting is written and flushed before the
    // host is called, and the scene switch comes last.
    const char* expected[] = {"log", "setBool", "flush", "host", "scene"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(run.trace[i].ev(), expected[i]) << i;
    EXPECT_EQ(run.trace[1].str("key"), "rectads");
    EXPECT_FALSE(run.trace[1].flag("value"));
    EXPECT_EQ(run.trace[3].str("method"), "cacheInterstitial");
    EXPECT_EQ(run.trace[4].str("to"), "Mainscreen");
    EXPECT_EQ(run.trace[4].num("fade"), 0);

    // The dump is compared as one ordered list, so adding, renaming or reordering a title node
    // means changing this list too.
    const std::vector<Event> nodes = harness::lastDump(run.trace);
    std::vector<std::string> order;
    for (const Event& n : nodes) order.push_back(n.str("name"));
    EXPECT_EQ(order, (std::vector<std::string>{"Mainscreen", "bgSprite", "titleSprite", "dustBar",
                                               "titleObjects[1]", "titleObjects[2]", "titleObjects[3]",
                                               "titleObjects[4]", "bubblesSoap (3).plist", "wallCleaner",
                                               "dustEmitter", "playButton", "videoButton", "moreAppsButton",
                                               "handSprite", "windowHand", "smokeEmitter", "starsEmitter"}));
    struct Row {
        const char* name;
        double x, y;
        const char* file;
    } rows[] = {{"titleObjects[3]", 449, 488, "title_obj_3.png"},
                {"dustBar", 72, 465, "title_dust.png"},
                {"playButton", 539, 427, "main_play.png"},
                {"smokeEmitter", 728, 77, "smoke (10).plist"},
                {"starsEmitter", 893, 591, "spaSelectionStarsTitle.plist"}};
    for (const Row& r : rows) {
        const Event* n = harness::dumpNode(run.trace, r.name);
        ASSERT_NE(n, nullptr) << r.name;
        EXPECT_EQ(n->num("x"), r.x) << r.name;
        EXPECT_EQ(n->num("y"), r.y) << r.name;
        // A node with no image field is checked by its file field instead, which lets one table
        // cover both the pictures and the particle emitters.
        EXPECT_EQ(n->has("image") ? n->str("image") : n->str("file"), r.file) << r.name;
    }
    // The dust bar hangs from its bottom-left corner and starts full.
    const Event* dust = harness::dumpNode(run.trace, "dustBar");
    // The left edge of the box equals the node's own x of 72; with a centred anchor the edge would
    // lie further left.
    EXPECT_EQ(dust->list("box")[0], 72);
    EXPECT_EQ(dust->num("percent"), 100);
    EXPECT_EQ(harness::dumpNode(run.trace, "smokeEmitter")->num("sx"), 0.5);
    EXPECT_FALSE(harness::dumpNode(run.trace, "wallCleaner")->flag("visible"));
    EXPECT_EQ(harness::dumpNode(run.trace, "bubblesSoap (3).plist")->num("duration"), -1);
}

TEST(TitleScreen, TheCleanerWipesTheDustInTenStepsAndTheTitleStaysClean) {
    // The cleaner sets off 2 s in and crosses for 1 s; the title stays
    // clean for the next 2 s wait and is dusty again when it sets off anew.
    harness::Run run = play("wait 2.5\ndump\nwait 0.55\ndump\nwait 1.9\ndump\nwait 0.1\ndump\n");
    // The script dumps four times into a single trace, so the nodes are gathered by hand: dust[i]
    // and cleaner[i] both come from dump i. The pointers refer to run.trace, which must stay
    // unchanged while they are in use.
    std::vector<const Event*> dust, cleaner;
    for (std::size_t i = 0; i < run.trace.size(); ++i) {
        const Event& e = run.trace[i];
        if (e.ev() == "node" && e.str("name") == "dustBar") dust.push_back(&e);
        if (e.ev() == "node" && e.str("name") == "wallCleaner") cleaner.push_back(&e);
    }
    ASSERT_EQ(dust.size(), 4u);
    // The first dump is at 2.5 s, half way through the crossing from 2 s to 3 s. Five of the ten
    // steps are done, each taking 10 percent, which leaves 50.
    EXPECT_EQ(dust[0]->num("percent"), 50);
    EXPECT_TRUE(cleaner[0]->flag("visible"));
    EXPECT_LT(cleaner[0]->num("x"), 510);
    EXPECT_EQ(dust[1]->num("percent"), 0);
    // At 3.05 s the crossing is over: the cleaner is hidden and stands at x 510, while half way
    // across it was to the left of that.
    EXPECT_FALSE(cleaner[1]->flag("visible"));
    EXPECT_EQ(cleaner[1]->num("x"), 510);
    // These two dumps fall at 4.95 s and 5.05 s, either side of the moment at 5 s when the 2 s
    // wait ends and the dust comes back at once to 100.
    EXPECT_EQ(dust[2]->num("percent"), 0);
    EXPECT_EQ(dust[3]->num("percent"), 100);
}

TEST(TitleScreen, VideoAndMoreAppsCallTheHostHalfASecondAfterTheTapOnce) {
    harness::Run run = play(
        "wait 0.5\n"
        "down 99 90\nup 99 90\nwait 0.1\n"
        "down 99 90\nup 99 90\n"  // the timer is pending: no second call
        "wait 1\n"
        "down 903 90\nup 903 90\nwait 0.2\n"
        "down 903 90\nup 903 90\n"
        "wait 1\n"
        "down 300 300\nup 300 300\n"  // outside every button
        "wait 1\n");
    // Both taps on a button click, even the second one that starts no new timer, and the tap
    // outside the buttons is silent: 2 + 2 + 0 = 4.
    EXPECT_EQ(sounds(run.trace), std::vector<std::string>(4, "Button_Click.mp3"));
    std::vector<Event> video;
    // The trace also holds the cacheInterstitial host call made at start-up, so the calls are
    // filtered by method before they are counted.
    for (const Event& e : harness::events(run.trace, "host"))
        if (e.str("method") == "ApplovinInterstitial") video.push_back(e);
    ASSERT_EQ(video.size(), 1u);
    // The script runs at 60 frames a second. The 0.5 s wait puts the first tap on frame 30, and
    // the half-second timer adds 30 more. Had the second tap restarted the timer, the call would
    // come 6 frames later.
    EXPECT_EQ(video[0].num("f"), 30 + 30);
    const std::vector<Event> urls = harness::events(run.trace, "url");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].str("url"), host::kStorePageURL);
    // The more apps tap falls on frame 30 + 6 + 60 = 96, after waits of 0.5, 0.1 and 1 s.
    EXPECT_EQ(urls[0].num("f"), 96 + 30);
    // No tap in the script, including the one on empty ground, may start the game.
    EXPECT_EQ(harness::findEvent(run.trace, "scene", "to", "LevelScreen"), nullptr);
}

TEST(TitleScreen, MoreAppsBounceEndsAtFourFifths) {
    // Tapped while its pulse waits, the button rests at 0.8 until the pulse takes it again.
    harness::Run run = play("wait 1.1\ndown 903 90\nup 903 90\nwait 0.5\ndump moreAppsButton\n");
    const Event* more = harness::dumpNode(run.trace, "moreAppsButton");
    ASSERT_NE(more, nullptr);
    // The scale is the end value of an animation, so it is compared within a small tolerance and
    // not exactly.
    EXPECT_NEAR(more->num("sx"), 0.8, 1e-4);
}

TEST(TitleScreen, PlayFadesToRoomSelectionAndDropsInputDuringTheFade) {
    harness::Run run = play(
        "wait 0.1\n"
        "down 539 427\nup 539 427\n"
        "wait 0.2\ndown 539 427\nup 539 427\n"      // play again, mid-fade
        "wait 0.2\ndown 50 620\nup 50 620\nback\n"  // room selection's home and back, mid-fade
        "wait 0.2\nflags\n"
        "down 50 620\nup 50 620\n"  // after the fade: home answers
        "wait 0.1\n");
    const std::vector<Event> trace = run.trace;
    const long stop = harness::indexOf(trace, "stopAllEffects");
    // A negative index means the event was not found; stopping here keeps the lookups at stop + 1
    // on the right event.
    ASSERT_GE(stop, 0);
    // The effects must be stopped before the click starts. In the other order the stop would
    // silence the click itself.
    EXPECT_EQ(trace[stop + 1].ev(), "sound");
    EXPECT_EQ(trace[stop + 1].str("file"), "play_btn_click.mp3");
    const Event* fade = harness::findEvent(trace, "scene", "to", "LevelScreen");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->num("fade"), 0.5);
    // Of the four taps only the first and the last are heard. The fade lasts 30 frames from frame
    // 6, so the taps on frames 18 and 30 fall inside it and are dropped.
    EXPECT_EQ(sounds(trace), (std::vector<std::string>{"play_btn_click.mp3", "Button_Click.mp3"}));
    // The click plays on across the fade: nothing stops it.
    EXPECT_EQ(harness::events(trace, "stopAllEffects").size(), 1u);
    // The three switches are the title at start-up, the room selection after play, and the title
    // again after home. The back key pressed during the fade adds none.
    EXPECT_EQ(harness::events(trace, "scene").size(), 3u);
    // The first wait is 6 frames and the three waits of 0.2 s are 12 each, so home is tapped on
    // frame 42, six frames after the fade has ended.
    EXPECT_EQ(frameOf(trace, "sound", "file", "Button_Click.mp3"), 6 + 36);
}

TEST(TitleScreen, BackKeyEndsTheApp) {
    harness::Run run = play("wait 0.2\nback\nwait 1\nflags\n");
    // Calling back() on an empty vector is undefined, hence the assertion first.
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back().ev(), "end");
    // The flags command comes after the back key and the wait, so its absence shows that the run
    // really stopped and did not just log an end event.
    EXPECT_EQ(harness::lastFlags(run.trace), nullptr);
    EXPECT_TRUE(harness::events(run.trace, "stopAllEffects").empty());
}

// ---- room selection ----

TEST(RoomSelection, RoomsTwoAndFourCarryLocksAndThePopupWaitsAtScaleZero) {
    harness::Run run = play(script("to_level.txt") + "dump\n");
    const Event* reset = harness::findEvent(since(run.trace, 6), "setBool", "key", "rectads");
    ASSERT_NE(reset, nullptr);
    EXPECT_FALSE(reset->flag("value"));

    // Positions are relative to the parent node. Both lock badges therefore read 150, 110 although
    // their icons are far apart. Badge 1 belongs to room 2 and badge 2 to room 4, so the two
    // indices differ.
    struct Row {
        const char* path;
        double x, y;
    } rows[] = {{"LevelScreen/roomIcons[1]", 291, 524},
                {"LevelScreen/roomIcons[2]", 749, 545},
                {"LevelScreen/roomIcons[3]", 249, 228},
                {"LevelScreen/roomIcons[4]", 791, 239},
                {"LevelScreen/roomIcons[2]/lockBadges[1]", 150, 110},
                {"LevelScreen/roomIcons[4]/lockBadges[2]", 150, 110},
                {"LevelScreen/sparkleEmitters[3]", 249, 228},
                {"LevelScreen/homeButton", 50, 620},
                {"LevelScreen/moreAppsButton", 973, 620},
                {"LevelScreen/videoPopup/watchButton", 645, 294},
                {"LevelScreen/videoPopup/closeButton", 395, 294}};
    for (const Row& r : rows) {
        const Event* n = harness::dumpNode(run.trace, r.path);
        ASSERT_NE(n, nullptr) << r.path;
        EXPECT_EQ(n->num("x"), r.x) << r.path;
        EXPECT_EQ(n->num("y"), r.y) << r.path;
        // This holds for the pop-up's buttons too: before it opens, the pop-up is kept out of
        // sight by its zero scale and not by the visible flag.
        EXPECT_TRUE(n->flag("visible")) << r.path;
    }
    // Boards swing about their bottom centre.
    const Event* board = harness::dumpNode(run.trace, "roomBoards[4]");
    // The second value of the box is its bottom edge.
    EXPECT_EQ(board->list("box")[1], 134);
    const Event* popup = harness::dumpNode(run.trace, "videoPopup");
    EXPECT_EQ(popup->num("sx"), 0);
    // The pop-up's z of 99 lies well above the sparkles' 5.
    EXPECT_EQ(popup->num("z"), 99);
    EXPECT_EQ(harness::dumpNode(run.trace, "sparkleEmitters[1]")->num("z"), 5);
    const Event* watch = harness::dumpNode(run.trace, "watchButton");
    // The watch button rests at unequal scales, 0.7 across and 0.6 up; a press brings both to 0.6,
    // which the pop-up button test relies on to tell that it was pressed.
    EXPECT_NEAR(watch->num("sx"), 0.7, 1e-6);
    EXPECT_NEAR(watch->num("sy"), 0.6, 1e-6);
    ASSERT_NE(harness::dumpNode(run.trace, "LevelScreen/videoPopup/VidPop_Por_Pop.png"), nullptr);
}

TEST(RoomSelection, RoomIconsAndBoardsOpenTheirRoomsOrThePopup) {
    // Rooms 1 and 3 are tried on the icon's centre and on a board point to its left. The two
    // locked rooms share the last two cases, room 2 by its icon and room 4 by its board.
    struct Case {
        float x, y;
        const char* room;  // null: the watch-video pop-up opens
    } cases[] = {{291, 524, "WashRoomView"}, {110, 500, "WashRoomView"}, {249, 228, "ClassRoomView"},
                 {63, 180, "ClassRoomView"}, {749, 545, nullptr},        {593, 180, nullptr}};
    for (const Case& c : cases) {
        std::ostringstream s;
        // There is a press but no release: the rooms answer on touch down. The 0.3 s wait is long
        // enough for the pop-up to reach full size before the dump.
        s << script("to_level.txt") << "down " << c.x << " " << c.y << "\nwait 0.3\ndump videoPopup\n";
        harness::Run run = play(s.str());
        // The commands that follow to_level.txt start on frame 42, so this keeps the tap's own
        // events and drops everything from the way there.
        const std::vector<Event> after = since(run.trace, 42);
        ASSERT_GE(after.size(), 2u) << c.x;
        EXPECT_EQ(after[0].ev(), "stopAllEffects") << c.x;
        EXPECT_EQ(after[1].str("file"), "levelButtonClick.mp3") << c.x;
        const Event* to = harness::findEvent(after, "scene");
        if (c.room != nullptr) {
            ASSERT_NE(to, nullptr) << c.x;
            EXPECT_EQ(to->str("to"), c.room);
            EXPECT_EQ(to->num("fade"), 0.5);
        } else {
            // A locked room plays the same stop and click as an open one but must not switch
            // scenes; only the pop-up grows to scale 1.
            EXPECT_EQ(to, nullptr) << c.x;
            EXPECT_EQ(harness::dumpNode(run.trace, "videoPopup")->num("sx"), 1) << c.x;
        }
    }
}

TEST(RoomSelection, OnlyAFullyGrownPopupTakesTouches) {
    // Growing (0.1 s in), a tap still reaches the washroom icon beneath.
    harness::Run growing = play(script("to_level.txt") + "down 749 545\nwait 0.1\ndown 291 524\nwait 0.1\n");
    // The second tap comes on frame 48, six frames into the growth, so the pop-up is not yet
    // modal.
    EXPECT_NE(harness::findEvent(growing.trace, "scene", "to", "WashRoomView"), nullptr);

    // Grown, taps on the icons, home, more apps and between the pop-up's buttons do nothing.
    harness::Run grown = play(script("to_level.txt") +
                              "down 749 545\nwait 0.2\n"
                              "down 249 150\ndown 50 620\ndown 973 620\ndown 520 250\ndown 291 524\n"
                              "wait 1\ndump videoPopup\n");
    // The tap that opens the pop-up is on frame 42 and has its own click. Starting from frame 43
    // leaves that out, while the later taps, from frame 54 on, are all covered.
    const std::vector<Event> after = since(grown.trace, 43);
    EXPECT_TRUE(harness::events(after, "sound").empty());
    EXPECT_TRUE(harness::events(after, "scene").empty());
    EXPECT_TRUE(harness::events(after, "url").empty());
    EXPECT_EQ(harness::dumpNode(grown.trace, "videoPopup")->num("sx"), 1);
}

// A button accepts a touch that lies in either of two areas. Each case picks a point in only one
// of them, so removing either hit test from either button fails a case.
TEST(RoomSelection, PopupButtonsAnswerInTheirPictureOrTheir240By75Rectangle) {
    struct Case {
        float x, y;
        bool watches;
        const char* why;
    } cases[] = {{524, 250, true, "watch: rectangle, outside the picture"},
                 {764, 330, true, "watch: picture, outside the rectangle"},
                 {300, 250, false, "close: rectangle, outside the picture"},
                 {515, 330, false, "close: picture, outside the rectangle"}};
    for (const Case& c : cases) {
        std::ostringstream s;
        s << script("to_level.txt") << "down 749 545\nwait 0.2\ndown " << c.x << " " << c.y
          << "\nwait 0.5\ndump\n";
        harness::Run run = play(s.str());
        std::size_t calls = 0;
        // The comparison adds 1 for a match and 0 otherwise, which skips the start-up caching
        // call.
        for (const Event& e : harness::events(run.trace, "host"))
            calls += e.str("method") == "ApplovinInterstitial";
        EXPECT_EQ(calls, c.watches ? 1u : 0u) << c.why;
        // Both buttons close the pop-up; watching differs from closing only in the host call
        // counted above.
        EXPECT_EQ(harness::dumpNode(run.trace, "videoPopup")->num("sx"), 0) << c.why;
        const Event* pressed = harness::dumpNode(run.trace, c.watches ? "watchButton" : "closeButton");
        ASSERT_NE(pressed, nullptr) << c.why;
        EXPECT_NEAR(pressed->num("sx"), 0.6, 1e-6) << c.why;
        EXPECT_NEAR(pressed->num("sy"), 0.6, 1e-6) << c.why;
        // The button is tapped on frame 42 + 12 = 54. The check covers the half second after that
        // frame, during which the pop-up closes.
        EXPECT_TRUE(harness::events(since(run.trace, 55), "sound").empty()) << c.why;
    }
}

TEST(RoomSelection, TheRewardUnlocksBothRoomsOnOneFrame) {
    harness::Run run = play(script("to_level.txt") +
                            "down 791 239\nwait 0.3\ndown 645 294\nwait 1\nflags\n"
                            "reward\nframes 1\nflags\ndump\nsetting AllowApplovin\n"
                            "down 791 239\nwait 0.1\n");
    const std::vector<Event> flags = harness::events(run.trace, "flags");
    ASSERT_EQ(flags.size(), 2u);
    // A full second after the watch button nothing is unlocked yet: asking for the video is not
    // enough, the reward has to arrive.
    EXPECT_FALSE(flags[0].flag("isVideoPlay1"));
    EXPECT_TRUE(flags[1].flag("isVideoPlay1"));
    // One frame after the reward both flags are set, although the pop-up was opened from room 4
    // alone.
    EXPECT_TRUE(flags[1].flag("isVideoPlay2"));
    EXPECT_FALSE(harness::dumpNode(run.trace, "lockBadges[1]")->flag("visible"));
    EXPECT_FALSE(harness::dumpNode(run.trace, "lockBadges[2]")->flag("visible"));
    const Event* setting = harness::findEvent(run.trace, "setting", "key", "AllowApplovin");
    ASSERT_NE(setting, nullptr);
    EXPECT_FALSE(setting->flag("value"));
    // The game's own write comes after the host's, and is flushed.
    const long reward = harness::indexOf(run.trace, "setBool", harness::indexOf(run.trace, "flags"));
    const long clear = harness::indexOf(run.trace, "setBool", reward + 1);
    ASSERT_GE(clear, 0);
    EXPECT_EQ(run.trace[clear].str("key"), "AllowApplovin");
    EXPECT_FALSE(run.trace[clear].flag("value"));
    EXPECT_EQ(run.trace[clear + 1].ev(), "flush");
    // The tap that opened the pop-up at the start of the script now enters room 4.
    EXPECT_NE(harness::findEvent(run.trace, "scene", "to", "BedRoomview"), nullptr);
}

TEST(RoomSelection, ARewardEarnedWhilePollingIsOffIsSeenOnTheFirstPolledFrame) {
    // The video starts, the back key stops the polling, the reward arrives on the title.
    harness::Run run =
        play(script("to_level.txt") +
             "down 749 545\nwait 0.3\ndown 645 294\nwait 0.1\nback\nwait 0.6\nreward\nwait 0.1\nflags\n"
             "down 539 427\nwait 0.6\ndump lockBadges[1]\n"
             "down 749 545\nwait 0.3\ndown 645 294\nframes 1\nflags\n");
    // This finds the first flags event, taken on the title after the reward, while lastFlags below
    // reads the one taken after the video was started again.
    const Event* before = harness::findEvent(run.trace, "flags");
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(before->flag("isVideoPlay1"));
    // No second reward is sent. The one earned earlier is still waiting in the setting and is
    // picked up within a frame of the watch button being tapped.
    EXPECT_TRUE(harness::lastFlags(run.trace)->flag("isVideoPlay1"));
    EXPECT_TRUE(harness::lastFlags(run.trace)->flag("isVideoPlay2"));
    // The badge showed until the polling began again.
    const Event* badge = harness::findEvent(run.trace, "node", "name", "lockBadges[1]");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->flag("visible"));
}

TEST(RoomSelection, HomeAndBackLeaveForTheTitleAndMoreAppsOpensTheStorePage) {
    // A null sound marks the back key, which leaves without a click and stops the effects; the
    // home button is the one that clicks.
    struct Case {
        const char* input;
        const char* sound;
    } cases[] = {{"down 50 620\n", "Button_Click.mp3"}, {"back\n", nullptr}};
    for (const Case& c : cases) {
        harness::Run run = play(script("to_level.txt") + c.input + "wait 0.1\n");
        const std::vector<Event> after = since(run.trace, 42);
        // The back case reads after[0], so an empty list must end the test first.
        ASSERT_FALSE(after.empty()) << c.input;
        if (c.sound != nullptr)
            EXPECT_EQ(sounds(after), std::vector<std::string>{c.sound});
        else
            EXPECT_EQ(after[0].ev(), "stopAllEffects");
        const Event* to = harness::findEvent(after, "scene");
        ASSERT_NE(to, nullptr) << c.input;
        EXPECT_EQ(to->str("to"), "Mainscreen");
        EXPECT_EQ(to->num("fade"), 0.5);
    }
    harness::Run more = play(script("to_level.txt") + "down 973 620\nwait 1\n");
    EXPECT_EQ(sounds(since(more.trace, 42)), std::vector<std::string>{"Button_Click.mp3"});
    // As on the title, the store page opens 30 frames after the tap.
    EXPECT_EQ(frameOf(more.trace, "url"), 42 + 30);
}

TEST(RoomSelection, EveryLaunchStartsWithTheRewardRoomsLocked) {
    harness::TempDir dir;
    // Both runs are given the same settings file, so anything the first one saves is there for the
    // second to read.
    const std::string store = dir.file("settings.txt").string();
    // Within the run, a room selection made after the reward shows no badges.
    harness::Run first = play(script("to_level.txt") +
                                  "down 749 545\nwait 0.3\ndown 645 294\nreward\nwait 0.1\nflags\n"
                                  "down 50 620\nwait 0.6\ndown 539 427\nwait 0.6\ndump lockBadges[2]\n",
                              {"--settings", store});
    // The unlock outlives the screen: the first run goes home and comes back to a newly made room
    // selection.
    EXPECT_FALSE(harness::dumpNode(first.trace, "lockBadges[2]")->flag("visible"));
    harness::Run again = play(script("to_level.txt") + "flags\ndump lockBadges[2]\n", {"--settings", store});
    // The settings file carries over but the unlock does not, so the flags live only as long as
    // the run.
    EXPECT_FALSE(harness::lastFlags(again.trace)->flag("isVideoPlay1"));
    EXPECT_FALSE(harness::lastFlags(again.trace)->flag("isVideoPlay2"));
    EXPECT_TRUE(harness::dumpNode(again.trace, "lockBadges[2]")->flag("visible"));
}

// ---- exit pop-up and settings panel over the playground ----

TEST(RoomOverlays, BackKeyOpensOneExitPopupThatNoClosesAndYesLeaves) {
    harness::Run run = play(script("to_playground.txt") +
                            "back\nback\nflags\nsetting rectads\ndump\n"
                            "down 60 610\nup 60 610\n"  // the panel ignores taps under the pop-up
                            "down 785 601\nup 785 601\nflags\nsetting rectads\n"
                            "back\nwait 0.1\n"
                            "down 259 601\nup 259 601\nflags\n"
                            "wait 0.2\ndown 528 601\nup 528 601\n"  // mid-fade: more apps does not answer
                            "wait 1.5\n");
    // The three readings are taken after the two back keys, after no, and after yes.
    const std::vector<Event> flags = harness::events(run.trace, "flags");
    const std::vector<Event> rectads = harness::events(run.trace, "setting");
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_TRUE(flags[0].flag("isExitShow") && flags[0].flag("isEndPopShow"));
    EXPECT_FALSE(flags[1].flag("isExitShow") || flags[1].flag("isEndPopShow"));
    EXPECT_FALSE(flags[2].flag("isExitShow") || flags[2].flag("isEndPopShow"));
    ASSERT_EQ(rectads.size(), 2u);
    // The rectads setting follows the pop-up: on while it is open, off once no has closed it.
    EXPECT_TRUE(rectads[0].flag("value"));
    EXPECT_FALSE(rectads[1].flag("value"));

    std::size_t popups = 0;
    // The nodes are counted because looking one up by name would not reveal a second pop-up.
    for (const Event& n : harness::lastDump(run.trace)) popups += n.str("name") == "ExitPopoupView";
    EXPECT_EQ(popups, 1u) << "two back keys, one pop-up";
    const Event* popup = harness::dumpNode(run.trace, "PlayGround/ExitPopoupView");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->num("z"), 1000);
    ASSERT_NE(harness::dumpNode(run.trace, "PlayGround/ExitPopoupView/contentLayer/yesButton"), nullptr);
    EXPECT_EQ(harness::dumpNode(run.trace, "noButton")->num("y"), 601);
    // This is the proof that the panel did not react to the tap at 60, 610 while the pop-up was
    // open.
    EXPECT_EQ(harness::findEvent(run.trace, "sound", "file", "menu-item-click.mp3"), nullptr);

    // After yes, the only switch is to the room selection.
    const std::vector<Event> after = since(run.trace, flags[2].num("f"));
    const std::vector<Event> switches = harness::events(after, "scene");
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].str("to"), "LevelScreen");
    EXPECT_EQ(switches[0].num("fade"), 0.5);
    // The script runs on for 1.5 s after the more apps tap, so that a delayed opening of the store
    // page would still show up in the trace.
    EXPECT_TRUE(harness::events(run.trace, "url").empty());
}

TEST(RoomOverlays, RoomListOpensTheExitPopupOverThePanel) {
    // The panel gets 0.6 s to open before the room list is tapped, and the 0.4 s wait then reaches
    // the moment its pop-up appears.
    harness::Run run = play(script("to_playground.txt") +
                            "down 60 610\nup 60 610\nwait 0.6\n"
                            "down 240 610\nwait 0.4\nflags\ndump ExitPopoupView\n");
    EXPECT_TRUE(harness::lastFlags(run.trace)->flag("isExitShow"));
    EXPECT_TRUE(harness::lastFlags(run.trace)->flag("isEndPopShow"));
    const Event* popup = harness::dumpNode(run.trace, "ExitPopoupView");
    ASSERT_NE(popup, nullptr);
    // The parent differs from the back key's case: here the pop-up hangs under the settings panel,
    // there directly under the room.
    EXPECT_EQ(popup->str("path"), "PlayGround/settingPanel/ExitPopoupView");
}

// Home leaves the room 0.2 s after the tap. A back key in between opens an
// exit pop-up over the room; the switch takes the room and the pop-up away
// and must take their flags too, or the title would ignore every touch.
TEST(RoomOverlays, BackKeyJustBeforeHomeLeavesTheTitleAnswering) {
    harness::Run run = play(script("to_playground.txt") + script("home_then_back.txt"));
    const std::vector<Event> flags = harness::events(run.trace, "flags");
    ASSERT_EQ(flags.size(), 2u);
    // Without this check the test could pass with no pop-up ever opened, and would then prove
    // nothing about clearing the flags.
    EXPECT_TRUE(flags[0].flag("isExitShow")) << "the back key did open a pop-up";
    EXPECT_FALSE(flags[1].flag("isExitShow"));
    EXPECT_FALSE(flags[1].flag("isEndPopShow"));
    const Event* title = harness::findEvent(run.trace, "scene", "to", "Mainscreen");
    ASSERT_NE(title, nullptr);
    // Leaving by the panel's home button switches at once, unlike the half-second fade from the
    // room selection.
    EXPECT_EQ(title->num("fade"), 0);
    const std::vector<Event> after = since(run.trace, flags[1].num("f"));
    // A single click after the last flags reading shows that the title took the touch.
    EXPECT_EQ(sounds(after), std::vector<std::string>{"Button_Click.mp3"});
}

// The room list opens its pop-up 0.4 s after the tap. If the room's own
// pop-up has meanwhile led out of the room, the fading room must not open
// another one: its flags would freeze the room selection screen.
TEST(RoomOverlays, RoomListLateInAFadingRoomOpensNothing) {
    harness::Run run = play(script("to_playground.txt") + script("roomlist_back_yes.txt"));
    const Event* flags = harness::lastFlags(run.trace);
    ASSERT_NE(flags, nullptr);
    EXPECT_FALSE(flags->flag("isExitShow"));
    EXPECT_FALSE(flags->flag("isEndPopShow"));
    const Event* rectads = harness::findEvent(run.trace, "setting", "key", "rectads");
    ASSERT_NE(rectads, nullptr);
    // An opened pop-up would have turned rectads on, so false here confirms by a second route that
    // none appeared.
    EXPECT_FALSE(rectads->flag("value"));
    // Room selection's home button answers.
    EXPECT_EQ(sounds(since(run.trace, flags->num("f"))), std::vector<std::string>{"Button_Click.mp3"});
}

}  // namespace
