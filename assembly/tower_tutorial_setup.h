#pragma once
// The run scene's guided tour for a new account, with its points from the designer data.
namespace Duskreach::Engine {
class Object;
}
namespace Duskreach::Cameras {
class CameraTarget;
}

namespace Duskreach::Foundation {

void BuildTowerTutorial(Engine::Object& root, Cameras::CameraTarget& camera);

}  // namespace Duskreach::Foundation
