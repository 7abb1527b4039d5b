/*
 * Fills the text panel for one class. SetCharacterDetails keeps a shared pointer to the class,
 * lights its icons, writes the stat rows and opens with the basic attacks. The See methods then
 * look up one thing in that kept class and pass its name and description to Show, which replaces
 * the text before it. Until a class is set they do nothing.
 */
#include "ui/character_details_ui.h"

#include "abilities/ability.h"
#include "combat/combo_data_so.h"
#include "combat/entity_stats_progression_so.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/text/format.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/utils.h"
#include "passives/class_passive_library.h"
#include "passives/passive_ability.h"
#include "player/character_details_so.h"
#include "player/character_skill_so.h"
#include "ui/passive_slot.h"

namespace Duskreach::UI {

using Combat::Stats;
using Foundation::Utils;

namespace {

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 99;

// Takes the first skill in the set's order when several share an action, and skips empty entries.
// The pointer is borrowed from the details and must not outlive them.
const Player::CharacterSkillSO* FirstSkill(const Player::CharacterDetailsSO& details, Player::SkillAction action) {
    for (const auto& skill : details.skillSet)
        if (skill && skill->GetSkillAction() == action) return skill.get();
    return nullptr;
}

std::string AbilityName(const Abilities::Ability& ability) {
    return ability.localized ? ability.abilityNameKey.GetText() : ability.abilityName;
}

// Icons are generated looks: lit when the class has the thing, dim when not.
void Mark(const Engine::Handle<Engine::Image>& icon, bool present) {
    if (Engine::Image* image = icon.get())
        image->SetColor(present ? Engine::Color{0.55f, 0.45f, 0.85f, 1.f} : Engine::Color{0.25f, 0.25f, 0.3f, 1.f});
}

}  // namespace

std::string FormatStatRange(Stats stat, float atLevel1, float atLevel99) {
    // Regeneration is tested before percentage, so these two stats read as a rate whatever
    // StatPercentage says of them.
    if (stat == Stats::MP_REGEN || stat == Stats::HP_REGEN) return Engine::Format("+{0:N0}/s - +{1:N0}/s", atLevel1, atLevel99);
    // The values are printed as they come, not multiplied by 100: 5 and 40 give "5.0% - 40.0%".
    if (Utils::StatPercentage(stat)) return Engine::Format("{0:N1}% - {1:N1}%", atLevel1, atLevel99);
    return Engine::Format("{0:N0} - {1:N0}", atLevel1, atLevel99);
}

void CharacterDetailsUI::SetCharacterDetails(std::shared_ptr<const Player::CharacterDetailsSO> details) {
    _details = std::move(details);
    // A null class leaves the old texts and icons on the panel, but the buttons stop answering
    // because _details is now empty.
    if (!_details) return;
    Mark(passiveIcon, !_details->characterInnatePassive.empty());
    Mark(abilityAIcon, FirstSkill(*_details, Player::SkillAction::A) != nullptr);
    Mark(abilityBIcon, FirstSkill(*_details, Player::SkillAction::B) != nullptr);
    Mark(abilityCIcon, FirstSkill(*_details, Player::SkillAction::C) != nullptr);
    Mark(dodgeAbilityIcon, _details->dodgeAbility != nullptr);
    SetBaseStats();
    SeeAttacksDetails();
}

void CharacterDetailsUI::SetBaseStats() {
    if (!_details) return;
    const Combat::EntityStatsProgressionSO* progression = _details->statProgression.get();
    for (const BaseStatRow& row : baseStats) {
        if (Engine::Text* name = row.statName.get()) name->SetText(Foundation::GetStatText(row.stat, Utils::StatPercentage(row.stat)));
        // A class without a progression still fills its rows, with zeros, so that no numbers of
        // the class shown before remain.
        const float first = progression ? progression->GetStat(row.stat, kFirstLevel) : 0.f;
        const float last = progression ? progression->GetStat(row.stat, kLastLevel) : 0.f;
        if (Engine::Text* value = row.statValue.get()) value->SetText(FormatStatRange(row.stat, first, last));
    }
}

void CharacterDetailsUI::SeeAttacksDetails() {
    if (!_details) return;
    std::string description;
    // The descriptions are joined with nothing between them, so any line break must come from
    // GetDescription itself.
    for (const Combat::ComboDataSO* combo : _details->attackCombos)
        if (combo) description += combo->GetDescription();
    Show(Utils::LocalizeString(_details->characterID, "Table_Characters") + " " +
             Utils::LocalizeString("BasicAttackCombo", "Table_SkillUpgrades"),
         description);
}

void CharacterDetailsUI::SeePassiveDetails() {
    if (!_details || _details->characterInnatePassive.empty()) return;
    // The class holds only the passive's name, so the passive is loaded on each press. If there is
    // none under that name, the panel keeps its current text.
    std::shared_ptr<const Passives::PassiveAbility> passive = Passives::ClassPassiveLibrary::Load(_details->characterInnatePassive);
    if (!passive) return;
    Show(LocalizedPassiveName(*passive), passive->GetDescription());
}

// The action arrives as an int because the header does not know SkillAction; callers must pass the
// value of one of its members. A class without that skill, or a skill without a base ability,
// leaves the panel unchanged.
void CharacterDetailsUI::SeeSkill(int action) {
    if (!_details) return;
    const Player::CharacterSkillSO* skill = FirstSkill(*_details, static_cast<Player::SkillAction>(action));
    if (const Abilities::Ability* ability = skill ? skill->BaseSkill() : nullptr) Show(AbilityName(*ability), ability->GetDescription());
}

void CharacterDetailsUI::SeeSkillADetails() { SeeSkill(static_cast<int>(Player::SkillAction::A)); }
void CharacterDetailsUI::SeeSkillBDetails() { SeeSkill(static_cast<int>(Player::SkillAction::B)); }
void CharacterDetailsUI::SeeSkillCDetails() { SeeSkill(static_cast<int>(Player::SkillAction::C)); }

void CharacterDetailsUI::SeeDodgeSkillDetails() {
    if (_details && _details->dodgeAbility) Show(AbilityName(*_details->dodgeAbility), _details->dodgeAbility->GetDescription());
}

// Either text may be missing; the other is still written.
void CharacterDetailsUI::Show(const std::string& name, const std::string& description) {
    if (Engine::Text* t = abilityName.get()) t->SetText(name);
    if (Engine::Text* t = abilityDescription.get()) t->SetText(description);
}

}  // namespace Duskreach::UI
