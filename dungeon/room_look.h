#pragma once
// A placed room's generated look and its solid parts: a floor over the room's cells with a ring
// of wall cells round it, the walls as one static collider on the "Obstacle" layer, and the
// floor as a trigger on the "Room" layer (blinks land only where a room's floor is).
namespace Duskreach::Dungeon {

class InstantiatedRoom;
class Room;

void BuildRoomLook(InstantiatedRoom& placed, const Room& room);

}  // namespace Duskreach::Dungeon
