/*
 * Checks the texts of the skill details as plain strings with colour tags, without building a
 * canvas. Upgrade lines are cut into their values by a helper and compared by line index, while
 * stat totals are formatted straight from a stat and a number. The last test gives an ability
 * several steps that carry elements and conditions, and reads back the one text made from them.
 */
#include "ui/skill_details_display.h"

#include "abilities/ability.h"
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/condition_parameters.h"
#include "combat/element.h"
#include "player/character_skill_upgrade.h"
#include "ui/stat_display.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

using Combat::Stats;

// A step that adds an element and conditions, as an infusing effect does.
class ModsStep : public Abilities::AbilityEffects::AbilityEffect, public Abilities::AbilityEffects::IAbilityMods {
public:
    // The element is kept as a plain pointer and must outlive the step, while the conditions are
    // shared; either may be null.
    ModsStep(const Combat::Element* element, std::shared_ptr<const Combat::ConditionParameters> conditions)
        : element_(element), conditions_(std::move(conditions)) {}
    // Finishes inside the call, so the step takes no time.
    void StartEffect(const std::shared_ptr<Abilities::AbilityData>&, Abilities::AbilityEffects::EffectFinished finished) override { finished(); }
    const Combat::Element* GetElement() const override { return element_; }
    std::shared_ptr<const Combat::ConditionParameters> GetConditionParameters() const override { return conditions_; }

private:
    const Combat::Element* element_;
    std::shared_ptr<const Combat::ConditionParameters> conditions_;
};

// The line's value part, after its label.
std::vector<std::string> Values(const std::string& lines) {
    std::vector<std::string> out;
    std::size_t from = 0;
    // A line is cut at its first colon and blank. A blank line gives an empty value, and text
    // after the last newline is dropped: the lines "A: 1", "" and "B: 2", each ended by a newline,
    // give 1, empty and 2.
    for (std::size_t nl; (nl = lines.find('\n', from)) != std::string::npos; from = nl + 1) {
        const std::string line = lines.substr(from, nl - from);
        const std::size_t colon = line.find(": ");
        out.push_back(colon == std::string::npos ? line : line.substr(colon + 2));
    }
    return out;
}

TEST(SkillDetailsDisplayTest, UpgradeLinesAreColouredBySignAndTheReductionsShownInPercent) {
    Player::CharacterSkillUpgrade upgrade;
    upgrade.skillDamageParameters.baseDamage = 12.f;
    upgrade.skillDamageParameters.instanceCritChanceBonus = -2.5f;
    // A fraction, shown times 100 as +5.0%, whereas the critical chance above is already in
    // percent and is shown as it stands.
    upgrade.skillCooldownReduction = 0.05f;
    const std::string lines = SkillDetailsDisplay::UpgradeLines(upgrade);
    const std::vector<std::string> values = Values(SkillDetailsDisplay::UpgradeLines(upgrade));
    // Stops the test if there are too few lines, since the table below indexes up to 12.
    ASSERT_EQ(values.size(), 13u) << "twelve lines and a blank one before the reductions";
    const struct {
        std::size_t line;
        const char* value;
    } cases[] = {
        {0, "<color=#34FF4B>+12</color>"},       // base damage, whole
        {1, "<color=#FFFFFF>0.0%</color>"},      // multiplier
        {3, "<color=#D20003>-2.5%</color>"},     // critical chance
        {10, ""},                                // the gap
        {11, "<color=#34FF4B>+5.0%</color>"},    // cooldown reduction 0.05
        {12, "<color=#FFFFFF>0.0%</color>"},     // cost reduction
    };
    for (const auto& c : cases) EXPECT_EQ(values[c.line], c.value) << "line " << c.line;
}

TEST(SkillDetailsDisplayTest, StatTotalsCarryTheirSignAndUnit) {
    const struct {
        Stats stat;
        float value;
        const char* shown;
    } cases[] = {
        {Stats::HP_REGEN, 0.f, "0.0/s"},     {Stats::HP_REGEN, 1.26f, "+1.3/s"}, {Stats::MP_REGEN, -0.5f, "-0.5/s"},
        {Stats::CRIT, 12.34f, "+12.3%"},     {Stats::CD_REDUCTION, 0.f, "0.0%"}, {Stats::ATK, 57.f, "+57"},
        {Stats::HP, -3.f, "-3"},             {Stats::DEF, 0.f, "0"},
    };
    // Zero gets no plus sign. The rates and percentages are rounded to one decimal, so 1.26
    // becomes +1.3, while ATK, HP and DEF are shown whole.
    for (const auto& c : cases) EXPECT_EQ(StatDisplay::FormatTotal(c.stat, c.value), c.shown) << Combat::ToString(c.stat);
}

TEST(SkillDetailsDisplayTest, TheElementComesFromTheFirstStepThatHasOneAndTheConditionsAreMerged) {
    Combat::Element aqua;
    aqua.elementType = Combat::ElementType::Aqua;
    // In hex the channels are 00, 80 and FF: 0.5 x 255 = 127.5 is rounded up to 128.
    aqua.elementColor = {0.f, 0.5f, 1.f, 1.f};
    Combat::Element ignis;
    ignis.elementType = Combat::ElementType::Ignis;
    auto stun = std::make_shared<Combat::ConditionParameters>();
    stun->canStun = true;
    stun->stunChance = 100.f;
    stun->stunDuration = 1.f;
    auto root = std::make_shared<Combat::ConditionParameters>();
    root->canRoot = true;
    root->rootChance = 100.f;
    root->rootDuration = 2.f;

    Abilities::Ability ability;
    // The first step has conditions but no element, so the search has to go on to aqua; ignis
    // comes later and is left out.
    ability.abilityEffects = {std::make_shared<ModsStep>(nullptr, stun), std::make_shared<ModsStep>(&aqua, root),
                              std::make_shared<ModsStep>(&ignis, nullptr)};
    const std::string text = SkillDetailsDisplay::AbilityMods(ability);
    EXPECT_NE(text.find("<color=#0080FF>AQUA</color>"), std::string::npos) << text;
    EXPECT_EQ(text.find("IGNIS"), std::string::npos);
    // The expected conditions are built with Merge and GetDescription too, so a change in their
    // wording does not break this test.
    EXPECT_EQ(text, "\nApply <color=#0080FF>AQUA</color>\n" + stun->Merge(root.get()).GetDescription());

    Abilities::Ability plain;
    EXPECT_EQ(SkillDetailsDisplay::AbilityMods(plain), "") << "no element, no conditions: nothing";
}

}  // namespace
}  // namespace Duskreach::UI
