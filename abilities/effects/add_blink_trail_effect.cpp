/*
 * Hangs a trail object on the user for a limited time. StartEffect creates it from a prefab
 * template as a child of the user and starts a routine on it that destroys it after the duration;
 * the step finishes without waiting for that. With no template the error is logged and the step
 * still finishes, so the ability goes on.
 */
#include "abilities/effects/add_blink_trail_effect.h"

#include "abilities/ability_data.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/pools/prefabs.h"

namespace Duskreach::Abilities::AbilityEffects {

void AddBlinkTrailEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "blinkTrailPrefab", blinkTrailPrefab);
    ReadMember(data, "duration", duration);
}

void AddBlinkTrailEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    if (Engine::Object* user = data->GetUser()) {
        // An empty address skips the asset load and ends in the same error branch as an address
        // without a template.
        const std::optional<Engine::ObjectTemplate> recipe =
            blinkTrailPrefab.empty() ? std::nullopt : Foundation::Prefabs::TemplateOf(Engine::Assets::Load(blinkTrailPrefab).shared());
        if (recipe) {
            Engine::Object& trail = user->world().Instantiate(*recipe, user);
            // Puts the trail on the user's origin, whatever position the template gave it.
            trail.SetLocalPosition({0.f, 0.f, 0.f});
            Engine::Routines::Start(trail, Trail(Engine::ObjectHandle(trail), duration));
        } else {
            Engine::Log::Error("AddBlinkTrailEffect: no trail template at \"{}\"", blinkTrailPrefab);
        }
    }
    if (finished) finished();
}

Engine::Routine AddBlinkTrailEffect::Trail(Engine::ObjectHandle trail, float duration) {
    co_await Engine::WaitSeconds(duration);
    // The trail may have been destroyed during the wait, so the handle is checked first.
    if (Engine::Object* t = trail.get()) t->world().Destroy(*t);
}

}  // namespace Duskreach::Abilities::AbilityEffects
