/*
 * Turns the actions announced on the combat hub into hits on the player. HandleEnemyAction sorts
 * an action into melee or spell, fixes its target and starts a Swing; after its wait, Swing calls
 * Strike, which deals the rig's damage to the player's entities in a circle. Nothing is stored
 * between actions, so several swings may run side by side, each with its own target and wait.
 */
#include "enemies/enemy_action_player.h"

#include "combat/combat_events.h"
#include "combat/damage_source.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_colliders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "foundation/shared/settings.h"
#include "combat/scene_player.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace Duskreach::Enemies {

void EnemyActionPlayer::OnEnable() {
    if (auto* hub = object().GetComponent<Combat::CombatEvents>())
        Keep(hub->OnEnemyAction.Subscribe(this, &EnemyActionPlayer::HandleEnemyAction));
}

int EnemyActionPlayer::Strike(Engine::Vec3 point, float radius) {
    const EnemyColliders* rig = object().GetComponentInChildren<EnemyColliders>();
    Combat::EntityStats* dealer = object().GetComponent<Combat::EntityStats>();
    if (!rig || !dealer) return 0;
    auto& physics = object().world().GetService<Engine::Physics>();
    // The layer mask narrows the physics query; the tag check in the loop still has to drop other
    // objects that share the layer.
    const Engine::LayerMask mask = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Player"));
    // A strike meets a few of the player's colliders: they fit on the stack, and only a crowd
    // past that takes the full list.
    constexpr std::size_t kFew = 16;
    std::array<Engine::Collider*, kFew> few{};
    std::array<const Combat::Health*, kFew> fewStruck{};
    std::vector<Engine::Collider*> many;
    std::vector<const Combat::Health*> manyStruck;
    const int n = physics.OverlapCircle({point.x, point.y}, radius, few, mask);
    std::span<Engine::Collider*> found(few.data(), static_cast<std::size_t>(n));
    std::span<const Combat::Health*> struck(fewStruck);
    // A full buffer may have been cut short, so 15 colliders are taken as the whole answer while
    // 16 repeat the query without a limit. The struck list is sized like the found one because
    // each collider adds at most one entry.
    if (found.size() == kFew) {
        many = physics.OverlapCircleAll({point.x, point.y}, radius, mask);
        manyStruck.resize(many.size());
        found = many;
        struck = manyStruck;
    }
    std::size_t count = 0;
    for (Engine::Collider* c : found) {
        const Engine::Object& o = c->object();
        if (!o.CompareTag(Foundation::Settings::playerTag)) continue;
        const Combat::Health* h = o.GetComponent<Combat::Health>();
        // Several colliders can lead to one Health: three on the same object give one hit and a
        // count of 1.
        if (!h || h->IsDead() || std::find(struck.begin(), struck.begin() + static_cast<std::ptrdiff_t>(count), h) !=
                                     struck.begin() + static_cast<std::ptrdiff_t>(count))
            continue;
        struck[count++] = h;
        Combat::DamageSource::DealDamage(*c, dealer, rig->damage, nullptr, false);
    }
    return static_cast<int>(count);
}

Engine::Routine EnemyActionPlayer::Swing(Engine::Handle<EnemyActionPlayer> self, Engine::Vec3 target, float wait, bool melee,
                                         bool lastBlow) {
    co_await Engine::WaitSeconds(wait);
    // The component may be gone after the wait, so the handle is tested before anything is read
    // through it.
    if (!self) co_return;
    const Enemy* e = self->object().GetComponent<Enemy>();
    // An action of one alive at its start dies with it; a death move is cast by the dead.
    if (!e || (e->IsDead() && !lastBlow)) co_return;
    if (melee) {
        const EnemyColliders* rig = self->object().GetComponentInChildren<EnemyColliders>();
        const Engine::Vec3 at = self->object().position();
        // The body's position is read after the wind-up, the target before it. From (0, 0) toward
        // (3, 4) with a reach of 0.8 the blow lands at (0.48, 0.64); a target on the body's own
        // spot gives no direction and centres it on the body.
        Engine::Vec2 toward{target.x - at.x, target.y - at.y};
        const float length = toward.Magnitude();
        toward = length > 0.00001f ? toward * (1.f / length) : Engine::Vec2{};
        const float reach = rig ? rig->meleeReach : 0.8f;
        self->Strike({at.x + toward.x * reach, at.y + toward.y * reach, 0.f}, rig ? rig->meleeRadius : 0.7f);
    } else {
        self->Strike(target, self->strikeRadius);
    }
    if (EnemyAI* brain = self->object().GetComponent<EnemyAI>()) brain->AnimEvent_PlayAttackSE();
}

void EnemyActionPlayer::HandleEnemyAction(EnemyAction action, Engine::Vec3 targetPosition, bool) {
    const bool melee = action == EnemyAction::Attack01 || action == EnemyAction::Attack02 || action == EnemyAction::Attack03 ||
                       action == EnemyAction::Attack04;
    const bool spell = action == EnemyAction::SpellA || action == EnemyAction::SpellB || action == EnemyAction::SpellC ||
                       action == EnemyAction::SpellD || action == EnemyAction::SpellE;
    if (!melee && !spell) return;
    // The target: where the move aimed, else where the player stands now.
    Engine::Vec3 target = targetPosition;
    // A target of exactly (0, 0, 0) counts as not given.
    if (target == Engine::Vec3{})
        if (const Engine::Object* player = Combat::ScenePlayer::Find(object().world())) target = player->position();
    const Enemy* caster = object().GetComponent<Enemy>();
    const bool lastBlow = caster && caster->IsDead();
    // Disabling the component cancels a pending blow, so a body put away during the wind-up does
    // not strike later.
    Engine::Routines::Start(*this, Swing(this, target, melee ? meleeWindUp : castTime, melee, lastBlow), {.killOnDisable = true});
}

}  // namespace Duskreach::Enemies
