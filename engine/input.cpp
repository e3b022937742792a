/*
 * Keeps the listeners of nodes and delivers touches and keys to them, front to back. Each entry
 * lives in one list sorted by id, with a second index by owner pointing into it. A dispatch takes
 * a copy of the ordered ids and looks each one up again just before calling it, so handlers may
 * add or remove listeners meanwhile. Removal only clears the owner; the memory goes in a later
 * sweep, which waits until no dispatch is running. The order is cached per kind of input and
 * rebuilt when the scene or the shape counter differs.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/node.h"
#include "engine/scene_changes.h"

namespace eng {

EventDispatcher& EventDispatcher::instance() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

uint64_t EventDispatcher::addTouchListener(Node* owner, TouchListener listener) {
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->owner = owner;
    e->isTouch = true;
    e->touch = std::move(listener);
    // Lets the tree walk collect this node. Nothing here resets it, so a node without listeners
    // left is still collected and then skipped for want of an entry in byOwner_.
    owner->everListened_ = true;
    byOwner_[owner].push_back(e.get());
    listeners_.push_back(std::move(e));
    countShapeChange();
    return listeners_.back()->id;
}

uint64_t EventDispatcher::addKeyListener(Node* owner, KeyListener listener) {
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->owner = owner;
    e->isTouch = false;
    e->key = std::move(listener);
    owner->everListened_ = true;
    byOwner_[owner].push_back(e.get());
    listeners_.push_back(std::move(e));
    countShapeChange();
    return listeners_.back()->id;
}

// Leaves byOwner_ to the caller, who must drop the pointer there before a sweep frees the entry.
// The shape change makes the cached orders stale.
void EventDispatcher::remove(Entry& e) {
    e.owner = nullptr;
    ++removed_;
    countShapeChange();
}

void EventDispatcher::removeListener(uint64_t id) {
    Entry* e = find(id);
    if (e == nullptr) return;
    // The owner is the key to the index, so this look-up has to come before remove clears it.
    auto it = byOwner_.find(e->owner);
    std::vector<Entry*>& mine = it->second;
    mine.erase(std::find(mine.begin(), mine.end(), e));
    if (mine.empty()) byOwner_.erase(it);
    remove(*e);
    sweep();
}

void EventDispatcher::removeListenersFor(const Node* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    for (Entry* e : it->second) remove(*e);
    byOwner_.erase(it);
    // Last, because sweeping may free the entries that the erased index list pointed to.
    sweep();
}

void EventDispatcher::sweep() {
    // Entries stay put while an event is being delivered; a removed one has
    // no owner and hears nothing more. Swept once they are half the list,
    // so each removal costs about the same however many there are.
    if (dispatching_ > 0 || removed_ == 0 || removed_ * 2 < listeners_.size()) return;
    // remove_if keeps the survivors in order, which the binary search in find relies on. With 10
    // entries, 4 removed ones stay (8 < 10) and the fifth sets off the sweep.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const std::unique_ptr<Entry>& e) { return e->owner == nullptr; }),
                     listeners_.end());
    removed_ = 0;
}

// The scene's nodes that have ever had a listener, in drawing order:
// children behind (negative z), the node, the children in front.
void EventDispatcher::listeningInDrawingOrder(const Node* n, std::vector<const Node*>& out) {
    // The first loop stops at the first child whose z is not negative, so this counts on children
    // being sorted by z: with -2, -1, 0, 3 the node comes between -1 and 0.
    const auto& kids = n->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) listeningInDrawingOrder(kids[i], out);
    if (n->everListened_) out.push_back(n);
    for (; i < kids.size(); ++i) listeningInDrawingOrder(kids[i], out);
}

std::vector<uint64_t> EventDispatcher::ordered(bool touch) {
    Scene* scene = Director::instance().getRunningScene();
    if (scene == nullptr) return {};
    // Worked out again only when the scene's shape has changed since.
    Order& order = orders_[touch ? 1 : 0];
    // Returned by value, so a nested dispatch that rebuilds the cache leaves the outer one's list
    // alone.
    if (order.scene == scene && order.shape == shapeChanges()) return order.ids;
    std::vector<const Node*> nodes;
    listeningInDrawingOrder(scene, nodes);
    // Drawn on top first; one node's listeners in the order they were added.
    order.ids.clear();
    // If A (z -1) and B (z 1) are children of P, drawing order is A, P, B and the walk backwards
    // lets B hear first, then P, then A.
    for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
        auto it = byOwner_.find(*n);
        if (it == byOwner_.end() || !(*n)->isRunning()) continue;
        for (const Entry* e : it->second)
            if (e->isTouch == touch) order.ids.push_back(e->id);
    }
    order.scene = scene;
    order.shape = shapeChanges();
    return order.ids;
}

EventDispatcher::Entry* EventDispatcher::find(uint64_t id) {
    // Binary search works because ids only rise and new entries go at the end. A removed entry
    // that is not yet swept counts as not found.
    auto it =
        std::lower_bound(listeners_.begin(), listeners_.end(), id,
                         [](const std::unique_ptr<Entry>& e, uint64_t wanted) { return e->id < wanted; });
    if (it == listeners_.end() || (*it)->id != id) return nullptr;
    return (*it)->owner != nullptr ? it->get() : nullptr;
}

// The switch is read once at the start: a handler that turns the dispatcher off stops later
// events, while this one still reaches the remaining listeners.
void EventDispatcher::dispatchTouches(TouchPhase phase, const Touches& touches) {
    if (!enabled_ || touches.empty()) return;
    // A depth rather than a flag, since a handler may dispatch again; the inner call's sweep must
    // not free entries while the outer loop is still running.
    ++dispatching_;
    for (uint64_t id : ordered(true)) {
        Entry* e = find(id);
        if (e == nullptr) continue;
        // Copy: the handler may remove its own listener.
        std::function<void(const Touches&)> fn;
        switch (phase) {
            case TouchPhase::Began:
                fn = e->touch.onBegan;
                break;
            case TouchPhase::Moved:
                fn = e->touch.onMoved;
                break;
            case TouchPhase::Ended:
                fn = e->touch.onEnded;
                break;
            case TouchPhase::Cancelled:
                fn = e->touch.onCancelled;
                break;
        }
        if (fn) fn(touches);
    }
    --dispatching_;
    sweep();
}

void EventDispatcher::dispatchKey(int code, bool pressed) {
    if (!enabled_) return;
    ++dispatching_;
    for (uint64_t id : ordered(false)) {
        Entry* e = find(id);
        if (e == nullptr) continue;
        // A copy, as in dispatchTouches. A listener may leave either handler unset, hence the test
        // before the call.
        std::function<void(int)> fn = pressed ? e->key.onPressed : e->key.onReleased;
        if (fn) fn(code);
    }
    --dispatching_;
    sweep();
}

void EventDispatcher::clear() {
    for (auto& e : listeners_)
        if (e->owner != nullptr) remove(*e);
    byOwner_.clear();
    // With every entry removed the half-full test passes, so the list empties at once, unless a
    // dispatch is running; then the outermost one sweeps when it ends.
    sweep();
    enabled_ = true;
    // Forgets the scene pointers too, so a later scene at the same address can't match an old
    // order.
    for (Order& order : orders_) order = Order{};
}

}  // namespace eng
