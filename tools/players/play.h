// A play: a coroutine that the autoplayer resumes once a frame, so that a
// child's plan reads as plain steps ("tap the icon, wait for the tool, rub
// each stain") instead of a state machine.
//
// Invariants:
// - A play starts only when it is awaited (or started by hand) and runs to
//   its end on the frames it asks for; awaiting a play resumes the awaiting
//   one right after it ends, on the same frame.
// - `NextFrame` is the only point where a frame passes: it parks the running
//   play in the player's resume slot and hands control back to the frame loop.
// - A play that is never resumed again is destroyed with the outermost one.
// - A lambda handed to a play as an argument captures by reference only:
//   GCC 12 destroys the closure of such a temporary twice, which breaks a
//   closure that owns a string.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace players {

// Resumes a play from another one without handing control over as a tail
// call: WebAssembly builds have no tail calls (clang 14 emits them for a
// resume it can inline at the end of a coroutine), so the resume stays an
// ordinary call. Plays nest only a few deep, so the stack stays shallow.
[[gnu::noinline]] inline void resumePlay(std::coroutine_handle<> h) { h.resume(); }

class Play {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::coroutine_handle<> continuation = std::noop_coroutine();

        Play get_return_object() { return Play(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle h) noexcept { resumePlay(h.promise().continuation); }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Play() = default;
    Play(Play&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Play& operator=(Play&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Play(const Play&) = delete;
    Play& operator=(const Play&) = delete;
    ~Play() { reset(); }

    bool await_ready() const noexcept { return done(); }
    // Runs the play at once; the awaiting play goes on right here if it
    // ended on this frame, else once it ends.
    bool await_suspend(std::coroutine_handle<> awaiting) noexcept {
        resumePlay(handle_);
        if (handle_.done()) return false;
        handle_.promise().continuation = awaiting;
        return true;
    }
    void await_resume() const noexcept {}

    // The outermost play is started by the frame loop.
    void start() {
        if (!done()) handle_.resume();
    }
    bool done() const { return !handle_ || handle_.done(); }

private:
    explicit Play(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct NextFrame {
    std::coroutine_handle<>* resumeSlot;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const noexcept { *resumeSlot = h; }
    void await_resume() const noexcept {}
};

}  // namespace players
