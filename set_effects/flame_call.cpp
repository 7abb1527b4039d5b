/*
 * Gives the player a burn damage bonus, adds a follow-up hit against enemies under a chosen
 * condition, and lengthens the action chain on chosen reactions. The component takes its values
 * from the asset and subscribes to enemy damage and to reactions. The burn bonus is different: it
 * is given once at install through the player's combat events, so UndoEffect has to send the
 * opposite amount.
 */
#include "set_effects/flame_call.h"

#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/reaction.h"
#include "engine/core/enum_names.h"
#include "engine/text/format.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

#include <algorithm>

namespace Duskreach::SetEffects {

void GearSetFlameCall::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearFlameCallComponent>(user, "FlameCallGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Constant));
}

std::string GearSetFlameCall::GetDescription() const {
    const std::string text = Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets");
    // An empty text gives an empty description and skips the lookup of the condition's name.
    if (text.empty()) return {};
    return Engine::Format(text, Foundation::Utils::Localized(Engine::EnumNameOf(conditionType), "Table_Stats"), burnDamageBonus,
                          extraDamageBonus, additionalChainCount);
}

std::shared_ptr<const Gear::GearSetAbility> GearSetFlameCall::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetFlameCall>();
    asset->ReadCommon(data);
    ReadMember(data, "conditionType", asset->conditionType);
    ReadMember(data, "damageType", asset->damageType);
    ReadMember(data, "extraDamageBonus", asset->extraDamageBonus);
    ReadMember(data, "burnDamageBonus", asset->burnDamageBonus);
    ReadMember(data, "reactionTypes", asset->reactionTypes);
    ReadMember(data, "additionalChainCount", asset->additionalChainCount);
    return asset;
}

// Outside a run scene nothing is subscribed and no bonus is given, so UndoEffect then has nothing
// to take back.
void GearFlameCallComponent::InitializeComponent(const GearSetFlameCall& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    conditionType_ = asset.conditionType;
    damageType_ = asset.damageType;
    reactionTypes_ = asset.reactionTypes;
    additionalChainCount_ = asset.additionalChainCount;
    // Only this bonus is turned into a fraction, because it multiplies damage directly;
    // burnBonusPoints_ keeps the asset's number, which goes unchanged into the event.
    extraDamageBonus_ = asset.extraDamageBonus / 100.f;
    burnBonusPoints_ = asset.burnDamageBonus;
    Keep(Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GearFlameCallComponent::OnEnemyDamaged));
    if (Player::Character* c = character())
        if (Combat::CombatEvents* events = c->combatEvents.get()) {
            events->InvokeEnhanceConditionDamageEvent(Combat::ConditionType::Burn, burnBonusPoints_);
            // Set only when the bonus was really sent, so a character without combat events is
            // never charged for it on removal.
            bonusHeld_ = true;
        }
    Keep(Foundation::GameStaticEvents::OnReactionTriggered.Subscribe(this, &GearFlameCallComponent::OnReactionTriggered));
}

// Sends the negative of the amount given at install, so 15 is undone by -15. The flag is cleared
// first, and a second call therefore does not subtract again.
void GearFlameCallComponent::UndoEffect() {
    if (!bonusHeld_) return;
    bonusHeld_ = false;
    if (Player::Character* c = character())
        if (Combat::CombatEvents* events = c->combatEvents.get())
            events->InvokeEnhanceConditionDamageEvent(Combat::ConditionType::Burn, -burnBonusPoints_);
}

void GearFlameCallComponent::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                            Player::PassiveCategory, Player::SkillAction) {
    // The follow-up carries damageType_ itself, so this test keeps it from setting off another
    // follow-up. Ordinary hits of that type get none either.
    if (result.damageType == damageType_) return;
    Combat::EnemyEntity* enemy = EnemyOf(result.target.get());
    if (!Alive(enemy)) return;
    const Combat::EntityStats* stats = enemy->entityStats.get();
    const Combat::ConditionDamageHandler* conditions = stats ? stats->conditionDamageHandler.get() : nullptr;
    // The condition has to be on the enemy when the event arrives; an enemy without stats or a
    // condition handler counts as having none.
    if (!conditions || !conditions->HasCondition(conditionType_)) return;
    const Combat::EntityStats* player = playerStats();
    const float skill = player ? player->GetCurrentStat(Combat::Stats::SKILL_DAMAGE) : 0.f;
    // A hit of 50 with a bonus of 0.2 and SKILL_DAMAGE 0.5 gives 0.2 * 50 * 1.5 = 15. Without
    // player stats the skill factor is 1.
    const int amount = RoundHalfEven(static_cast<double>(extraDamageBonus_) * result.damageAmount * (1.0 + skill));
    const Combat::DamageResult follow(result.caster, result.target, amount, damageType_, false, false, false);
    look.Play(enemy->object().position());
    // The amount joins the total only if the strike is accepted.
    if (ApplyStrike(*enemy, follow, Player::PassiveCategory::None)) Count(amount);
}

// Only reactions applied by the player count, whoever suffers them. An empty reactionTypes_
// matches nothing, so the chain is then left alone.
void GearFlameCallComponent::OnReactionTriggered(const Combat::Reaction* reaction, Combat::EntityStats* applier, Combat::EntityStats*) {
    if (!reaction || !IsPlayer(applier)) return;
    if (std::find(reactionTypes_.begin(), reactionTypes_.end(), reaction->reactionType) == reactionTypes_.end()) return;
    // The chain manager may be absent, in which case the reaction adds nothing.
    if (Combat::ActionChainManager* chain = Combat::ActionChainManager::Instance()) chain->ReactionChained(additionalChainCount_);
}

std::string GearFlameCallComponent::GetDescription() {
    // The fraction is scaled back to a percentage for display, while the burn bonus is already in
    // points. The argument order matches that of the asset's description.
    sb_ = Engine::Format(Foundation::Utils::LocalizeString("GS_FlameCall_01", "Table_GearSets"),
                         Foundation::Utils::Localized(Engine::EnumNameOf(conditionType_), "Table_Stats"), burnBonusPoints_,
                         extraDamageBonus_ * 100.f, additionalChainCount_);
    sb_ += '\n';
    sb_ += TotalLines();
    return sb_;
}

}  // namespace Duskreach::SetEffects
