/*
 * Builds the title screen and keeps its animations looping while taps lead to the room list, a
 * video or the store page. createContent makes the nodes, startAnimations hangs endless actions on
 * them, and init registers for touches only after both. The wall cleaner's loop drives the dust:
 * each round calls titleEffect to refill the bar and start the wipe, then finishWipe once the
 * cleaner has crossed. Video and store taps go through a timer, so the button's bounce begins
 * before the host is called.
 */
#include "menus/Mainscreen.h"

#include "app/base/globals.h"
#include "host/AppActivity.h"
#include "menus/LevelScreen.h"
#include "menus/menu_actions.h"

using namespace eng::act;
using menus::addEmitter;
using menus::addSprite;

namespace {

// Entry 0 is a filler, so index i matches both titleObjects[i] and the number in the picture's
// file name.
const eng::Vec2 kTitleObjectAt[5] = {{}, {159, 646}, {86, 471}, {449, 488}, {427, 633}};
const eng::Vec2 kCleanerStart{510, 554};
const eng::Vec2 kCleanerEnd{100, 554};
constexpr float kHostCallDelay = 0.5f;  // seconds from a tap to the host call it asks for

}  // namespace

eng::Scene* Mainscreen::createScene() { return createScreenScene<Mainscreen>(); }

Mainscreen* Mainscreen::create() { return createLayer<Mainscreen>("Mainscreen"); }

bool Mainscreen::init() {
    if (!eng::Layer::init()) return false;
    host::writeFlag(host::kKeyRectAds, false);
    registerKeyListener();
    computeScaleFactors();
    host::cacheInterstitial();
    // Has to come before startAnimations and the touch listener, since both the actions and
    // onTouchBegan use these nodes without a null check.
    createContent();
    startAnimations();
    registerTouchListener();
    scheduleUpdate();
    TouchOn();
    return true;
}

void Mainscreen::createContent() {
    auto sprite = [this](const char* name, const std::string& file, float x, float y) {
        return addSprite(this, name, file, designPoint(x, y), POSX, POSY);
    };
    bgSprite = sprite("bgSprite", "main_bg.png", 512, 384);
    titleSprite = sprite("titleSprite", "title_clean.png", 258, 547);

    dustBar = eng::ProgressBar::create(eng::Sprite::create("title_dust.png"));
    dustBar->setName("dustBar");
    dustBar->setPosition(designPoint(72, 465));
    dustBar->setScale(POSX, POSY);
    dustBar->setAnchorPoint({0, 0});
    // A midpoint at the left with change along x only makes the bar shrink toward its left edge,
    // the way the cleaner travels (x 510 to 100). At 50 percent the left half is still dusty.
    dustBar->setMidpoint({0, 0});
    dustBar->setBarChangeRate({1, 0});
    dustBar->setPercentage(100);
    addChild(dustBar, 0);

    for (int i = 1; i <= 4; ++i)
        titleObjects[i] =
            sprite(entryName("titleObjects", i).c_str(), menus::indexedFile("title_obj_%d.png", i),
                   kTitleObjectAt[i].x, kTitleObjectAt[i].y);
    addEmitter(this, "bubblesSoap (3).plist", "bubblesSoap (3).plist", designPoint(100, 471));
    wallCleaner = sprite("wallCleaner", "wallCleaner.png", kCleanerStart.x, kCleanerStart.y);
    // Its loop shows it only for the crossing and puts it back at the start after hiding it, so
    // the jump back is not seen.
    wallCleaner->setVisible(false);
    dustEmitter = addEmitter(this, "dustEmitter", "tub_smallDustParticles.plist", designPoint(539, 467));
    playButton = sprite("playButton", "main_play.png", 539, 427);
    videoButton = sprite("videoButton", "videoBtn.png", 99, 90);
    moreAppsButton = sprite("moreAppsButton", "more-apps.png", 903, 90);
    handSprite = sprite("handSprite", "hand_1.png", 464, 245);
    windowHand = sprite("windowHand", "windowHand_1.png", 843, 520);
    smokeEmitter = addEmitter(this, "smokeEmitter", "smoke (10).plist", designPoint(728, 77));
    smokeEmitter->setScale(0.5f * POSAVG);
    starsEmitter = addEmitter(this, "starsEmitter", "spaSelectionStarsTitle.plist", designPoint(893, 591));
}

void Mainscreen::startAnimations() {
    const eng::Vec2 objectHome = designPoint(kTitleObjectAt[1].x, kTitleObjectAt[1].y);
    // One round lasts 1.5 s: wait 1, move 20 left and 40 up in design points in 0.3, then spring
    // home in 0.2.
    titleObjects[1]->runAction(
        repeatForever(seq(delay(1), moveTo(0.3, designPoint(139, 686)), backOut(moveTo(0.2, objectHome)))));
    titleObjects[3]->runAction(
        repeatForever(seq(delay(1.5), rotateTo(0.3, -10), rotateTo(0.3, 10), rotateTo(0.3, 0))));

    // The cleaner crosses the title in the same second the dust is wiped.
    wallCleaner->runAction(repeatForever(seq(delay(2), call([this] { titleEffect(); }), show(),
                                             moveTo(1, designPoint(kCleanerEnd.x, kCleanerEnd.y)), hide(),
                                             call([this] { finishWipe(); }),
                                             place(designPoint(kCleanerStart.x, kCleanerStart.y)))));
    runAction(menus::puffs(dustEmitter, 1));

    // One round lasts 2.9 s: a wait of 1.5, then 0.3 + 0.3 + 0.3 + 0.5. The closing 720 degrees
    // are two full turns, so the button ends upright.
    playButton->runAction(repeatForever(
        seq(delay(1.5), together(rotateTo(0.3, 10), scaleTo(0.3, 0.9f * POSAVG)),
            together(rotateTo(0.3, 0), scaleTo(0.3, 1.0f * POSAVG)), scaleTo(0.3, 0.7f * POSAVG),
            together(rotateTo(0.5, 720), scaleTo(0.5, 1.0f * POSAVG)))));
    videoButton->runAction(menus::pulse(1, POSAVG));
    moreAppsButton->runAction(menus::pulse(0.5, POSAVG));
    handSprite->runAction(repeatForever(seq(delay(1), animate({"hand_2.png", "hand_1.png"}, 0.7))));
    windowHand->runAction(
        repeatForever(seq(delay(0.6), animate({"windowHand_2.png", "windowHand_1.png"}, 0.7))));
    runAction(menus::puffs(starsEmitter, 1));
}

// Ten steps of 0.1 s match the cleaner's one-second crossing. The bar reads 90, 80 and so on down
// to 0, so the tenth step lands exactly on the value tested for and the loop stops itself.
void Mainscreen::titleEffect() {
    dustBar->setPercentage(100);
    dustBar->runAction(repeatForever(seq(delay(0.1), call([this] {
                                             dustBar->setPercentage(dustBar->getPercentage() - 10);
                                             if (dustBar->getPercentage() == 0) dustBar->stopAllActions();
                                         }))));
}

// The wipe started a frame after the cleaner set off, so its last step would
// come just after the cleaner arrives and stops it; the title is clean by then.
void Mainscreen::finishWipe() {
    dustBar->stopAllActions();
    // Holds only because the loop was stopped: a step still running would take ten from this zero.
    dustBar->setPercentage(0);
}

void Mainscreen::update(float dt) { (void)dt; }

// Unlike the room list's showVideoAd, this starts no polling, so no room is opened from here.
void Mainscreen::showVideoAd() { host::ApplovinInterstitial(); }

void Mainscreen::openMorePage() { host::openStorePage(); }

void Mainscreen::onTouchBegan(eng::Vec2 point) {
    // The flag outlives a screen. The settings panel therefore clears it before coming here; left
    // set, it would make this line drop every touch.
    if (isExitShow) return;
    if (playButton->getBoundingBox().containsPoint(point)) {
        playEffectAlone("play_btn_click.mp3");
        // The idle loop also drives the scale and would pull against the bounce, so it is stopped
        // first.
        playButton->stopAllActions();
        playButton->runAction(menus::bounce(0.9f, 1.0f));
        switchScene(LevelScreen::createScene());
    } else if (videoButton->getBoundingBox().containsPoint(point)) {
        playEffect("Button_Click.mp3");
        videoButton->runAction(menus::bounce(0.9f, 1.0f));
        scheduleOnce(&Mainscreen::showVideoAd, kHostCallDelay);
    } else if (moreAppsButton->getBoundingBox().containsPoint(point)) {
        playEffect("Button_Click.mp3");
        moreAppsButton->runAction(menus::bounce(0.7f, 0.8f));
        scheduleOnce(&Mainscreen::openMorePage, kHostCallDelay);
    }
}

void Mainscreen::onKeyReleased(int keyCode) {
    if (keyCode == eng::kKeyBack) eng::Director::instance().end();
}
