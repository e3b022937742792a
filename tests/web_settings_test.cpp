// The browser keeps the settings in localStorage as a JSON object of
// booleans (engine/web/settings_json.h). What a damaged or foreign entry
// reads as decides whether a child's unlocked rooms survive a reload, so the
// reader is strict about the shape and forgiving about single entries.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/web/settings_json.h"

namespace {

using eng::web::formatStoredSettings;
using eng::web::parseStoredSettings;

// Quotes, backslashes, line breaks and tabs only survive if the writer escapes them and the reader
// undoes it; the empty key and UTF-8 keys must come back byte for byte too.
TEST(StoredSettings, WhatWasWrittenReadsBackWhateverTheKeys) {
    const std::map<std::string, bool> values{
        {"AllowApplovin", true},     {"rectads", false}, {"with \"quotes\" and \\ slash", true},
        {"line\nbreak\ttab", false}, {"", true},         {"caf\xc3\xa9 \xe2\x98\x83", true}};
    const auto back = parseStoredSettings(formatStoredSettings(values));
    ASSERT_TRUE(back.readable) << back.why;
    EXPECT_EQ(back.values, values);
    EXPECT_TRUE(back.skipped.empty());
    // No settings still gives a whole object: an empty text would read as damaged, as the first
    // case below shows.
    EXPECT_EQ(formatStoredSettings({}), "{}");
}

TEST(StoredSettings, DamagedEntriesReadAsEmpty) {
    struct Case {
        const char* text;
        const char* what;
    };
    const Case cases[] = {
        {"", "nothing at all"},
        {"AllowApplovin true\n", "the desktop's file format"},
        {"{\"AllowApplovin\":true", "cut short"},
        {"{\"AllowApplovin\":true}}", "text after the object"},
        {"[true]", "an array"},
        {"true", "a bare value"},
        {"{AllowApplovin:true}", "a key without quotes"},
        {"{\"a\":tru}", "a misspelt value"},
        {"{\"a\":true,}", "a trailing comma"},
        {"{\"a\" true}", "no colon"},
        {"{\"a\":true \"b\":false}", "no comma"},
        {"{\"a\\q\":true}", "an unknown escape"},
        {"{\"a\x01\":true}", "a raw control byte"},
        {"{\"a\":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
         "]]]]]}",
         "nesting past any settings"},
    };
    for (const Case& c : cases) {
        const auto read = parseStoredSettings(c.text);
        EXPECT_FALSE(read.readable) << c.what;
        EXPECT_TRUE(read.values.empty()) << c.what;
        EXPECT_FALSE(read.why.empty()) << c.what;
    }
}

TEST(StoredSettings, AValueThatIsNotABooleanCostsOnlyItself) {
    // The 1 and "on" are not taken for true, and the nested value must be passed over to its end
    // or "sound" after it would be lost. Blanks around tokens and the final newline are allowed.
    const auto read = parseStoredSettings(
        " { \"AllowApplovin\" : true , \"rectads\":1, \"music\":\"on\", \"deep\":{\"x\":[1,2,{}]}, "
        "\"none\":null, \"sound\":false }\n");
    ASSERT_TRUE(read.readable) << read.why;
    EXPECT_EQ(read.values, (std::map<std::string, bool>{{"AllowApplovin", true}, {"sound", false}}));
    // Skipped keys are listed in the order of the text, not sorted.
    EXPECT_EQ(read.skipped, (std::vector<std::string>{"rectads", "music", "deep", "none"}));
}

// What JSON allows but no setting of ours is costs only itself: a key that
// is half of a surrogate pair is skipped, the rest is read; a byte-order mark
// before the object is passed over.
TEST(StoredSettings, AnOddKeyOrAByteOrderMarkCostsNothingElse) {
    struct Case {
        const char* text;
        std::map<std::string, bool> values;
        int keysNotText;
        std::vector<std::string> skipped = {};
    } cases[] = {
        {"{\"\\ud800\":true,\"AllowApplovin\":true}", {{"AllowApplovin", true}}, 1},
        {"{\"AllowApplovin\":true,\"x\\udc00\":false}", {{"AllowApplovin", true}}, 1},
        {"{\"\\ud800\\ud800\":true,\"\\ud83d\\ude00\":false}", {{"\xf0\x9f\x98\x80", false}}, 1},
        {"{\"\\ud800\":true}", {}, 1},
        {"{\"AllowApplovin\":true,\"note\":\"\\ud800\"}", {{"AllowApplovin", true}}, 0, {"note"}},
        {"\xEF\xBB\xBF{\"AllowApplovin\":true}", {{"AllowApplovin", true}}, 0},
        {"\xEF\xBB\xBF {\"\\udfff\":1,\"rectads\":false}", {{"rectads", false}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = parseStoredSettings(c.text);
        ASSERT_TRUE(read.readable) << read.why;
        EXPECT_EQ(read.values, c.values);
        EXPECT_EQ(read.keysNotText, c.keysNotText);
        EXPECT_EQ(read.skipped, c.skipped);
    }
    // Only at the start: a mark inside is not JSON.
    EXPECT_FALSE(parseStoredSettings("{\xEF\xBB\xBF\"a\":true}").readable);
}

TEST(StoredSettings, EscapesReadAsTheTextTheyStandFor) {
    // The surrogate pair joins into one code point: 0x10000 + (0x3d << 10) + 0x200 = 0x1F600, four
    // bytes in UTF-8.
    const auto read = parseStoredSettings("{\"\\u0041\\u00e9\\ud83d\\ude00\\/\\n\":true}");
    ASSERT_TRUE(read.readable) << read.why;
    EXPECT_EQ(read.values.count("A\xc3\xa9\xf0\x9f\x98\x80/\n"), 1u);
}

}  // namespace
