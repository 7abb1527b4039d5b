/*
 * Adds extra hits, buffs and recovery to basic attacks through a component that listens for
 * damaged enemies. The effect holds the settings and creates the component; the component keeps a
 * pointer back to it and reads the settings at each hit. A qualifying hit makes its chance rolls,
 * applies the last-combo rewards and then starts the cooldown, during which further hits are
 * ignored.
 */
#include "glyphs/effects/glyph_basic_attacks_effect.h"

#include "combat/health.h"
#include "combat/mana.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

void GlyphBasicAttacksEffect::ApplyGlyphEffect(Engine::Object& anchor, int) const {
    CreateEffectObject<GlyphBasicAttacksComponent>(anchor, "BasicAttacksGlyphEffect").InitializeComponent(*this);
}

// The effect is borrowed, not copied, so it has to outlive the component. It is set before
// subscribing, so the handler has its settings from the first event.
void GlyphBasicAttacksComponent::InitializeComponent(const GlyphBasicAttacksEffect& effect) {
    Begin();
    _effect = &effect;
    listening_ += Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GlyphBasicAttacksComponent::HandleEnemyDamaged);
}

void GlyphBasicAttacksComponent::HandleEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& hit,
                                                    Combat::ReactionType, Player::PassiveCategory, Player::SkillAction action) {
    if (_onCooldown || !_effect) return;
    const bool lastCombo = action == Player::SkillAction::LastComboAttack;
    // The last attack of a combo arrives as its own action, so both values have to be let through;
    // skills and other damage neither trigger the effect nor start its cooldown.
    if (action != Player::SkillAction::NormalAttack && !lastCombo) return;
    // A target killed by this hit ends the handling here, before the rewards and the cooldown, so
    // the next basic attack can still trigger the effect.
    if (!IsAlive(hit.target.get())) return;
    const GlyphBasicAttacksEffect& e = *_effect;
    // The two chances are rolled independently, so one attack can cause both hits, either or
    // neither. The extra damage is worked out from this hit's damageAmount, while the double hit
    // is built from its own parameters.
    if (e.dealExtraDamage && GlyphChance(e.extraDamageChance))
        Run(DelayedHit(CopyHit(hit, PercentOf(e.extraDamageMultiplier, static_cast<float>(hit.damageAmount))), true,
                       Player::PassiveCategory::None));
    if (e.doubleHit && GlyphChance(e.chanceToDoubleHit))
        Run(DelayedHit(HitFrom(e.doubleHitParam, hit.caster.get(), hit.target.get()), true, Player::PassiveCategory::None));
    Player::Character* character = _character.get();
    if (character && lastCombo && e.buffOnLastCombo) ApplyBuffs(e.lastComboBuffs, *character, "BuffParameters null on ", object().name());
    // Needs the character but no roll: the last attack of the combo recovers even when both
    // chances above missed. A percentage of zero or less skips that resource.
    if (character && lastCombo && e.recoverOnLastCombo) {
        if (e.recoverHpPercent > 0.f) HealPercentOfMax(*character, e.recoverHpPercent);
        if (e.recoverMpPercent > 0.f) GainManaPercentOfMax(*character, e.recoverMpPercent);
    }
    // Missed chances still rest the effect.
    StartCooldown(e.cooldown);
}

std::string GlyphBasicAttacksEffect::GetEffectDescription(int) const {
    std::string text;
    if (dealExtraDamage) text += Engine::Format(GlyphText(extraDamageKey), extraDamageChance, extraDamageMultiplier) + "\n";
    if (doubleHit) text += Engine::Format(GlyphText(doubleHitKey), chanceToDoubleHit) + ":\n" + doubleHitParam.GetDescription();
    if (buffOnLastCombo && lastComboBuffs)
        text += Engine::Format("{1}: {0}\n", lastComboBuffs->GetDescription(), GlyphText(buffKey));
    // The heading appears whenever recovery is switched on, and each resource adds a line only if
    // its percentage is above zero.
    if (recoverOnLastCombo) {
        text += GlyphText("Glyphs_LastComboAttack") + ":\n";
        if (recoverHpPercent > 0.f) text += Engine::Format(GlyphText(recoverHpKey), recoverHpPercent) + "\n";
        if (recoverMpPercent > 0.f) text += Engine::Format(GlyphText(recoverMpKey), recoverMpPercent) + "\n";
    }
    return text + CooldownLine(cooldown);
}

// The strings match the field names, and existing data relies on them: renaming one here leaves
// its field unread.
void from_json(const Engine::Json& json, GlyphBasicAttacksEffect& effect) {
    using Engine::JsonDetail::ReadMember;
    effect.ReadGlyphFields(json);
    ReadMember(json, "cooldown", effect.cooldown);
    ReadMember(json, "dealExtraDamage", effect.dealExtraDamage);
    ReadMember(json, "extraDamageChance", effect.extraDamageChance);
    ReadMember(json, "extraDamageMultiplier", effect.extraDamageMultiplier);
    ReadMember(json, "doubleHit", effect.doubleHit);
    ReadMember(json, "chanceToDoubleHit", effect.chanceToDoubleHit);
    ReadMember(json, "doubleHitParam", effect.doubleHitParam);
    ReadMember(json, "buffOnLastCombo", effect.buffOnLastCombo);
    ReadMember(json, "lastComboBuffs", effect.lastComboBuffs);
    ReadMember(json, "recoverOnLastCombo", effect.recoverOnLastCombo);
    ReadMember(json, "recoverHpPercent", effect.recoverHpPercent);
    ReadMember(json, "recoverMpPercent", effect.recoverMpPercent);
    ReadMember(json, "extraDamageKey", effect.extraDamageKey);
    ReadMember(json, "doubleHitKey", effect.doubleHitKey);
    ReadMember(json, "buffKey", effect.buffKey);
    ReadMember(json, "recoverHpKey", effect.recoverHpKey);
    ReadMember(json, "recoverMpKey", effect.recoverMpKey);
}

}  // namespace Duskreach::Glyphs::Effects
