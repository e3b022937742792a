/*
 * Picks multiplication questions and turns presses on a number pad into a verdict. A press is
 * tested against the close box, then the keys; digits collect in entered_ until there are
 * kAnswerDigits of them, and that text is compared with the product. Once a verdict is set,
 * further input is ignored, so the first one stands.
 */
#include "engine/run/grown_up_check.h"

namespace eng::standin {

namespace {

// Keys a finger can hit without care: about twice a fingertip.
constexpr float kKeyWidth = 100;
constexpr float kKeyHeight = 86;
constexpr float kKeyGap = 12;
constexpr float kPadLeft = 560;
constexpr float kPadTop = 556;
constexpr float kSlotWidth = 100;
constexpr float kSlotHeight = 120;
constexpr float kSlotGap = 20;
constexpr float kSlotsLeft = 212;
constexpr float kSlotsBottom = 230;

// Every pair with a two-digit product, in a fixed order.
constexpr int kFactors = QuestionSource::kHighestFactor - QuestionSource::kLowestFactor + 1;

}  // namespace

std::string Question::text() const { return std::to_string(a) + " * " + std::to_string(b); }

// Collects the allowed pairs, then draws one. Excluding the last answer rather than the last pair
// means that 3 * 4 is followed by neither itself nor 4 * 3.
Question QuestionSource::next() {
    Question pairs[kFactors * kFactors];
    int count = 0;
    for (int a = kLowestFactor; a <= kHighestFactor; ++a)
        for (int b = kLowestFactor; b <= kHighestFactor; ++b)
            if (a * b >= 10 && a * b != lastAnswer_) pairs[count++] = {a, b};
    // The generator's raw output, the same with every standard library.
    const Question q = pairs[rng_() % static_cast<uint32_t>(count)];
    lastAnswer_ = q.answer();
    return q;
}

void GrownUpCheck::press(Vec2 point) {
    if (decided()) return;
    if (closeBox().containsPoint(point)) {
        close();
        return;
    }
    const int digit = keyAt(point);
    if (digit >= 0) type(digit);
}

void GrownUpCheck::type(int digit) {
    if (decided() || digit < 0 || digit > 9) return;
    entered_ += static_cast<char>('0' + digit);
    // No digit can be taken back; the last one decides.
    if (static_cast<int>(entered_.size()) < kAnswerDigits) return;
    verdict_ = entered_ == std::to_string(question_.answer()) ? Verdict::Passed : Verdict::Failed;
}

void GrownUpCheck::close() {
    if (!decided()) verdict_ = Verdict::Closed;
}

Rect GrownUpCheck::cardBox() { return {112, 84, 800, 600}; }

Rect GrownUpCheck::keyBox(int digit) {
    // 1 2 3 on the top row, 0 alone under 8.
    const int row = digit == 0 ? 3 : (digit - 1) / 3;
    // Digit 8 gives row 2 and column 1, so its box starts at x 672 with its top at 360; 0 sits one
    // row lower, at 262.
    const int col = digit == 0 ? 1 : (digit - 1) % 3;
    const float left = kPadLeft + static_cast<float>(col) * (kKeyWidth + kKeyGap);
    const float top = kPadTop - static_cast<float>(row) * (kKeyHeight + kKeyGap);
    return {left, top - kKeyHeight, kKeyWidth, kKeyHeight};
}

Rect GrownUpCheck::slotBox(int index) {
    return {kSlotsLeft + static_cast<float>(index) * (kSlotWidth + kSlotGap), kSlotsBottom, kSlotWidth,
            kSlotHeight};
}

Rect GrownUpCheck::closeBox() { return {836, 608, 60, 60}; }

int GrownUpCheck::keyAt(Vec2 point) {
    // Keys have gaps between them; a press in a gap gives -1 and types nothing.
    for (int digit = 0; digit <= 9; ++digit)
        if (keyBox(digit).containsPoint(point)) return digit;
    return -1;
}

}  // namespace eng::standin
