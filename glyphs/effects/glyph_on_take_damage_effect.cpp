/*
 * Answers hits on the current character, on a chance, by returning damage, buffing the character
 * and afflicting the attacker. The component subscribes to the character's combat hub, and
 * HandleTakeDamage reads the attacker and the amount from the reported hit. A successful roll
 * starts the rest before the answers, which then run in a fixed order: reflect, retaliate, buff,
 * debuff. Each answer has its own switch.
 */
#include "glyphs/effects/glyph_on_take_damage_effect.h"

#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/text/format.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

void GlyphOnTakeDamageEffect::ApplyGlyphEffect(Engine::Object& anchor, int) const {
    CreateEffectObject<GlyphOnTakeDamageComponent>(anchor, "OnTakeDamageGlyphEffect").InitializeComponent(*this);
}

void GlyphOnTakeDamageComponent::InitializeComponent(const GlyphOnTakeDamageEffect& effect) {
    // Begin finds the character whose hub is used below; without either, nothing is subscribed.
    Begin();
    _effect = &effect;
    if (Player::Character* c = _character.get())
        if (Combat::CombatEvents* hub = c->combatEvents.get())
            listening_ += hub->OnTakeDamage.Subscribe(this, &GlyphOnTakeDamageComponent::HandleTakeDamage);
}

void GlyphOnTakeDamageComponent::HandleTakeDamage(float, int, const Combat::DamageResult& hit) {
    // The order matters: during a rest the chance is not rolled at all, and a failed roll starts
    // no rest.
    if (_onCooldown || !_effect || !GlyphChance(_effect->chanceToTrigger)) return;
    // Starting here rather than at the end means the rest is already under way when the answers
    // below deal their damage.
    StartCooldown(_effect->cooldown);
    Player::Character* character = _character.get();
    if (!character) return;
    const GlyphOnTakeDamageEffect& e = *_effect;
    Combat::EntityStats* attacker = hit.caster.get();
    Combat::EntityStats* self = character->entityStats.get();
    // The roles swap: the character becomes the caster and the attacker the target. Damage type
    // and the ranged and critical marks carry over from the incoming hit.
    if (e.reflect && IsAlive(attacker))
        LandHit(Combat::DamageResult(self, attacker, PercentOf(e.reflectPercent, static_cast<float>(hit.damageAmount)), hit.damageType,
                                     hit.ranged, hit.isCritical, false),
                false, Player::PassiveCategory::None);
    // Life is tested again because the reflected part may just have killed the attacker.
    if (e.retaliate && IsAlive(attacker)) LandHit(HitFrom(e.retaliateDamage, self, attacker), false, Player::PassiveCategory::None);
    if (e.buffSelf) ApplyBuffs(e.buffSelfParameters, *character, "Buff parameters are not set for ", object().name());
    // Only the attacker's presence is tested here, not its life; the conditions are optional and
    // are checked before use.
    if (e.debuffAttacker && attacker && e.attackerConditions)
        if (Combat::CombatEvents* hub = attacker->object().GetComponent<Combat::CombatEvents>())
            e.attackerConditions->ApplyStateConditionEffect(hub, self);
}

std::string GlyphOnTakeDamageEffect::GetEffectDescription(int) const {
    std::string text = Engine::Format(GlyphText(onTakeDamageKey), chanceToTrigger) + "\n";
    if (reflect) text += Engine::Format(GlyphText(reflectKey), reflectPercent) + "\n";
    // retaliateDamage is a plain member, so the flag alone is enough here, unlike the two optional
    // sets below.
    if (retaliate) text += GlyphText(retaliateKey) + ":\n" + retaliateDamage.GetDescription();
    if (buffSelf && buffSelfParameters) text += GlyphText(buffSelfKey) + ":\n" + buffSelfParameters->GetDescription() + "\n";
    if (debuffAttacker && attackerConditions) text += Engine::Format("{0}:\n", GlyphText("Apply")) + attackerConditions->GetDescription() + "\n";
    return text + CooldownLine(cooldown);
}

void from_json(const Engine::Json& json, GlyphOnTakeDamageEffect& effect) {
    using Engine::JsonDetail::ReadMember;
    effect.ReadGlyphFields(json);
    ReadMember(json, "cooldown", effect.cooldown);
    ReadMember(json, "chanceToTrigger", effect.chanceToTrigger);
    ReadMember(json, "reflect", effect.reflect);
    ReadMember(json, "reflectPercent", effect.reflectPercent);
    ReadMember(json, "retaliate", effect.retaliate);
    ReadMember(json, "retaliateDamage", effect.retaliateDamage);
    ReadMember(json, "buffSelf", effect.buffSelf);
    ReadMember(json, "buffSelfParameters", effect.buffSelfParameters);
    ReadMember(json, "debuffAttacker", effect.debuffAttacker);
    ReadMember(json, "attackerConditions", effect.attackerConditions);
    ReadMember(json, "onTakeDamageKey", effect.onTakeDamageKey);
    ReadMember(json, "reflectKey", effect.reflectKey);
    ReadMember(json, "retaliateKey", effect.retaliateKey);
    ReadMember(json, "buffSelfKey", effect.buffSelfKey);
}

}  // namespace Duskreach::Glyphs::Effects
