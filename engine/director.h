// The director: the view, the running scene, scene switches with fades, and
// the frame step that the platform's loop calls.
//
// Running the first scene and replacing the running scene take effect at the
// start of the next frame. A fade of d seconds darkens the old scene to black
// over d/2 and shows the new one over d/2; both scenes run meanwhile; the old
// one is released when the fade ends. The event dispatcher is off while a
// fade runs. A switch asked for during a fade replaces the fade's target.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/geometry.h"

namespace eng {

class Scene;

enum class ResolutionPolicy { ExactFit };

// The rendering view: the device frame and the design canvas laid over it.
class View {
public:
    // A view over the platform's device frame; the platform learns its name
    // (a desktop window takes it as its title).
    static std::unique_ptr<View> create(const std::string& name);
    // Set by the platform face before launch.
    static void setPlatformFrameSize(Size pixels);
    static void setCreatedHook(std::function<void(View&)> hook);

    explicit View(std::string name, Size frameSize) : name_(std::move(name)), frame_(frameSize) {}
    const std::string& getName() const { return name_; }
    Size getFrameSize() const { return frame_; }
    // The platform's frame changed (a desktop window resized).
    void setFrameSize(Size s);
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    bool hasDesignResolution() const { return hasDesign_; }
    Size getDesignResolutionSize() const { return design_; }
    // Frame pixels per design point, along the axis stretched most (1
    // before the canvas is set). Setting the frame or the canvas hands the
    // pictures' density for it to the texture cache.
    float pixelsPerPoint() const;
    // Frame pixel to canvas point (exact fit: each axis stretched on its own;
    // pixel rows counted from the top).
    Vec2 frameToCanvas(Vec2 pixelFromTopLeft) const;

private:
    std::string name_;
    Size frame_;
    Size design_;
    bool hasDesign_ = false;
};

struct FadeState {
    bool active = false;
    Scene* outgoing = nullptr;
    Scene* incoming = nullptr;
    double elapsed = 0, duration = 0;
    // Black overlay opacity 0..1 and which scene shows under it.
    float blackness() const;
    bool showsIncoming() const { return elapsed >= duration / 2; }
};

class Director {
public:
    static Director& instance();

    View* getView() const { return view_.get(); }
    void setView(std::unique_ptr<View> view);
    // Window size in canvas points: the design size once it is set, the
    // frame size in pixels before.
    Size getWinSize() const;
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    void runWithScene(Scene* scene);
    // fadeSeconds 0: no fade.
    void replaceScene(Scene* scene, float fadeSeconds);
    Scene* getRunningScene() const { return running_; }
    // The scene last run or switched to (it may not have taken effect yet).
    Scene* getNewestScene() const { return newest_; }
    const FadeState& getFade() const { return fade_; }

    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    void end();
    bool hasEnded() const { return ended_; }

    // One frame: pending switch, actions, per-frame updates, timers.
    void stepFrame(double dt);
    uint64_t getFrameCount() const { return frames_; }
    // How many screens have been let go so far (a replaced scene released,
    // at once or at the end of its fade): renderers drop their copies of
    // pictures the screens left showed.
    uint64_t getScreensLeft() const { return screensLeft_; }
    double getTotalTime() const { return time_; }

    // Drops every scene and resets the clock (tests, benchmarks).
    void reset();

private:
    void applyPendingSwitch();
    void finishFade();
    void enter(Scene* s);
    void leave(Scene* s);

    std::unique_ptr<View> view_;
    double interval_ = 1.0 / 60;
    bool displayStats_ = true;
    Scene* running_ = nullptr;
    Scene* newest_ = nullptr;
    Scene* pending_ = nullptr;
    float pendingFade_ = 0;
    FadeState fade_;
    uint64_t fadeStartFrame_ = 0;
    bool animating_ = true;
    bool ended_ = false;
    uint64_t frames_ = 0;
    uint64_t screensLeft_ = 0;
    double time_ = 0;
};

}  // namespace eng
