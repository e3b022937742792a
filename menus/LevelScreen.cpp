#include "menus/LevelScreen.h"

#include "app/base/globals.h"
#include "app/base/room_registry.h"
#include "host/AppActivity.h"
#include "menus/Mainscreen.h"
#include "menus/menu_actions.h"

using namespace eng::act;
using menus::addSprite;

namespace {

const eng::Vec2 kIconAt[5] = {{}, {291, 524}, {749, 545}, {249, 228}, {791, 239}};
const eng::Vec2 kBoardAt[5] = {{}, {110, 444}, {562, 535}, {63, 127}, {593, 134}};
constexpr float kSparkleWait[5] = {0, 1, 1.2f, 0.5f, 1.5f};

// The pop-up's buttons also answer in a 240 x 75 rectangle around them, in
// the pop-up's coordinates, so a small finger cannot miss them.
const eng::Rect kWatchArea{523, 247, 240, 75};
const eng::Rect kCloseArea{276, 247, 240, 75};

constexpr int kPlayground = 2, kBedroom = 4;

}  // namespace

eng::Scene* LevelScreen::createScene() { return createScreenScene<LevelScreen>(); }

LevelScreen* LevelScreen::create() { return createLayer<LevelScreen>("LevelScreen"); }

bool LevelScreen::init() {
    if (!eng::Layer::init()) return false;
    host::writeFlag(host::kKeyRectAds, false);
    registerKeyListener();
    computeScaleFactors();
    bgSprite = addSprite(this, "bgSprite", "lvl_bg.png", designPoint(512, 384), POSX, POSY);

    for (int i = 1; i <= 4; ++i) {
        roomIcons[i] = addSprite(this, entryName("roomIcons", i), menus::indexedFile("lvl_icon_%d.png", i),
                                 {}, POSX, POSY);
        sparkleEmitters[i] =
            menus::addEmitter(this, entryName("sparkleEmitters", i), "spaSelectionStarsTitle.plist", {}, 5);
    }
    for (int i = 1; i <= 4; ++i) roomIcons[i]->setPosition(designPoint(kIconAt[i].x, kIconAt[i].y));

    for (int i = 1; i <= 2; ++i) {
        eng::Sprite* icon = roomIcons[2 * i];
        const eng::Size size = icon->getContentSize();
        lockBadges[i] = addSprite(icon, entryName("lockBadges", i), menus::indexedFile("lock_%d.png", i),
                                  {size.width / 2, size.height / 2}, POSX, POSY);
        if (isVideoPlay[i]) lockBadges[i]->setVisible(false);
    }

    for (int i = 1; i <= 4; ++i) {
        sparkleEmitters[i]->setPosition(roomIcons[i]->getPosition());
        sparkleEmitters[i]->runAction(menus::puffs(sparkleEmitters[i], kSparkleWait[i]));
    }

    for (int i = 1; i <= 4; ++i) {
        roomBoards[i] = addSprite(this, entryName("roomBoards", i), menus::indexedFile("lvl_bord_%d.png", i),
                                  designPoint(kBoardAt[i].x, kBoardAt[i].y), POSX, POSY);
        roomBoards[i]->setAnchorPoint({0.5f, 0});
        const int swingWait = eng::randomInt(1, 3);
        roomBoards[i]->runAction(
            repeatForever(seq(delay(swingWait), rotateTo(0.3, 10), rotateTo(0.3, -10), rotateTo(0.3, 0))));
    }

    homeButton = addSprite(this, "homeButton", "Setting_2.png", designPoint(50, 620), POSX, POSY);
    homeButton->runAction(menus::pulse(1, POSAVG));
    moreAppsButton = addSprite(this, "moreAppsButton", "more-apps.png", designPoint(973, 620), POSX, POSY);
    moreAppsButton->runAction(menus::pulse(0.5, POSAVG));

    CreateWatchVidPop();
    registerTouchListener();
    TouchOn();
    return true;
}

void LevelScreen::CreateWatchVidPop() {
    videoPopup = eng::Layer::create();
    videoPopup->setName("videoPopup");
    videoPopup->setScale(0);
    addChild(videoPopup, 99);
    popupBg = addSprite(videoPopup, "popupBg", "VidPop_Land_Bg.png", {512, 384}, 1, 1);
    addSprite(videoPopup, "VidPop_Por_Pop.png", "VidPop_Por_Pop.png", {512, 384}, 1, 1);
    watchButton = addSprite(videoPopup, "watchButton", "VidPop_Btn_2.png", designPoint(645, 294), 0.7f, 0.6f);
    closeButton = addSprite(videoPopup, "closeButton", "VidPop_Btn_1.png", designPoint(395, 294), 0.7f, 0.6f);
}

void LevelScreen::ShowPop(bool show) { videoPopup->runAction(scaleTo(0.2, show ? 1.0f : 0.0f)); }

void LevelScreen::showVideoAd() {
    host::ApplovinInterstitial();
    scheduleUpdate();
}

void LevelScreen::openMorePage() { host::openStorePage(); }

void LevelScreen::update(float dt) {
    (void)dt;
    if (!host::readFlag(host::kKeyAllowApplovin)) return;
    for (int i = 1; i <= 2; ++i) {
        lockBadges[i]->setVisible(false);
        isVideoPlay[i] = true;
    }
    host::writeFlag(host::kKeyAllowApplovin, false);
    unscheduleUpdate();
}

void LevelScreen::onTouchBegan(eng::Vec2 point) {
    if (isExitShow) return;
    // Only a fully grown pop-up takes the touch; while it grows or shrinks
    // the screen beneath still answers.
    if (videoPopup->getScaleX() == 1.0f) {
        touchPopup(videoPopup->convertToNodeSpace(convertToWorldSpace(point)));
        return;
    }
    if (homeButton->getBoundingBox().containsPoint(point)) {
        playEffect("Button_Click.mp3");
        homeButton->runAction(menus::bounce(0.9f, 1.0f));
        switchScene(Mainscreen::createScene());
    } else if (moreAppsButton->getBoundingBox().containsPoint(point)) {
        playEffect("Button_Click.mp3");
        moreAppsButton->runAction(menus::bounce(0.7f, 0.8f));
        scheduleOnce(&LevelScreen::openMorePage, 0.5f);
    }
    for (int i = 1; i <= 4; ++i) {
        if (roomIcons[i]->getBoundingBox().containsPoint(point) ||
            roomBoards[i]->getBoundingBox().containsPoint(point)) {
            playEffectAlone("levelButtonClick.mp3");
            openRoom(i);
        }
    }
}

void LevelScreen::touchPopup(eng::Vec2 point) {
    auto press = [](eng::Sprite* button) { button->runAction(seq(scaleTo(0.2, 0.5f), scaleTo(0.3, 0.6f))); };
    if (watchButton->getBoundingBox().containsPoint(point) || kWatchArea.containsPoint(point)) {
        press(watchButton);
        showVideoAd();
        ShowPop(false);
    } else if (closeButton->getBoundingBox().containsPoint(point) || kCloseArea.containsPoint(point)) {
        press(closeButton);
        ShowPop(false);
    }
}

void LevelScreen::openRoom(int room) {
    const bool locked = (room == kPlayground && !isVideoPlay[1]) || (room == kBedroom && !isVideoPlay[2]);
    if (locked)
        ShowPop(true);
    else
        switchScene(createRoomScene(room));
}

void LevelScreen::onKeyReleased(int keyCode) {
    if (keyCode != eng::kKeyBack) return;
    eng::Audio::instance().stopAllEffects();
    unscheduleUpdate();
    unscheduleAllCallbacks();
    switchScene(Mainscreen::createScene());
}
