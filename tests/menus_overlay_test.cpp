// The overlays a room hosts (settings panel, exit pop-up, hint, celebration
// particles), built in-process over a bare room layer and driven frame by
// frame, with the engine's trace recorded. Sections: settings panel, exit
// pop-up, hint overlay, celebration particles.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/base/globals.h"
#include "app/base/screen.h"
#include "app/game_hooks.h"
#include "engine/engine.h"
#include "host/AppActivity.h"
#include "kit/Hint.h"
#include "kit/Particle.h"
#include "menus/ExitPopoupView.h"
#include "menus/LevelScreen.h"
#include "menus/Mainscreen.h"
#include "menus/setting_penal.h"

namespace {

// Tests put an overlay on a plain layer, tap at fixed screen points, step frames and check two
// things: the sprites' state and the events the recorder caught. Each event carries its frame
// number, so a delay is measured as a difference of frames, 30 for half a second. The globals
// isExitShow and isEndPopShow tie the overlays together: opening an exit pop-up sets both, and the
// panel and the menus ignore taps while isExitShow is true. Tests often clear the recorded events
// just before the tap under test, so that set-up noise is not counted.
constexpr double kFrame = 1.0 / 60;

struct Recorded {
    std::string ev;
    std::map<std::string, std::string> fields;
    // The director's frame count when the event arrived; subtracting now() taken at a tap gives
    // the delay in frames.
    uint64_t frame;
};

class Recorder : public eng::TraceSink {
public:
    // Values become text so that tests can compare them as strings. A double goes through
    // std::to_string, so 0.5 reads "0.500000"; tests turn it back with std::stod.
    void event(const char* ev, std::initializer_list<eng::TraceField> fields) override {
        Recorded r{ev, {}, eng::Director::instance().getFrameCount()};
        for (const eng::TraceField& f : fields) {
            std::string text;
            // get_if gives null when the value holds another type, so the chain tries each in turn
            // and leaves strings for last.
            if (const bool* b = std::get_if<bool>(&f.value))
                text = *b ? "true" : "false";
            else if (const long long* i = std::get_if<long long>(&f.value))
                text = std::to_string(*i);
            else if (const double* d = std::get_if<double>(&f.value))
                text = std::to_string(*d);
            else
                text = std::get<std::string>(f.value);
            r.fields[f.key] = text;
        }
        events.push_back(std::move(r));
    }
    // Returns copies in order of arrival, so the result stays valid after events is cleared.
    std::vector<Recorded> named(const std::string& ev) const {
        std::vector<Recorded> out;
        for (const Recorded& r : events)
            if (r.ev == ev) out.push_back(r);
        return out;
    }
    std::vector<Recorded> events;
};

// A running scene with a bare room layer, as the room selection opens it
// while the room itself is not built.
class OverlayTest : public ::testing::Test {
protected:
    // The trace sink goes in after the reset and before the scene runs. The layer takes the name
    // WashRoomView and is the scene's first child, because newestScreen reads the first child's
    // name.
    void SetUp() override {
        eng::resetForScenes(ROOMCLEAN_RESOURCES, gameHooks());
        eng::Director& director = eng::Director::instance();
        eng::setTraceSink(&trace);
        scene = eng::Scene::create();
        room = eng::Layer::create();
        room->setName("WashRoomView");
        scene->addChild(room);
        director.runWithScene(scene);
        frames(1);
    }
    void TearDown() override { eng::resetProcess(gameHooks()); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::instance().stepFrame(kFrame);
    }
    // Adding 0.5 before the cut rounds to the nearest frame, so a product that falls a hair below
    // a whole number does not lose one: 1.4 s gives 84.
    static void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    static uint64_t now() { return eng::Director::instance().getFrameCount(); }
    // Press and release come at one point with no frame between them, so no timer or action
    // advances during a tap.
    static void tap(float x, float y) {
        eng::EventDispatcher::instance().dispatchTouches(eng::TouchPhase::Began, {{0, {x, y}}});
        eng::EventDispatcher::instance().dispatchTouches(eng::TouchPhase::Ended, {{0, {x, y}}});
    }
    static void backKey() {
        eng::EventDispatcher::instance().dispatchKey(eng::kKeyBack, true);
        eng::EventDispatcher::instance().dispatchKey(eng::kKeyBack, false);
    }
    // The name of the screen layer of the newest scene.
    static std::string newestScreen() {
        eng::Scene* s = eng::Director::instance().getNewestScene();
        // An empty name stands for no scene or a scene without children.
        return s == nullptr || s->getChildren().empty() ? "" : s->getChildren().front()->getName();
    }
    // The file names are in the order played; at() throws if a sound event lacks its file.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const Recorded& r : trace.named("sound")) out.push_back(r.fields.at("file"));
        return out;
    }

    setting_penal* addPanel() {
        setting_penal* panel = setting_penal::create();
        panel->setName("settingPanel");
        room->addChild(panel, 10);
        return panel;
    }

    Recorder trace;
    eng::Scene* scene = nullptr;
    eng::Layer* room = nullptr;
};

// The gear's point, where the folded row is stacked. Open, the row stands 90 apart on the same
// height: home at 150, the room list at 240, more apps at 330. The tests tap those numbers
// directly.
constexpr float kGearX = 60, kRowY = 610;

// ---- settings panel ----

TEST_F(OverlayTest, PanelButtonsStackUnderTheGearAndAreLockedForTheFirstSecondAndAHalf) {
    setting_penal* panel = addPanel();
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(panel->panelButtons[i]->getPosition(), eng::Vec2(kGearX, kRowY)) << i;
        // The orders run 4, 3, 2, 1, so the gear lies on top of the stack.
        EXPECT_EQ(panel->panelButtons[i]->getLocalZOrder(), 5 - i) << i;
        // Tag 10 marks an active button and 100 an inactive one. The gear carries 10 from the
        // start, so its opening lock is separate from the tag.
        EXPECT_EQ(panel->panelButtons[i]->getTag(), i == 1 ? 10 : 100) << i;
    }
    EXPECT_EQ(panel->panelButtons[4]->getImageFile(), "more-apps.png");
    EXPECT_EQ(panel->moreAppsButton->getImageFile(), "more-apps.png");
    EXPECT_EQ(panel->nextButton->getScaleX(), 0);

    // 84 frames fall short of the 90 of the lock; the 12 after them pass it.
    seconds(1.4);
    tap(kGearX, kRowY);
    EXPECT_TRUE(sounds().empty()) << "a locked gear makes no click";
    seconds(0.2);
    tap(kGearX, kRowY);
    EXPECT_EQ(sounds(), std::vector<std::string>{"menu-item-click.mp3"});
    EXPECT_TRUE(panel->isPanelOpen);
}

TEST_F(OverlayTest, GearFansTheRowOutAndFoldsItBack) {
    setting_penal* panel = addPanel();
    seconds(1.5);
    tap(kGearX, kRowY);
    frames(1);  // the fan-out waits for the next timer tick
    // The row's buttons turn active when the fan-out starts, before they have reached their
    // places.
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(panel->panelButtons[i]->getTag(), 10) << i;
    seconds(0.6);
    EXPECT_FLOAT_EQ(panel->panelButtons[1]->getRotation(), 720);
    // Button i ends at 60 + 90 * (i - 1): 150, 240 and 330.
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(panel->panelButtons[i]->getPosition(), eng::Vec2(60 + 90.f * (i - 1), kRowY));
    EXPECT_FLOAT_EQ(panel->panelButtons[1]->getScaleX(), 1);

    tap(kGearX, kRowY);
    seconds(0.6);
    EXPECT_FALSE(panel->isPanelOpen);
    // Folding leaves the gear at minus two turns, where opening left it at plus two.
    EXPECT_FLOAT_EQ(panel->panelButtons[1]->getRotation(), -720);
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(panel->panelButtons[i]->getPosition(), eng::Vec2(kGearX, kRowY)) << i;
        EXPECT_EQ(panel->panelButtons[i]->getTag(), 100) << i;
    }
    // The folded stack always works the gear, never the buttons under it.
    EXPECT_EQ(newestScreen(), "WashRoomView");
    // The second tap landed on the gear while the row was away from it. Neither tap may have
    // reached the room list or more apps, whose signs would be a pop-up or an opened page.
    EXPECT_EQ(panel->getChildByName("ExitPopoupView"), nullptr);
    EXPECT_TRUE(trace.named("url").empty());
}

TEST_F(OverlayTest, FoldedRowAreaIgnoresTapsAndNothingAnswersWhileAnExitPopupIsOpen) {
    setting_penal* panel = addPanel();
    seconds(1.5);
    // These are the open places of home and more apps, empty while the row is folded.
    tap(150, kRowY);
    tap(330, kRowY);
    EXPECT_TRUE(sounds().empty());

    // The flag alone blocks the panel; no pop-up is built here.
    isExitShow = true;
    tap(kGearX, kRowY);
    tap(964, kRowY);
    // A full second outlasts the delays of both more apps buttons, so a tap that got through would
    // show up.
    seconds(1);
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(panel->isPanelOpen);
    EXPECT_TRUE(trace.named("url").empty());
}

TEST_F(OverlayTest, BothMoreAppsButtonsOpenTheStorePageAfterTheirDelays) {
    setting_penal* panel = addPanel();
    // The top-right button has no lock.
    const uint64_t first = now();
    tap(964, kRowY);
    // Waiting here serves two ends: the first button's delay runs out and the panel's opening lock
    // passes.
    seconds(1.5);
    // Opens the row without the gear, so the only clicks recorded are those of the two buttons.
    panel->Setting_btn_effect_Open();
    seconds(0.5);
    const uint64_t second = now();
    tap(330, kRowY);
    seconds(0.5);
    const std::vector<Recorded> urls = trace.named("url");
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0].fields.at("url"), host::kStorePageURL);
    // The top-right button waits 0.5 s, the one in the row 0.4 s, which is 24 frames.
    EXPECT_EQ(urls[0].frame - first, 30u);
    EXPECT_EQ(urls[1].frame - second, 24u);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"menu-item-click.mp3", "menu-item-click.mp3"}));
}

TEST_F(OverlayTest, RoomCompletionOpensTheRowWithoutTouchingTheGearState) {
    setting_penal* panel = addPanel();
    seconds(1.5);
    panel->Setting_btn_effect_Open();
    // No frame has been stepped since the call, unlike after a gear tap, which waits for a timer
    // tick.
    for (int i = 2; i <= 4; ++i) EXPECT_EQ(panel->panelButtons[i]->getTag(), 10) << "active at once";
    // The row is out but the flag stays false, which is why the next tap opens instead of folding.
    EXPECT_FALSE(panel->isPanelOpen);
    seconds(0.5);
    // The next gear tap still takes the opening branch.
    tap(kGearX, kRowY);
    seconds(0.6);
    EXPECT_TRUE(panel->isPanelOpen);
    EXPECT_FLOAT_EQ(panel->panelButtons[1]->getRotation(), 720);
    EXPECT_EQ(panel->panelButtons[4]->getPosition(), eng::Vec2(330, kRowY));
}

TEST_F(OverlayTest, HomeLeavesForTheTitleWithoutAFadeAfterAFifthOfASecond) {
    setting_penal* panel = addPanel();
    seconds(1.5);
    panel->Setting_btn_effect_Open();
    seconds(0.5);
    tap(150, kRowY);
    // 11 frames are just short of 0.2 s and the twelfth completes it, so the two checks pin the
    // delay to one frame.
    frames(11);
    EXPECT_EQ(newestScreen(), "WashRoomView");
    frames(1);
    EXPECT_EQ(newestScreen(), "Mainscreen");
    const std::vector<Recorded> switches = trace.named("scene");
    ASSERT_FALSE(switches.empty());
    EXPECT_EQ(switches.back().fields.at("to"), "Mainscreen");
    // The fade was stored as text with decimals, so it is compared as a number.
    EXPECT_EQ(std::stod(switches.back().fields.at("fade")), 0);
}

// A back key inside the 0.2 s before home leaves opens an exit pop-up over
// the room; the room goes, so the pop-up's flags must go with it, or the
// title would ignore the child for good.
TEST_F(OverlayTest, BackKeyJustBeforeHomeLeavesNoStalePopupFlags) {
    setting_penal* panel = addPanel();
    seconds(1.5);
    panel->Setting_btn_effect_Open();
    seconds(0.5);
    tap(150, kRowY);
    // 0.1 s, halfway through the wait before home leaves.
    frames(6);
    ExitPopoupView::openOver(room);  // what the room's back key does
    ASSERT_TRUE(isExitShow && isEndPopShow);
    // 18 more frames carry the room well past the 0.2 s, so the pop-up has gone with it.
    seconds(0.3);
    EXPECT_EQ(newestScreen(), "Mainscreen");
    EXPECT_FALSE(isExitShow);
    EXPECT_FALSE(isEndPopShow);

    // The title answers: the video button clicks.
    trace.events.clear();
    // The title ignores taps while isExitShow is set, so a click here proves the flag is really
    // down.
    tap(99, 90);
    EXPECT_EQ(sounds(), std::vector<std::string>{"Button_Click.mp3"});
}

TEST_F(OverlayTest, RoomListOpensOneExitPopupOverThePanel) {
    setting_penal* panel = addPanel();
    seconds(1.5);
    panel->Setting_btn_effect_Open();
    seconds(0.5);
    tap(240, kRowY);
    seconds(0.4);
    // The pop-up hangs on the panel, not on the room, when the row's button opens it.
    auto* popup = dynamic_cast<ExitPopoupView*>(panel->getChildByName("ExitPopoupView"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 1000);
    EXPECT_TRUE(isEndPopShow);
    EXPECT_TRUE(isExitShow);
    // Opening also stores the setting for the host as true.
    EXPECT_TRUE(eng::Settings::instance().getBool(host::kKeyRectAds));

    // A pop-up is open: the gear ignores the next tap, and a further opener finds the flag.
    trace.events.clear();
    tap(kGearX, kRowY);
    seconds(0.5);
    EXPECT_TRUE(sounds().empty());
    // openOver answers null while a pop-up is open, even for a different parent.
    EXPECT_EQ(ExitPopoupView::openOver(room), nullptr);
    // Both possible parents are counted, so a second pop-up would be found wherever it was
    // attached.
    int popups = 0;
    for (eng::Node* n : panel->getChildren()) popups += n->getName() == "ExitPopoupView";
    for (eng::Node* n : room->getChildren()) popups += n->getName() == "ExitPopoupView";
    EXPECT_EQ(popups, 1);
}

TEST_F(OverlayTest, PraiseStopsEveryEffectThenPlaysOneOfSevenVoices) {
    setting_penal* panel = addPanel();
    const std::set<std::string> voices = {"excellent.mp3", "great.mp3",   "fantastic.mp3", "very_nice.mp3",
                                          "well_done.mp3", "awesome.mp3", "correct.mp3"};
    std::set<std::string> heard;
    // With even, independent draws, the chance that 60 of them miss one of the seven voices is
    // below 7 * (6/7)^60, about 0.0007.
    for (int i = 0; i < 60; ++i) {
        trace.events.clear();
        panel->appreciationSnd();
        // Each call must leave exactly two events, the stop first; the other way round the stop
        // would cut off the new voice.
        ASSERT_EQ(trace.events.size(), 2u);
        EXPECT_EQ(trace.events[0].ev, "stopAllEffects");
        EXPECT_EQ(trace.events[1].ev, "sound");
        heard.insert(trace.events[1].fields.at("file"));
    }
    // Comparing whole sets catches both a voice never played and one that is not on the list.
    EXPECT_EQ(heard, voices);
}

// ---- exit pop-up ----

TEST_F(OverlayTest, WhileAnExitPopupIsOpenTheMenusIgnoreEveryTap) {
    struct Case {
        eng::Scene* (*createScene)();
        std::vector<eng::Vec2> buttons;
    } cases[] = {
        {Mainscreen::createScene, {{539, 427}, {99, 90}, {903, 90}}},
        {LevelScreen::createScene, {{50, 620}, {973, 620}, {291, 524}, {749, 545}, {249, 228}, {791, 239}}}};
    for (const Case& c : cases) {
        eng::Director::instance().replaceScene(c.createScene(), 0);
        frames(1);
        // The flag is raised only once the new scene is in place, and the events of the switch
        // itself are then cleared, since any scene event after this point counts as a failure.
        isExitShow = true;
        trace.events.clear();
        for (eng::Vec2 p : c.buttons) tap(p.x, p.y);
        // Gives delayed answers to the taps time to appear.
        seconds(1);
        EXPECT_TRUE(trace.named("sound").empty()) << newestScreen();
        EXPECT_TRUE(trace.named("scene").empty()) << newestScreen();
        EXPECT_TRUE(trace.named("url").empty()) << newestScreen();
        EXPECT_TRUE(trace.named("host").empty()) << newestScreen();
        // Lowered again so that the next screen starts with the flag down.
        isExitShow = false;
    }
}

TEST_F(OverlayTest, ExitPopupCoversTheRoomAndTellsTheHost) {
    ExitPopoupView* popup = ExitPopoupView::openOver(room);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getName(), "ExitPopoupView");
    EXPECT_EQ(popup->getLocalZOrder(), 1000);
    EXPECT_TRUE(isExitShow && isEndPopShow);
    // Opening writes the setting once and flushes it once, so the value is stored before anything
    // else happens.
    const std::vector<Recorded> writes = trace.named("setBool");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].fields.at("key"), "rectads");
    EXPECT_EQ(writes[0].fields.at("value"), "true");
    EXPECT_EQ(trace.named("flush").size(), 1u);

    EXPECT_EQ(popup->contentLayer->getLocalZOrder(), 10);
    EXPECT_EQ(popup->noButton->getPosition(), eng::Vec2(785, 601));
    EXPECT_EQ(popup->moreButton->getPosition(), eng::Vec2(528, 601));
    EXPECT_EQ(popup->yesButton->getPosition(), eng::Vec2(259, 601));
    EXPECT_FLOAT_EQ(popup->yesButton->getScaleY(), 1.2f);
    // The second call fails although the first pop-up has not yet seen a frame.
    EXPECT_EQ(ExitPopoupView::openOver(room), nullptr) << "one pop-up at a time";
}

TEST_F(OverlayTest, NoClosesThePopupAndAFreshOneCanOpen) {
    ExitPopoupView::openOver(room);
    frames(1);
    // Removes the write made by opening, leaving only the one that closing makes.
    trace.events.clear();
    tap(785, 601);
    EXPECT_FALSE(isExitShow);
    EXPECT_FALSE(isEndPopShow);
    // The pop-up leaves its parent during the tap itself, without waiting for a frame.
    EXPECT_EQ(room->getChildByName("ExitPopoupView"), nullptr);
    ASSERT_EQ(trace.named("setBool").size(), 1u);
    EXPECT_EQ(trace.named("setBool")[0].fields.at("value"), "false");
    EXPECT_TRUE(sounds().empty());
    frames(1);
    // Works only because closing lowered the flags; openOver would otherwise return null.
    EXPECT_NE(ExitPopoupView::openOver(room), nullptr);
}

TEST_F(OverlayTest, YesLeavesForRoomSelectionWithAFade) {
    ExitPopoupView* popup = ExitPopoupView::openOver(room);
    frames(1);
    tap(259, 601);
    // The flags drop at the tap, not when the fade ends, so room selection can take taps.
    EXPECT_FALSE(isExitShow);
    EXPECT_FALSE(isEndPopShow);
    const std::vector<Recorded> switches = trace.named("scene");
    ASSERT_FALSE(switches.empty());
    EXPECT_EQ(switches.back().fields.at("to"), "LevelScreen");
    // Leaving through yes fades for 0.5 s, while the panel's home button switches at once.
    EXPECT_EQ(std::stod(switches.back().fields.at("fade")), 0.5);
    // 12 frames are 0.2 s, still inside the fade, so the old room and its pop-up exist and the
    // pointer may be read.
    frames(12);
    EXPECT_FLOAT_EQ(popup->yesButton->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(popup->yesButton->getScaleY(), 1.1f) << "the bounce is uniform";
}

TEST_F(OverlayTest, MoreOpensTheStorePageASecondLaterWhateverTheFlags) {
    ExitPopoupView* popup = ExitPopoupView::openOver(room);
    // Splits the flags: isExitShow stays up while the one that yes and no depend on goes down.
    isEndPopShow = false;  // yes and no are inert now; more is not
    frames(1);
    const uint64_t at = now();
    tap(528, 601);
    tap(259, 601);
    tap(785, 601);
    seconds(1.1);
    const std::vector<Recorded> urls = trace.named("url");
    ASSERT_EQ(urls.size(), 1u);
    // One second after its own tap; the taps on yes and no that followed neither cancel it nor add
    // a page.
    EXPECT_EQ(urls[0].frame - at, 60u);
    EXPECT_TRUE(isExitShow);
    EXPECT_EQ(room->getChildByName("ExitPopoupView"), popup);
    EXPECT_EQ(newestScreen(), "WashRoomView");
}

TEST_F(OverlayTest, BackKeyOverThePopupStopsEffectsAndKeepsItOpen) {
    ExitPopoupView::openOver(room);
    frames(1);
    trace.events.clear();
    backKey();
    // The key stops the sounds once and does not act as "no": the pop-up and both flags stay.
    EXPECT_EQ(trace.named("stopAllEffects").size(), 1u);
    EXPECT_NE(room->getChildByName("ExitPopoupView"), nullptr);
    EXPECT_TRUE(isExitShow && isEndPopShow);
}

// ---- hint overlay ----

TEST_F(OverlayTest, RoundHintBreathesAtItsSpotAndHidesBackToTheParkingPoint) {
    Hint* hint = Hint::create();
    room->addChild(hint, 10);
    // A hidden hint is not made invisible but moved to this point, far off the screen.
    const eng::Vec2 parked{100000, 100000};
    EXPECT_EQ(hint->roundHintSprite->getPosition(), parked);
    EXPECT_FLOAT_EQ(hint->roundHintSprite->getScaleX(), 0.4f);

    // The first argument is the delay: after 0.3 s the hint is at its spot, then it grows from 0.4
    // to 0.5 in 0.3 s and shrinks back in as long.
    hint->ShowRoundHint(0.3f, {300, 200});
    seconds(0.3);
    EXPECT_EQ(hint->roundHintSprite->getPosition(), eng::Vec2(300, 200));
    seconds(0.3);
    EXPECT_NEAR(hint->roundHintSprite->getScaleX(), 0.5f, 1e-4);
    seconds(0.3);
    EXPECT_NEAR(hint->roundHintSprite->getScaleX(), 0.4f, 1e-4);

    // Starts the hand as well, to show that hiding the ring leaves it running.
    hint->pressHint(0, {10, 20});
    hint->HideRoundHint();
    EXPECT_EQ(hint->roundHintSprite->getPosition(), parked);
    // Moving the ring away is not enough; a running action would go on changing it.
    EXPECT_EQ(hint->roundHintSprite->getNumberOfRunningActions(), 0u);
    seconds(0.5);
    EXPECT_EQ(hint->handHintSprite->getPosition(), eng::Vec2(10, 20)) << "the hand goes on";
    EXPECT_NEAR(hint->handHintSprite->getScaleX(), 0.9f, 1e-4);
}

TEST_F(OverlayTest, HidingDuringTheDelayMeansTheHintNeverShows) {
    Hint* hint = Hint::create();
    room->addChild(hint, 10);
    hint->ShowRoundHint(0.3f, {300, 200});
    seconds(0.1);
    // Hidden 0.1 s into a 0.3 s delay. The pending show must be cancelled too, or it would bring
    // the ring back after the move to the parking point.
    hint->HideRoundHint();
    seconds(1);
    EXPECT_EQ(hint->roundHintSprite->getPosition(), eng::Vec2(100000, 100000));
}

TEST_F(OverlayTest, HandGlidesOneWayOrSwingsBothWays) {
    // Both glide out over 2 s. One way then jumps back and glides out again,
    // so at 2.5 s it is a quarter out; two ways glides back, three quarters out.
    for (const bool twoWay : {false, true}) {
        Hint* hint = Hint::create();
        room->addChild(hint, 10);
        if (twoWay)
            hint->TwoWayHint(0, {0, 0}, {100, 0});
        else
            hint->OneWayHint(0, {0, 0}, {100, 0});
        seconds(1.5);
        // 1.5 s of a 2 s glide over 100 units is 75, the same for both kinds.
        EXPECT_NEAR(hint->handHintSprite->getPositionX(), 75, 1e-3) << twoWay;
        seconds(1);
        // Half a second into the second leg: one way has restarted from 0 and reached 25, two ways
        // has come back from 100 to 75.
        EXPECT_NEAR(hint->handHintSprite->getPositionX(), twoWay ? 75 : 25, 1e-3) << twoWay;
        hint->HideHandHint();
        EXPECT_EQ(hint->handHintSprite->getPosition(), eng::Vec2(100000, 100000));
        // Leaves the room empty for the other kind of hint.
        hint->removeFromParent();
    }
}

// ---- celebration particles ----

class ParticleTest : public OverlayTest {
protected:
    // The base SetUp must run first, as it creates the room this layer is added to.
    void SetUp() override {
        OverlayTest::SetUp();
        layer = Particle::create();
        room->addChild(layer, 10);
    }
    // Emitters are found by name, which is their particle file. The cast is unchecked and relies
    // on no other kind of child bearing that name.
    std::vector<eng::ParticleEmitter*> bursts(const std::string& file) const {
        std::vector<eng::ParticleEmitter*> out;
        for (eng::Node* n : layer->getChildren())
            if (n->getName() == file) out.push_back(static_cast<eng::ParticleEmitter*>(n));
        return out;
    }
    Particle* layer = nullptr;
};

TEST_F(ParticleTest, EventBurstShowsAfterItsDelayForHalfASecond) {
    layer->showParticle({200, 300}, false, 0.2f);
    // 11 frames are one short of 0.2 s, so the burst appears on the twelfth.
    frames(11);
    EXPECT_TRUE(bursts("fruit.plist").empty());
    frames(1);
    ASSERT_EQ(bursts("fruit.plist").size(), 1u);
    EXPECT_EQ(bursts("fruit.plist")[0]->getPosition(), eng::Vec2(200, 300));
    EXPECT_FLOAT_EQ(bursts("fruit.plist")[0]->getDuration(), 0.5f);
}

TEST_F(ParticleTest, RequestsOfAKindDoNotQueue) {
    struct Case {
        float secondDelay;
        const char* why;
    } cases[] = {{0.2f, "the later point, at the first request's time"},
                 {2.0f, "a long second delay does not postpone the pending burst"}};
    for (const Case& c : cases) {
        // bursts returns its own list, so removing children while walking it does not disturb the
        // loop.
        for (eng::Node* n : bursts("fruit.plist")) n->removeFromParent();
        layer->showParticle({10, 10}, false, 0.2f);
        seconds(0.1);
        layer->showParticle({90, 90}, false, c.secondDelay);
        // 0.2 s since the first request. One burst is due now, at (90, 90), whether the second
        // request asked for 0.2 s or 2 s.
        seconds(0.1);
        ASSERT_EQ(bursts("fruit.plist").size(), 1u) << c.why;
        EXPECT_EQ(bursts("fruit.plist")[0]->getPosition(), eng::Vec2(90, 90)) << c.why;
        // Longer than the 2 s delay of the second case, so a queued second burst would have shown
        // by now.
        seconds(2.5);
        EXPECT_EQ(bursts("fruit.plist").size(), 1u) << c.why;
    }
    // Once fired, a new request makes a new burst.
    layer->showParticle({5, 5}, false, 0.1f);
    seconds(0.1);
    // The earlier emitter is still a child of the layer after its half second, so the new one
    // makes two.
    EXPECT_EQ(bursts("fruit.plist").size(), 2u);
}

// The flag picks the kind: true gives the level burst, false the event one. The kinds have
// separate timers but share one point, so the level burst requested at (10, 10) shows at (70, 80).
TEST_F(ParticleTest, LevelAndEventBurstsPendTogetherAtTheLatestPoint) {
    layer->showParticle({10, 10}, true, 0.3f);
    layer->showParticle({70, 80}, false, 0.3f);
    seconds(0.3);
    ASSERT_EQ(bursts("success (7).plist").size(), 1u);
    ASSERT_EQ(bursts("fruit.plist").size(), 1u);
    EXPECT_EQ(bursts("success (7).plist")[0]->getPosition(), eng::Vec2(70, 80));
}

}  // namespace
