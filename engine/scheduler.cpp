/*
 * Runs nodes' actions, per-frame updates and one-shot timers. Stopping one sets its dead flag and
 * takes it out of the per-node index; the entry itself is erased at the end of a later or current
 * pass, so a call-back can stop entries without disturbing the loop that called it.
 * Node::actionCount_ and everScheduled_ let the removal calls return early for nodes with nothing
 * here, so the code that adds entries must keep them up to date.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/node.h"

namespace eng {

namespace {
// Slack for rounding: ten steps of 0.1 add up to slightly less than 1, and without it a delay of 1
// would fire at the eleventh step.
constexpr double kEpsilon = 1e-6;

template <class V>
void compact(V& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& e) { return e->dead; }), v.end());
}
}  // namespace

// ---- actions ----

ActionManager& ActionManager::instance() {
    static ActionManager manager;
    return manager;
}

void ActionManager::add(Node* target, ActionPtr action) {
    if (target == nullptr || !action) return;
    const uint64_t seq = nextSeq_++;
    (stepping_ ? arriving_ : entries_)
        .push_back(Entry{target, std::move(action), Director::instance().getFrameCount(), seq});
    byTarget_[target].push_back(seq);
    ++target->actionCount_;
}

ActionManager::Entry* ActionManager::find(uint64_t seq) {
    for (std::vector<Entry>* list : {&entries_, &arriving_}) {
        auto it = std::lower_bound(list->begin(), list->end(), seq,
                                   [](const Entry& e, uint64_t wanted) { return e.seq < wanted; });
        if (it != list->end() && it->seq == seq) return &*it;
    }
    return nullptr;
}

// A finished entry leaves its node's list (a node runs a handful at most).
void ActionManager::forget(const Entry& e) {
    auto it = byTarget_.find(e.target);
    if (it == byTarget_.end()) return;
    std::vector<uint64_t>& mine = it->second;
    // The seq must still be listed, because erasing end() is undefined; step calls this only for
    // an entry that removeAllFor has not marked.
    mine.erase(std::find(mine.begin(), mine.end(), e.seq));
    if (mine.empty()) byTarget_.erase(it);
}

void ActionManager::removeAllFor(Node* target) {
    if (target->actionCount_ == 0) return;
    auto it = byTarget_.find(target);
    if (it != byTarget_.end()) {
        for (uint64_t seq : it->second) {
            if (Entry* e = find(seq)) e->dead = true;
            ++deadCount_;
        }
        byTarget_.erase(it);
    }
    target->actionCount_ = 0;
}

std::size_t ActionManager::countFor(const Node* target) const { return target->actionCount_; }

void ActionManager::step(double dt, uint64_t frame) {
    stepping_ = true;
    for (Entry& e : entries_) {
        // The dead flag is tested first, so a stopped entry's target is not used. An action added
        // in frame 10 is skipped while frame is 10 and can first step in frame 11.
        if (e.dead || e.bornFrame >= frame || !e.target->isRunning()) continue;
        // Started at its first step rather than in add, so an action whose node is not running yet
        // begins only once it is.
        if (!e.started) {
            e.started = true;
            e.action->start(e.target);
        }
        Action::setSteppingFlag(&e.dead);
        const double left = e.action->step(dt);
        Action::setSteppingFlag(nullptr);
        // A result of 0 or more means finished. If the action stopped its own node's actions,
        // removeAllFor has already counted this entry and zeroed the node's count; counting it
        // again would put both numbers off.
        if (left >= 0 && !e.dead) {
            e.dead = true;
            ++deadCount_;
            --e.target->actionCount_;
            forget(e);
        }
    }
    stepping_ = false;
    if (deadCount_ > 0) {
        std::erase_if(entries_, [](const Entry& e) { return e.dead; });
        // An action both started and stopped during this step is still in arriving_ and must go
        // before the move below.
        std::erase_if(arriving_, [](const Entry& e) { return e.dead; });
        deadCount_ = 0;
    }
    // Each seq here is higher than those in entries_, so appending keeps the order that find's
    // binary search needs.
    for (Entry& e : arriving_) entries_.push_back(std::move(e));
    arriving_.clear();
}

// Empties the lists at once instead of marking entries, so it belongs outside step. The targets of
// live entries must still exist, as their counts are reset.
void ActionManager::clear() {
    for (std::vector<Entry>* list : {&entries_, &arriving_})
        for (Entry& e : *list)
            if (!e.dead) e.target->actionCount_ = 0;
    entries_.clear();
    arriving_.clear();
    byTarget_.clear();
    deadCount_ = 0;
}

// ---- per-frame updates and one-shot timers ----

Scheduler& Scheduler::instance() {
    static Scheduler scheduler;
    return scheduler;
}

void Scheduler::scheduleUpdate(Node* target) {
    if (updateOf_.count(target) != 0) return;
    target->everScheduled_ = true;
    // Allocated singly, so the pointer kept in updateOf_ stays valid when the vector grows.
    updates_.push_back(std::make_unique<Update>(Update{target, Director::instance().getFrameCount()}));
    updateOf_[target] = updates_.back().get();
}

void Scheduler::unscheduleUpdate(Node* target) {
    auto it = updateOf_.find(target);
    if (it == updateOf_.end()) return;
    // The entry stays in updates_ until runUpdates compacts it; scheduling the node again
    // meanwhile adds a new one at the end.
    it->second->dead = true;
    updateOf_.erase(it);
}

bool Scheduler::scheduleOnce(Node* target, const std::string& key, std::function<void()> fn, double delay) {
    if (isScheduled(target, key)) return false;
    target->everScheduled_ = true;
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    // A negative delay acts as 0, which still waits for the next frame because of bornFrame.
    t->delay = delay < 0 ? 0 : delay;
    t->bornFrame = Director::instance().getFrameCount();
    timersOf_[target].push_back(t.get());
    timers_.push_back(std::move(t));
    return true;
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    auto it = timersOf_.find(target);
    if (it == timersOf_.end()) return false;
    for (const Timer* t : it->second)
        if (t->key == key) return true;
    return false;
}

void Scheduler::forget(Timer* t) {
    auto it = timersOf_.find(t->target);
    if (it == timersOf_.end()) return;
    std::vector<Timer*>& mine = it->second;
    mine.erase(std::find(mine.begin(), mine.end(), t));
    if (mine.empty()) timersOf_.erase(it);
}

void Scheduler::unscheduleAll(Node* target) {
    if (!target->everScheduled_) return;
    unscheduleUpdate(target);
    auto it = timersOf_.find(target);
    if (it == timersOf_.end()) return;
    for (Timer* t : it->second) t->dead = true;
    timersOf_.erase(it);
}

void Scheduler::runUpdates(float dt, uint64_t frame) {
    const std::size_t n = updates_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // By pointer: a handler may schedule more and grow the list.
        const Update* u = updates_[i].get();
        if (u->dead || u->bornFrame >= frame || !u->target->isRunning()) continue;
        u->target->update(dt);
    }
    compact(updates_);
}

void Scheduler::runTimers(double dt, uint64_t frame) {
    const std::size_t n = timers_.size();
    bool fired = false;
    for (std::size_t i = 0; i < n; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || t->bornFrame >= frame || !t->target->isRunning()) continue;
        t->elapsed += dt;
        if (t->elapsed + kEpsilon >= t->delay) {
            // Dead before it runs, so the handler may ask for itself again.
            t->dead = true;
            forget(t);
            fired = true;
            std::function<void()> fn = std::move(t->fn);
            fn();
        }
    }
    (void)fired;
    compact(timers_);
}

void Scheduler::clear() {
    updates_.clear();
    updateOf_.clear();
    timers_.clear();
    timersOf_.clear();
}

}  // namespace eng
