// Touch and key input: one app-wide dispatcher with an on/off switch.
//
// Listeners belong to a node and hear events only while that node is in the
// running scene; nodes drawn on top hear first. Touch listeners get the whole
// list of touches and never swallow, so every listener gets every event.
// Adding or removing listeners (or nodes) from inside a handler is safe: the
// dispatch works on a snapshot, and a listener removed meanwhile hears
// nothing more. While the dispatcher is off, events are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/geometry.h"

namespace eng {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;  // canvas points
    Vec2 getLocation() const { return location; }
};
using Touches = std::vector<Touch>;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Key code of the back key (Escape on a desktop keyboard).
constexpr int kKeyBack = 6;

struct TouchListener {
    std::function<void(const Touches&)> onBegan, onMoved, onEnded, onCancelled;
};

struct KeyListener {
    std::function<void(int)> onPressed, onReleased;
};

class EventDispatcher {
public:
    static EventDispatcher& instance();
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    uint64_t addTouchListener(Node* owner, TouchListener listener);
    uint64_t addKeyListener(Node* owner, KeyListener listener);
    void removeListener(uint64_t id);
    void removeListenersFor(const Node* owner);
    std::size_t listenerCount() const { return listeners_.size() - removed_; }

    void dispatchTouches(TouchPhase phase, const Touches& touches);
    void dispatchKey(int code, bool pressed);
    void clear();

private:
    struct Entry {
        uint64_t id;
        Node* owner;  // null once removed
        bool isTouch;
        TouchListener touch;
        KeyListener key;
    };
    std::vector<uint64_t> ordered(bool touch);
    static void listeningInDrawingOrder(const Node* n, std::vector<const Node*>& out);
    Entry* find(uint64_t id);
    void remove(Entry& e);
    void sweep();
    // In the order added, which is the order of their ids. Removed entries
    // stay (ownerless) until enough of them pile up to be worth sweeping, so
    // removing a scene's listeners costs those listeners, not all of them.
    std::vector<std::unique_ptr<Entry>> listeners_;
    std::size_t removed_ = 0;
    // Each node's listeners still in place, in the order added.
    std::unordered_map<const Node*, std::vector<Entry*>> byOwner_;
    uint64_t nextId_ = 1;
    int dispatching_ = 0;
    bool enabled_ = true;
    // The last order found for touches [1] and keys [0], and the scene and
    // its shape it was found for.
    struct Order {
        const Node* scene = nullptr;
        uint64_t shape = 0;
        std::vector<uint64_t> ids;
    };
    Order orders_[2];
};

}  // namespace eng
