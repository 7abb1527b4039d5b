/*
 * Turns a share of the damage dealt with listed skills into life steal while a flag is up.
 * Enabling subscribes to the game-wide damage event and lowers the flag; an activation raises it
 * and starts a routine that lowers it after the given seconds. Hits go through HandleEnemyDamaged,
 * which checks flag, character and skill before it raises the life steal on the character's hub.
 */
#include "talents/sustain/spell_vamp_glyph_component.h"

#include "combat/combat_events.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"
#include "talents/shown_talent.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

namespace {

// Not kept: an earlier activation's end cuts a later one short.
Engine::Routine Deactivate(Engine::Handle<SpellVampGlyphComponent> self, float seconds) {
    co_await Engine::WaitSeconds(seconds);
    // The component may be destroyed during the wait, so it is looked up through the handle
    // afterwards.
    if (SpellVampGlyphComponent* s = self.get()) s->active = false;
}

}  // namespace

void SpellVampGlyphComponent::OnEnable() {
    // One subscription whatever the number of enables: a second one would steal twice.
    listening_.Clear();
    character = object().GetComponentInParent<Player::Character>();
    listening_ += Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(
        [this](Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& hit, Combat::ReactionType, Player::PassiveCategory,
               Player::SkillAction action) { HandleEnemyDamaged(hit, action); });
    active = false;
}

void SpellVampGlyphComponent::CharacterEvents_OnEldritchAscendantActivated(float duration) {
    active = true;
    Engine::Routines::Start(Deactivate(this, duration));
}

void SpellVampGlyphComponent::HandleEnemyDamaged(const Combat::DamageResult& hit, Player::SkillAction action) {
    Player::Character* c = character.get();
    if (!active || !c || !Contains(actions, action)) return;
    // At 15 percent a hit of 30 gives 4.5, rounded to 4, and a hit of 50 gives 7.5, rounded to 8:
    // ties go to the even number.
    if (Combat::CombatEvents* hub = c->combatEvents.get())
        hub->InvokeLifeStealEvent(RoundHalfEven(PercentOf(spellVampPercentage, static_cast<float>(hit.damageAmount))), HealthFraction(*c),
                                  Player::PassiveCategory::None);
}

}  // namespace Duskreach::Glyphs::Effects
