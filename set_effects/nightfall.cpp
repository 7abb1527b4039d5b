/*
 * Marks weakened enemies on the player's basic attacks and answers further basic attacks on them
 * with a delayed debuff and strike. OnEnemyDamaged decides between marking and starting the Strike
 * routine; marked_ is the state they turn on. Marks are handles, cleared both when an enemy's
 * defeat is reported and at the next damage event, so a reused enemy object doesn't inherit one.
 */
#include "set_effects/nightfall.h"

#include "combat/combat_events.h"
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/utils.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "enemies/enemy.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

#include <algorithm>

namespace Duskreach::SetEffects {

void GearSetNightfall::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearNightfallComponent>(user, "NightfallGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Constant));
}

std::string GearSetNightfall::GetDescription() const {
    return Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), hpMarkTrigger) + "\n" + nightfallParam.GetDescription() +
           blackSteelDebuff.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetNightfall::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetNightfall>();
    asset->ReadCommon(data);
    ReadMember(data, "nightfallParam", asset->nightfallParam);
    ReadMember(data, "blackSteelDebuff", asset->blackSteelDebuff);
    ReadMember(data, "hpMarkTrigger", asset->hpMarkTrigger);
    return asset;
}

void GearNightfallComponent::InitializeComponent(const GearSetNightfall& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    nightfallParam_ = asset.nightfallParam;
    blackSteelDebuff_ = asset.blackSteelDebuff;
    // The asset holds a percentage and the health check compares fractions: 50 becomes 0.5.
    hpMarkTrigger_ = asset.hpMarkTrigger * 0.01f;
    using Foundation::GameStaticEvents;
    Keep(GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GearNightfallComponent::OnEnemyDamaged));
    Keep(GameStaticEvents::OnEnemyDefeated.Subscribe(this, &GearNightfallComponent::OnEnemyDefeated));
}

bool GearNightfallComponent::IsMarked(const Combat::EnemyEntity& enemy) const {
    return std::any_of(marked_.begin(), marked_.end(), [&](const auto& h) { return h.get() == &enemy; });
}

void GearNightfallComponent::DropDead() {
    std::erase_if(marked_, [](const auto& h) { return !Alive(h.get()); });
}

// Matches by identity, so the mark goes whether or not the enemy still counts as alive at this
// point. Handles that have become empty are swept out along the way.
void GearNightfallComponent::OnEnemyDefeated(Engine::Handle<Enemies::Enemy> enemy, Engine::Handle<Combat::EntityStats>, int) {
    const Combat::EnemyEntity* dead = enemy.get();
    std::erase_if(marked_, [&](const auto& h) { return !h || h.get() == dead; });
}

void GearNightfallComponent::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                            Player::PassiveCategory, Player::SkillAction action) {
    // A killing blow is reported too: its enemy's mark goes before the pool can hand it out again.
    DropDead();
    if (action != Player::SkillAction::NormalAttack && action != Player::SkillAction::LastComboAttack) return;
    Combat::EnemyEntity* enemy = EnemyOf(result.target.get());
    // The limit applies to marked enemies too: one healed above it keeps its mark but isn't
    // struck. With a limit of 0.5, basic attacks that find an enemy at 0.6, 0.48 and 0.4 do
    // nothing, mark it, then strike it.
    if (!Alive(enemy) || enemy->health->GetHealthPercent() > hpMarkTrigger_) return;
    if (!IsMarked(*enemy)) {
        marked_.emplace_back(enemy);
        look.Play(enemy->object().position());
        return;
    }
    // Each qualifying hit starts its own routine, so two hits within the delay lead to two
    // strikes.
    Engine::Routines::Start(*this, Strike(this, enemy));
}

// Takes handles instead of pointers because the component or the enemy may be gone by the time the
// wait ends.
Engine::Routine GearNightfallComponent::Strike(Engine::Handle<GearNightfallComponent> self, Engine::Handle<Combat::EnemyEntity> enemy) {
    co_await Engine::WaitSeconds(GearSetNightfall::kStrikeDelay);
    if (!self || !Alive(enemy.get())) co_return;
    Combat::EntityStats* player = self->playerStats();
    if (!player) co_return;
    self->look.Play(enemy->object().position());
    if (Combat::CombatEvents* events = enemy->object().GetComponent<Combat::CombatEvents>()) self->blackSteelDebuff_.ApplyStateConditionEffect(events, player);
    // Applying the debuff runs other code that may end either of them, so both are tested again
    // before the damage.
    if (!self || !Alive(enemy.get())) co_return;
    // Works on a clone because the type and multiplier are changed below; writing to the member
    // would add the stat again with every strike. Skill damage is added, not multiplied: 1 plus a
    // stat of 0.2 gives 1.2.
    Combat::DamageParameters param = self->nightfallParam_.Clone();
    if (param.damageType == Combat::DamageType::Adaptive) param.damageType = Combat::Utils::AdaptiveDamage(*player);
    param.multiplier += player->GetCurrentStat(Combat::Stats::SKILL_DAMAGE);
    // The namespace is spelled out because the member function Strike would otherwise hide the
    // free one.
    const int dealt = SetEffects::Strike(param, player, *enemy, Player::PassiveCategory::None);
    if (self && dealt) self->Count(dealt);
}

std::string GearNightfallComponent::GetDescription() {
    sb_ = Engine::Format(Foundation::Utils::LocalizeString("GS_Nightfall_01", "Table_GearSets"), hpMarkTrigger_ * 100.f) + "\n" +
          TotalLines("\n{1}: <color=#8132FF>{0}</color>");
    return sb_;
}

}  // namespace Duskreach::SetEffects
