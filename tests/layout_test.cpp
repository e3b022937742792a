// The shape of the tree (README, "Layout"): includes point one way, the
// engine knows no game, the game no face, and no face another face.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folder a source file or an include belongs to: "engine" for the core,
// "engine/run", "app/base", "kit", "tools/players", ...
std::string folderOf(const std::string& path) {
    const std::size_t first = path.find('/');
    if (first == std::string::npos) return {};
    const std::string top = path.substr(0, first);
    const std::size_t second = path.find('/', first + 1);
    if (top == "engine" || top == "tools") return second == std::string::npos ? top : path.substr(0, second);
    if (top == "app" && path.compare(first + 1, 5, "base/") == 0) return "app/base";
    return top;
}

// What each folder may include besides itself; "<system>" lists the system
// headers that mark a face.
const std::map<std::string, std::set<std::string>>& allowed() {
    static const std::map<std::string, std::set<std::string>> table = {
        {"engine", {}},
        {"engine/run", {"engine"}},
        {"engine/render", {"engine"}},
        {"engine/headless", {"engine", "engine/run", "engine/render"}},
        {"engine/sdl", {"engine", "engine/run", "engine/render"}},
        {"engine/web", {"engine", "engine/run", "engine/render"}},
        {"engine/jni", {"engine"}},
        {"engine/native", {"engine", "engine/run", "engine/headless", "engine/sdl"}},
        {"app/base", {"engine"}},
        {"host", {"engine"}},
        {"menus", {"engine", "app/base", "host"}},
        {"kit", {"engine", "app/base", "host", "menus"}},
        {"rooms", {"engine", "app/base", "host", "menus", "kit"}},
        {"tools/players", {"engine", "engine/run", "app/base", "host", "menus", "kit"}},
    };
    return table;
}

// Folders of the game itself: no SDL or browser header there.
bool isGame(const std::string& folder) {
    return folder == "app/base" || folder == "host" || folder == "menus" || folder == "kit" ||
           folder == "rooms";
}

TEST(Layout, IncludesPointOneWay) {
    const fs::path root = ROOMCLEAN_SOURCE_DIR;
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        if (!entry.is_regular_file() || rel.rfind("build", 0) == 0 || rel.rfind(".git", 0) == 0 ||
            rel.find("node_modules/") != std::string::npos)
            continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string from = folderOf(rel);
        const auto rule = allowed().find(from);
        if (rule == allowed().end()) continue;  // app/, tests/, bench/ and the tools stand above
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string what = m[2];
            const std::string where = rel + ":" + std::to_string(number) + " includes " + what;
            if (m[1] == "<") {
                const bool face = what.rfind("SDL", 0) == 0 || what.rfind("emscripten", 0) == 0 ||
                                  what.rfind("jni", 0) == 0;
                EXPECT_FALSE(face && (isGame(from) || from == "engine" || from == "engine/run")) << where;
                continue;
            }
            const std::string to = folderOf(what);
            const bool ours = allowed().count(to) != 0 || to == "app" || to == "tests" || to == "bench" ||
                              to.rfind("tools/", 0) == 0;
            if (!ours || to == from) continue;  // a header beside the file, or not ours
            EXPECT_TRUE(rule->second.count(to) != 0) << where;
        }
    }
    EXPECT_GT(files, 50);  // the walk found the tree
}

}  // namespace
