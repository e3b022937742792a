/*
 * Spells out, as a fixed table, what there is to do in each of the four rooms: which icon starts a
 * stage, which tool the finger carries, and which named nodes it has to reach. The node names are
 * generated from array names and index ranges, then gathered into stage and room plans. Callers
 * get the finished table through roomPlans(), which builds it on the first call and hands out the
 * same constant vector from then on. Nothing here looks at the running scene, so a name in the
 * table must match its node's name character for character.
 */
#include "tools/players/autoplay_rooms.h"

namespace autoplay {

// Both ends are included and the numbers are used as given, so entries("wallDirt", 1, 2) gives
// "wallDirt[1]" and "wallDirt[2]". A first above last gives an empty list.
std::vector<std::string> entries(const char* array, int first, int last) {
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(std::string(array) + "[" + std::to_string(i) + "]");
    return out;
}

namespace {

// Takes the left list by value, so it can grow that copy and leave the caller's list alone. The
// order is kept: six flowerA names plus six flowerB names give twelve, the flowerA ones first.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A stage's number is a label, not its position: the WashRoomView goes from 5 to 7 and the
// PlayGround starts at 0. What counts for the order of play is the place in the list. The same
// stains may stand in two stages, as sprayDirt does, first to be sprayed and then to be wiped.
std::vector<RoomPlan> makePlans() {
    // The named fields must follow the order in which StagePlan declares them, or this does not
    // compile. An offset works from the finger to the tool: with {0, 140}, a finger at (500, 160)
    // has the tool drawn at (500, 300).
    return {
        {"WashRoomView",
         1,
         Leave::Panel,
         {
             {.number = 1, .task = Task::Bin, .icon = "icon_dust.png", .targets = entries("junkItem", 1, 8)},
             {.number = 2,
              .task = Task::Rub,
              .icon = "icon_towel.png",
              .tool = "windowCleaner",
              .targets = entries("brushDirt", 1, 7),
              .toolBox = true},
             {.number = 3,
              .task = Task::Rub,
              .icon = "icon_water.png",
              .tool = "waterTool",
              .targets = {"waterDirt"},
              .offset = {0, 140}},
             {.number = 4,
              .task = Task::Rub,
              .icon = "icon_web.png",
              .tool = "floorTool",
              .targets = entries("wallDirt", 1, 2),
              .offset = {30, -140}},
             {.number = 5,
              .task = Task::Rub,
              .icon = "icon_welding.png",
              .tool = "weldingTool",
              .targets = entries("crackSprite", 1, 2),
              .offset = {50, -50}},
             // The welder hands straight over to the set pieces: no icon.
             {.number = 7, .task = Task::Place, .targets = entries("setPiece", 1, 2), .places = "setSlot"},
         }},
        {"PlayGround",
         2,
         Leave::BackKey,
         {
             // The wall cleaner comes in by itself.
             {.number = 0, .task = Task::Rub, .tool = "wallCleaner", .targets = {"wallStain"}},
             {.number = 1, .task = Task::Bin, .icon = "icon_dust.png", .targets = entries("junkItem", 1, 8)},
             {.number = 2,
              .task = Task::Rub,
              .icon = "icon_web.png",
              .tool = "floorTool",
              .targets = entries("wallDirt", 1, 5),
              .offset = {30, -140}},
             {.number = 3,
              .task = Task::Rub,
              .icon = "icon_welding.png",
              .tool = "weldingTool",
              .targets = {"crackSprite"},
              .offset = {50, -50}},
             {.number = 4,
              .task = Task::Grow,
              .icon = "icon_waterCan.png",
              .tool = "waterCan",
              .targets = entries("flowerA", 1, 6) + entries("flowerB", 1, 6),
              .offset = {30, -50},
              .toolBox = true},
         }},
        {"ClassRoomView",
         3,
         Leave::Panel,
         {
             {.number = 1, .task = Task::Bin, .icon = "icon_dust.png", .targets = entries("junkItem", 1, 9)},
             {.number = 2,
              .task = Task::Spray,
              .icon = "icon_spray.png",
              .tool = "windowCleaner",
              .targets = entries("sprayDirt", 1, 3),
              .offset = {-20, -80}},
             {.number = 3,
              .task = Task::Rub,
              .icon = "icon_towel.png",
              .tool = "windowCleaner",
              .targets = entries("sprayDirt", 1, 3),
              .toolBox = true},
             {.number = 4,
              .task = Task::Rub,
              .icon = "icon_veccum.png",
              .tool = "vacuumTool",
              .targets = entries("wallDirt", 1, 2),
              .offset = {40, 100},
              .toolBox = true},
             // The furniture follows the vacuum by itself.
             {.number = 5, .task = Task::Place, .targets = entries("setPiece", 1, 4), .places = "setSlot"},
         }},
        {"BedRoomview",
         4,
         Leave::BackKey,
         {
             {.number = 1, .task = Task::Bin, .icon = "icon_dust.png", .targets = entries("junkItem", 1, 7)},
             {.number = 2,
              .task = Task::Rub,
              .icon = "icon_web.png",
              .tool = "floorTool",
              .targets = entries("cobweb", 1, 2),
              .offset = {30, -140}},
             {.number = 3,
              .task = Task::Spray,
              .icon = "icon_spray.png",
              .tool = "windowCleaner",
              .targets = entries("sprayDirt", 1, 2),
              .offset = {-20, -80}},
             {.number = 4,
              .task = Task::Rub,
              .icon = "icon_towel.png",
              .tool = "windowCleaner",
              .targets = entries("sprayDirt", 1, 2),
              .toolBox = true},
             {.number = 5,
              .task = Task::Rub,
              .icon = "icon_water.png",
              .tool = "waterTool",
              .targets = entries("waterDirt", 1, 3),
              .offset = {0, 140}},
             // The icon lays the bedsheet; then the toys go back to the shelf.
             {.number = 6,
              .task = Task::Place,
              .icon = "icon_bedsheet.png",
              .targets = entries("toyItem", 1, 6),
              .places = "toySlot"},
         }},
    };
}

}  // namespace

const std::vector<RoomPlan>& roomPlans() {
    // Built once, on the first call, and kept until the program ends, so references and pointers
    // into the plans stay valid between calls.
    static const std::vector<RoomPlan> plans = makePlans();
    return plans;
}

}  // namespace autoplay
