/*
 * Repeats a share of a hit's damage on an enemy that carries the set's element. The asset reads
 * the element and the percentage and installs the component, which listens to damage events for as
 * long as it lives in a run. Each event passes a row of filters in OnEnemyDamaged before the extra
 * hit is struck, and that hit is tagged so that the same filters stop it from repeating itself.
 */
#include "set_effects/element_mark.h"

#include "combat/element_handler.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "engine/core/enum_names.h"
#include "engine/text/format.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "set_effects/set_effect_hit.h"

#include <algorithm>
#include <cctype>

namespace Duskreach::SetEffects {

namespace {
std::string Capitals(Combat::ElementType element) {
    std::string name(Engine::EnumNameOf(element));
    // The character is taken as unsigned because std::toupper is undefined for negative values,
    // which a plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}
}  // namespace

std::string GearSetElementMark::IdentifierOf(Combat::ElementType element) {
    switch (element) {
        case Combat::ElementType::Ignis: return "Inferno Mark";
        case Combat::ElementType::Aqua: return "Undine Mark";
        case Combat::ElementType::Terra: return "Gaia Mark";
        case Combat::ElementType::Venti: return "Gale Mark";
        // An element without a mark of its own falls back to the kind name.
        default: return "GearSetElementMark";
    }
}

void GearSetElementMark::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearElementMarkComponent>(user, "ElementMarkComponent");
    if (!component) return;
    component->InitializeComponent(element, markedDamagePercent);
    Announce(component, component, Card(IdentifierOf(element), Passives::PassiveType::Constant));
}

std::string GearSetElementMark::GetDescription() const {
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), Capitals(element), markedDamagePercent);
}

std::shared_ptr<const Gear::GearSetAbility> GearSetElementMark::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetElementMark>();
    asset->ReadCommon(data);
    ReadMember(data, "element", asset->element);
    ReadMember(data, "markedDamagePercent", asset->markedDamagePercent);
    return asset;
}

void GearElementMarkComponent::InitializeComponent(Combat::ElementType element, float markedDamagePercent) {
    // Stored before the scene check, because PassiveIdentifier and the description name the
    // element outside a run as well.
    elementType_ = element;
    if (!Foundation::Utils::InRunScene()) return;
    markedDamagePercent_ = markedDamagePercent / 100.f;
    Keep(Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GearElementMarkComponent::OnEnemyDamaged));
}

void GearElementMarkComponent::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                              Player::PassiveCategory category, Player::SkillAction action) {
    // The extra hit below is itself tagged DiscardDamage; without this test it would set off
    // another one, and so on without end.
    if (category == Player::PassiveCategory::DiscardDamage || action == Player::SkillAction::None) return;
    Combat::EnemyEntity* enemy = EnemyOf(result.target.get());
    // An enemy that the first hit has killed takes no extra hit.
    if (!Alive(enemy)) return;
    const Combat::ElementHandler* element = enemy->elementHandler.get();
    // The element on the enemy decides, not the element of the hit. An enemy without an element
    // handler can't be marked.
    if (!element || element->GetReactantType() != elementType_) return;
    const Combat::EntityStats* caster = result.caster.get();
    // A hit whose caster is gone still counts, just without the skill bonus.
    const float skill = caster ? caster->GetCurrentStat(Combat::Stats::SKILL_DAMAGE) : 0.f;
    // A hit of 200 at 30 percent with a skill damage stat of 0.5 gives 200 * 0.3 * 1.5 = 90.
    const int amount = RoundHalfEven(static_cast<double>(markedDamagePercent_) * result.damageAmount * (1.0 + skill));
    // Keeps the caster, target and damage type of the first hit; only the amount is new.
    const Combat::DamageResult extra(result.caster, result.target, amount, result.damageType, false, false, false);
    look.Play(enemy->object().position());
    if (ApplyStrike(*enemy, extra, Player::PassiveCategory::DiscardDamage)) Count(amount);
}

std::string GearElementMarkComponent::GetDescription() {
    sb_ = Engine::Format(Foundation::Utils::LocalizeString("GS_ElementMark_00", "Table_GearSets"), Capitals(elementType_), markedDamagePercent_ * 100.f);
    sb_ += '\n';
    sb_ += TotalLines();
    return sb_;
}

}  // namespace Duskreach::SetEffects
