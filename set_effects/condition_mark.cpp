/*
 * Answers player hits on enemies that carry enough stacks of one chosen condition. The asset holds
 * the tuning; the component it installs listens to enemy damage events, filters them and then
 * branches by condition. Poison strikes after a short delay, bleed gathers damage for a while and
 * then strikes and heals, decay applies its conditions at once. Containers keyed by enemy hold who
 * is marked, who is on cooldown and how much was gathered. Strikes made here carry DiscardDamage,
 * which the filter drops, so they cannot set off the effect again.
 */
#include "set_effects/condition_mark.h"

#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/enum_names.h"
#include "engine/text/format.h"
#include "enemies/enemy.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

namespace Duskreach::SetEffects {

using Combat::ConditionType;

// The component's PassiveIdentifier and the card announced for it both take their text from here,
// so the two stay equal when a string changes.
std::string GearSetConditionMark::IdentifierOf(ConditionType type) {
    switch (type) {
        case ConditionType::Poison: return "Letal Touch";
        case ConditionType::Bleed: return "Blood Mark";
        case ConditionType::Decay: return "Void Touch";
        default: return "Condition Mark";
    }
}

void GearSetConditionMark::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearConditionMarkComponent>(user, "ConditionMarkComponent");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(IdentifierOf(conditionType), Passives::PassiveType::Constant));
}

std::string GearSetConditionMark::GetDescription() const {
    using Foundation::Utils;
    const std::string text = Utils::LocalizeString(descriptionKey, "Table_GearSets");
    const std::string condition = Utils::Localized(Engine::EnumNameOf(conditionType), "Table_Stats");
    // The cases pass different arguments in different orders, so the placeholders of each
    // localized string must match its own case. The values are the asset's percents. The decay
    // text takes no arguments and is followed by the description of the conditions themselves.
    switch (conditionType) {
        case ConditionType::Poison: return Engine::Format(text, triggerStacks, condition, damageMultiplier, percentOfMaxHealth, cooldown);
        case ConditionType::Bleed:
            return Engine::Format(text, triggerStacks, condition, markDuration, damageMultiplier, healthRestore, cooldown);
        case ConditionType::Decay: return "\n" + text + "\n" + decayCondi.GetDescription();
        default: return {};
    }
}

std::shared_ptr<const Gear::GearSetAbility> GearSetConditionMark::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetConditionMark>();
    asset->ReadCommon(data);
    ReadMember(data, "conditionType", asset->conditionType);
    ReadMember(data, "triggerStacks", asset->triggerStacks);
    ReadMember(data, "cooldown", asset->cooldown);
    ReadMember(data, "markDuration", asset->markDuration);
    ReadMember(data, "decayCondi", asset->decayCondi);
    ReadMember(data, "damageMultiplier", asset->damageMultiplier);
    ReadMember(data, "percentOfMaxHealth", asset->percentOfMaxHealth);
    ReadMember(data, "healthRestore", asset->healthRestore);
    return asset;
}

// Works on a copy, since data is const, and writes the type over whatever conditionType the data
// holds: the kind chosen by the caller wins.
std::shared_ptr<const Gear::GearSetAbility> GearSetConditionMark::ReadAs(const Engine::Json& data, ConditionType type) {
    Engine::Json withType = data;
    withType["conditionType"] = static_cast<int>(type);
    return Read(withType);
}

void GearConditionMarkComponent::InitializeComponent(const GearSetConditionMark& asset) {
    // Set before the run check so that PassiveIdentifier answers with the right name outside a run
    // too.
    conditionType_ = asset.conditionType;
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    triggerStacks_ = asset.triggerStacks;
    cooldown_ = asset.cooldown;
    duration_ = asset.markDuration;
    damageMultiplier_ = asset.damageMultiplier / 100.f;
    percentOfMaxHealth_ = asset.percentOfMaxHealth / 100.f;
    healthRestore_ = asset.healthRestore / 100.f;
    decayCondi_ = asset.decayCondi;
    Keep(Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GearConditionMarkComponent::OnEnemyDamaged));
}

void GearConditionMarkComponent::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                                Player::PassiveCategory category, Player::SkillAction) {
    if (!IsPlayer(result.caster.get()) || category == Player::PassiveCategory::DiscardDamage) return;
    Combat::EnemyEntity* enemy = EnemyOf(result.target.get());
    if (!Alive(enemy)) return;
    const Combat::EntityStats* stats = enemy->entityStats.get();
    const Combat::ConditionDamageHandler* conditions = stats ? stats->conditionDamageHandler.get() : nullptr;
    if (!conditions || !conditions->HasCondition(conditionType_) || conditions->GetConditionStacks(conditionType_) < triggerStacks_) return;
    // Only the poison and bleed paths start a cooldown, so decay is never held back here and can
    // roll on each matching hit.
    if (inCooldownSet_.contains(enemy)) return;
    switch (conditionType_) {
        case ConditionType::Poison: MarkedPoisonEffect(*enemy); break;
        case ConditionType::Bleed: MarkedBleedEffect(*enemy, result.damageAmount); break;
        case ConditionType::Decay:
            if (result.damageType == Combat::DamageType::Decay)
                if (Combat::CombatEvents* events = enemy->object().GetComponent<Combat::CombatEvents>())
                    decayCondi_.ApplyStateConditionEffect(events, playerStats());
            break;
        default: break;
    }
}

void GearConditionMarkComponent::MarkedPoisonEffect(Combat::EnemyEntity& enemy) {
    float share = percentOfMaxHealth_;
    if (Enemies::Enemy* e = enemy.AsEnemy().get(); e && e->GetEnemyTier() == Enemies::EnemyTier::Tier0) share *= 0.5f;
    Combat::EntityStats* player = playerStats();
    const float atk = player ? player->GetCurrentStat(Combat::Stats::ATK) : 0.f;
    const float skill = player ? player->GetCurrentStat(Combat::Stats::SKILL_DAMAGE) : 0.f;
    const int maxHp = enemy.health ? enemy.health->GetMaxHP() : 0;
    // Skill damage raises the sum of both parts, while the Tier0 halving touches only the max-HP
    // part. ATK 200 at 100 percent, 5 percent of 1000 HP and skill 0.2 give (200 + 50) * 1.2 =
    // 300; for a Tier0 enemy it is (200 + 25) * 1.2 = 270.
    const int amount = RoundHalfEven((static_cast<double>(atk) * damageMultiplier_ + static_cast<double>(share) * maxHp) * (1.0 + skill));
    Combat::DamageResult result(player, enemy.entityStats.get(), amount, Combat::DamageType::Poison, false, false, false);
    Engine::Routines::Start(*this, DealDamage(this, &enemy, result));
    // Runs beside the delayed blast, not after it, so the enemy's cooldown does not depend on
    // whether the blast lands.
    Engine::Routines::Start(*this, StartCooldown(this, &enemy));
}

void GearConditionMarkComponent::MarkedBleedEffect(Combat::EnemyEntity& enemy, int amount) {
    // The hit that starts the mark counts as well, as it is added before the check. While a mark
    // runs, later hits only add to the sum and no second timer starts.
    markedAccumulatedDamage_[&enemy] += amount;
    if (duringMarkedDurationSet_.contains(&enemy)) return;
    Engine::Routines::Start(*this, MarkDuration(this, &enemy));
}

// The result is taken by value because it must outlive the caller during the wait. Both handles
// are checked afterwards, as the component or the enemy may be gone by then.
Engine::Routine GearConditionMarkComponent::DealDamage(Engine::Handle<GearConditionMarkComponent> self, EnemyHandle enemy, Combat::DamageResult result) {
    co_await Engine::WaitSeconds(GearSetConditionMark::kDamageDelay);
    if (!self || !Alive(enemy.get())) co_return;
    self->look.Play(enemy->object().position());
    // self is tested again after the strike, since what the strike sets off may remove this
    // component. Only a strike that lands is counted.
    if (ApplyStrike(*enemy, result, Player::PassiveCategory::DiscardDamage) && self) self->Count(result.damageAmount);
}

Engine::Routine GearConditionMarkComponent::MarkDuration(Engine::Handle<GearConditionMarkComponent> self, EnemyHandle enemy) {
    // The address serves purely as a key: it is still needed to erase the entries once the enemy
    // is gone, and it is never dereferenced.
    const Combat::EnemyEntity* key = enemy.get();
    self->duringMarkedDurationSet_.insert(key);
    float elapsed = 0.f;
    while (self && Alive(enemy.get()) && elapsed < self->duration_) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
    }
    if (!self) co_return;
    if (Alive(enemy.get())) {
        Combat::EntityStats* player = self->playerStats();
        const float skill = player ? player->GetCurrentStat(Combat::Stats::SKILL_DAMAGE) : 0.f;
        // The amount is fixed before the delay, so hits during the delay add nothing to the blow.
        // Gathered hits of 40, 60 and 100 at 100 percent with skill 0.25 give 200 * 1.25 = 250,
        // and a restore share of 20 percent then heals 50.
        const int amount = RoundHalfEven(static_cast<double>(self->damageMultiplier_) * self->markedAccumulatedDamage_[key] * (1.0 + skill));
        Combat::DamageResult result(player, enemy->entityStats.get(), amount, Combat::DamageType::Bleed, false, false, false);
        co_await Engine::WaitSeconds(GearSetConditionMark::kDamageDelay);
        if (!self) co_return;
        if (Alive(enemy.get()) && ApplyStrike(*enemy, result, Player::PassiveCategory::DiscardDamage)) self->Count(amount);
        // The heal is earned by the mark even when the enemy fell before the blow landed.
        const int heal = RoundHalfEven(static_cast<double>(self->healthRestore_) * amount);
        if (Player::Character* c = self->character(); c && heal > 0)
            if (Combat::Health* health = c->health.get()) health->Heal(static_cast<float>(heal), Combat::HealType::None);
        self->healthRestored_ += heal;
    }
    // Cleared also when the enemy died early, so the next mark starts from zero and a later enemy
    // at the same address inherits nothing.
    self->duringMarkedDurationSet_.erase(key);
    self->markedAccumulatedDamage_.erase(key);
    if (enemy) Engine::Routines::Start(*self, StartCooldown(self, enemy));
}

Engine::Routine GearConditionMarkComponent::StartCooldown(Engine::Handle<GearConditionMarkComponent> self, EnemyHandle enemy) {
    const Combat::EnemyEntity* key = enemy.get();
    // With two routines for one enemy, the first to finish would erase the entry while the other
    // was still counting, so a running cooldown is left alone.
    if (!key || self->inCooldownSet_.contains(key)) co_return;
    self->inCooldownSet_.insert(key);
    float elapsed = 0.f;
    while (self && Alive(enemy.get()) && elapsed < self->cooldown_) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
    }
    if (self) self->inCooldownSet_.erase(key);
}

std::string GearConditionMarkComponent::GetDescription() {
    using Foundation::Utils;
    const std::string condition = Utils::Localized(Engine::EnumNameOf(conditionType_), "Table_Stats");
    auto line = [](const std::string& value, const std::string& colour, const char* label) {
        return Engine::Format("\n{2}: <color=#{1}>{0}</color>", value, colour, Utils::LocalizeString(label, "Table_GearSets"));
    };
    switch (conditionType_) {
        case ConditionType::Poison:
            // The component keeps fractions, so they are multiplied by 100 again for the text.
            // Assigning to sb_ drops the text of the previous call; the lines after it append.
            sb_ = Engine::Format(Utils::LocalizeString("GS_LethalTouch_01", "Table_GearSets"), triggerStacks_, condition, damageMultiplier_ * 100.f,
                                 percentOfMaxHealth_ * 100.f, cooldown_) + "\n";
            sb_ += line(std::to_string(damageDealt_), "9BE35B", "GearSetDmgDealt") + line(std::to_string(highestDamageDealt_), "9BE35B", "GearSetTopDmg");
            break;
        case ConditionType::Bleed:
            sb_ = Engine::Format(Utils::LocalizeString("GS_BloodMark_01", "Table_GearSets"), triggerStacks_, condition, duration_,
                                 damageMultiplier_ * 100.f, healthRestore_ * 100.f, cooldown_) + "\n";
            sb_ += line(Utils::FormatNumber100k(damageDealt_, 1), "D20003", "GearSetDmgDealt") +
                   line(Utils::FormatNumber10k(highestDamageDealt_, 1), "D20003", "GearSetTopDmg") +
                   Engine::Format("\n{1}: <color=#FFB51F>{0}</color>", Utils::FormatNumber10k(healthRestored_, 1),
                                  Utils::LocalizeString("GearSetHealings", "Table_GearSets"));
            break;
        case ConditionType::Decay:
            sb_ = Utils::LocalizeString("GS_VoidTouch_01", "Table_GearSets") + "\n" + decayCondi_.GetDescription();
            break;
        default: sb_.clear();
    }
    return sb_;
}

}  // namespace Duskreach::SetEffects
