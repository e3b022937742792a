#include "menus/setting_penal.h"

#include "app/base/globals.h"
#include "host/AppActivity.h"
#include "menus/ExitPopoupView.h"
#include "menus/Mainscreen.h"
#include "menus/menu_actions.h"

using namespace eng::act;

namespace {

const eng::Vec2 kGearAt{60, 610};
const eng::Vec2 kMoreAppsAt{964, 610};
constexpr float kRowStep = 90;  // points between the fanned-out buttons
constexpr float kRowMoveSeconds = 0.5f;
constexpr float kUnlockDelay = 1.5f;  // seconds from set-up until the panel answers touches
constexpr const char* kClickSound = "menu-item-click.mp3";
constexpr const char* kPraiseVoices[8] = {nullptr,         "excellent.mp3", "great.mp3",   "fantastic.mp3",
                                          "very_nice.mp3", "well_done.mp3", "awesome.mp3", "correct.mp3"};

enum { kGear = 1, kHome = 2, kRoomList = 3, kMoreApps = 4 };

}  // namespace

setting_penal* setting_penal::create() { return createLayer<setting_penal>("setting_penal"); }

bool setting_penal::init() {
    if (!eng::Layer::init()) return false;
    winSize = eng::Director::instance().getWinSize();
    computeScaleFactors();
    // Small phones (`isIphone5`) were tried at 0.9; the buttons read best at
    // full size everywhere.
    buttonScale = 1.0f;

    for (int i = kGear; i <= kMoreApps; ++i) {
        panelButtons[i] = menus::addSprite(
            this, entryName("panelButtons", i), menus::indexedFile("Setting_%d.png", i),
            designPoint(kGearAt.x, kGearAt.y), POSX * buttonScale, POSY * buttonScale, 5 - i);
        panelButtons[i]->setTag(kFoldedTag);
    }
    panelButtons[kGear]->setTag(kActiveTag);

    moreAppsButton = menus::addSprite(this, "moreAppsButton", "Setting_4.png",
                                      designPoint(kMoreAppsAt.x, kMoreAppsAt.y), POSX, POSY);
    moreAppsButton->setTexture("more-apps.png");
    panelButtons[kMoreApps]->setTexture("more-apps.png");

    // Kept from the layout but never shown.
    nextButton = menus::addSprite(this, "nextButton", "NextBtn.png", designPoint(970, 130), 0, 0, 10);

    touchLocked = true;
    scheduleOnce(&setting_penal::Touch_true, kUnlockDelay);
    registerTouchListener();
    return true;
}

void setting_penal::Touch_true() { touchLocked = false; }

// Row button i, `step` points from the gear for each place along the row.
eng::Vec2 setting_penal::rowPoint(int i, float step) const {
    return designPoint(kGearAt.x + step * static_cast<float>(i - 1), kGearAt.y);
}

void setting_penal::rowTo(float step, int tag) {
    for (int i = kHome; i <= kMoreApps; ++i) {
        panelButtons[i]->runAction(moveTo(kRowMoveSeconds, rowPoint(i, step)));
        panelButtons[i]->setTag(tag);
    }
}

std::vector<eng::Rect> setting_penal::buttonAreas() const {
    const auto restingAt = [](const eng::Sprite* button, eng::Vec2 centre, float sx, float sy) {
        const eng::Size size = button->getContentSize();
        const float w = size.width * sx, h = size.height * sy;
        return eng::Rect(centre.x - w / 2, centre.y - h / 2, w, h);
    };
    std::vector<eng::Rect> areas;
    const float sx = POSX * buttonScale, sy = POSY * buttonScale;
    for (int i = kGear; i <= kMoreApps; ++i) {
        areas.push_back(restingAt(panelButtons[i], rowPoint(i, 0), sx, sy));
        if (i != kGear) areas.push_back(restingAt(panelButtons[i], rowPoint(i, kRowStep), sx, sy));
    }
    areas.push_back(restingAt(moreAppsButton, designPoint(kMoreAppsAt.x, kMoreAppsAt.y), POSX, POSY));
    return areas;
}

void setting_penal::Setting_btn_effect_Open() { rowTo(kRowStep, kActiveTag); }

void setting_penal::Setting_btn_effect_Close() { rowTo(0, kFoldedTag); }

eng::ActionPtr setting_penal::bounce(float sx, float sy) const {
    const float low = buttonScale - 0.05f;
    return seq(scaleTo(0.3, sx * low, sy * low), scaleTo(0.3, sx * buttonScale, sy * buttonScale));
}

bool setting_penal::tappable(int i, eng::Vec2 point) const {
    return panelButtons[i]->getBoundingBox().containsPoint(point) && !touchLocked &&
           panelButtons[i]->getTag() == kActiveTag;
}

void setting_penal::onTouchBegan(eng::Vec2 point) {
    // Nothing is taken while the room is on its way out (its pop-up's yes
    // came in this frame): a home timer would fire in the fade and send the
    // child to the title instead.
    if (isExitShow || isLeavingScreen(this)) return;
    if (moreAppsButton->getBoundingBox().containsPoint(point)) {
        playEffect(kClickSound);
        moreAppsButton->runAction(menus::bounce(0.9f, 1.0f));
        scheduleOnce(&setting_penal::more_app, 0.5f);
    }
    // The folded row lies under the gear, so the gear is asked first.
    if (tappable(kGear, point)) {
        playEffect(kClickSound);
        isPanelOpen = !isPanelOpen;
        if (isPanelOpen)
            scheduleOnce(&setting_penal::Setting_btn_effect_Open, 0);
        else
            scheduleOnce(&setting_penal::Setting_btn_effect_Close, 0);
        panelButtons[kGear]->runAction(together(bounce(POSX, POSY), rotateTo(0.3, isPanelOpen ? 720 : -720)));
    } else if (tappable(kHome, point)) {
        playEffect(kClickSound);
        scheduleOnce(&setting_penal::Home_page, 0.2f);
        panelButtons[kHome]->runAction(bounce(POSX, POSY));
    } else if (tappable(kRoomList, point)) {
        playEffect(kClickSound);
        panelButtons[kRoomList]->setScale(POSAVG * buttonScale);
        panelButtons[kRoomList]->stopAllActions();
        scheduleOnce(&setting_penal::Level_page, 0.4f);
        panelButtons[kRoomList]->runAction(bounce(POSX, POSY));
    } else if (tappable(kMoreApps, point)) {
        playEffect(kClickSound);
        scheduleOnce(&setting_penal::more_app, 0.4f);
        panelButtons[kMoreApps]->runAction(
            seq(scaleTo(0.3, POSAVG * (buttonScale - 0.05f)), scaleTo(0.3, POSAVG * buttonScale)));
    }
}

void setting_penal::Home_page() {
    eng::Audio::instance().stopAllEffects();
    stopAllActions();
    unscheduleAllCallbacks();
    // A back key in the last 0.2 s may have opened an exit pop-up over the
    // room; it goes with the room, so its flags must go too, or the title
    // would ignore every touch.
    isExitShow = false;
    isEndPopShow = false;
    switchSceneWithoutFade(Mainscreen::createScene());
}

void setting_penal::Level_page() {
    eng::Audio::instance().stopAllEffects();
    stopAllActions();
    unscheduleAllCallbacks();
    // Opens nothing if the room is already fading away (its own pop-up's yes
    // came first).
    ExitPopoupView::openOver(this);
}

void setting_penal::more_app() { host::openStorePage(); }

void setting_penal::appreciationSnd() {
    const int n = eng::randomInt(1, 7);
    playEffectAlone(kPraiseVoices[n]);
}
