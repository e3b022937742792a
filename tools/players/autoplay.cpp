// The autoplayer (autoplay.h). Sections, each under its "// ---- name ----"
// line:
//   reading the running scene: find, box, where a node stands, whether a
//     target is finished
//   the player: Autoplayer, in these parts:
//     the whole game as it plays: the title, each room, each stage by its
//       task, leaving, the end
//     waiting
//     the finger: tap, glide, grab
//     what the run leaves behind: progress lines, pictures, the recording's
//       section comments
#include "tools/players/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/base/room_registry.h"
#include "app/base/screen.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene_changes.h"
#include "engine/services.h"
#include "tools/players/play.h"
#include "tools/players/room_plan.h"
#include "tools/players/scene.h"

namespace players {

namespace {

using eng::Node;
using eng::PlayerInput;
using eng::Rect;
using eng::Vec2;

// How far a finger travels in one frame, and how widely it scrubs (points).
constexpr float kStride = 24;
constexpr float kScrub = 10;
// Game seconds the child waits for something to happen before giving up.
constexpr double kPatience = 20;
constexpr int kStillFrames = 3;

// ---- reading the running scene ----

// How the child leaves a room once it is clean; rooms take turns.
enum class Leave {
    Panel,    // the settings panel's room-list button, then the exit pop-up's yes
    BackKey,  // the back key, then the exit pop-up's yes
};

std::string screenName() {
    const Node* layer = settledScreen();
    return layer ? layer->getName() : std::string();
}

// A node on screen by name, or by names each found below the one before
// ("settingPanel/panelButtons[3]"). Asked for every frame, while the
// scene's shape stands still through most frames: what was found holds
// until the shape changes (engine/scene_changes.h).
Node* find(const std::string& path) {
    static struct {
        const Node* screen = nullptr;
        uint64_t shape = 0;
        std::map<std::string, Node*> nodes;
    } found;
    Node* at = settledScreen();
    if (at != found.screen || eng::shapeChanges() != found.shape) {
        found.screen = at;
        found.shape = eng::shapeChanges();
        found.nodes.clear();
    }
    auto [known, fresh] = found.nodes.try_emplace(path, nullptr);
    if (!fresh) return known->second;
    std::size_t from = 0;
    while (at != nullptr) {
        const std::size_t slash = path.find('/', from);
        at = findBelow(at, path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    known->second = at;
    return at;
}

Rect box(const Node* n) { return n->getWorldBoundingBox(); }

Vec2 centreOf(const std::string& path) {
    const Node* n = find(path);
    return n ? box(n).centre() : Vec2{};
}

// Where the node stands on the canvas (its position through its parent).
Vec2 standsAt(const Node* n) {
    return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
}

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A finger stays on the glass.
Vec2 onGlass(Vec2 p) {
    const eng::Size canvas = eng::Director::instance().getWinSize();
    return {std::clamp(p.x, 1.0f, canvas.width - 1), std::clamp(p.y, 1.0f, canvas.height - 1)};
}

std::string imageOf(const Node* n) {
    const auto* sprite = dynamic_cast<const eng::Sprite*>(n);
    return sprite ? sprite->getImageFile() : std::string();
}

double now() { return eng::Director::instance().getTotalTime(); }

// Whether a stage's target is finished, as the child sees it.
bool finished(const StagePlan& stage, const std::string& target) {
    const Node* n = find(target);
    return n != nullptr && isDone(stage.task, *n);
}

std::string state(const StagePlan& stage, const std::string& target) {
    const Node* n = find(target);
    if (n == nullptr) return target + " is not on screen";
    if (stage.task == Task::Grow) return target + " has scale " + std::to_string(n->getScaleX());
    return target + " has opacity " + std::to_string(n->getOpacity());
}

// The finger point that brings the tool's work over the target.
Vec2 aimAt(const StagePlan& stage, const std::string& target) {
    const Vec2 c = centreOf(target);
    return onGlass(stage.toolBox ? Vec2{c.x - stage.offset.x, c.y - stage.offset.y} : c);
}

// ---- the player ----

class Autoplayer {
public:
    explicit Autoplayer(const eng::LaunchOptions& options) {
        for (const RoomInfo& room : registeredRooms()) rooms_.push_back(&room);
        for (std::size_t i = 0; i + 1 < options.extra.size(); ++i) {
            if (options.extra[i] == "--shots") shotsDir_ = options.extra[i + 1];
            if (options.extra[i] == "--rooms") rooms_ = roomsListed(options.extra[i + 1]);
        }
    }

    int frame(std::vector<PlayerInput>& out) {
        if (status_ != eng::kKeepPlaying) return status_;
        if (rooms_.empty()) {
            std::fprintf(stderr, "autoplay: --rooms wants room numbers of the room selection, such as 3,1\n");
            return status_ = 2;
        }
        out_ = &out;
        if (!root_) {
            root_ = std::make_unique<Play>(game());
            root_->start();
        } else if (resumeSlot_) {
            std::exchange(resumeSlot_, {}).resume();
        }
        out_ = nullptr;
        // The game ends with the back key on the title; a play that runs
        // out before that has lost its way.
        if (status_ == eng::kKeepPlaying && root_->done()) status_ = 1;
        return status_;
    }

private:
    // ---- the whole game ----

    // The rooms in the order of the room selection (or of --rooms), each as
    // its own table shows it once the child is in it. A recording of it has
    // a section comment before each part of each room ("# == reach ==",
    // "# == stage 1 ==", ..., "# == end ==", "# == leave =="), as the kept
    // playthroughs have (tools/players/playthrough.sh cuts one out).
    Play game() {
        for (std::size_t r = 0; r < rooms_.size(); ++r) {
            section("reach");
            note(std::string(rooms_[r]->className) + ", room " + std::to_string(rooms_[r]->number));
            if (r == 0) co_await fromTitle();
            co_await enterRoom(*rooms_[r]);
            for (const StagePlan& stage : room_.stages) co_await playStage(room_, stage);
            co_await finishRoom(room_);
            co_await leaveRoom(r % 2 == 0 ? Leave::Panel : Leave::BackKey);
        }
        co_await toTheEnd();
    }

    Play fromTitle() {
        where_ = "Mainscreen";
        co_await waitScreen("Mainscreen");
        co_await pause(1.5);
        shot("menus-1-title");
        co_await tap(centreOf("playButton"));
    }

    Play enterRoom(const RoomInfo& room) {
        where_ = "LevelScreen";
        co_await waitScreen("LevelScreen");
        co_await pause(0.5);
        const std::string icon = entryName("roomIcons", room.number);
        if (find(icon) == nullptr) {
            co_await stuck("room icon " + icon);
            co_return;
        }
        if (locked(icon)) co_await watchRewardVideo(icon);
        co_await tap(centreOf(icon));
        where_ = room.className;
        co_await waitScreen(room.className);
        const Node* layer = settledScreen();
        if (layer == nullptr || layer->getChildren().empty()) {
            co_await notPlayable(room, "its screen is a bare layer");
            co_return;
        }
        room_ = planOf(layer);
        if (!room_.unplayable.empty()) {
            co_await notPlayable(room, room_.unplayable);
            co_return;
        }
        progress("entered " + std::string(room.className));
        shotIndex_ = 0;
        co_await pause(0.5);
    }

    // Rooms 2 and 4 open once the reward video has been watched.
    Play watchRewardVideo(std::string icon) {
        shot("menus-2-rooms-locked");
        co_await tap(centreOf(icon));
        co_await waitUntil(
            [] {
                const Node* popup = find("videoPopup");
                return popup != nullptr && popup->getScaleX() == 1;
            },
            "the watch-video pop-up");
        co_await pause(0.3);
        shot("menus-3-video-popup");
        co_await tap(centreOf("videoPopup/watchButton"));
        co_await waitUntil([&] { return !locked(icon); }, "the reward video to unlock the room");
        progress("the reward video unlocked the rooms");
        co_await pause(0.5);
        shot("menus-4-rooms-unlocked");
    }

    Play playStage(const RoomPlan& room, const StagePlan& stage) {
        where_ = room.screen + " stage " + std::to_string(stage.number);
        section("stage " + std::to_string(stage.number));
        if (!stage.icon.empty()) co_await callIn(stage);
        if (stage.task == Task::Bin)
            co_await waitSettled(stage.dropOn, "the dustbin to come in");
        else if (!stage.tool.empty())
            co_await waitSettled(stage.tool, stage.tool + " to come in");
        co_await pause(1);  // the hint arrows show where to go
        shot(roomShot(room, stage, "start"));
        switch (stage.task) {
            case Task::Bin:
                co_await binJunk(stage);
                break;
            case Task::Place:
                co_await placePieces(stage);
                break;
            default:
                co_await useTool(stage);
                break;
        }
        progress(where_ + " done");
        co_await pause(0.8);  // the sparkles
        shot(roomShot(room, stage, "end"));
    }

    // The icon is tapped once the panel has come to rest with it.
    Play callIn(const StagePlan& stage) {
        const std::string icon = stage.icon;
        Vec2 last{-1, -1};
        int still = 0;
        co_await waitUntil(
            [&] {
                const Node* n = find("toolIcon");
                if (n == nullptr || !isShown(n) || imageOf(n) != icon || !onCanvas(box(n).centre()))
                    return false;
                const Vec2 at = standsAt(n);
                still = distance(at, last) < 0.01f ? still + 1 : 0;
                last = at;
                return still >= kStillFrames;
            },
            "the tool panel with " + icon);
        for (int tries = 0; tries < 3; ++tries) {
            co_await tap(centreOf("toolIcon"));
            const double until = now() + 1.5;
            while (now() < until) {
                const Node* n = find("toolIcon");
                if (n != nullptr && distance(standsAt(n), last) > 1) co_return;
                co_await nextFrame();
            }
        }
        co_await stuck("the tool panel to take the tap on " + icon);
    }

    // Rub, spray or water: pick the tool up and work each target in turn
    // without lifting the finger.
    Play useTool(const StagePlan& stage) {
        const std::string tool = stage.tool;
        const auto pending = std::find_if(stage.targets.begin(), stage.targets.end(),
                                          [&](const std::string& t) { return !finished(stage, t); });
        if (pending == stage.targets.end()) co_return;
        co_await grab(tool, stage.offset, aimAt(stage, *pending), tool + " to come up in the finger");
        for (const std::string& target : stage.targets) {
            if (finished(stage, target)) continue;
            if (find(target) == nullptr) {
                co_await stuck(target);
                co_return;
            }
            const Vec2 aim = aimAt(stage, target);
            co_await glide(aim, [&] { return finished(stage, target); });
            co_await scrub(stage, target, aim);
        }
        lift();
        co_await nextFrame();
    }

    Play scrub(const StagePlan& stage, std::string target, Vec2 aim) {
        // A zigzag around the aim point, small enough to stay on the target.
        static const Vec2 kZigzag[] = {{-1, 0}, {-0.5f, 0.5f}, {0, 0}, {0.5f, -0.5f},
                                       {1, 0},  {0.5f, 0.5f},  {0, 0}, {-0.5f, -0.5f}};
        const double until = now() + kPatience;
        for (std::size_t k = 0; !finished(stage, target); ++k) {
            const Node* n = find(target);
            if (n == nullptr || now() > until) {
                co_await stuck(target + " to be done with " + stage.tool + " (" + state(stage, target) + ")");
                co_return;
            }
            const Rect b = box(n);
            const float reach =
                stage.toolBox
                    ? kScrub
                    : std::max(0.0f, std::min({kScrub, b.size.width / 2 - 1, b.size.height / 2 - 1}));
            const Vec2 step = kZigzag[k % std::size(kZigzag)];
            moveTo(onGlass({aim.x + step.x * reach, aim.y + step.y * reach}));
            co_await nextFrame();
        }
    }

    Play binJunk(const StagePlan& stage) {
        for (const std::string& item : stage.targets) {
            if (finished(stage, item)) continue;
            const Vec2 bin = centreOf("dustbin");
            co_await grab(item, {}, bin, item + " to come up in the finger");
            co_await glide(bin, [&] { return finished(stage, item); });
            if (!finished(stage, item)) {
                co_await stuck(item + " to fall into the dustbin (" + state(stage, item) + ")");
                co_return;
            }
            lift();
            co_await nextFrame();
            co_await waitUntil(
                [&] {
                    const Node* n = find(item);
                    return n != nullptr && !isShown(n);
                },
                item + " to land in the dustbin");
        }
    }

    Play placePieces(const StagePlan& stage) {
        for (std::size_t k = 0; k < stage.targets.size(); ++k) {
            const std::string& piece = stage.targets[k];
            if (finished(stage, piece)) continue;
            const std::string& place = stage.places[k];
            if (find(piece) == nullptr || place.empty() || find(place) == nullptr) {
                co_await stuck("a place for " + piece);
                co_return;
            }
            const Vec2 to = centreOf(place);
            co_await grab(piece, {}, to, piece + " to come up in the finger");
            co_await glide(to, [&] { return finished(stage, piece); });
            if (!finished(stage, piece)) {
                co_await stuck(piece + " to fit " + place + " (" + state(stage, piece) + ")");
                co_return;
            }
            lift();
            co_await nextFrame();
            co_await waitUntil(
                [&] {
                    const Node* p = find(piece);
                    return p != nullptr && p->getNumberOfRunningActions() == 0;
                },
                piece + " to settle in " + place);
        }
    }

    Play finishRoom(const RoomPlan& room) {
        where_ = room.screen + " after its last stage";
        section("end");
        co_await waitUntil([] { return settledScreen() != nullptr && find("starParticle.plist") != nullptr; },
                           "the room's star shower");
        ++roomsCleaned_;
        progress(room.screen + " is clean");
        co_await pause(1.5);
        shot(room.screen + "-99-clean");
    }

    Play leaveRoom(Leave leave) {
        section("leave");
        if (leave == Leave::Panel) {
            Vec2 last{-1, -1};
            int still = 0;
            co_await waitUntil(
                [&] {
                    const Node* gear = find("settingPanel/panelButtons[1]");
                    const Node* list = find("settingPanel/panelButtons[3]");
                    if (gear == nullptr || list == nullptr) return false;
                    const Vec2 at = standsAt(list);
                    still = distance(at, last) < 0.01f ? still + 1 : 0;
                    last = at;
                    return still >= kStillFrames && distance(at, standsAt(gear)) > 40;
                },
                "the settings panel's buttons to fan out");
            co_await tap(centreOf("settingPanel/panelButtons[3]"));
        } else {
            backKey();
            co_await nextFrame();
        }
        co_await waitSettled("ExitPopoupView/yesButton", "the exit pop-up");
        if (!exitShotTaken_) {
            co_await pause(0.3);
            shot("menus-5-exit-popup");
            exitShotTaken_ = true;
        }
        co_await tap(centreOf("ExitPopoupView/yesButton"));
        where_ = "LevelScreen";
        co_await waitScreen("LevelScreen");
    }

    Play toTheEnd() {
        co_await pause(0.5);
        co_await tap(centreOf("homeButton"));
        where_ = "Mainscreen";
        co_await waitScreen("Mainscreen");
        co_await pause(1);
        char summary[160];
        std::snprintf(summary, sizeof summary, "all %d rooms cleaned in %.1f s of play (%llu frames)",
                      roomCount(), now(),
                      static_cast<unsigned long long>(eng::Director::instance().getFrameCount()));
        progress(summary);
        std::fprintf(stderr, "autoplay: %s\n", summary);
        backKey();  // the title's back key closes the game
        status_ = 0;
        co_await nextFrame();
    }

    // ---- waiting ----

    NextFrame nextFrame() { return {&resumeSlot_}; }

    Play pause(double seconds) {
        const double until = now() + seconds;
        while (now() < until) co_await nextFrame();
    }

    Play waitUntil(std::function<bool()> ready, std::string what) {
        const double until = now() + kPatience;
        while (!ready()) {
            if (now() > until) {
                co_await stuck(what);
                co_return;
            }
            co_await nextFrame();
        }
    }

    Play waitScreen(std::string name) {
        co_await waitUntil([&] { return screenName() == name; }, "the " + name + " screen");
    }

    // On the canvas, shown, and not moving for a few frames.
    Play waitSettled(std::string path, std::string what) {
        Vec2 last{-1, -1};
        int still = 0;
        co_await waitUntil(
            [&] {
                const Node* n = find(path);
                if (n == nullptr || !isShown(n) || !onCanvas(box(n).centre())) return false;
                const Vec2 at = standsAt(n);
                still = distance(at, last) < 0.01f ? still + 1 : 0;
                last = at;
                return still >= kStillFrames;
            },
            what);
    }

    // Ends the run: the player is never resumed again.
    Play stuck(std::string what) {
        const std::string text = "stuck " + (where_.empty() ? std::string() : "in " + where_ + " ") +
                                 "waiting for " + what + " (" + roomsClean() + ")";
        reportAndStop(text);
        co_await nextFrame();
    }

    Play notPlayable(const RoomInfo& room, std::string why) {
        reportAndStop("room " + std::to_string(room.number) + " (" + room.className +
                      ") is not playable yet: " + why + " (" + roomsClean() + ")");
        co_await nextFrame();
    }

    std::string roomsClean() const {
        return std::to_string(roomsCleaned_) + " of " + std::to_string(roomCount()) + " rooms clean";
    }

    void reportAndStop(const std::string& text) {
        progress(text);
        std::fprintf(stderr, "autoplay: %s\n", text.c_str());
        status_ = 1;
    }

    // ---- the finger ----

    void emit(PlayerInput::Kind kind, Vec2 at) { out_->push_back({kind, at, {}}); }

    // Whole points, so that a recorded run replays to the same touches.
    static Vec2 snap(Vec2 p) { return {std::round(p.x), std::round(p.y)}; }

    void press(Vec2 p) {
        finger_ = snap(p);
        emit(PlayerInput::Kind::Down, finger_);
    }
    void moveTo(Vec2 p) {
        finger_ = snap(p);
        emit(PlayerInput::Kind::Move, finger_);
    }
    void lift() { emit(PlayerInput::Kind::Up, finger_); }
    void backKey() { emit(PlayerInput::Kind::Back, {}); }

    Play tap(Vec2 p) {
        press(p);
        co_await nextFrame();
        lift();
        co_await nextFrame();
    }

    // One stride a frame towards `to`, until there or `arrived` says so.
    Play glide(Vec2 to, std::function<bool()> arrived) {
        to = snap(to);
        while (!arrived()) {
            const float left = distance(finger_, to);
            if (left < 0.5f) co_return;
            const float t = std::min(1.0f, kStride / left);
            moveTo({finger_.x + (to.x - finger_.x) * t, finger_.y + (to.y - finger_.y) * t});
            co_await nextFrame();
        }
    }

    // Presses on the thing and nudges it towards `towards`: it has been
    // picked up when it follows the finger (drawn at the finger plus
    // `offset`). A stage that is not ready yet refuses; the child tries
    // again a little later.
    Play grab(std::string path, Vec2 offset, Vec2 towards, std::string what) {
        const double until = now() + kPatience;
        for (;;) {
            if (find(path) == nullptr || now() > until) {
                co_await stuck(what);
                co_return;
            }
            press(centreOf(path));
            co_await nextFrame();
            const float left = distance(finger_, towards);
            const float t = left > 0 ? std::min(1.0f, 8 / left) : 0;
            moveTo({finger_.x + (towards.x - finger_.x) * t, finger_.y + (towards.y - finger_.y) * t});
            co_await nextFrame();
            const Node* n = find(path);
            if (n != nullptr && distance(standsAt(n), {finger_.x + offset.x, finger_.y + offset.y}) < 1.5f)
                co_return;
            lift();
            co_await nextFrame();
            co_await pause(0.5);
        }
    }

    // ---- what the run leaves behind ----

    void progress(const std::string& text) { eng::log("autoplay", text); }

    std::string roomShot(const RoomPlan& room, const StagePlan& stage, const char* moment) {
        char name[96];
        std::snprintf(name, sizeof name, "%s-%02d-stage%d-%s", room.screen.c_str(), ++shotIndex_,
                      stage.number, moment);
        return name;
    }

    void shot(const std::string& name) {
        if (shotsDir_.empty()) return;
        out_->push_back({PlayerInput::Kind::Screenshot, {}, shotsDir_ + "/" + name + ".png"});
    }

    // A comment in the recording, and a section of it: "# == NAME ==".
    void note(const std::string& text) { out_->push_back({PlayerInput::Kind::Note, {}, text}); }
    void section(const std::string& name) { note("== " + name + " =="); }

    static bool locked(const std::string& icon) {
        const Node* n = find(icon);
        if (n == nullptr) return false;
        for (const Node* child : n->getChildren())
            if (child->getName().rfind("lockBadges", 0) == 0 && isShown(child)) return true;
        return false;
    }

    int roomCount() const { return static_cast<int>(rooms_.size()); }

    // "3,1": the rooms with those numbers in that order; empty if one of
    // them is no room of the list, or the list is no list.
    static std::vector<const RoomInfo*> roomsListed(const std::string& text) {
        std::vector<const RoomInfo*> out;
        std::size_t at = 0;
        while (at <= text.size()) {
            const std::size_t comma = std::min(text.find(',', at), text.size());
            const std::string number = text.substr(at, comma - at);
            const bool digits =
                !number.empty() && number.size() < 4 &&
                std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
            const RoomInfo* room = digits ? findRoom(std::stoi(number)) : nullptr;
            if (room == nullptr) return {};
            out.push_back(room);
            at = comma + 1;
        }
        return out;
    }

    std::vector<const RoomInfo*> rooms_;  // the rooms to clean, in turn
    RoomPlan room_;                       // the room the child is in
    std::vector<PlayerInput>* out_ = nullptr;
    std::coroutine_handle<> resumeSlot_;
    std::unique_ptr<Play> root_;
    int status_ = eng::kKeepPlaying;
    std::string shotsDir_;
    std::string where_;  // the screen and stage, for the report when stuck
    Vec2 finger_;
    int roomsCleaned_ = 0;
    int shotIndex_ = 0;
    bool exitShotTaken_ = false;
};

}  // namespace

}  // namespace players

eng::FramePlayer makeAutoplayer(const eng::LaunchOptions& options) {
    auto player = std::make_shared<players::Autoplayer>(options);
    return [player](std::vector<eng::PlayerInput>& out) { return player->frame(out); };
}
