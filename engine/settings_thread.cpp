// BackgroundFileStorage (settings.h): the queue of changes and the thread
// that writes them. The thread and the storage share the queue; the thread
// takes what is queued, writes it with the lock of the queue let go, and
// puts it back under anything queued since when the write fails, to be
// tried again after a pause that grows while the failures go on.
#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "engine/settings.h"

namespace eng {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFirstRetry = std::chrono::milliseconds(100);
constexpr auto kLongestRetry = std::chrono::seconds(5);
// How long the storage, going away, waits for its thread to end. Only a
// write that the disk itself holds up takes longer; the thread is then left
// to end with the process (the old file stays whole: writes are renamed in).
constexpr auto kThreadEnd = std::chrono::seconds(1);

}  // namespace

struct BackgroundFileStorage::Queue {
    explicit Queue(std::string path) : file(std::move(path)) {}

    // Writes once what is queued, the lock let go meanwhile.
    void writeQueued(std::unique_lock<std::mutex>& held, const std::function<bool()>& keepWaiting) {
        std::map<std::string, bool> changes;
        changes.swap(queued);
        inFlight = changes;
        writing = true;
        const long long attempt = ++attempts;
        held.unlock();
        const FileStorage::Outcome out = file.write(changes, keepWaiting);
        held.lock();
        writing = false;
        inFlight.clear();
        using Kind = FileStorage::Outcome::Kind;
        if (out.kind == Kind::Saved) {
            failure.clear();
            pause = kFirstRetry;
        } else if (out.kind == Kind::Refused) {
            // Nothing will be written there: what was said at load stands, or this is said at the end.
            queued.clear();
            if (!out.why.empty()) refusal = out.why;
        } else {
            for (const auto& [key, value] : changes) queued.emplace(key, value);  // later ones win
            failure = out.why;
            failedAttempt = attempt;
            retryAt = finishing ? Clock::now() : Clock::now() + pause;
            pause = std::min<Clock::duration>(pause * 2, kLongestRetry);
        }
        changed.notify_all();
    }

    void run() {
        std::unique_lock<std::mutex> held(mutex);
        for (;;) {
            const auto due = [this] { return stop || (!queued.empty() && Clock::now() >= retryAt); };
            if (queued.empty())
                changed.wait(held, due);
            else
                changed.wait_until(held, retryAt, due);
            if (stop) break;
            writeQueued(held, [this] {
                waitingForLock = true;
                return !stop.load();
            });
            waitingForLock = false;
        }
        ended = true;
        changed.notify_all();
    }

    FileStorage file;
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, bool> queued;    // not written yet
    std::map<std::string, bool> inFlight;  // being written
    bool writing = false;
    long long attempts = 0, failedAttempt = 0;  // writes begun; the last of them that failed
    std::string failure;                        // why the last write failed; "" after one got through
    std::string refusal;                        // the file turned out not to be ours while the game ran
    Clock::time_point retryAt{};
    Clock::duration pause = kFirstRetry;
    std::atomic<bool> stop = false, waitingForLock = false;
    bool finishing = false;  // finish() waits: no pause before the next try
    bool threaded = false, ended = false;
};

namespace {

void* runQueue(void* shared) {
    auto* queue = static_cast<std::shared_ptr<BackgroundFileStorage::Queue>*>(shared);
    const std::shared_ptr<BackgroundFileStorage::Queue> mine = std::move(*queue);
    delete queue;
    mine->run();
    return nullptr;
}

}  // namespace

BackgroundFileStorage::BackgroundFileStorage(std::string path)
    : queue_(std::make_shared<Queue>(std::move(path))) {
    // pthreads rather than std::thread: a build without threads says so
    // here, where std::thread could only abort.
    auto* shared = new std::shared_ptr<Queue>(queue_);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, runQueue, shared) != 0) {
        delete shared;
        return;
    }
    pthread_detach(thread);
    queue_->threaded = true;
}

BackgroundFileStorage::~BackgroundFileStorage() {
    std::unique_lock<std::mutex> held(queue_->mutex);
    queue_->stop = true;
    queue_->changed.notify_all();
    if (queue_->threaded) queue_->changed.wait_for(held, kThreadEnd, [this] { return queue_->ended; });
}

std::map<std::string, bool> BackgroundFileStorage::load() {
    std::map<std::string, bool> values = queue_->file.load();
    std::lock_guard<std::mutex> held(queue_->mutex);
    for (const auto& [key, value] : queue_->inFlight) values[key] = value;
    for (const auto& [key, value] : queue_->queued) values[key] = value;
    return values;
}

bool BackgroundFileStorage::save(const std::map<std::string, bool>& changes) {
    std::unique_lock<std::mutex> held(queue_->mutex);
    for (const auto& [key, value] : changes) queue_->queued[key] = value;
    if (queue_->threaded) {
        queue_->changed.notify_all();
    } else if (!queue_->writing) {
        queue_->writeQueued(held, [] { return false; });
    }
    return true;
}

std::string BackgroundFileStorage::finish(std::chrono::milliseconds wait) {
    Queue& q = *queue_;
    std::unique_lock<std::mutex> held(q.mutex);
    const auto giveUp = Clock::now() + wait;
    if (!q.threaded) {
        if (!q.queued.empty()) q.writeQueued(held, [giveUp] { return Clock::now() < giveUp; });
    } else {
        // One more try at once, and no longer than that try or the wait.
        const long long from = q.attempts;
        q.finishing = true;
        q.retryAt = Clock::now();
        q.changed.notify_all();
        q.changed.wait_until(held, giveUp, [&] {
            return (q.queued.empty() && !q.writing) || (q.failedAttempt > from && !q.writing);
        });
        q.finishing = false;
    }
    if (!q.refusal.empty()) return q.refusal;
    if (q.queued.empty() && !q.writing) return "";
    if (q.writing && q.waitingForLock) return "another program holds the lock on its folder";
    if (!q.failure.empty()) return q.failure;
    return "the disk did not finish writing it in " +
           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait).count()) + " s";
}

}  // namespace eng
