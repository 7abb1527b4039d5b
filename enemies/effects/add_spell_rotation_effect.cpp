/*
 * Asks the acting enemy's combat hub for a spin, using the configured settings and, if wanted, a
 * start rotation worked out from the target point. The fields act as a template: each start
 * changes only a copy, so one use does not affect the next. The step completes once the event is
 * sent, without waiting for the delay or the spin.
 */
#include "enemies/effects/add_spell_rotation_effect.h"

#include "abilities/ability_data.h"
#include "combat/combat_events.h"
#include "combat/reaction_effect_data.h"  // the one reading of ease names
#include "enemies/effects/enemy_attack_rules.h"
#include "enemies/enemy.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Enemies::Effects {

Foundation::SpinSettings AddSpellRotationEffect::SettingsFor(Engine::Vec3 from, Engine::Vec3 point) const {
    Foundation::SpinSettings settings = spinSettings;
    if (dynamicStartRotation) {
        // Replaces the configured start rotation. The angle toward the point is shifted by half
        // the spin angle, to a side chosen by clockwise: with a = 30 and a spin of 90 the start is
        // -15 when clockwise and 75 otherwise.
        const float a = Foundation::Utils::GetAngleFromVector(point - from);
        settings.startRotation = {ellipseRotation ? 45.f : 0.f, 0.f,
                                  a + spinSettings.angle * (spinSettings.clockwise ? -0.5f : 0.5f)};
    }
    return settings;
}

void AddSpellRotationEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                         Abilities::AbilityEffects::EffectFinished finished) {
    Engine::Object* user = data->GetUser();
    Enemy* enemy = user ? user->GetComponent<Enemy>() : nullptr;
    if (!enemy) {
        // Only a user that is not an enemy is logged; an enemy without a hub sends nothing and
        // stays silent. Both still complete the step.
        Engine::Log::Error("AddSpellRotationEffect: StartEffect: User is not an Enemy");
    } else if (auto* hub = user->GetComponent<Combat::CombatEvents>()) {
        const Foundation::SpinSettings settings = SettingsFor(user->position(), data->targetPoint);
        hub->InvokeEnemyAbilitySpinEvent(settings, enemyAction, delay, alignAtStart);
    }
    if (finished) finished();
}

void AddSpellRotationEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    // Without a spinSettings object the spin keeps the values it had.
    if (auto it = data.find("spinSettings"); it != data.end() && it->is_object()) {
        const Engine::Json& spin = *it;
        ReadMember(spin, "duration", spinSettings.duration);
        ReadMember(spin, "angle", spinSettings.angle);
        ReadMember(spin, "rotateAlongX", spinSettings.rotateAlongX);
        ReadMember(spin, "rotateAlongY", spinSettings.rotateAlongY);
        ReadMember(spin, "rotateAlongZ", spinSettings.rotateAlongZ);
        ReadMember(spin, "clockwise", spinSettings.clockwise);
        ReadMember(spin, "numberOfLoops", spinSettings.numberOfLoops);
        ReadMember(spin, "easeMode", spinSettings.easeMode);
        ReadVec3(spin, "startRotation", spinSettings.startRotation);
    }
    ReadMember(data, "enemyAction", enemyAction);
    ReadMember(data, "dynamicStartRotation", dynamicStartRotation);
    ReadMember(data, "ellipseRotation", ellipseRotation);
    ReadMember(data, "delay", delay);
    ReadMember(data, "alignAtStart", alignAtStart);
}

}  // namespace Duskreach::Enemies::Effects
