/*
 * Builds the room selection screen from the registered room list and turns touches into a scene
 * change, the store page or the watch-video pop-up. init makes icons, badges, sparkles and boards
 * in separate passes, and the room number ties a room's sprites together afterwards. A tap on a
 * locked room grows the pop-up; its watch button calls the host and starts update, which polls
 * each frame until the host raises its flag, then hides the badges and fills isVideoPlay. The
 * pop-up's scale doubles as its open state, so touches go to it only at exactly 1.
 */
#include "menus/LevelScreen.h"

#include <algorithm>
#include <iterator>

#include "app/base/globals.h"
#include "host/AppActivity.h"
#include "menus/Mainscreen.h"
#include "menus/menu_actions.h"

using namespace eng::act;
using menus::addSprite;

namespace {

// The pop-up's buttons also answer in a 240 x 75 rectangle around them, in
// the pop-up's coordinates, so a small finger cannot miss them.
const eng::Rect kWatchArea{523, 247, 240, 75};
// The two areas span x 523 to 763 and 276 to 516, so a gap of 7 points keeps one touch from
// falling in both.
const eng::Rect kCloseArea{276, 247, 240, 75};

}  // namespace

eng::Scene* LevelScreen::createScene() { return createScreenScene<LevelScreen>(); }

LevelScreen* LevelScreen::create() { return createLayer<LevelScreen>("LevelScreen"); }

bool LevelScreen::init() {
    if (!eng::Layer::init()) return false;
    // The exit pop-up raises this flag and its yes button leaves it raised on the way here, so
    // this screen has to lower it.
    host::writeFlag(host::kKeyRectAds, false);
    registerKeyListener();
    computeScaleFactors();
    bgSprite = addSprite(this, "bgSprite", "lvl_bg.png", designPoint(512, 384), POSX, POSY);

    // Made in this order, so the drawing order and the random swings stay
    // the same for the same list: icons and their sparkles, badges, boards.
    const std::span<const RoomInfo> rooms = registeredRooms();
    // Room numbers serve directly as indexes, so the vectors need the highest number plus one:
    // rooms 1, 2 and 5 would give 6 entries, with 0, 3 and 4 null. Reach entries through the room
    // list, which skips such gaps.
    std::size_t entries = 1;
    for (const RoomInfo& room : rooms) entries = std::max(entries, static_cast<std::size_t>(room.number) + 1);
    roomIcons.assign(entries, nullptr);
    roomBoards.assign(entries, nullptr);
    sparkleEmitters.assign(entries, nullptr);
    // Badges are counted in list order, not indexed by room number. The null entry makes the first
    // badge number 1, in step with isVideoPlay.
    lockBadges.assign(1, nullptr);

    for (const RoomInfo& room : rooms) {
        const int i = room.number;
        roomIcons[i] = addSprite(this, entryName("roomIcons", i), room.icon, {}, POSX, POSY);
        sparkleEmitters[i] =
            menus::addEmitter(this, entryName("sparkleEmitters", i), "spaSelectionStarsTitle.plist", {}, 5);
    }
    for (const RoomInfo& room : rooms)
        roomIcons[room.number]->setPosition(designPoint(room.iconAt.x, room.iconAt.y));

    for (const RoomInfo& room : rooms) {
        if (room.lockBadge == nullptr) continue;
        eng::Sprite* icon = roomIcons[room.number];
        const eng::Size size = icon->getContentSize();
        // The badge is a child of the icon, so half the icon's content size is its centre and the
        // icon's own scale applies to it as well.
        eng::Sprite* badge = addSprite(icon, entryName("lockBadges", static_cast<int>(lockBadges.size())),
                                       room.lockBadge, {size.width / 2, size.height / 2}, POSX, POSY);
        // A room already opened still gets a badge, just hidden. Leaving it out would shift the
        // numbers of the badges after it.
        if (!isLocked(room)) badge->setVisible(false);
        lockBadges.push_back(badge);
    }

    for (const RoomInfo& room : rooms) {
        eng::ParticleEmitter* sparkles = sparkleEmitters[room.number];
        sparkles->setPosition(roomIcons[room.number]->getPosition());
        sparkles->runAction(menus::puffs(sparkles, room.sparkleWaitSeconds));
    }

    for (const RoomInfo& room : rooms) {
        const int i = room.number;
        roomBoards[i] = addSprite(this, entryName("roomBoards", i), room.board,
                                  designPoint(room.boardAt.x, room.boardAt.y), POSX, POSY);
        // The board now swings about the middle of its bottom edge, and boardAt is where that
        // point stands.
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

// Starts the polling in update, which init leaves off; until the host's flag shows up, update
// returns at once each frame.
void LevelScreen::showVideoAd() {
    host::ApplovinInterstitial();
    scheduleUpdate();
}

void LevelScreen::openMorePage() { host::openStorePage(); }

void LevelScreen::update(float dt) {
    (void)dt;
    if (!host::readFlag(host::kKeyAllowApplovin)) return;
    // One video opens every reward room at once.
    for (std::size_t i = 1; i < lockBadges.size() && i < std::size(isVideoPlay); ++i) {
        lockBadges[i]->setVisible(false);
        isVideoPlay[i] = true;
    }
    // Lowering the flag uses the reward up, so the same video is not counted again when polling
    // next starts.
    host::writeFlag(host::kKeyAllowApplovin, false);
    unscheduleUpdate();
}

void LevelScreen::onTouchBegan(eng::Vec2 point) {
    if (isExitShow) return;
    // Only a fully grown pop-up takes the touch; while it grows or shrinks
    // the screen beneath still answers.
    if (videoPopup->getScaleX() == 1.0f) {
        // The pop-up's buttons and watch areas are in its own coordinates, so the point goes from
        // this layer to the world and from there into the pop-up.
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
    // Every room is asked, whatever happened above; the rooms' areas do not
    // overlap, so one answers at most.
    for (const RoomInfo& room : registeredRooms()) {
        if (roomIcons[room.number]->getBoundingBox().containsPoint(point) ||
            roomBoards[room.number]->getBoundingBox().containsPoint(point)) {
            playEffectAlone("levelButtonClick.mp3");
            openRoom(room);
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

void LevelScreen::openRoom(const RoomInfo& room) {
    if (isLocked(room))
        ShowPop(true);
    else
        switchScene(createRoomScene(room.number));
}

void LevelScreen::onKeyReleased(int keyCode) {
    if (keyCode != eng::kKeyBack) return;
    eng::Audio::instance().stopAllEffects();
    unscheduleUpdate();
    // Drops a store page timer set by a tap in the last half second, so it cannot fire while the
    // title screen is coming in.
    unscheduleAllCallbacks();
    switchScene(Mainscreen::createScene());
}
