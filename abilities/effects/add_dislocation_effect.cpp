/*
 * Moves the player through a routine that goes on after the step has reported completion.
 * StartEffect copies the asset's settings, has Reachable pull the target back from obstacles and
 * starts Dislocate on the user. Dislocate waits, plays the start visual, slides or teleports, then
 * plays the end visual. It holds the player by handle and looks it up again after its waits, since
 * the object may be gone by then.
 */
#include "abilities/effects/add_dislocation_effect.h"

#include "abilities/ability_data.h"
#include "abilities/targeting/targeting_strategy.h"
#include "combat/impact_effect.h"
#include "combat/player_entity.h"
#include "combat/reaction_effect_data.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/flow/tweens.h"
#include "engine/physics/physics.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/pools/prefabs.h"

#include <algorithm>

namespace Duskreach::Abilities::AbilityEffects {

void AddDislocationEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "initialDislocationDelay", initialDislocationDelay);
    ReadMember(data, "dislocationDuration", dislocationDuration);
    ReadMember(data, "ease", ease);
    ReadMember(data, "hasVfx", hasVfx);
    ReadMember(data, "pooled", pooled);
    ReadMember(data, "vfxSize", vfxSize);
    ReadMember(data, "vfxPrefab", vfxPrefab);
    ReadMember(data, "vfxPrefabKey", vfxPrefabKey);
    ReadMember(data, "playOnStart", playOnStart);
    ReadMember(data, "playOnEnd", playOnEnd);
    obstacleLayer = Targeting::ReadLayerMask(data, "obstacleLayer", obstacleLayer);
    ReadMember(data, "landingRadius", landingRadius);
}

void AddDislocationEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    Engine::Object* user = data->GetUser();
    if (user && user->GetComponent<Combat::PlayerEntity>()) {
        Settings settings{.delay = initialDislocationDelay, .duration = dislocationDuration, .ease = ease,
                          .start = hasVfx && playOnStart, .end = hasVfx && playOnEnd, .vfx = {}};
        // The visual's strings are copied only when one of the two moments will play it; otherwise
        // the empty Vfx is never read.
        if (settings.start || settings.end) settings.vfx = Vfx{pooled, vfxSize, vfxPrefab, vfxPrefabKey};
        // The target is settled here, before the delay runs, from the position the player has at
        // this moment.
        Engine::Routines::Start(*user, Dislocate(Engine::ObjectHandle(*user), Reachable(*user, data->targetPoint), std::move(settings)));
    }
    if (finished) finished();
}

Engine::Vec3 AddDislocationEffect::Reachable(const Engine::Object& player, Engine::Vec3 target) const {
    const Engine::Vec3 from = player.position();
    const Engine::Vec2 way = (target - from).xy();
    const float length = way.Magnitude();
    // A target on the player's own spot gives no direction, and the division below would be by
    // almost zero.
    if (length <= 1e-5f) return target;
    const Engine::Vec2 unit = way * (1.f / length);
    auto& physics = player.world().GetService<Engine::Physics>();
    const Engine::RaycastHit hit = physics.Raycast(from.xy(), unit, length, obstacleLayer);
    if (!hit) return target;
    // A wall 3 away with a landingRadius of 0.4 ends the move after 2.6. A wall nearer than 0.4
    // gives 0, so the player keeps its x and y instead of being sent backwards.
    const float reach = std::max(0.f, hit.distance - landingRadius);
    return {from.x + unit.x * reach, from.y + unit.y * reach, target.z};
}

Engine::Routine AddDislocationEffect::Dislocate(Engine::ObjectHandle player, Engine::Vec3 target, Settings settings) {
    if (settings.delay > 0.f) co_await Engine::WaitSeconds(settings.delay);
    if (settings.start)
        if (Engine::Object* p = player.get()) PlayVfx(*p, settings.vfx);
    co_await Engine::NextFrame();
    Engine::Object* p = player.get();
    // The player may have gone during the delay or the frame; the routine then ends without a move
    // or an end visual.
    if (!p) co_return;
    if (settings.duration > 0.f) {
        // The tween runs beside this routine, which waits the same time and one frame more before
        // it reads the position for the end visual.
        Engine::Tweens::Move(*p, target, settings.duration, {.ease = settings.ease, .owner = player});
        co_await Engine::WaitSeconds(settings.duration);
    } else {
        p->SetPosition(target);
    }
    co_await Engine::NextFrame();
    if (settings.end)
        if (Engine::Object* arrived = player.get()) PlayVfx(*arrived, settings.vfx);
}

void AddDislocationEffect::PlayVfx(Engine::Object& player, const Vfx& vfx) {
    const Engine::Vec3 at = player.position();
    if (vfx.pooled) {
        Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
        // An absent pool manager, an empty key or a pool that hands out nothing means no visual;
        // the move itself is not affected.
        Engine::Component* taken = pools && !vfx.key.empty() ? pools->GetFromPool(vfx.key, at) : nullptr;
        if (!taken) return;
        taken->object().SetLocalScale(vfx.size);
        // Its hide timer sends it back to the pool; without it every dash would keep one.
        if (auto* impact = taken->object().GetComponent<ImpactEffect>()) impact->Show();
        taken->object().SetActive(true);
        return;
    }
    if (vfx.prefab.empty()) return;
    const std::optional<Engine::ObjectTemplate> recipe = Foundation::Prefabs::TemplateOf(Engine::Assets::Load(vfx.prefab).shared());
    // A template that cannot be had is logged and costs only the visual, as the routine carries on
    // after this call.
    if (!recipe) {
        Engine::Log::Error("AddDislocationEffect: no visual template at \"{}\"", vfx.prefab);
        return;
    }
    Engine::Object& made = player.world().Instantiate(*recipe);
    made.SetPosition(at);
    made.SetLocalScale(vfx.size);
}

void AddDislocationEffect::PreloadPoolableObjects() {
    if (hasVfx && pooled && !vfxPrefabKey.empty()) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(vfxPrefabKey);
}

}  // namespace Duskreach::Abilities::AbilityEffects
