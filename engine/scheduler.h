// The action manager and the scheduler: what one frame runs, in order.
//
// A frame (Director::stepFrame): a pending scene switch takes effect; running
// actions step; per-frame updates run; due one-shot timers fire. Entries are
// kept in the order they were started. Anything started during a frame (or
// between frames) first runs in the next frame, so a call-back that starts
// an action or a timer never makes the current loop run longer. Entries whose
// node is not in a running scene wait. Stopping removes an entry at once; a
// stopped entry never calls back again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/action.h"

namespace eng {

class Node;

class ActionManager {
public:
    static ActionManager& instance();
    void add(Node* target, ActionPtr action);
    void removeAllFor(Node* target);
    std::size_t countFor(const Node* target) const;
    void step(double dt, uint64_t frame);
    std::size_t size() const { return entries_.size() + arriving_.size(); }
    void clear();

private:
    struct Entry {
        Node* target;
        ActionPtr action;
        uint64_t bornFrame;
        uint64_t seq;  // order of starting, across both lists
        bool started = false;
        bool dead = false;
    };
    Entry* find(uint64_t seq);
    void forget(const Entry& e);
    // Held by value, in the order started. What starts while the entries
    // step waits in `arriving_` (it first runs next frame anyway), so the
    // entry being stepped never moves.
    std::vector<Entry> entries_;
    std::vector<Entry> arriving_;
    // Each node's entries that still run, by seq (both lists are in seq
    // order), so that stopping one node's actions costs those actions,
    // however many other nodes have some.
    std::unordered_map<const Node*, std::vector<uint64_t>> byTarget_;
    uint64_t nextSeq_ = 0;
    std::size_t deadCount_ = 0;
    bool stepping_ = false;
};

class Scheduler {
public:
    static Scheduler& instance();
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    // Returns false (and adds nothing) when the key is already pending.
    bool scheduleOnce(Node* target, const std::string& key, std::function<void()> fn, double delay);
    bool isScheduled(const Node* target, const std::string& key) const;
    void unscheduleAll(Node* target);
    void runUpdates(float dt, uint64_t frame);
    void runTimers(double dt, uint64_t frame);
    void clear();

private:
    struct Update {
        Node* target;
        uint64_t bornFrame;
        bool dead = false;
    };
    struct Timer {
        Node* target;
        std::string key;
        std::function<void()> fn;
        double delay;
        double elapsed = 0;
        uint64_t bornFrame;
        bool dead = false;
    };
    void forget(Timer* t);
    std::vector<std::unique_ptr<Update>> updates_;
    std::unordered_map<const Node*, Update*> updateOf_;  // the live ones
    std::vector<std::unique_ptr<Timer>> timers_;
    // Each node's pending timers, as for the actions.
    std::unordered_map<const Node*, std::vector<Timer*>> timersOf_;
};

}  // namespace eng
