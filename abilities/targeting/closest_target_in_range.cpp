/*
 * Picks the nearest living object around the user as soon as targeting starts, without waiting for
 * a drag. StartTargeting asks FindClosestTarget, which takes its candidates from
 * FindTargetsInAutoRange and narrows them to enemies if there is one. The two searches share
 * enemyInAutoRange: the first sets it, the second reads it and then clears it, so the list and the
 * flag belong together.
 */
#include "abilities/targeting/closest_target_in_range.h"

#include "abilities/ability_data.h"
#include "abilities/ability_player.h"
#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "foundation/shared/settings.h"

namespace Duskreach::Abilities::Targeting {
namespace {
bool IsEnemy(const Engine::Object& o) {
    return o.CompareTag(Foundation::Settings::enemyTag) || o.CompareTag(Foundation::Settings::bossTag);
}
}  // namespace

void ClosestTargetInRange::ReadFields(const Engine::Json& data) {
    TargetingStrategy::ReadFields(data);
    Engine::JsonDetail::ReadMember(data, "range", range);
    targetLayers = ReadLayerMask(data, "targetLayers", targetLayers);
}

std::vector<Engine::Object*> ClosestTargetInRange::FindTargetsInAutoRange(const AbilityData& data, float searchRange) {
    std::vector<Engine::Object*> found;
    // Each search starts over: an enemy seen by an earlier one must not hide the breakables of this one.
    enemyInAutoRange = false;
    const Engine::Object* user = data.GetUser();
    if (!user) return found;
    auto& physics = Engine::World::Current().GetService<Engine::Physics>();
    for (Engine::Collider* collider : physics.OverlapCircleAll(user->position().xy(), searchRange, targetLayers)) {
        Engine::Object& object = collider->object();
        const Combat::Health* health = object.GetComponent<Combat::Health>();
        // Things without Health and dead ones drop out before the enemy check, so a dead enemy
        // does not hide the breakables.
        if (!health || health->IsDead()) continue;
        if (IsEnemy(object)) enemyInAutoRange = true;
        found.push_back(&object);
    }
    return found;
}

Engine::Object* ClosestTargetInRange::FindClosestTarget(const AbilityData& data, float searchRange) {
    const std::vector<Engine::Object*> targets = FindTargetsInAutoRange(data, searchRange);
    Engine::Object* closest = nullptr;
    float best = 0.f;
    // The zero origin is never measured from: without a user the target list is already empty.
    const Engine::Vec3 from = data.GetUser() ? data.GetUser()->position() : Engine::Vec3{};
    for (Engine::Object* target : targets) {
        // With a breakable at 2 and enemies at 5 and 7, the breakable is skipped and the enemy at
        // 5 wins.
        if (enemyInAutoRange && !IsEnemy(*target)) continue;
        const float distance = (target->position() - from).Magnitude();
        // A tie goes to the later one.
        if (!closest || distance <= best) {
            closest = target;
            best = distance;
        }
    }
    enemyInAutoRange = false;
    return closest;
}

// The search uses range, while targetingRange only goes into the data as the ability's size; the
// two may differ.
void ClosestTargetInRange::StartTargeting(const std::shared_ptr<AbilityData>& data, Player::SkillAction,
                                          TargetingFinished finished) {
    // What lands on the target is sized by these, as for every other aim.
    data->abilityRange = targetingRange;
    data->abilityWidth = targetingWidth;
    if (Engine::Object* target = FindClosestTarget(*data, range)) {
        data->targetPoint = target->position();
    } else if (const Engine::Object* user = data->GetUser()) {
        const IAbilityPlayer* player = FindAbilityPlayer();
        const Engine::Vec2 last = player ? player->LastMoveDirection() : Engine::Vec2{};
        // From (4, 2) with a last movement of (1, 0) this aims at (5, 2). Without a player the
        // offset is zero and the aim is the user's own position.
        data->targetPoint = user->position() + Engine::Vec3(last.x, last.y, 0.f);
    }
    if (finished) finished();
}

}  // namespace Duskreach::Abilities::Targeting
