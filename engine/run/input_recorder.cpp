#include "engine/run/input_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/director.h"
#include "engine/run/script.h"

namespace eng::run {

namespace {

const char* commandFor(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "down";
        case TouchPhase::Moved:
            return "move";
        case TouchPhase::Ended:
            return "up";
        case TouchPhase::Cancelled:
            return "cancel";
    }
    return "up";
}

// A coordinate as a script may hold it. The window hands on points on the
// canvas; this keeps a recording replayable whatever a face hands on.
double replayable(float v) {
    if (!std::isfinite(v)) return 0;
    return std::clamp(static_cast<double>(v), -kMaxCoordinate, kMaxCoordinate);
}

}  // namespace

InputRecorder::~InputRecorder() { close(); }

bool InputRecorder::open(const std::string& file, FailedWrites* failures) {
    close();
    file_ = file;
    failures_ = failures;
    failed_ = false;
    framesWritten_ = 0;
    out_ = std::fopen(file.c_str(), "w");
    if (out_ == nullptr) {
        fail();
        return false;
    }
    if (std::fputs("# recorded by roomclean --record; replay: roomclean --headless --script FILE\n", out_) <
        0)
        fail();
    return true;
}

void InputRecorder::close() {
    if (out_ == nullptr) return;
    line("quit");
    if (std::fclose(out_) != 0 && !failed_) fail();
    out_ = nullptr;
}

// A recording cut short would replay as a different session: the failure
// is said, and nothing more is written.
void InputRecorder::fail() {
    failed_ = true;
    if (failures_ != nullptr) failures_->report("the recording", file_, std::strerror(errno));
}

// Catches the script up with the game clock, then writes the command.
void InputRecorder::line(const std::string& text) {
    if (out_ == nullptr || failed_) return;
    const auto due = static_cast<int64_t>(std::llround(Director::instance().getTotalTime() * 60));
    // Seconds with six decimals: `wait` runs round(S x 60) frames, so the
    // replay runs exactly the frames that were played; a window left open
    // for days takes several waits, each one a script may hold.
    constexpr auto kLongestWaitFrames = static_cast<int64_t>(kMaxWaitSeconds * 60);
    while (due > framesWritten_) {
        const int64_t frames = std::min(due - framesWritten_, kLongestWaitFrames);
        if (std::fprintf(out_, "wait %.6f\n", static_cast<double>(frames) / 60.0) < 0) fail();
        framesWritten_ += frames;
    }
    if (std::fprintf(out_, "%s\n", text.c_str()) < 0 || std::fflush(out_) != 0) fail();
}

void InputRecorder::touches(TouchPhase phase, const Touches& touches) {
    if (out_ == nullptr || touches.empty()) return;
    std::string text = commandFor(phase);
    char number[32];
    for (const Touch& t : touches) {
        std::snprintf(number, sizeof number, " %.2f %.2f", replayable(t.location.x),
                      replayable(t.location.y));
        text += number;
    }
    line(text);
}

void InputRecorder::back() { line("back"); }
void InputRecorder::reward() { line("reward"); }
void InputRecorder::background() { line("background"); }
void InputRecorder::foreground() { line("foreground"); }

void InputRecorder::note(const std::string& text) {
    // One line, whatever the text holds.
    std::string comment = "# " + text;
    std::replace(comment.begin(), comment.end(), '\n', ' ');
    std::replace(comment.begin(), comment.end(), '\r', ' ');
    line(comment);
}

}  // namespace eng::run
