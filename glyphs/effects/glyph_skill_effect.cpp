/*
 * Rewards the use of skills in slots A, B and C with healing, buffs or both. The settings choose
 * one trigger at the start: damage dealt to an enemy, or the execution of an ability. Both
 * handlers pass through Triggers, which filters the slot and checks the cooldown and the pointers;
 * they then act and start the cooldown.
 */
#include "glyphs/effects/glyph_skill_effect.h"

#include "combat/health.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

void GlyphSkillEffect::ApplyGlyphEffect(Engine::Object& anchor, int) const {
    CreateEffectObject<GlyphSkillComponent>(anchor, "SkillGlyphEffect").InitializeComponent(*this);
}

void GlyphSkillComponent::InitializeComponent(const GlyphSkillEffect& effect) {
    Begin();
    _effect = &effect;
    // Decided once, so switching onSkillDamage afterwards has no effect until the component is
    // initialised again.
    if (effect.onSkillDamage)
        listening_ += Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GlyphSkillComponent::HandleEnemyDamaged);
    else
        listening_ += Foundation::GameStaticEvents::OnAbilityExecuted.Subscribe(this, &GlyphSkillComponent::HandleAbilityExecuted);
}

bool GlyphSkillComponent::Triggers(Player::SkillAction action) const {
    // Slot D is the ultimate and does not count.
    const bool slot = action == Player::SkillAction::A || action == Player::SkillAction::B || action == Player::SkillAction::C;
    // Both handlers dereference _effect and _character right after a true answer, so these tests
    // must stay here.
    return slot && !_onCooldown && _effect && _character;
}

void GlyphSkillComponent::HandleEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& hit, Combat::ReactionType,
                                             Player::PassiveCategory, Player::SkillAction action) {
    if (!Triggers(action)) return;
    Player::Character& character = *_character.get();
    if (_effect->spellVamp)
        if (Combat::Health* health = character.health.get())
            health->Heal(static_cast<float>(PercentOf(_effect->spellVampPercent, static_cast<float>(hit.damageAmount))),
                         Combat::HealType::HealFromAbility);
    if (_effect->applyBuff) ApplyBuffs(_effect->buffs, character, "No buffs found for ", object().name());
    // If one skill reports damage to three enemies in quick succession, the first report takes the
    // reward and the next two meet the running cooldown.
    StartCooldown(_effect->cooldown);
}

void GlyphSkillComponent::HandleAbilityExecuted(Player::SkillAction action) {
    if (!Triggers(action)) return;
    // No damage figure reaches this handler, so spellVamp plays no part here.
    if (_effect->applyBuff) ApplyBuffs(_effect->buffs, *_character.get(), "No buffs found for ", object().name());
    StartCooldown(_effect->cooldown);
}

std::string GlyphSkillEffect::GetEffectDescription(int) const {
    std::string text = Engine::Format("{0}:\n", GlyphText(onSkillDamage ? "Glyphs_OnSkillDamage" : "Glyphs_OnSkillCast"));
    if (spellVamp) text += Engine::Format("{1}: <color=#FFB51F>{0}%</color>\n", spellVampPercent, StatsText("SPELLVAMP"));
    // The parameters may be absent even when applyBuff is set, so both are tested.
    if (applyBuff && buffs) text += Engine::Format("{0}:\n", GlyphText("Apply")) + buffs->GetDescription() + "\n";
    return text + CooldownLine(cooldown);
}

void from_json(const Engine::Json& json, GlyphSkillEffect& effect) {
    using Engine::JsonDetail::ReadMember;
    // The quoted names below are keys in the stored data; a member can be renamed freely, but a
    // key must keep matching that data.
    effect.ReadGlyphFields(json);
    ReadMember(json, "cooldown", effect.cooldown);
    ReadMember(json, "onSkillDamage", effect.onSkillDamage);
    ReadMember(json, "spellVamp", effect.spellVamp);
    ReadMember(json, "spellVampPercent", effect.spellVampPercent);
    ReadMember(json, "applyBuff", effect.applyBuff);
    ReadMember(json, "buffs", effect.buffs);
}

}  // namespace Duskreach::Glyphs::Effects
