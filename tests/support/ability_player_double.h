#pragma once
// A player for targeting tests: an object tagged "Player" whose root answers the abilities'
// questions with set values.
#include "abilities/ability_player.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <optional>

namespace Duskreach::Testing {

class AbilityPlayerDouble : public Engine::Component, public Abilities::IAbilityPlayer {
public:
    Engine::Vec2 last{1.f, 0.f};
    // The closest target's position; without one, range ahead along last.
    std::optional<Engine::Vec3> closest;
    float lastSearchRange = -1.f;

    Engine::Object& AbilityPlayerObject() const override { return object(); }
    Engine::Vec2 LastMoveDirection() const override { return last; }
    Engine::Vec3 FindClosestPosition(float range) const override {
        const_cast<AbilityPlayerDouble*>(this)->lastSearchRange = range;
        return closest ? *closest : object().position() + Engine::Vec3(last * range);
    }
    Engine::Vec3 RangedTargetPoint() const override { return object().position() + Engine::Vec3(0.f, 0.5f, 0.f); }
};

}  // namespace Duskreach::Testing
