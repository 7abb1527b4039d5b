/*
 * Finds the player for ability code and answers its questions about aim and movement. A component
 * on the player object that implements the interface itself wins; otherwise a per-world adapter
 * reads the combat components in its place. That adapter is one shared object whose handle is set
 * by the lookup, so its methods are usable only after FindAbilityPlayer has returned it.
 */
#include "abilities/ability_player.h"

#include "combat/combat_entity.h"
#include "combat/player_entity.h"
#include "combat/ranged_entity.h"
#include "engine/core/object.h"
#include "engine/core/service.h"
#include "engine/core/world.h"
#include "foundation/shared/settings.h"
#include "combat/scene_player.h"

namespace Duskreach::Abilities {
namespace {

// The player's own components, read directly; one per world, kept with it.
class ComponentsPlayer final : public IAbilityPlayer, public Engine::Service {
public:
    explicit ComponentsPlayer(Engine::World&) {}
    Engine::ObjectHandle player;

    Engine::Object& AbilityPlayerObject() const override { return *player; }
    Engine::Vec2 LastMoveDirection() const override {
        const auto* entity = player->GetComponent<Combat::PlayerEntity>();
        const std::optional<Engine::Vec2> direction = entity ? entity->ControlDirection() : std::nullopt;
        // With no PlayerEntity or no direction, (0, -1) stands in, so a point built from it still
        // lies away from the player.
        return direction ? *direction : Engine::Vec2{0.f, -1.f};
    }
    Engine::Vec3 FindClosestPosition(float range) const override {
        if (auto* combat = player->GetComponent<Combat::CombatEntity>()) return combat->FindClosestPosition(range);
        // With range 3 and the fallback direction, this is the player's position plus (0, -3).
        return player->position() + Engine::Vec3(LastMoveDirection() * range);
    }
    Engine::Vec3 RangedTargetPoint() const override {
        if (const auto* ranged = player->GetComponent<Combat::IRangedEntity>()) return ranged->GetRangedTarget();
        return player->position();
    }
};

}  // namespace

IAbilityPlayer* FindAbilityPlayer() {
    Engine::World* world = Engine::World::TryCurrent();
    Engine::Object* object = world ? Combat::ScenePlayer::Find(*world) : nullptr;
    if (!object) return nullptr;
    if (auto* own = object->GetComponent<IAbilityPlayer>()) return own;
    ComponentsPlayer& view = world->GetService<ComponentsPlayer>();
    // Set on every lookup that gets here, because the service belongs to the world and may still
    // hold an earlier player object.
    view.player = object;
    return &view;
}

}  // namespace Duskreach::Abilities
