#include "engine/input.h"

#include <algorithm>
#include <unordered_map>

#include "engine/director.h"
#include "engine/node.h"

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
    owner->everListened_ = true;
    listeners_.push_back(std::move(e));
    return listeners_.back()->id;
}

uint64_t EventDispatcher::addKeyListener(Node* owner, KeyListener listener) {
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->owner = owner;
    e->isTouch = false;
    e->key = std::move(listener);
    owner->everListened_ = true;
    listeners_.push_back(std::move(e));
    return listeners_.back()->id;
}

void EventDispatcher::removeListener(uint64_t id) {
    for (auto& e : listeners_)
        if (e->id == id) e->owner = nullptr;
    sweep();
}

void EventDispatcher::removeListenersFor(const Node* owner) {
    for (auto& e : listeners_)
        if (e->owner == owner) e->owner = nullptr;
    sweep();
}

void EventDispatcher::sweep() {
    // Entries stay put while an event is being delivered; a removed one has
    // no owner and hears nothing more.
    if (dispatching_ > 0) return;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const std::unique_ptr<Entry>& e) { return e->owner == nullptr; }),
                     listeners_.end());
}

namespace {
void numberInDrawingOrder(const Node* n, std::unordered_map<const Node*, int>& order, int& next) {
    const auto& kids = n->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) numberInDrawingOrder(kids[i], order, next);
    order[n] = next++;
    for (; i < kids.size(); ++i) numberInDrawingOrder(kids[i], order, next);
}
}  // namespace

std::vector<uint64_t> EventDispatcher::ordered(bool touch) {
    Scene* scene = Director::instance().getRunningScene();
    std::vector<std::pair<int, uint64_t>> picked;  // (drawing order, id)
    if (scene == nullptr) return {};
    std::unordered_map<const Node*, int> order;
    int next = 0;
    numberInDrawingOrder(scene, order, next);
    for (auto& e : listeners_) {
        if (e->owner == nullptr || e->isTouch != touch || !e->owner->isRunning()) continue;
        auto it = order.find(e->owner);
        if (it == order.end()) continue;
        picked.emplace_back(it->second, e->id);
    }
    // Drawn on top first; one node's listeners in the order they were added.
    std::stable_sort(picked.begin(), picked.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<uint64_t> ids;
    ids.reserve(picked.size());
    for (auto& p : picked) ids.push_back(p.second);
    return ids;
}

EventDispatcher::Entry* EventDispatcher::find(uint64_t id) {
    for (auto& e : listeners_)
        if (e->id == id) return e->owner != nullptr ? e.get() : nullptr;
    return nullptr;
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const Touches& touches) {
    if (!enabled_ || touches.empty()) return;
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
        std::function<void(int)> fn = pressed ? e->key.onPressed : e->key.onReleased;
        if (fn) fn(code);
    }
    --dispatching_;
    sweep();
}

void EventDispatcher::clear() {
    for (auto& e : listeners_) e->owner = nullptr;
    sweep();
    enabled_ = true;
}

}  // namespace eng
