/*
 * Performs a single heal: StartEffect searches a circle around the user, PickPatient chooses one
 * living entity from the result, and HealAmount sizes the heal from the user's health. The
 * optional visual is a separate world object that removes itself, so nothing here has to track it.
 */
#include "enemies/effects/apply_healing_effect.h"

#include "abilities/ability_data.h"
#include "combat/heal_type.h"
#include "combat/health.h"
#include "enemies/effects/effect_support.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"

namespace Duskreach::Enemies::Effects {
namespace {

class TransientVisual : public Engine::Component {
public:
    float seconds = 0.5f;
    static Engine::Routine Expire(Engine::Handle<TransientVisual> self, float seconds) {
        co_await Engine::WaitSeconds(seconds);
        // The handle is checked because the object may have been destroyed by other means during
        // the wait.
        if (self) self->object().world().Destroy(self->object());
    }

protected:
    // The lifetime is copied into the coroutine here, so writing to seconds afterwards has no
    // effect.
    void OnStart() override { Engine::Routines::Start(*this, Expire(this, seconds)); }
};

}  // namespace

void ShowTransientVisual(Engine::World& world, Engine::Vec3 position, const Engine::Sprite& sprite, float seconds) {
    Engine::Object& o = world.CreateObject("TransientVisual");
    o.SetPosition(position);
    o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sprite = sprite, .sortingOrder = 11});
    o.AddComponent<TransientVisual>().seconds = seconds;
}

Combat::Health* ApplyHealingEffect::PickPatient(std::span<Engine::Collider* const> colliders) {
    Combat::Health* patient = nullptr;
    // Starting at 1 with a strict comparison shuts out full health and keeps the first of equals:
    // shares 1, 0.4, 0.4 give the second entity. The result is null when nobody qualifies.
    float lowest = 1.f;
    for (Engine::Collider* c : colliders) {
        if (!c) continue;
        auto* health = c->object().GetComponent<Combat::Health>();
        if (!health || health->IsDead()) continue;
        const float share = health->GetHealthPercent();
        if (share < lowest) {
            lowest = share;
            patient = health;
        }
    }
    return patient;
}

int ApplyHealingEffect::HealAmount(int healerMaxHp) const {
    // Only the percentage part is rounded, with halves going to the even number: flatHeal 10 and
    // 25 percent of 210 give 10 + 52 = 62, from 52.5.
    return flatHeal + RoundHalfEven(static_cast<double>(healPercentage) * healerMaxHp / 100.0);
}

void ApplyHealingEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                     Abilities::AbilityEffects::EffectFinished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    if (user) {
        const Engine::Vec3 at = user->position();
        const auto found = PhysicsOf(*user).OverlapCircleAll({at.x, at.y}, range, layerMask);
        const Combat::Health* healer = user->GetComponent<Combat::Health>();
        // The healer is not excluded, so it can be chosen if the search returns its own collider.
        if (Combat::Health* patient = PickPatient(found)) {
            // A user without Health counts as 0 maximum hit points, which leaves only flatHeal.
            patient->Heal(static_cast<float>(HealAmount(healer ? healer->GetMaxHP() : 0)), Combat::HealType::None);
            if (healVfx) ShowTransientVisual(user->world(), patient->object().position(), *healVfx, kHealVisualSeconds);
        }
    }
    if (finished) finished();
}

void ApplyHealingEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "flatHeal", flatHeal);
    ReadMember(data, "healPercentage", healPercentage);
    ReadMember(data, "range", range);
    if (auto it = data.find("healVfx"); it != data.end() && it->is_object()) healVfx = Engine::SpriteFromJson(*it);
    layerMask = ReadMask(data, "layerMask", layerMask);
}

}  // namespace Duskreach::Enemies::Effects
