#pragma once
// Designer data of an enemy kind.
namespace Duskreach::Engine {
class Material;
}

namespace Duskreach::Enemies {

class EnemyDetailsSO {
public:
    // The material the kind's sprite normally renders with; put back after a flash or a freeze.
    const Engine::Material* enemyStandardMaterial = nullptr;
};

}  // namespace Duskreach::Enemies
