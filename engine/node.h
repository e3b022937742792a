// The scene graph: nodes, layers, scenes, sprites and progress bars.
//
// Invariants:
// - A parent owns its children (one reference each); everything else holds
//   plain observing pointers.
// - Node-to-parent transform: translate(position) * rotate * scale *
//   translate(-anchor in points). Layers and scenes are placed by their origin
//   and turn and scale about their centre.
// - Children draw in order of local z, then of arrival; setting a z-order
//   makes the node the latest arrival among its new equals. Negative z draws
//   behind the parent's own picture.
// - A node's actions, timers and listeners work only while the node is part
//   of a running scene; removing it stops all of them for its whole subtree.
// - Every setter of something drawn, and every change of children, counts a
//   scene change (engine/scene_changes.h): a face draws nothing anew until
//   one is counted.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/scene_changes.h"

namespace eng {

struct Texture;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init() { return true; }
    // Kind shown in dumps: "node", "layer", "sprite", "progress", "emitter".
    virtual const char* kind() const { return "node"; }

    // Hierarchy. Adding keeps a reference; removing hands it to the pool.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void removeFromParent();
    void removeChild(Node* child);
    void removeAllChildren();
    Node* getParent() const { return parent_; }
    // Children in drawing order (z, then arrival).
    const std::vector<Node*>& getChildren() const;
    Node* getChildByName(const std::string& name) const;

    // Properties.
    void setPosition(Vec2 p) {
        position_ = p;
        transformChanged();
    }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 a) {
        anchor_ = a;
        transformChanged();
    }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
        transformChanged();
    }
    void setScaleX(float s) { setScale(s, scaleY_); }
    void setScaleY(float s) { setScale(scaleX_, s); }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees; positive turns clockwise on screen.
    void setRotation(float degrees) {
        rotation_ = degrees;
        transformChanged();
    }
    float getRotation() const { return rotation_; }
    void setOpacity(uint8_t o) {
        opacity_ = o;
        countSceneChange();
    }
    uint8_t getOpacity() const { return opacity_; }
    void setVisible(bool v) {
        visible_ = v;
        countSceneChange();
    }
    bool isVisible() const { return visible_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) {
        name_ = name;
        countShapeChange();
    }
    const std::string& getName() const { return name_; }
    void setContentSize(Size s) {
        contentSize_ = s;
        transformChanged();
    }
    Size getContentSize() const { return contentSize_; }
    // Layers and scenes: placed by their origin, not their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) {
        ignoreAnchorForPosition_ = ignore;
        transformChanged();
    }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    Transform nodeToParentTransform() const;
    Transform nodeToWorldTransform() const;
    // The content rectangle through the node-to-parent transform.
    Rect getBoundingBox() const;
    // The same on the canvas.
    Rect getWorldBoundingBox() const;
    Vec2 convertToNodeSpace(Vec2 canvasPoint) const;
    Vec2 convertToWorldSpace(Vec2 localPoint) const;

    // Actions (engine/action.h). Nothing runs until the next frame.
    void runAction(ActionPtr action);
    void stopAllActions();
    std::size_t getNumberOfRunningActions() const;

    // Per-frame update: calls update(dt) every frame after the actions step.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // One-shot timer keyed by member function: asking again while it is
    // pending adds nothing and keeps the first due time. Delay 0: next frame.
    template <class T>
    void scheduleOnce(void (T::*method)(), float delay);
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay);
    void scheduleOnce(std::function<void()> fn, float delay, const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Cancels every one-shot timer and the per-frame update.
    void unscheduleAllCallbacks();

    // Lifecycle, driven by the scene graph.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // The scene at the root of this node's tree, or null.
    class Scene* getScene() const;

    Node() = default;
    ~Node() override;

    // Stops actions, timers and listeners of this node and its subtree
    // (done for you when a node leaves the graph).
    void cleanup();

protected:
    virtual void onCleanup() {}

private:
    friend class ActionManager;
    friend class Scheduler;

    // Position, anchor, scale, rotation or size changed: the transform is
    // worked out again when next asked for (the same arithmetic, so the
    // same numbers).
    void transformChanged() {
        toParentStale_ = true;
        countSceneChange();
    }

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    mutable Transform toParent_;
    mutable bool toParentStale_ = true;
    uint8_t opacity_ = 255;
    bool visible_ = true;
    bool running_ = false;
    bool ignoreAnchorForPosition_ = false;
    int z_ = 0;
    uint64_t arrival_ = 0;
    int tag_ = -1;
    std::string name_;
    std::size_t actionCount_ = 0;
    bool everScheduled_ = false;
    bool everListened_ = false;
    friend class EventDispatcher;
};

// Full-screen container; content size is the window size.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* kind() const override { return "layer"; }
};

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* kind() const override { return "layer"; }
};

// Shows one image file; its content size is the picture's.
class Sprite : public Node {
public:
    static Sprite* create(const std::string& file);
    const char* kind() const override { return "sprite"; }
    // Swaps the picture; the content size becomes the new picture's.
    void setTexture(const std::string& file);
    const std::string& getImageFile() const { return file_; }
    const Texture* getTexture() const { return texture_; }

private:
    std::string file_;
    const Texture* texture_ = nullptr;
};

// A horizontal bar over a sprite's picture: shows the left p % of it.
class ProgressBar : public Node {
public:
    static ProgressBar* create(Sprite* sprite);
    const char* kind() const override { return "progress"; }
    void setPercentage(float p) {
        percent_ = p < 0 ? 0 : (p > 100 ? 100 : p);
        countSceneChange();
    }
    float getPercentage() const { return percent_; }
    // Kept for completeness of a bar's description; only a left-to-right
    // horizontal bar is drawn.
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    void setBarChangeRate(Vec2 r) { changeRate_ = r; }
    Sprite* getSprite() const { return sprite_; }
    ~ProgressBar() override;

private:
    Sprite* sprite_ = nullptr;
    float percent_ = 0;
    Vec2 midpoint_, changeRate_{1, 0};
};

// Implementation detail of Node::scheduleOnce: a stable key per member function.
std::string timerKeyFromBytes(const char* typeName, const void* bytes, std::size_t n);

template <class T>
void Node::scheduleOnce(void (T::*method)(), float delay) {
    T* self = static_cast<T*>(this);
    scheduleOnce([self, method] { (self->*method)(); }, delay,
                 timerKeyFromBytes(typeid(T).name(), &method, sizeof(method)));
}

template <class T>
void Node::scheduleOnce(void (T::*method)(float), float delay) {
    T* self = static_cast<T*>(this);
    scheduleOnce([self, method, delay] { (self->*method)(delay); }, delay,
                 timerKeyFromBytes(typeid(T).name(), &method, sizeof(method)));
}

// Creates a node of class T with T::init(), autoreleased; null if init fails.
template <class T, class... Args>
T* createNode(Args&&... args) {
    T* node = new T(std::forward<Args>(args)...);
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace eng
