/*
 * Fills and toggles a panel that explains the character's attacks, innate passive, skills and
 * dodge. SetUp binds the current character and must succeed before the pages have anything to
 * show. The page methods build a details and an upgrades string in two shared members, and Write
 * copies both to the texts. Toggle, reached by key or gamepad button, opens or closes the panel
 * with a fade.
 */
#include "ui/skill_details_display.h"

#include "abilities/ability.h"
#include "abilities/effect_interfaces.h"
#include "combat/combat_entity.h"
#include "combat/condition_parameters.h"
#include "combat/element.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/input/input_service.h"
#include "engine/render/color_ops.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/i_description_getter.h"
#include "foundation/shared/utils.h"
#include "passives/class_passive_library.h"
#include "passives/passive_ability.h"
#include "player/character.h"
#include "player/character_details_so.h"
#include "player/character_skill_manager.h"
#include "player/character_skill_so.h"
#include "player/character_skill_upgrade.h"
#include "player/skill_modification_so.h"
#include "ui/ability_display.h"
#include "ui/passive_slot.h"

#include <cmath>
#include <memory>
#include <optional>

namespace Duskreach::UI {

using Foundation::Utils;
using Player::SkillAction;

namespace {

std::string NameOf(const Abilities::Ability& ability) {
    return ability.localized ? ability.abilityNameKey.GetText() : ability.abilityName;
}

// These names are fixed and not localized; other element types give an empty string.
std::string ElementName(Combat::ElementType type) {
    switch (type) {
        case Combat::ElementType::Ignis: return "IGNIS";
        case Combat::ElementType::Aqua: return "AQUA";
        case Combat::ElementType::Terra: return "TERRA";
        case Combat::ElementType::Venti: return "VENTI";
        default: return "";
    }
}

// Returns the first skill set entry for the slot, skipping null entries; null when there are no
// details or no match.
const Player::CharacterSkillSO* SkillOf(const Player::CharacterDetailsSO* details, SkillAction slot) {
    if (!details) return nullptr;
    for (const auto& skill : details->skillSet)
        if (skill && skill->skillAction == slot) return skill.get();
    return nullptr;
}

// A missing image or ability leaves the current sprite as it is.
void SetIcon(const Engine::Handle<Engine::Image>& image, const Abilities::Ability* ability) {
    if (Engine::Image* i = image.get(); i && ability) i->SetSprite(AbilityDisplay::IconOf(*ability));
}

}  // namespace

std::string SkillDetailsDisplay::HexFromValue(float value) { return Utils::HexFromValue(value, "#FFFFFF", "#34FF4B", "#D20003"); }

// Sums up what the ability's effects apply. The first element found is the one named, while the
// condition parameters of all effects are merged into one description. For two effects with Ignis
// and then Aqua, the text names IGNIS.
std::string SkillDetailsDisplay::AbilityMods(const Abilities::Ability& ability) {
    const Combat::Element* element = nullptr;
    std::optional<Combat::ConditionParameters> conditions;
    for (const Abilities::Ability::Effect& effect : ability.GetAbilityEffects()) {
        // Effects that don't implement the interface have nothing to add and are passed over.
        const auto* mods = dynamic_cast<const Abilities::AbilityEffects::IAbilityMods*>(effect.get());
        if (!mods) continue;
        if (!element) element = mods->GetElement();
        // The first bundle is copied as the starting value; later ones are merged into it, which
        // leaves the shared originals untouched by the assignment.
        if (std::shared_ptr<const Combat::ConditionParameters> bundle = mods->GetConditionParameters())
            conditions = conditions ? conditions->Merge(bundle.get()) : *bundle;
    }
    std::string text;
    if (element && element->elementType != Combat::ElementType::None)
        text += "\n" + Utils::LocalizeString("Apply", "Table_Glyphs") + " <color=#" + Engine::ToHtmlRgb(element->elementColor) + ">" +
                ElementName(element->elementType) + "</color>\n";
    if (conditions) text += conditions->GetDescription();
    return text;
}

// Builds one coloured line per stat, zero values included, so the list keeps its length and order
// whatever was upgraded.
std::string SkillDetailsDisplay::UpgradeLines(const Player::CharacterSkillUpgrade& upgrade) {
    const Combat::DamageParameters& d = upgrade.skillDamageParameters;
    struct Line {
        const char* label;
        float value;
        bool whole;
        bool gap;
    };
    // The two reductions are stored as fractions and scaled to percent here, so 0.15 prints as
    // "+15.0%". The other percent rows are printed as stored, so a multiplier of 5 prints as
    // "+5.0%". The gap flag puts a blank line before the cooldown and cost rows.
    const Line lines[] = {
        {"BaseDmg", d.baseDamage, true, false},
        {"Multiplier", d.multiplier, false, false},
        {"Variance", d.damageVariance, false, false},
        {"CRIT", d.instanceCritChanceBonus, false, false},
        {"CRITDMG", d.instanceCritDamageBonus, false, false},
        {"DMGBONUS", d.instanceDamageBonus, false, false},
        {"PHYSDMGBN", d.instancePhysicalDamageBonus, false, false},
        {"MAGDMGBN", d.instanceElementalDamageBonus, false, false},
        {"REACTIONDMG", d.instanceReactionDamageBonus, false, false},
        {"REAGENTDMG", d.instanceReagentDamageBonus, false, false},
        {"CDRED", upgrade.skillCooldownReduction * 100.f, false, true},
        {"SKILLCOSTRED", upgrade.skillMpCostReduction * 100.f, false, false},
    };
    std::string text;
    for (const Line& line : lines) {
        if (line.gap) text += "\n";
        // The three parts of the number format are for positive, negative and zero values: 12
        // gives "+12", -3 gives "-3" and 0 gives "0" without a sign. The placeholders are out of
        // order: {2} is the label, {0} the colour and {1} the value.
        const char* pattern = line.whole ? "{2}: <color={0}>{1:+#;-#;0}</color>\n" : "{2}: <color={0}>{1:+0.0;-0.0;0.0}%</color>\n";
        text += Engine::Format(pattern, HexFromValue(line.value), line.value, Utils::LocalizeString(line.label, "Table_Stats"));
    }
    return text;
}

// Binds the panel to the current character and returns false while there is none or it has no
// details yet. It can be called repeatedly: the same character returns early, so reopening keeps
// the page last shown, while a different one refreshes the icons and goes back to the attacks
// page.
bool SkillDetailsDisplay::SetUp() {
    Player::Character* character = Utils::Character();
    if (!character || !character->characterDetails) return false;
    if (character_.get() == character) return true;
    // Both members must be set before SeeAttacksDetails below, which reads them.
    character_ = character;
    details_ = character->characterDetails;
    // The innate passive's button keeps the class colour: passive sprites are not drawn.
    if (Engine::Image* icon = passiveIcon.get()) icon->SetColor(Engine::Color{0.65f, 0.35f, 0.9f, 1.f});
    // SkillOf can return null, so it is tested before BaseSkill is called on its result. SetIcon
    // accepts the null.
    SetIcon(abilityAIcon, SkillOf(details_, SkillAction::A) ? SkillOf(details_, SkillAction::A)->BaseSkill() : nullptr);
    SetIcon(abilityBIcon, SkillOf(details_, SkillAction::B) ? SkillOf(details_, SkillAction::B)->BaseSkill() : nullptr);
    SetIcon(abilityCIcon, SkillOf(details_, SkillAction::C) ? SkillOf(details_, SkillAction::C)->BaseSkill() : nullptr);
    SetIcon(dodgeAbilityIcon, details_->dodgeAbility.get());
    SeeAttacksDetails();
    return true;
}

// The panel starts transparent as well as inactive, and the flag matches, so the first toggle
// opens it.
void SkillDetailsDisplay::OnStart() {
    SetUp();
    if (Engine::CanvasGroup* panel = skillDetailsCanvas.get()) {
        panel->alpha = 0.f;
        panel->object().SetActive(false);
    }
    isToggledOn_ = false;
}

void SkillDetailsDisplay::Tick() {
    const Engine::InputService& input = object().world().GetService<Engine::InputService>();
    if (input.GetKeyDown(kToggleKey) || input.WasPressedThisFrame(Engine::DeviceKind::Gamepad, kToggleButton)) Toggle();
}

void SkillDetailsDisplay::Toggle() {
    if (isToggledOn_)
        Hide();
    else
        Show();
}

void SkillDetailsDisplay::Show() {
    // The character is made after the HUD; the first opening finds it.
    SetUp();
    Foundation::GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Open);
    isToggledOn_ = true;
    Engine::CanvasGroup* panel = skillDetailsCanvas.get();
    if (!panel) return;
    // Activated first, since the fade from 0 to 1 would not be seen on an inactive object.
    panel->object().SetActive(true);
    fade_.Kill();
    fade_ = Engine::Routines::Start(*this, Utils::FadeCanvasGroup(skillDetailsCanvas, 0.2f, 1.f, 0.f));
}

// The panel stays active during the fade and is switched off afterwards. The flag turns false at
// that point too, not when the fade starts.
void SkillDetailsDisplay::Hide() {
    Foundation::GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Close);
    fade_.Kill();
    // The lambda captures nothing and takes its handles as parameters. A coroutine keeps copies of
    // its parameters in its frame, but captures would live in the lambda object, which is gone
    // after this statement while the fade still runs.
    fade_ = Engine::Routines::Start(*this, [](Engine::Handle<Engine::CanvasGroup> panel, Engine::Handle<SkillDetailsDisplay> self) -> Engine::Routine {
        co_await Utils::FadeCanvasGroup(panel, 0.2f, 0.f, 1.f);
        // Either handle may have expired during the wait, so both are tested separately.
        if (panel) panel->object().SetActive(false);
        if (self) self->isToggledOn_ = false;
    }(skillDetailsCanvas, Engine::Handle<SkillDetailsDisplay>(this)));
}

// Replaces both texts together, so a page has to set or clear both strings before calling this, or
// the previous page's text would remain in one of them.
void SkillDetailsDisplay::Write() {
    if (Engine::Text* text = skillDetailsText.get()) text->SetText(skillDetailsBuilder_);
    if (Engine::Text* text = skillUpgradesText.get()) text->SetText(skillUpgradesBuilder_);
}

// Shows the basic attack combo, which is also the page SetUp opens with. Without a character or
// combat entity both texts end up empty.
void SkillDetailsDisplay::SeeAttacksDetails() {
    skillDetailsBuilder_.clear();
    skillUpgradesBuilder_.clear();
    Player::Character* character = character_.get();
    if (Engine::Text* title = abilityName.get(); title && details_)
        title->SetText(Utils::LocalizeString(details_->characterID, "Table_Characters") + " " +
                       Utils::LocalizeString("BasicAttackCombo", "Table_SkillUpgrades"));
    if (Combat::CombatEntity* combat = character ? character->combatEntity.get() : nullptr) {
        const int steps = static_cast<int>(combat->GetCombos().size());
        // Combo steps are numbered from 1, so three combos ask for 1, 2 and 3.
        for (int n = 1; n <= steps; ++n) {
            skillDetailsBuilder_ += combat->GetComboDataDetails(n);
            skillUpgradesBuilder_ += combat->GetComboUpgrades(n);
        }
    }
    Write();
}

// Joins two sources: the description comes from the passive named in the character details, the
// modifications from a component below the character.
void SkillDetailsDisplay::SeePassiveDetails() {
    Player::Character* character = character_.get();
    if (!character || !details_) return;
    // An empty identifier skips the load, and a null passive then gives an empty title and
    // description.
    std::shared_ptr<const Passives::PassiveAbility> passive =
        details_->characterInnatePassive.empty() ? nullptr : Passives::ClassPassiveLibrary::Load(details_->characterInnatePassive);
    if (Engine::Text* title = abilityName.get()) title->SetText(passive ? LocalizedPassiveName(*passive) : std::string());
    const IDescriptionGetter* source = nullptr;
    // Looks through the children in order and stops at the first that yields a description; source
    // stays null if none does.
    for (const Engine::Object* child : character->object().children())
        if ((source = child->GetComponentInChildren<IDescriptionGetter>(true))) break;
    if (!source) {
        Engine::Log::Error("No IDescriptionGetter found in {}", character->object().name());
        return;
    }
    skillDetailsBuilder_ = passive ? passive->GetDescription() : std::string();
    skillUpgradesBuilder_ = source->GetDescription();
    if (Engine::Text* title = upgradesTitle.get()) title->SetText(Utils::LocalizeString("Modifications", "Table_SkillUpgrades"));
    Write();
}

// Builds the page for one slot from the skill manager's current ability rather than the base
// skill, so it follows whatever ability the slot holds now. The strings are cleared first, and a
// slot without an ability writes them empty.
void SkillDetailsDisplay::FormatSkill(SkillAction slot) {
    skillDetailsBuilder_.clear();
    skillUpgradesBuilder_.clear();
    Player::Character* character = character_.get();
    Player::CharacterSkillManager* skills = character ? character->skillManager.get() : nullptr;
    const Abilities::Ability* ability = skills ? skills->GetCurrentAbility(slot) : nullptr;
    // A non-null ability also means that skills is non-null, which the calls on it below depend
    // on.
    if (!ability) {
        Write();
        return;
    }
    if (Engine::Text* title = abilityName.get()) title->SetText(NameOf(*ability));

    // What it does, then its cooldown and cost.
    std::string& text = skillDetailsBuilder_;
    text += (ability->localized ? ability->abilityDescriptionKey.GetText() : ability->abilityDescription) + "\n\n";
    // Effects and the targeting strategy add text only if they implement the description
    // interface; the cast gives null for the others and for a missing strategy.
    for (const Abilities::Ability::Effect& effect : ability->GetAbilityEffects())
        if (const auto* describes = dynamic_cast<const IDescriptionGetter*>(effect.get())) text += describes->GetDescription();
    if (const auto* describes = dynamic_cast<const IDescriptionGetter*>(ability->GetTargetingStrategy()))
        text += describes->GetDescription() + "\n";
    // The label is argument {1} and the value {0}. Cooldowns show one decimal and costs none, so
    // 7.5 and 40 print as "7.5s" and "40".
    text += Engine::Format("{1}: <color=#FBFF2F>{0:N1}s</color>\n", skills->GetCurrentAbilityCd(slot),
                           Utils::LocalizeString("Cooldown", "Table_Stats"));
    text += Engine::Format("{1}: <color=#2FDFFF>{0:N0}</color>\n", skills->GetCurrentAbilityMpCost(slot),
                           Utils::LocalizeString("ActivationCost", "Table_SkillUpgrades"));
    text += AbilityMods(*ability);
    text += "\n";
    // Held in a local because the iterators from find and end must come from the same container.
    const auto modifications = skills->SkillModifications();
    if (auto found = modifications.find(slot); found != modifications.end())
        for (const Player::SkillModificationSO* modification : found->second)
            if (modification && modification->showOnDetails)
                text += Engine::Format("<color=#26E8FF>{0}</color> {1}\n",
                                       Utils::LocalizeString(modification->modificationNameKey, "Table_SkillUpgrades"),
                                       Utils::LocalizeString("Unlocked", "Table_SkillUpgrades"));

    // A slot without upgrades keeps the upgrades string empty from the clear above.
    if (const Player::CharacterSkillUpgrade* upgrade = skills->FindUpgrades(slot)) {
        if (Engine::Text* title = upgradesTitle.get()) title->SetText(Utils::LocalizeString("SkillUpgrades", "Table_SkillUpgrades"));
        skillUpgradesBuilder_ = UpgradeLines(*upgrade);
    }
    Write();
}

// The dodge ability comes from the character details, not the skill manager, and supplies its
// whole description itself. It has no upgrade lines, so their title is blanked along with the
// text.
void SkillDetailsDisplay::SeeDodgeSkillDetails() {
    skillDetailsBuilder_.clear();
    skillUpgradesBuilder_.clear();
    if (details_ && details_->dodgeAbility) {
        const Abilities::Ability& dodge = *details_->dodgeAbility;
        if (Engine::Text* title = abilityName.get()) title->SetText(NameOf(dodge));
        skillDetailsBuilder_ = dodge.GetDescription();
    }
    if (Engine::Text* title = upgradesTitle.get()) title->SetText("");
    Write();
}

}  // namespace Duskreach::UI
