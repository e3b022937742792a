// The stand-in host's rules, the same on every face: the grown-up check,
// whether adverts show at all, and what is shown of the game's advert
// requests.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/run/adverts.h"
#include "engine/run/card_host.h"
#include "engine/run/grown_up_check.h"
#include "engine/run/options.h"

namespace {

using eng::standin::GrownUpCheck;
using eng::standin::Question;
using eng::standin::QuestionSource;
using Verdict = GrownUpCheck::Verdict;

TEST(GrownUpQuestions, TwoDigitProductsOfOneDigitFactorsNeverTheSameAnswerTwiceInARow) {
    for (uint32_t seed : {1u, 2u, 77u, 4000000000u}) {
        QuestionSource source(seed);
        std::set<std::pair<int, int>> seen;
        int lastAnswer = 0;
        for (int i = 0; i < 2000; ++i) {
            const Question q = source.next();
            EXPECT_GE(q.a, 2);
            EXPECT_LE(q.a, 9);
            EXPECT_GE(q.b, 2);
            EXPECT_LE(q.b, 9);
            EXPECT_GE(q.answer(), 10) << q.text();
            EXPECT_NE(q.answer(), lastAnswer) << "seed " << seed << ", question " << i;
            lastAnswer = q.answer();
            seen.insert({q.a, q.b});
        }
        // Every pair with a two-digit product comes up: 64 pairs of 2..9,
        // less 2x2, 2x3, 3x2, 2x4, 4x2 and 3x3.
        EXPECT_EQ(seen.size(), 58u) << "seed " << seed;
    }
}

// Typed at random, the ten keys let through one sequence of two in a
// hundred: the right one, whatever the question.
TEST(GrownUpCheckRules, OnlyOneOfAllTwoKeySequencesPassesAndEachDecidesTheCheck) {
    QuestionSource source(5);
    for (int n = 0; n < 100; ++n) {
        const Question q = source.next();
        int passed = 0;
        for (int first = 0; first <= 9; ++first) {
            for (int second = 0; second <= 9; ++second) {
                GrownUpCheck check(q);
                check.type(first);
                EXPECT_EQ(check.verdict(), Verdict::Waiting);
                check.type(second);
                ASSERT_TRUE(check.decided());
                passed += check.verdict() == Verdict::Passed;
                if (check.verdict() == Verdict::Passed) {
                    EXPECT_EQ(first * 10 + second, q.answer()) << q.text();
                }
            }
        }
        EXPECT_EQ(passed, 1) << q.text();
    }
}

TEST(GrownUpCheckRules, PressesTypeOnTheKeysCloseOnTheBoxAndCountNoMoreOnceDecided) {
    GrownUpCheck check({7, 8});
    check.press({20, 20});                                   // off the card
    check.press(GrownUpCheck::slotBox(0).centre());          // on an answer slot
    check.press({GrownUpCheck::keyBox(1).minX() - 6, 400});  // just left of the pad
    EXPECT_EQ(check.entered(), "");
    check.press(GrownUpCheck::keyBox(5).centre());
    check.press(GrownUpCheck::keyBox(6).centre());
    EXPECT_EQ(check.entered(), "56");
    EXPECT_EQ(check.verdict(), Verdict::Passed);
    check.press(GrownUpCheck::closeBox().centre());
    check.type(1);
    EXPECT_EQ(check.verdict(), Verdict::Passed);
    EXPECT_EQ(check.entered(), "56");

    GrownUpCheck closed({7, 8});
    closed.press(GrownUpCheck::keyBox(5).centre());
    closed.press(GrownUpCheck::closeBox().centre());
    EXPECT_EQ(closed.verdict(), Verdict::Closed);
    closed.press(GrownUpCheck::keyBox(6).centre());
    EXPECT_EQ(closed.verdict(), Verdict::Closed);
}

// Keys a finger can find: on the card, apart from each other and from the
// close box, each at least a fingertip (about 50 points) wide.
TEST(GrownUpCheckRules, KeysLieOnTheCardApartAndFingerSized) {
    const eng::Rect card = GrownUpCheck::cardBox();
    std::vector<eng::Rect> boxes{GrownUpCheck::closeBox()};
    for (int digit = 0; digit <= 9; ++digit) boxes.push_back(GrownUpCheck::keyBox(digit));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const eng::Rect& b = boxes[i];
        EXPECT_TRUE(card.containsPoint(b.origin) && card.containsPoint({b.maxX(), b.maxY()})) << i;
        EXPECT_GE(std::min(b.size.width, b.size.height), 50) << i;
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(b.intersectsRect(boxes[j])) << i << "/" << j;
    }
    for (int digit = 0; digit <= 9; ++digit)
        EXPECT_EQ(GrownUpCheck::keyAt(GrownUpCheck::keyBox(digit).centre()), digit);
}

TEST(AdvertRules, NoneOnTheFirstRequestThenAtMostOnePerThreeMinutesOfPlay) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, bool>> requests;  // (seconds of play, shown)
    } cases[] = {
        {"first room entry, even late", {{600, false}, {601, true}}},
        {"not within three minutes of launch", {{20, false}, {100, false}, {179.9, false}, {180, true}}},
        {"three minutes between two adverts",
         {{5, false}, {200, true}, {250, false}, {379.9, false}, {380, true}, {381, false}}},
    };
    for (const Case& c : cases) {
        eng::standin::AdRules rules;
        for (const auto& [at, shown] : c.requests)
            EXPECT_EQ(rules.mayShowInterstitial(at), shown) << c.name << ", request at " << at << " s";
    }
}

// A parent turns the stand-in adverts on with --ads (?ads in the browser);
// --no-ads, kept for the scripts that give it, wins wherever it stands.
TEST(AdvertRules, OffUnlessAskedForAndNoAdsHasTheLastWord) {
    struct Case {
        std::vector<std::string> args;
        bool shown;
    } cases[] = {
        {{}, false},
        {{"--ads"}, true},
        {{"--no-ads"}, false},
        {{"--ads", "--no-ads"}, false},
        {{"--no-ads", "--ads"}, false},
        {{"--ads", "--no-host"}, true},
    };
    for (Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("roomclean")};
        for (std::string& a : c.args) argv.push_back(a.data());
        eng::LaunchOptions options;
        std::string error;
        ASSERT_TRUE(eng::parseLaunchOptions(static_cast<int>(argv.size()), argv.data(), options, &error))
            << error;
        EXPECT_EQ(eng::standin::CardHost::Options::of(options).ads, c.shown)
            << ::testing::PrintToString(c.args);
    }
}

TEST(AdvertRules, CountdownsShowWholeSecondsLeftRoundedUp) {
    struct Case {
        double total, elapsed;
        int left;
        float played;
        bool done;
    } cases[] = {
        {3, 0, 3, 0, false},        {3, 0.01, 3, 0.01f / 3, false},
        {3, 1, 2, 1.0f / 3, false}, {3, 2.5, 1, 2.5f / 3, false},
        {3, 3, 0, 1, true},         {3, 7, 0, 1, true},
    };
    for (const Case& c : cases) {
        eng::standin::Countdown countdown{c.total};
        countdown.advance(c.elapsed);
        EXPECT_EQ(countdown.secondsLeft(), c.left) << c.elapsed;
        EXPECT_NEAR(countdown.fractionPlayed(), c.played, 1e-6) << c.elapsed;
        EXPECT_EQ(countdown.done(), c.done) << c.elapsed;
    }
}

}  // namespace
