// Writes what a person does in the window as a harness script (--record),
// so a bug found by hand can be replayed headless. Waits are counted in
// 1/60 s frames of game time, so the replay lands on the same moments give
// or take a frame.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/input.h"

namespace eng::run {

class InputRecorder {
public:
    ~InputRecorder();
    bool open(const std::string& file);
    bool isOpen() const { return out_ != nullptr; }

    void touches(TouchPhase phase, const Touches& touches);
    void back();
    void reward();
    void background();
    void foreground();
    void close();

private:
    void line(const std::string& text);
    std::FILE* out_ = nullptr;
    int64_t framesWritten_ = 0;
};

}  // namespace eng::run
