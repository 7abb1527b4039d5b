/*
 * Answers an applied element with a buff, a heal or a delayed hit. The component listens to a
 * game-wide event, so its handler first narrows each event by cooldown, by who was struck and by
 * which element. Only an event that passes every filter runs the enabled answers and starts the
 * cooldown. The buff and the heal go to the glyph's character, even when the element landed on
 * someone else.
 */
#include "glyphs/effects/glyph_element_effect.h"

#include "combat/element.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "glyphs/effects/glyph_element_by_auto_effect.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

void GlyphElementEffect::ApplyGlyphEffect(Engine::Object& anchor, int level) const {
    CreateEffectObject<GlyphElementComponent>(anchor, "ElementGlyphEffect").InitializeComponent(*this, level);
}

// The level is accepted but not used, so a higher node level changes nothing in the answers.
void GlyphElementComponent::InitializeComponent(const GlyphElementEffect& effect, int) {
    Begin();
    _glyphElementEffect = &effect;
    listening_ += Foundation::GameStaticEvents::OnElementApplied.Subscribe(this, &GlyphElementComponent::HandleElementApplied);
}

void GlyphElementComponent::HandleElementApplied(const Combat::Element* element, Combat::ElementHandler* target, Combat::EntityStats*) {
    if (_onCooldown || !_glyphElementEffect || !element || !target) return;
    Player::Character* character = _character.get();
    if (!character) return;
    const GlyphElementEffect& e = *_glyphElementEffect;
    // Compares handler identity. A character without an element handler never matches, because
    // target is known not to be null here, so every event then counts as landing on another.
    const bool onCharacter = target == character->elementHandler.get();
    // The two flags must agree: a node with onSelf ignores elements on others, and a node without
    // it ignores those on the character.
    if (onCharacter != e.onSelf) return;
    // None in the effect works as a wildcard; otherwise Burn-like or other kinds must equal the
    // chosen element exactly.
    if (e.element != Combat::ElementType::None && e.element != element->elementType) return;
    if (e.applyBuff) ApplyBuffs(e.buffParameters, *character, "Buff parameters are not set for ", object().name());
    if (e.heal) HealPercentOfMax(*character, e.healthPercent);
    if (!e.onSelf && e.applyDamage) {
        Combat::EntityStats* victim = target->object().GetComponent<Combat::EntityStats>();
        // The victim needs stats, must be a known enemy and must be alive now; failing that, only
        // the hit is skipped. HitFrom calculates the damage at once, before the wait, so later
        // changes to the caster's stats do not alter it, while the victim's life is tested again
        // on landing.
        if (victim && EnemyOf(victim) && IsAlive(victim))
            Run(DelayedHit(HitFrom(e.damageParameters, character->entityStats.get(), victim), true, Player::PassiveCategory::None));
    }
    // An event turned away by a filter returns earlier and does not reach this line, so it costs
    // no cooldown.
    StartCooldown(e.cooldown);
}

std::string GlyphElementEffect::GetEffectDescription(int) const {
    // The wildcard None gets its own label, since it stands for a match with any element and not
    // for a lack of one.
    const std::string elementText = element == Combat::ElementType::None ? GlyphText("AnyElement") : ColouredElementName(element);
    std::string text = Engine::Format(GlyphText(elementKey), elementText, GlyphText(onSelf ? "ToYou" : "ToAnEnemy"), cooldown) + "\n";
    // The buff text is added only when the bundle exists, which also keeps the optional from being
    // dereferenced while empty.
    if (applyBuff && buffParameters) text += buffParameters->GetDescription();
    if (heal) text += Engine::Format(GlyphText(healKey), healthPercent) + "\n";
    if (applyDamage) text += GlyphText(damageKey) + "\n" + damageParameters.GetDescription();
    return text;
}

void from_json(const Engine::Json& json, GlyphElementEffect& effect) {
    using Engine::JsonDetail::ReadMember;
    effect.ReadGlyphFields(json);
    ReadMember(json, "onSelf", effect.onSelf);
    ReadMember(json, "element", effect.element);
    ReadMember(json, "cooldown", effect.cooldown);
    ReadMember(json, "applyBuff", effect.applyBuff);
    ReadMember(json, "buffParameters", effect.buffParameters);
    ReadMember(json, "heal", effect.heal);
    ReadMember(json, "healthPercent", effect.healthPercent);
    ReadMember(json, "applyDamage", effect.applyDamage);
    ReadMember(json, "damageParameters", effect.damageParameters);
    ReadMember(json, "elementKey", effect.elementKey);
    ReadMember(json, "healKey", effect.healKey);
    ReadMember(json, "damageKey", effect.damageKey);
}

}  // namespace Duskreach::Glyphs::Effects
