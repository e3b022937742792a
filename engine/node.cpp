/*
 * Keeps the tree of nodes: who owns whom, the drawing order of siblings, the transforms, and the
 * entering and leaving of a running scene. Adding a child takes a reference and, under a running
 * parent, enters its subtree; removing it exits and cleans up the subtree, then passes that
 * reference to the autorelease pool. Sorting and transforms are lazy: changes set a stale flag,
 * and getChildren or nodeToParentTransform does the work when asked. Actions, timers and listeners
 * live in shared managers keyed by node, so a node must be withdrawn from them before it dies.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/input.h"
#include "engine/scheduler.h"
#include "engine/services.h"
#include "engine/texture.h"

namespace eng {

namespace {
// One counter for all nodes, raised on each add and each z change, so no two placed siblings share
// an arrival and ties in z have one answer.
uint64_t nextArrival = 0;
}

// Writes each byte as two hex digits after the type name: bytes 0A F0 of type T give "T:0af0". The
// type name keeps apart classes whose member pointers have equal bytes.
std::string timerKeyFromBytes(const char* typeName, const void* bytes, std::size_t n) {
    std::string key(typeName);
    key += ':';
    static constexpr char kHex[] = "0123456789abcdef";
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < n; ++i) {
        key += kHex[p[i] >> 4];
        key += kHex[p[i] & 0xF];
    }
    return key;
}

Node* Node::create() { return createNode<Node>(); }

// Children may outlive this node if someone else retains them, so their parent pointer is cleared
// before the parent's reference is released.
Node::~Node() {
    if (actionCount_ > 0) ActionManager::instance().removeAllFor(this);
    Scheduler::instance().unscheduleAll(this);
    if (everListened_) EventDispatcher::instance().removeListenersFor(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

// ---- hierarchy ----

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (child == nullptr) return;
    addChild(child, localZOrder, child->tag_);
}

// A child that already has a parent is refused with a log line, not moved: remove it first. Its z
// and tag stay untouched in that case.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child == nullptr || child == this) return;
    if (child->parent_ != nullptr) {
        log("engine", "addChild: node '" + child->name_ + "' already has a parent");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->z_ = localZOrder;
    child->tag_ = tag;
    child->arrival_ = ++nextArrival;
    // The newest arrival with the highest z goes last: the order still holds.
    if (!children_.empty() && localZOrder < children_.back()->z_) childrenDirty_ = true;
    children_.push_back(child);
    countSceneChange();
    countShapeChange();
    if (running_) child->onEnter();
}

void Node::removeFromParent() {
    if (parent_ != nullptr) parent_->removeChild(this);
}

// The child leaves the list first, so a handler that removes it again finds nothing to do. Its
// parent_ stays set through onExit and cleanup, and is cleared just before the parent's reference
// goes to the pool.
void Node::removeChild(Node* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    countSceneChange();
    countShapeChange();
    if (child->running_) child->onExit();
    child->cleanup();
    child->parent_ = nullptr;
    // The pool lets go at the end of the frame, so callers may still use it.
    AutoreleasePool::add(child);
}

void Node::removeAllChildren() {
    while (!children_.empty()) removeChild(children_.back());
}

// The reference is to the live list: adding or removing a child while walking it invalidates the
// iterators, so copy it first if the loop may do that.
const std::vector<Node*>& Node::getChildren() const {
    if (childrenDirty_) {
        // Nearly in order already (a child added or given a new z): an
        // insertion sort puts them right in about one pass. Arrivals are
        // unique, so there is one order to find.
        const auto before = [](const Node* a, const Node* b) {
            return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
        };
        // Everything before `it` is sorted; a node out of place is rotated back to its spot. With
        // z 0, 2, 5, 1 the last moves to index 1, giving 0, 1, 2, 5.
        for (auto it = children_.begin(); it != children_.end(); ++it)
            if (it != children_.begin() && before(*it, *(it - 1)))
                std::rotate(std::upper_bound(children_.begin(), it, *it, before), it, it + 1);
        childrenDirty_ = false;
    }
    return children_;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    // Going from -1 to 0 can leave the sibling order alone and still move the node in front of its
    // parent's picture, so a change of sign never counts as holding.
    const bool sameSide = (z < 0) == (z_ < 0);  // behind its parent's own picture, or in front
    z_ = z;
    countSceneChange();
    arrival_ = ++nextArrival;
    if (parent_ == nullptr) return;
    // The newest arrival at this z: where it stands already, on the same
    // side of its parent, between a sibling of no higher z and one of a
    // higher z (a tool raised again at every rub), the order holds.
    const std::vector<Node*>& siblings = parent_->children_;
    const auto at = std::find(siblings.begin(), siblings.end(), this);
    // With siblings at z 0, 1, 1, 3, setting the second 1 to 1 again holds, since 1 <= 1 and 1 <
    // 3. Setting the first 1 again does not: it must now pass its equal.
    const bool holds = sameSide && !parent_->childrenDirty_ && at != siblings.end() &&
                       (at == siblings.begin() || (*(at - 1))->z_ <= z) &&
                       (at + 1 == siblings.end() || z < (*(at + 1))->z_);
    if (holds) return;
    parent_->childrenDirty_ = true;
    countShapeChange();
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_ != nullptr) n = n->parent_;
    // Null when the root is not a Scene, as in a tree not yet attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---- geometry ----

Transform Node::nodeToParentTransform() const {
    if (!toParentStale_) return toParent_;
    const Vec2 anchorPts{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // With anchor (0.5, 0.5), size 100 by 40 and position (10, 0), ignoring the anchor gives
    // origin (60, 20). The last step takes (50, 20) off again, so unturned content starts at (10,
    // 0) yet turns about its centre.
    const Vec2 origin = ignoreAnchorForPosition_ ? position_ + anchorPts : position_;
    Transform t = Transform::translation(origin.x, origin.y);
    if (rotation_ != 0) t = t * Transform::rotationClockwise(rotation_);
    if (scaleX_ != 1 || scaleY_ != 1) t = t * Transform::scaling(scaleX_, scaleY_);
    if (anchorPts.x != 0 || anchorPts.y != 0) t = t * Transform::translation(-anchorPts.x, -anchorPts.y);
    toParent_ = t;
    toParentStale_ = false;
    return t;
}

// Each parent multiplies on the left, so it applies after the child. The product is not cached,
// because a moved ancestor marks only its own transform stale.
Transform Node::nodeToWorldTransform() const {
    Transform t = nodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::getWorldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Vec2 Node::convertToNodeSpace(Vec2 canvasPoint) const {
    return nodeToWorldTransform().inverse().apply(canvasPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 localPoint) const { return nodeToWorldTransform().apply(localPoint); }

// ---- actions and timers ----

void Node::runAction(ActionPtr action) { ActionManager::instance().add(this, std::move(action)); }

void Node::stopAllActions() { ActionManager::instance().removeAllFor(this); }

std::size_t Node::getNumberOfRunningActions() const { return actionCount_; }

void Node::scheduleUpdate() { Scheduler::instance().scheduleUpdate(this); }

void Node::unscheduleUpdate() { Scheduler::instance().unscheduleUpdate(this); }

void Node::scheduleOnce(std::function<void()> fn, float delay, const std::string& key) {
    Scheduler::instance().scheduleOnce(this, key, std::move(fn), delay);
}

bool Node::isScheduled(const std::string& key) const { return Scheduler::instance().isScheduled(this, key); }

void Node::unscheduleAllCallbacks() { Scheduler::instance().unscheduleAll(this); }

// ---- lifecycle ----

void Node::onEnter() {
    // Set before the children enter, so a child added from one of their onEnter calls is entered
    // by addChild itself; it is not in the copy below.
    running_ = true;
    countShapeChange();
    // Copy: a child's onEnter may add or remove siblings.
    const std::vector<Node*> kids = children_;
    for (Node* c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    running_ = false;
    countShapeChange();
    const std::vector<Node*> kids = children_;
    for (Node* c : kids)
        if (c->running_) c->onExit();
}

// Own actions, timers and listeners stop before onCleanup runs, and the children follow after it.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (everListened_) EventDispatcher::instance().removeListenersFor(this);
    onCleanup();
    const std::vector<Node*> kids = children_;
    for (Node* c : kids) c->cleanup();
}

// ---- layers and scenes ----

Layer* Layer::create() { return createNode<Layer>(); }

bool Layer::init() {
    setContentSize(Director::instance().getWinSize());
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
    return true;
}

Scene* Scene::create() { return createNode<Scene>(); }

bool Scene::init() {
    setContentSize(Director::instance().getWinSize());
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
    return true;
}

// ---- sprites ----

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = createNode<Sprite>();
    s->setName(file);
    s->setAnchorPoint({0.5f, 0.5f});
    s->setTexture(file);
    return s;
}

// A picture that cannot be had leaves a null texture and a 0 by 0 size, while file_ keeps the name
// asked for. Setting the size also counts the scene change that a swap needs.
void Sprite::setTexture(const std::string& file) {
    file_ = file;
    texture_ = TextureCache::instance().get(file);
    setContentSize(texture_ ? Size(static_cast<float>(texture_->width), static_cast<float>(texture_->height))
                            : Size(0, 0));
}

// The sprite is retained but not added as a child. Its name and size are copied here, so a later
// setTexture on it does not resize the bar; a null sprite gives an empty bar.
ProgressBar* ProgressBar::create(Sprite* sprite) {
    ProgressBar* bar = createNode<ProgressBar>();
    bar->setAnchorPoint({0.5f, 0.5f});
    if (sprite != nullptr) {
        sprite->retain();
        bar->sprite_ = sprite;
        bar->setName(sprite->getImageFile());
        bar->setContentSize(sprite->getContentSize());
    }
    return bar;
}

ProgressBar::~ProgressBar() {
    if (sprite_ != nullptr) sprite_->release();
}

}  // namespace eng
