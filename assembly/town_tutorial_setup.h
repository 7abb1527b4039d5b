#pragma once
// The town's guided tours, with their points from the designer data. A tour point names its
// target by a key: the town character "Character_" + key when the walkable town has one, else
// the town menu's button "Open" + key, else the object of that name.
namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Foundation {

void BuildTownTutorial(Engine::Object& root);

}  // namespace Duskreach::Foundation
