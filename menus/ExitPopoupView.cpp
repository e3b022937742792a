#include "menus/ExitPopoupView.h"

#include "app/base/globals.h"
#include "host/AppActivity.h"
#include "menus/LevelScreen.h"
#include "menus/menu_actions.h"

using namespace eng::act;

namespace {

constexpr int kPopupZ = 1000;
constexpr int kContentZ = 10;
constexpr float kMorePageDelay = 1.0f;  // seconds from the more-apps tap to the store page

}  // namespace

ExitPopoupView* ExitPopoupView::create() { return createLayer<ExitPopoupView>("ExitPopoupView"); }

ExitPopoupView* ExitPopoupView::openOver(eng::Node* opener) {
    // A pop-up over a screen on its way out would leave its flags set on the
    // next screen, which would then ignore every touch.
    if (isEndPopShow || opener == nullptr || isLeavingScreen(opener)) return nullptr;
    ExitPopoupView* popup = create();
    if (popup != nullptr) opener->addChild(popup, kPopupZ);
    isEndPopShow = true;
    return popup;
}

bool ExitPopoupView::init() {
    if (!eng::Layer::init()) return false;
    registerKeyListener();
    computeScaleFactors();
    registerTouchListener();
    host::writeFlag(host::kKeyRectAds, true);

    contentLayer = eng::Layer::create();
    contentLayer->setName("contentLayer");
    addChild(contentLayer, kContentZ);
    isExitShow = true;

    const eng::Size win = eng::Director::instance().getWinSize();
    // The buttons' row sits 20 unscaled points under its design height.
    const float rowY = 621 * POSY - 20;
    bgSprite = menus::addSprite(contentLayer, "bgSprite", "loading_LandScape_background.png",
                                {win.width / 2, win.height / 2}, POSX, POSY);
    titleSprite = menus::addSprite(contentLayer, "titleSprite", "exit_title_3_2.png", designPoint(520, 710),
                                   POSX, POSY);
    noButton = menus::addSprite(contentLayer, "noButton", "exit_no.png", {785 * POSX, rowY}, 1.1f * POSX,
                                1.2f * POSY);
    moreButton = menus::addSprite(contentLayer, "moreButton", "exit_more.png", {528 * POSX, rowY},
                                  1.1f * POSX, 1.2f * POSY);
    yesButton = menus::addSprite(contentLayer, "yesButton", "exit_yes.png", {259 * POSX, rowY}, 1.1f * POSX,
                                 1.2f * POSY);

    scheduleUpdate();
    TouchOn();
    return true;
}

void ExitPopoupView::update(float dt) { (void)dt; }

void ExitPopoupView::more_app() { host::openStorePage(); }

void ExitPopoupView::pressBounce(eng::Sprite* button) {
    const float s = button->getScaleX();
    button->runAction(seq(scaleTo(0.1, s - 0.1f), backOut(scaleTo(0.1, s))));
}

void ExitPopoupView::onTouchEnded(eng::Vec2 point) {
    // Only a tap made on the pop-up: a finger that was already down when it
    // opened (on the panel's room-list button, say) lies over yes.
    if (!endedTouchBeganHere()) return;
    if (moreButton->getBoundingBox().containsPoint(point)) {
        pressBounce(moreButton);
        scheduleOnce(&ExitPopoupView::more_app, kMorePageDelay);
    }
    if (yesButton->getBoundingBox().containsPoint(point) && isEndPopShow) {
        isEndPopShow = false;
        pressBounce(yesButton);
        isExitShow = false;
        switchScene(LevelScreen::createScene());
    } else if (noButton->getBoundingBox().containsPoint(point) && isEndPopShow) {
        isEndPopShow = false;
        isExitShow = false;
        host::writeFlag(host::kKeyRectAds, false);
        removeFromParent();
    }
}

void ExitPopoupView::onKeyReleased(int keyCode) {
    if (keyCode != eng::kKeyBack) return;
    eng::Audio::instance().stopAllEffects();
    unscheduleUpdate();
}
