/*
 * Turns a dodge into a set of optional rewards. Applying the effect puts a new child object with a
 * component under the anchor, and that component subscribes to the skill event of its character.
 * When a dodge arrives off cooldown and the chance roll lands, each enabled reward runs in turn
 * and the cooldown starts. The component works from a pointer to the effect, so the effect must
 * outlive it.
 */
#include "glyphs/effects/glyph_dodge_effect.h"

#include "combat/combat_events.h"
#include "combat/motion_events.h"
#include "combat/stamina.h"
#include "engine/text/format.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

void GlyphDodgeEffect::ApplyGlyphEffect(Engine::Object& anchor, int) const {
    CreateEffectObject<GlyphDodgeComponent>(anchor, "DodgeGlyphEffect").InitializeComponent(*this);
}

// Without a character, or without its combat events, nothing is subscribed and the component stays
// silent with no error logged.
void GlyphDodgeComponent::InitializeComponent(const GlyphDodgeEffect& effect) {
    Begin();
    _effect = &effect;
    if (Player::Character* c = _character.get())
        if (Combat::CombatEvents* hub = c->combatEvents.get())
            listening_ += hub->OnPerformSkill.Subscribe(this, &GlyphDodgeComponent::HandlePerformSkill);
}

void GlyphDodgeComponent::HandlePerformSkill(Player::SkillAction action, Engine::Vec3, int) {
    // The cooldown is tested before the roll, so a dodge made while resting uses up no chance
    // draw.
    if (action != Player::SkillAction::Dodge || _onCooldown || !_effect) return;
    // A failed chance does not rest the effect.
    if (!GlyphChance(_effect->chanceToTrigger)) return;
    Player::Character* character = _character.get();
    if (!character) return;
    const GlyphDodgeEffect& e = *_effect;
    // The rewards are independent of each other: a missing stamina part skips the refund alone,
    // and the steps below still run.
    if (e.refundStamina)
        if (Combat::Stamina* stamina = character->stamina.get()) stamina->ReplenishStamina(e.staminaRefundAmount);
    if (e.heal) HealPercentOfMax(*character, e.healPercent);
    if (e.recoverMp) GainManaPercentOfMax(*character, e.recoverMpPercent);
    // With applyBuffs set but no bundle, this logs the missing text with the object's name and
    // returns, so the dodge event and the cooldown still follow.
    if (e.applyBuffs) ApplyBuffs(e.buffs, *character, "BuffParameters not set for ", object().name());
    if (e.extendDodgeDuration)
        if (Combat::MotionEvents* motion = character->motionEvents.get()) motion->InvokeDodgeEvent(e.extendedDuration);
    // Reached after any landed roll with a live character, even when no reward flag is set or a
    // reward found nothing to act on.
    StartCooldown(e.cooldown);
}

std::string GlyphDodgeEffect::GetEffectDescription(int) const {
    std::string text = Engine::Format(GlyphText(dodgeKey), chanceToTrigger) + "\n";
    if (refundStamina) text += Engine::Format(GlyphText(refundStaminaKey), staminaRefundAmount) + "\n";
    if (heal) text += Engine::Format(GlyphText(healKey), healPercent) + "\n";
    if (recoverMp) text += Engine::Format(GlyphText(recoverMpKey), recoverMpPercent) + "\n";
    // A missing bundle is left out of the text without a log, unlike the trigger, which reports
    // it.
    if (applyBuffs && buffs) text += GlyphText(applyBuffsKey) + ":\n" + buffs->GetDescription() + "\n";
    return text + CooldownLine(cooldown);
}

void from_json(const Engine::Json& json, GlyphDodgeEffect& effect) {
    using Engine::JsonDetail::ReadMember;
    effect.ReadGlyphFields(json);
    ReadMember(json, "chanceToTrigger", effect.chanceToTrigger);
    ReadMember(json, "cooldown", effect.cooldown);
    ReadMember(json, "refundStamina", effect.refundStamina);
    ReadMember(json, "staminaRefundAmount", effect.staminaRefundAmount);
    ReadMember(json, "heal", effect.heal);
    ReadMember(json, "healPercent", effect.healPercent);
    ReadMember(json, "recoverMp", effect.recoverMp);
    ReadMember(json, "recoverMpPercent", effect.recoverMpPercent);
    ReadMember(json, "applyBuffs", effect.applyBuffs);
    ReadMember(json, "buffs", effect.buffs);
    ReadMember(json, "extendDodgeDuration", effect.extendDodgeDuration);
    ReadMember(json, "extendedDuration", effect.extendedDuration);
    ReadMember(json, "dodgeKey", effect.dodgeKey);
    ReadMember(json, "refundStaminaKey", effect.refundStaminaKey);
    ReadMember(json, "healKey", effect.healKey);
    ReadMember(json, "recoverMpKey", effect.recoverMpKey);
    ReadMember(json, "applyBuffsKey", effect.applyBuffsKey);
}

}  // namespace Duskreach::Glyphs::Effects
