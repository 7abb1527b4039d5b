/*
 * Sorts each damage report by its SkillAction into a mark for the struck enemy, a refund for the
 * character, or both. Marks travel as a named event through the enemy's own CombatEvents; a full
 * set comes back as the global triggerArcaneMarks event. InitializePassiveAbility sets the
 * starting values and OnGameEvent adds upgrades to them, so the values must be set before upgrades
 * arrive.
 */
#include "passives/class_passives/arcane_tempo_handler.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "combat/mana.h"
#include "engine/core/log.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_hit.h"
#include "passives/enemy_copies.h"
#include "player/character.h"

namespace Duskreach::Passives {

using Foundation::GameStaticEvents;

void ArcaneTempoHandler::InitializePassiveComponent() {
    character_ = object().GetComponentInParent<Player::Character>();
    // The character is looked up on each call, but a second subscription would make one hit refund
    // twice.
    if (listening_) return;
    listening_ = true;
    Keep(GameStaticEvents::OnEnemyDamaged.Subscribe(this, &ArcaneTempoHandler::OnEnemyDamaged));
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &ArcaneTempoHandler::OnGameEvent));
}

// Overwrites the running values, so a repeated call drops increments gained through game events;
// the glyph flag stays as it was.
void ArcaneTempoHandler::InitializePassiveAbility(float refundAmount, float refundMpAmount, const Combat::DamageParameters& damageParameters) {
    refundAmount_ = refundAmount;
    mpRefundAmount_ = refundMpAmount;
    damageParameters_ = damageParameters.Clone();
}

void ArcaneTempoHandler::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                        Player::PassiveCategory, Player::SkillAction action) {
    using Player::SkillAction;
    // A adds a mark only, a normal attack refunds only, and the last combo attack does both. Other
    // actions end here.
    if (action != SkillAction::A && action != SkillAction::LastComboAttack && action != SkillAction::NormalAttack) return;
    if (action != SkillAction::NormalAttack)
        if (Combat::EnemyEntity* enemy = StruckEnemy(result))
            if (Combat::CombatEvents* hub = HubOf(*enemy)) hub->InvokeCombatEvent(std::string(addArcaneMark));
    if (action != SkillAction::A) Refund();
}

void ArcaneTempoHandler::Refund() {
    Player::Character* character = character_.get();
    if (!character) return;
    if (Player::CharacterEvents* events = character->characterEvents.get())
        events->InvokeCooldownsRefundedEvent(refundAmount_, Player::SkillAction::A);
    // Mana is given in whole points, so a fractional refund is rounded at this step while the
    // stored amount keeps its fraction.
    if (Combat::Mana* mana = character->mana.get()) mana->GainMana(Engine::RoundToInt(mpRefundAmount_));
}

void ArcaneTempoHandler::OnGameEvent(std::string_view name) {
    if (name == increaseRefundAmount) {
        // Increments stack: with the default 0.1, two events add 0.2.
        refundAmount_ += refundAmountIncrement;
    } else if (name == increaseMpRefundAmount) {
        mpRefundAmount_ += refundMpAmountIncrement;
    } else if (name == increaseDamageParameters) {
        damageParameters_.Inject(damageParametersIncrement);
    } else if (name == triggerArcaneMarks) {
        // Has an effect only once the glyph event has come. With the default reduction, each full
        // set of marks then sends a refund of 1 for skill C.
        if (glyphQuickFlowActive_)
            if (Player::Character* character = character_.get())
                if (Player::CharacterEvents* events = character->characterEvents.get())
                    events->InvokeCooldownsRefundedEvent(quickFlowCdReduction, Player::SkillAction::C);
    } else if (name == glyphQuickFlow) {
        Engine::Log::Info("Quick Flow Activated");
        glyphQuickFlowActive_ = true;
    }
}

std::string ArcaneTempoHandler::GetDescription() {
    using Foundation::Utils;
    const Combat::DamageParameters& p = damageParameters_;
    std::string text = Engine::Format("{0}\n", Utils::LocalizeString("Modifications", "Table_SkillUpgrades"));
    // The label is argument 1 and the value argument 0, though the label prints first.
    text += Engine::Format("{1}: <color=#FFB51F>{0}</color> s\n", refundAmount_, Utils::LocalizeString("CDRefund", "Table_Stats"));
    text += Engine::Format("{1}: <color=#FFB51F>{0}</color>\n", mpRefundAmount_, Utils::LocalizeString("MPRefund", "Table_Stats"));
    text += Engine::Format("{1}: {0}\n", Utils::LocalizeString(Combat::ToString(p.damageType), "Table_Stats"), Utils::LocalizeString("DmgType", "Table_Stats"));
    text += Engine::Format("{1}: <color=#1E87FF>{0}</color>\n", p.baseDamage, Utils::LocalizeString("BaseDmg", "Table_Stats"));
    // Multiplier and variance are held as fractions: 0.2 prints as 20%.
    text += Engine::Format("{1}: <color=#FFB51F>{0}%</color>\n", p.multiplier * 100.f, Utils::LocalizeString("Multiplier", "Table_Stats"));
    text += Engine::Format("{1}: <color=#1E87FF>{0}%</color>\n", p.damageVariance * 100.f, Utils::LocalizeString("Variance", "Table_Stats"));
    return text;
}

}  // namespace Duskreach::Passives
