// Writes what a person does in the window as a harness script (--record),
// so a bug found by hand can be replayed headless. Waits are counted in
// 1/60 s frames of game time, so the replay lands on the same moments give
// or take a frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/input.h"
#include "engine/run/failed_writes.h"

namespace eng::run {

class InputRecorder {
public:
    ~InputRecorder();
    // False when the file cannot be written; that and every later failed
    // write are reported to `failures`.
    bool open(const std::string& file, FailedWrites* failures = nullptr);
    bool isOpen() const { return out_ != nullptr; }

    void touches(TouchPhase phase, const Touches& touches);
    void back();
    void reward();
    void background();
    void foreground();
    // A comment line ("# text") at this moment of the recording.
    void note(const std::string& text);
    void close();

private:
    void line(const std::string& text);
    void fail();
    std::FILE* out_ = nullptr;
    std::string file_;
    FailedWrites* failures_ = nullptr;
    bool failed_ = false;
    int64_t framesWritten_ = 0;
};

}  // namespace eng::run
