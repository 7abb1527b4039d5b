/*
 * Turns a designer's bundle into events, a merged bundle or tooltip text.
 * ApplyStateConditionEffect rolls each enabled condition by itself and raises an event on the
 * receiver's hub for each success, so one hit can leave several conditions or none. Merge combines
 * two bundles into a third, which goes through the same rolls and the same text. GetDescription
 * builds its lines with the small formatting helpers above it, which share one rule: a chance of
 * 100 or more is not written.
 */
#include "combat/condition_parameters.h"

#include "engine/core/chance.h"
#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "engine/core/object.h"
#include "engine/text/format.h"
#include "foundation/resources/game_resources.h"
#include "foundation/shared/settings.h"
#include "combat/utils.h"
#include "foundation/resources/resource_lookups.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Combat {

// The chance is not clamped. A merged chance such as 60 + 70 = 130 succeeds on every draw, because
// draws stop at 100.
bool ConditionParameters::CanApplyCondition(float chance) { return Engine::RollPercent(chance); }

void ConditionParameters::ApplyStateConditionEffect(CombatEvents* receiver, EntityStats* applier) const {
    // Leaves before any draw, so a hit without a receiver does not advance the random sequence.
    if (!receiver) return;
    const Engine::Vec3 zero{};
    // The flag is tested first, so a disabled condition costs no draw. Moving the roll ahead of
    // the flag would shift the results of all the rolls after it.
    if (canStun && CanApplyCondition(stunChance))
        receiver->InvokeConditionAppliedEvent(ConditionType::Stun, stunDuration, 0.f, zero, nullptr);
    // The applier is tested after the roll, so an enabled knock-back uses its draw even when there
    // is nobody to push from. The position passed is the applier's, not a direction.
    if (canKnockback && CanApplyCondition(knockbackChance) && applier)
        receiver->InvokeConditionAppliedEvent(ConditionType::Knockback, knockbackDuration, knockbackForce,
                                              applier->object().position(), nullptr);
    if (canRoot && CanApplyCondition(rootChance))
        receiver->InvokeConditionAppliedEvent(ConditionType::Root, rootDuration, 0.f, zero, nullptr);
    // The factor is kept in percent and sent as a fraction: 30 goes out as 0.3. Its sign is passed
    // on unchanged.
    if (canSlow && CanApplyCondition(slowChance))
        receiver->InvokeConditionAppliedEvent(ConditionType::Slow, slowDuration, slowFactor / 100.f, zero, nullptr);
    // Sap carries neither a duration nor a value; the event holds only its type.
    if (canSap && CanApplyCondition(sapChance))
        receiver->InvokeConditionAppliedEvent(ConditionType::Sap, 0.f, 0.f, zero, nullptr);
    // Poison, bleed and decay send their stack count in the value argument and leave the duration
    // at 0. They also pass the applier, which the conditions above leave null.
    if (canPoison && CanApplyCondition(poisonChance))
        receiver->InvokeConditionAppliedEvent(ConditionType::Poison, 0.f, static_cast<float>(poisonStacks), zero, applier);
    if (canBleed && CanApplyCondition(bleedChance))
        receiver->InvokeConditionAppliedEvent(ConditionType::Bleed, 0.f, static_cast<float>(bleedStacks), zero, applier);
    if (canDecay && CanApplyCondition(decayChance))
        receiver->InvokeConditionAppliedEvent(ConditionType::Decay, 0.f, static_cast<float>(decayStacks), zero, applier);
    // A single draw decides for the whole list: either every stat change is raised, each with the
    // same duration, or none is.
    if (canDebuff && CanApplyCondition(debuffChance))
        for (const StatBoost& d : debuffStats) receiver->InvokeStatChangeAppliedEvent(d.stat, d.boostValue, debuffDuration);
}

// Neither input is changed. The result is built field by field, so a field added to the class must
// be added here too, or a merged bundle falls back to its default.
ConditionParameters ConditionParameters::Merge(const ConditionParameters* conditions) const {
    if (!conditions) return *this;
    const ConditionParameters& o = *conditions;
    ConditionParameters m;
    m.canStun = canStun || o.canStun;
    m.stunDuration = std::max(stunDuration, o.stunDuration);
    // Chances add up and may pass 100: 60 and 50 give 110, which cannot fail its roll and is left
    // out of the tooltip.
    m.stunChance = stunChance + o.stunChance;
    m.canKnockback = canKnockback || o.canKnockback;
    m.knockbackDuration = std::max(knockbackDuration, o.knockbackDuration);
    m.knockbackForce = std::max(knockbackForce, o.knockbackForce);
    m.knockbackChance = knockbackChance + o.knockbackChance;
    m.canRoot = canRoot || o.canRoot;
    m.rootDuration = std::max(rootDuration, o.rootDuration);
    m.rootChance = rootChance + o.rootChance;
    m.canSlow = canSlow || o.canSlow;
    m.slowDuration = std::max(slowDuration, o.slowDuration);
    m.slowFactor = std::max(slowFactor, o.slowFactor);
    m.slowChance = slowChance + o.slowChance;
    m.canSap = canSap || o.canSap;
    m.sapChance = sapChance + o.sapChance;
    m.canPoison = canPoison || o.canPoison;
    m.poisonChance = poisonChance + o.poisonChance;
    m.poisonStacks = poisonStacks + o.poisonStacks;
    m.canBleed = canBleed || o.canBleed;
    m.bleedChance = bleedChance + o.bleedChance;
    m.bleedStacks = bleedStacks + o.bleedStacks;
    m.canDecay = canDecay || o.canDecay;
    m.decayChance = decayChance + o.decayChance;
    m.decayStacks = decayStacks + o.decayStacks;
    m.canDebuff = canDebuff || o.canDebuff;
    m.debuffStats = Combat::Utils::MergeStatBoosts(o.debuffStats, debuffStats);
    // The merged list has one duration, so the entries of the shorter bundle last as long as those
    // of the longer one.
    m.debuffDuration = std::max(debuffDuration, o.debuffDuration);
    m.debuffChance = debuffChance + o.debuffChance;
    return m;
}

namespace {

std::string Label(std::string_view key) { return Foundation::Utils::LocalizeString(key, Foundation::Settings::statsTableDb); }

// "RRGGBB" of a colour, each channel clamped to 0..1.
std::string Hex(Engine::Color c) {
    // Clamping comes before scaling because a channel above 1 could need three hex digits and
    // break the six-digit colour. For example, 0.2 becomes 51, written 33, and 1 becomes FF.
    auto channel = [](float v) { return Engine::RoundToInt(static_cast<double>(std::clamp(v, 0.f, 1.f)) * 255.0); };
    return Engine::Format("{0:X2}{1:X2}{2:X2}", channel(c.r), channel(c.g), channel(c.b));
}

// A chance of 25 and a duration of 2 read, without the colour tags, as 25%, the label, 2 and the
// word for seconds.
std::string TimedLine(float chance, float duration, std::string_view key) {
    if (chance < 100.f)
        return Engine::Format("<color=#FF2DCA>{0}%</color> {2}: <color=#FF2DCA>{1}</color> {3}\n", chance, duration, Label(key),
                              Label("Seconds"));
    // Placeholders go by index, so the chance is still passed as argument 0 though this text does
    // not use it. Dropping it would renumber the others.
    return Engine::Format("{2}: <color=#FF2DCA>{1}</color> {3}\n", chance, duration, Label(key), Label("Seconds"));
}

std::string StackLine(const std::string& hex, float chance, int stacks, std::string_view key) {
    if (chance < 100.f)
        return Engine::Format("<color=#{0}>{1}%</color> {3}: <color=#{0}>{2}</color> {4}\n", hex, chance, stacks, Label(key),
                              Label("Stacks"));
    return Engine::Format("{3}: <color=#{0}>{2}</color> {4}\n", hex, chance, stacks, Label(key), Label("Stacks"));
}

}  // namespace

// The text opens with a line break and each line ends with one, so a bundle with nothing to
// describe returns a lone line break, not an empty string.
std::string ConditionParameters::GetDescription() const {
    std::string text = "\n";
    if (canStun) text += TimedLine(stunChance, stunDuration, "Stun");
    if (canKnockback) text += TimedLine(knockbackChance, knockbackDuration, "Knockback");
    if (canRoot) text += TimedLine(rootChance, rootDuration, "Root");
    if (canSlow) {
        // The tooltip shows the size of the slow without its sign: -30 reads as 30%.
        const float factor = std::fabs(slowFactor);
        if (slowChance < 100.f)
            text += Engine::Format("<color=#FF2DCA>{0}%</color> {3}: <color=#FF2DCA>{1}%</color> | <color=#FF2DCA>{2}</color> {4}\n",
                                   slowChance, factor, slowDuration, Label("Slow"), Label("Seconds"));
        else
            text += Engine::Format("{3}: <color=#FF2DCA>{1}%</color> | <color=#FF2DCA>{2}</color> {4}\n", slowChance, factor,
                                   slowDuration, Label("Slow"), Label("Seconds"));
    }
    if (canPoison || canBleed || canDecay) {
        const Foundation::FeedbackTextSettings& colours = Foundation::GameResources::Instance().feedbackTextConfig;
        if (canPoison) text += StackLine(Hex(colours.poisonDamageColor), poisonChance, poisonStacks, "Poison");
        if (canBleed) text += StackLine(Hex(colours.bleedDamageColor), bleedChance, bleedStacks, "Bleed");
        if (canDecay) text += StackLine(Hex(colours.decayDamageColor), decayChance, decayStacks, "Decay");
    }
    // An enabled debuff with an empty list writes nothing, not even its heading.
    if (canDebuff && !debuffStats.empty()) {
        if (debuffChance < 100.f)
            text += Engine::Format("{2}: {3} <color=#FFB51F>{0}</color> {4} | {5}: <color=#FFB51F>{1}%</color>\n", debuffDuration,
                                   debuffChance, Label("Debuff"), Label("Duration"), Label("Seconds"), Label("Chance"));
        else
            text += Engine::Format("{1}: {2} <color=#FFB51F>{0}</color> {3}\n", debuffDuration, Label("Debuff"), Label("Duration"),
                                   Label("Seconds"));
        for (const StatBoost& d : debuffStats) {
            const bool perSecond = d.stat == Stats::MP_REGEN || d.stat == Stats::HP_REGEN;
            // The format has a part each for positive, negative and zero values. A regeneration
            // change of 5 reads +5/s, while -12.5 on another stat reads -12.5%.
            const std::string value = Engine::Format(perSecond ? "{0:+#;-#;0}/s" : "{0:+0.0;-0.0;0.0}%", d.boostValue);
            text += Engine::Format("<color=#FF2DCA>{0}</color>: <color=#FF2DCA>{1}</color>\n",
                                   Foundation::GetStatText(d.stat, Foundation::Utils::StatPercentage(d.stat)), value);
        }
    }
    return text;
}

}  // namespace Duskreach::Combat
