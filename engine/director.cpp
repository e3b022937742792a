/*
 * Queues scene switches, applies them at the start of a frame, and then steps actions, updates and
 * timers. The director holds one reference to each scene it shows or is about to show:
 * replaceScene takes it, it passes from pending_ to running_ and the fade, and leave gives it
 * back. While a fade runs, running_ and fade_.incoming are the same scene, so it must be left
 * through one of them and not both. Changes to the view also count as scene changes and choose the
 * picture density again.
 */
#include "engine/director.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/scheduler.h"
#include "engine/texture.h"
#include "engine/trace.h"

namespace eng {

namespace {
constexpr double kEpsilon = 1e-6;
Size platformFrame{1024, 768};
std::function<void(View&)> viewCreatedHook;

void pickPictureDensity(const View& view) {
    TextureCache::instance().setDensity(TextureCache::densityFor(view.pixelsPerPoint()));
}

// A scene is traced under the name of its first child; with no scene or no children the name is
// empty.
std::string screenName(Scene* scene) {
    if (scene == nullptr) return "";
    const auto& kids = scene->getChildren();
    return kids.empty() ? std::string() : kids.front()->getName();
}
}  // namespace

// ---- view ----

std::unique_ptr<View> View::create(const std::string& name) {
    auto view = std::make_unique<View>(name, platformFrame);
    if (viewCreatedHook) viewCreatedHook(*view);
    return view;
}

void View::setPlatformFrameSize(Size pixels) { platformFrame = pixels; }

void View::setCreatedHook(std::function<void(View&)> hook) { viewCreatedHook = std::move(hook); }

void View::setFrameSize(Size s) {
    frame_ = s;
    countSceneChange();
    pickPictureDensity(*this);
}

void View::setDesignResolutionSize(float w, float h, ResolutionPolicy) {
    design_ = {w, h};
    hasDesign_ = true;
    countSceneChange();
    pickPictureDensity(*this);
}

float View::pixelsPerPoint() const {
    if (!hasDesign_ || design_.width <= 0 || design_.height <= 0) return 1;
    // The larger ratio wins: a 1024x768 frame over a 480x320 canvas gives 2.13 across and 2.4 up,
    // so the result is 2.4.
    return std::max(frame_.width / design_.width, frame_.height / design_.height);
}

Vec2 View::frameToCanvas(Vec2 px) const {
    const Size d = hasDesign_ ? design_ : frame_;
    if (frame_.width <= 0 || frame_.height <= 0) return px;
    // Pixel rows count down from the top and canvas points up from the bottom, hence the flip.
    // With a 1024x768 frame and a 480x320 canvas, pixel (512, 192) becomes (240, 240).
    return {px.x * d.width / frame_.width, (frame_.height - px.y) * d.height / frame_.height};
}

float FadeState::blackness() const {
    if (!active || duration <= 0) return 0;
    const double t = elapsed / duration;
    // Rises to 1 at half time and falls back: in a one-second fade, 0.25 s gives 0.5, 0.5 s gives
    // 1 and 0.75 s gives 0.5. Past the end the value would turn negative, which the clamp below
    // stops.
    const double b = t < 0.5 ? t * 2 : (1 - t) * 2;
    return static_cast<float>(b < 0 ? 0 : (b > 1 ? 1 : b));
}

// ---- director ----

Director& Director::instance() {
    static Director director;
    return director;
}

void Director::setView(std::unique_ptr<View> view) {
    view_ = std::move(view);
    countSceneChange();
    if (view_) pickPictureDensity(*view_);
}

Size Director::getWinSize() const {
    if (!view_) return platformFrame;
    return view_->hasDesignResolution() ? view_->getDesignResolutionSize() : view_->getFrameSize();
}

void Director::runWithScene(Scene* scene) { replaceScene(scene, 0); }

void Director::replaceScene(Scene* scene, float fadeSeconds) {
    if (scene == nullptr) return;
    // Retaining comes before the release below, so asking again for the scene that is already
    // pending cannot free it in between.
    scene->retain();
    if (pending_ != nullptr) pending_->release();  // the newest request wins
    pending_ = scene;
    pendingFade_ = fadeSeconds > 0 ? fadeSeconds : 0;
    newest_ = scene;
    trace("scene", {{"to", screenName(scene)}, {"fade", static_cast<double>(pendingFade_)}});
}

void Director::enter(Scene* s) { s->onEnter(); }

// Gives back the director's reference, after onExit and cleanup have run on the still living
// scene. Null is accepted because the first switch has no old scene.
void Director::leave(Scene* s) {
    if (s == nullptr) return;
    ++screensLeft_;
    if (s->isRunning()) s->onExit();
    s->cleanup();
    s->release();
}

void Director::applyPendingSwitch() {
    if (pending_ == nullptr) return;
    countSceneChange();
    Scene* next = pending_;
    // Cleared before onEnter runs, so that a switch requested from there stays queued for the next
    // frame instead of being wiped.
    pending_ = nullptr;
    EventDispatcher& dispatcher = EventDispatcher::instance();

    if (fade_.active) {
        // Elapsed time and duration stay as they are and the new request's own length is dropped:
        // a switch 0.4 s into a one-second fade still ends 0.6 s later.
        if (pendingFade_ > 0) {
            // A new target for the running fade; its clock goes on.
            leave(fade_.incoming);
            fade_.incoming = next;
            running_ = next;
            enter(next);
            return;
        }
        // A switch without a fade ends the running one at once. Both of its scenes go; running_ is
        // not left separately because it is the incoming one.
        leave(fade_.incoming);
        leave(fade_.outgoing);
        fade_ = FadeState{};
        running_ = next;
        enter(next);
        dispatcher.setEnabled(true);
        return;
    }
    // With no scene to fade from, the first one appears at once, whatever fade was asked for.
    if (running_ == nullptr || pendingFade_ <= 0) {
        leave(running_);
        running_ = next;
        enter(next);
        return;
    }
    fade_ = FadeState{true, running_, next, 0, pendingFade_};
    // The fade's clock starts in the next frame, so the time step of the frame that makes the
    // switch does not count towards it.
    fadeStartFrame_ = frames_;
    running_ = next;
    enter(next);
    dispatcher.setEnabled(false);
}

void Director::finishFade() {
    leave(fade_.outgoing);
    fade_ = FadeState{};
    EventDispatcher::instance().setEnabled(true);
}

void Director::stopAnimation() {
    animating_ = false;
    trace("stopAnimation");
}

void Director::startAnimation() {
    animating_ = true;
    trace("startAnimation");
}

void Director::end() {
    if (ended_) return;
    ended_ = true;
    trace("end");
}

void Director::stepFrame(double dt) {
    if (ended_) return;
    ++frames_;
    time_ += dt;
    applyPendingSwitch();
    if (fade_.active && frames_ > fadeStartFrame_) {
        countSceneChange();  // the veil darkens or lifts
        fade_.elapsed += dt;
        // The margin absorbs rounding in the summed steps, which could otherwise fall just short
        // of the duration and cost one more frame.
        if (fade_.elapsed + kEpsilon >= fade_.duration) finishFade();
    }
    ActionManager::instance().step(dt, frames_);
    Scheduler::instance().runUpdates(static_cast<float>(dt), frames_);
    Scheduler::instance().runTimers(dt, frames_);
    AutoreleasePool::drain();
}

void Director::reset() {
    countSceneChange();
    if (pending_ != nullptr) pending_->release();
    pending_ = nullptr;
    if (fade_.active) {
        // Only the outgoing scene is left here; the incoming one is running_, which is left below.
        // Leaving both here would release it twice.
        leave(fade_.outgoing);
        fade_ = FadeState{};
    }
    leave(running_);
    running_ = newest_ = nullptr;
    AutoreleasePool::drain();
    ActionManager::instance().clear();
    Scheduler::instance().clear();
    EventDispatcher::instance().clear();
    // screensLeft_ is not set back, so a reader that compares it with an earlier value still
    // notices the scenes dropped here.
    frames_ = 0;
    time_ = 0;
    animating_ = true;
    ended_ = false;
}

}  // namespace eng
