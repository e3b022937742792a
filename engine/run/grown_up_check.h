// The grown-up check in front of every link out of the game, as every face
// shows it: a product of two one-digit numbers, typed on a ten-key pad.
//
// The product is always two digits (factors 2..9, product 10 or more), and
// the check decides as soon as two digits are typed: the right answer opens
// the link, any other closes the check. A child pressing keys at random
// gets through at most once in 90 tries, and since every check asks a new
// question, a remembered sequence of keys does not help. The question is
// written in digits and signs only, so a grown-up needs no English to pass.
//
// Everything here is logic and layout on the card sheet (1024 x 768 points,
// origin bottom-left, stretched over the window like the canvas); each face
// draws it in its own way and hands it the presses.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "engine/geometry.h"

namespace eng::standin {

// The check's pictures: the card, drawn over cardBox(), and one picture for
// every key, answer slot and the close box, each drawn over its box.
inline constexpr const char* kGrownUpPicture = "standin_grownup.png";
inline constexpr const char* kKeyPicture = "standin_key.png";
inline constexpr const char* kSlotPicture = "standin_slot.png";
inline constexpr const char* kClosePicture = "standin_close.png";

struct Question {
    int a = 0, b = 0;
    int answer() const { return a * b; }
    // "7 * 8": the faces draw '*' as a multiplication sign.
    std::string text() const;
};

// Hands out questions from its own generator (so the game's random draws do
// not shift), never one with the same answer as the one before.
class QuestionSource {
public:
    static constexpr int kLowestFactor = 2;
    static constexpr int kHighestFactor = 9;
    explicit QuestionSource(uint32_t seed) : rng_(seed) {}
    Question next();

private:
    std::mt19937 rng_;
    int lastAnswer_ = 0;
};

class GrownUpCheck {
public:
    static constexpr int kAnswerDigits = 2;
    enum class Verdict { Waiting, Passed, Failed, Closed };

    explicit GrownUpCheck(Question question) : question_(question) {}

    const Question& question() const { return question_; }
    // The digits typed so far.
    const std::string& entered() const { return entered_; }
    Verdict verdict() const { return verdict_; }
    bool decided() const { return verdict_ != Verdict::Waiting; }

    // A press on the sheet: a key types its digit, the close box closes;
    // anywhere else does nothing. Nothing counts once the check has decided.
    void press(Vec2 point);
    void type(int digit);
    void close();

    // The layout: the card, the ten keys (phone order: 1 2 3 / 4 5 6 /
    // 7 8 9 / 0), the two answer slots and the close box.
    static Rect cardBox();
    static Rect keyBox(int digit);
    static Rect slotBox(int index);
    static Rect closeBox();
    // The digit under a point, or -1.
    static int keyAt(Vec2 point);

private:
    Question question_;
    std::string entered_;
    Verdict verdict_ = Verdict::Waiting;
};

}  // namespace eng::standin
