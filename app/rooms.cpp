/*
 * Defines the rooms as one constant table and exposes it as a span. The registry, the command-line
 * listing and the benchmark all read this same table.
 */
#include "app/rooms.h"

#include "rooms/BedRoomview.h"
#include "rooms/ClassRoomView.h"
#include "rooms/PlayGround.h"
#include "rooms/WashRoomView.h"

namespace {

// Order matters: badges are counted from the top, so the playground gets reward index 1 and the
// bedroom 2. Entries without a lockBadge keep its null default and are always open.
constexpr RoomInfo kRooms[] = {
    {.number = 1,
     .className = "WashRoomView",
     .createScene = WashRoomView::createScene,
     .name = "washroom",
     .icon = "lvl_icon_1.png",
     .iconAt = {291, 524},
     .board = "lvl_bord_1.png",
     .boardAt = {110, 444},
     .sparkleWaitSeconds = 1},
    {.number = 2,
     .className = "PlayGround",
     .createScene = PlayGround::createScene,
     .name = "playground",
     .icon = "lvl_icon_2.png",
     .iconAt = {749, 545},
     .board = "lvl_bord_2.png",
     .boardAt = {562, 535},
     .sparkleWaitSeconds = 1.2f,
     .lockBadge = "lock_1.png"},
    {.number = 3,
     .className = "ClassRoomView",
     .createScene = ClassRoomView::createScene,
     .name = "classroom",
     .icon = "lvl_icon_3.png",
     .iconAt = {249, 228},
     .board = "lvl_bord_3.png",
     .boardAt = {63, 127},
     .sparkleWaitSeconds = 0.5f},
    {.number = 4,
     .className = "BedRoomview",
     .createScene = BedRoomview::createScene,
     .name = "bedroom",
     .icon = "lvl_icon_4.png",
     .iconAt = {791, 239},
     .board = "lvl_bord_4.png",
     .boardAt = {593, 134},
     .sparkleWaitSeconds = 1.5f,
     .lockBadge = "lock_2.png"},
};

}  // namespace

// The array has static storage, so the span and pointers to its entries stay valid for the whole
// run.
std::span<const RoomInfo> gameRooms() { return kRooms; }
