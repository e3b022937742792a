// Every file the game opens ships in resources/: each name written in the
// code, and every file actually opened while the menus and each listed room
// are played through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/rooms.h"
#include "room_list.h"
#include "room_script.h"

namespace fs = std::filesystem;

// Reads the files lying directly in the five source folders as plain text; subfolders are not
// entered. A set collects the missing names, so a file named in several places is reported once.
TEST(Assets, EveryFileNamedInTheGameCodeExists) {
    // The class shuts out the percent sign, so numbered patterns such as "bed_obj_%d.png" are
    // skipped: no file bears that literal name.
    const std::regex literal(R"re("([^"%]+\.(png|mp3|plist))")re");
    std::set<std::string> missing;
    int names = 0;
    for (const char* dir : {"app", "host", "menus", "kit", "rooms"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(ROOMCLEAN_SOURCE_DIR) / dir)) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string code = text.str();
            for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it) {
                ++names;
                if (!fs::exists(fs::path(ROOMCLEAN_RESOURCES) / (*it)[1].str()))
                    missing.insert((*it)[1].str());
            }
        }
    }
    // Keeps the test from passing on nothing: if the pattern or the folders stopped matching, the
    // missing set would be empty too.
    EXPECT_GT(names, 100);
    EXPECT_TRUE(missing.empty()) << "missing: " << ::testing::PrintToString(missing);
}

class AssetsOfEachRoom : public ::testing::TestWithParam<RoomInfo> {};

// A failure is added for each assets log line without stopping, so one run lists all of a room's
// bad files.
TEST_P(AssetsOfEachRoom, NothingOpenedWhilePlayingItIsMissingOrBroken) {
    const harness::Run run = room::play(room::script(GetParam().name));
    for (const harness::Event& e : run.trace)
        if (e.ev() == "log" && e.str("tag") == "assets") ADD_FAILURE() << e.str("text");
}

INSTANTIATE_TEST_SUITE_P(Listed, AssetsOfEachRoom, ::testing::ValuesIn(gameRooms()), RoomName());
