/*
 * Runs a timed damage zone that feeds life back to a character. InitialiseZone stores the settings
 * and starts ThornZoneRun, which strikes, waits one tick and repeats until the duration is used
 * up, then deactivates the object.
 */
#include "talents/damage/thorned_siphon_zone.h"

#include "combat/combat_events.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "player/character.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

struct ThornZoneRun {
    static Engine::Routine Run(Engine::Handle<ThornedSiphonZone> self) {
        float elapsed = 0.f;
        while (true) {
            // Looked up again after each wait, because the zone can be destroyed while the routine
            // sleeps.
            ThornedSiphonZone* z = self.get();
            if (!z) co_return;
            // Checked before the strike: duration 3 with tick 1 strikes at 0, 1 and 2, and the
            // zone switches off at 3.
            if (!(z->duration_ > elapsed)) break;
            elapsed += z->tick_;
            ++z->strikes_;
            Player::Character* c = z->character_.get();
            Combat::EntityStats* stats = c ? c->entityStats.get() : nullptr;
            const auto found = OverlapInto(z->object().world(), z->object().position(), z->radius_, z->mask_, z->buffer_);
            StrikeArea(found, z->parameters_, stats, [z, c](Combat::EnemyEntity&, const Combat::DamageResult& hit) {
                if (!c) return;
                // Raised once per enemy struck, so the amounts are rounded one by one. A hit of 40
                // at conversion 0.25 gives 10.
                if (Combat::CombatEvents* hub = c->combatEvents.get())
                    hub->InvokeLifeStealEvent(RoundHalfEven(static_cast<float>(hit.damageAmount) * z->conversion_), HealthFraction(*c),
                                              Player::PassiveCategory::None);
            });
            const float wait = z->tick_;
            co_await Engine::WaitSeconds(wait);
        }
        if (ThornedSiphonZone* z = self.get()) z->object().SetActive(false);
    }
};

void ThornedSiphonZone::InitialiseZone(Player::Character* character, const Combat::DamageParameters& damageParameters,
                                       float damageConversionToHealth, float zoneRadius, float zoneDuration, float tickInterval,
                                       Engine::LayerMask layerMask) {
    // The routine reads these fields on every pass, so they must be set before it starts.
    character_ = character;
    parameters_ = damageParameters;
    conversion_ = damageConversionToHealth;
    radius_ = zoneRadius;
    duration_ = zoneDuration;
    tick_ = tickInterval;
    mask_ = layerMask;
    strikes_ = 0;
    object().SetActive(true);
    Engine::Routines::Start(ThornZoneRun::Run(this));
}

}  // namespace Duskreach::Glyphs::Effects
