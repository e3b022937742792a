/*
 * Lists the four rooms with their numbers, layer classes and factories; static storage keeps the
 * span from gameRooms valid after the call.
 */
#include "app/rooms.h"

#include "rooms/BedRoomview.h"
#include "rooms/ClassRoomView.h"
#include "rooms/PlayGround.h"
#include "rooms/WashRoomView.h"

namespace {

constexpr RoomInfo kRooms[] = {
    {1, "WashRoomView", WashRoomView::createScene},
    {2, "PlayGround", PlayGround::createScene},
    {3, "ClassRoomView", ClassRoomView::createScene},
    {4, "BedRoomview", BedRoomview::createScene},
};

}  // namespace

std::span<const RoomInfo> gameRooms() { return kRooms; }
