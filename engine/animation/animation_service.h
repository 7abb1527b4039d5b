#pragma once
// Advances every enabled animator once a frame, after the frame's ticks and before late ticks.
#include "engine/core/handle.h"
#include "engine/core/service.h"

#include <vector>

namespace Duskreach::Engine {

class World;
class Animator;

class AnimationService : public Service {
public:
    explicit AnimationService(World& world) : world_(world) {}
    void Update() override;

    void Register(Animator& a);
    void Unregister(Animator& a);

private:
    World& world_;
    std::vector<Animator*> animators_;
    std::vector<Handle<Animator>> batch_;
};

}  // namespace Duskreach::Engine
