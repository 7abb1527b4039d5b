/*
 * Watches the current character's health and, at or below a threshold, grants evasion, buffs and a
 * shield bought with mana, then rests. ApplyGlyphEffect creates the component, which subscribes to
 * the character's own combat hub; HandleHpChanged then makes each enabled answer in turn. The
 * shield is a routine that raises an amount, waits, and raises its negative.
 */
#include "glyphs/effects/glyph_low_hp_effect.h"

#include "combat/combat_events.h"
#include "combat/mana.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

namespace {

// The shield's removal runs only when the routine reaches its end.
Engine::Routine ManaShield(Engine::Handle<Combat::CombatEvents> hub, int amount, float seconds) {
    if (Combat::CombatEvents* h = hub.get()) h->InvokeShieldRaisedEvent(amount);
    co_await Engine::WaitSeconds(seconds);
    // The hub is looked up again because it may have gone during the wait. The same amount with
    // its sign turned takes the shield back: 61 raised, then -61.
    if (Combat::CombatEvents* h = hub.get()) h->InvokeShieldRaisedEvent(-amount);
}

}  // namespace

void GlyphLowHpEffect::ApplyGlyphEffect(Engine::Object& anchor, int level) const {
    CreateEffectObject<GlyphLowHpComponent>(anchor, "LowHpGlyphEffect").InitializeComponent(*this, level);
}

void GlyphLowHpComponent::InitializeComponent(const GlyphLowHpEffect& effect, int) {
    // Begin sets _character, which the subscription below reads, so it has to run first.
    Begin();
    _effect = &effect;
    // Percents become fractions to match healthPercent: 30 is stored as 0.3. Both are fixed here,
    // while the other settings are read when the effect fires.
    _hpThreshold = effect.hpPercentThreshold / 100.f;
    _mpPercentValue = effect.manaPercentValue / 100.f;
    if (Player::Character* c = _character.get())
        if (Combat::CombatEvents* hub = c->combatEvents.get())
            listening_ += hub->OnHpChanged.Subscribe(this, &GlyphLowHpComponent::HandleHpChanged);
}

void GlyphLowHpComponent::End() {
    GlyphListeningComponent::End();
    _manaShieldCoroutine.Kill();
}

void GlyphLowHpComponent::HandleHpChanged(float healthPercent, int) {
    // Only the level is compared, not the direction, so a rise that stays at or below the
    // threshold also sets it off.
    if (_onCooldown || !_effect || healthPercent > _hpThreshold) return;
    Player::Character* character = _character.get();
    if (!character) return;
    const GlyphLowHpEffect& e = *_effect;
    Combat::CombatEvents* hub = character->combatEvents.get();
    if (e.gainEvasion && hub) hub->InvokeEvadeEvent(e.evasionDuration);
    if (e.gainBuff) ApplyBuffs(e.buffParameters, *character, "Buff parameters are not set for ", object().name());
    if (e.manaShield && hub)
        if (Combat::Mana* mana = character->mana.get()) {
            // Worked out before ConsumeMana lowers the figure it is based on. The cast drops the
            // fraction: 30 percent of 205 mana is 61.5, so 61 is paid and 61 is raised.
            const int amount = static_cast<int>(_mpPercentValue * static_cast<float>(mana->GetCurrentMp()));
            _manaShieldCoroutine.Kill();
            mana->ConsumeMana(amount);
            _manaShieldCoroutine = Engine::Routines::Start(*this, ManaShield(hub, amount, e.manaShieldDuration));
        }
    StartCooldown(e.effectCd);
}

std::string GlyphLowHpEffect::GetEffectDescription(int) const {
    std::string text = Engine::Format("{2} <color=#34FF4B>{0:N1}%</color> ({3}: <color=#FF2DCA>{1:N1}s</color>): \n", hpPercentThreshold,
                                      effectCd, GlyphText("Glyphs_HpBelow"), StatsText("Cooldown"));
    if (gainEvasion) text += Engine::Format("{1}: <color=#FF2DCA>{0:N1}s</color>\n", evasionDuration, GlyphText("Glyphs_GainEvasion"));
    // manaShieldKey names a text template that receives the percent as argument 0 and the duration
    // as argument 1.
    if (manaShield) text += Engine::Format(GlyphText(manaShieldKey), manaPercentValue, manaShieldDuration) + "\n";
    if (gainBuff && buffParameters) text += buffParameters->GetDescription();
    return text;
}

void from_json(const Engine::Json& json, GlyphLowHpEffect& effect) {
    using Engine::JsonDetail::ReadMember;
    effect.ReadGlyphFields(json);
    ReadMember(json, "hpPercentThreshold", effect.hpPercentThreshold);
    ReadMember(json, "effectCd", effect.effectCd);
    ReadMember(json, "gainEvasion", effect.gainEvasion);
    ReadMember(json, "evasionDuration", effect.evasionDuration);
    ReadMember(json, "gainBuff", effect.gainBuff);
    ReadMember(json, "buffParameters", effect.buffParameters);
    ReadMember(json, "manaShield", effect.manaShield);
    ReadMember(json, "manaShieldDuration", effect.manaShieldDuration);
    ReadMember(json, "manaPercentValue", effect.manaPercentValue);
    ReadMember(json, "manaShieldKey", effect.manaShieldKey);
}

}  // namespace Duskreach::Glyphs::Effects
