/*
 * Answers elemental reactions on one chosen side, either the player or an enemy. The component
 * listens to the game-wide reaction event, and HandleReaction drops reports for the other side
 * before choosing answers. On the player it can buff, heal and strike the applier; on an enemy it
 * can add a hit to the target. Hits are started as routines, while buffs and heals are requested
 * within the call.
 */
#include "glyphs/effects/glyph_reaction_effect.h"

#include "combat/entity_stats.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

void GlyphReactionEffect::ApplyGlyphEffect(Engine::Object& anchor, int) const {
    CreateEffectObject<GlyphReactionComponent>(anchor, "ReactionGlyphEffect").InitializeComponent(*this);
}

void GlyphReactionComponent::InitializeComponent(const GlyphReactionEffect& effect) {
    Begin();
    _effect = &effect;
    listening_ += Foundation::GameStaticEvents::OnReactionTriggered.Subscribe(this, &GlyphReactionComponent::HandleReaction);
}

void GlyphReactionComponent::HandleReaction(const Combat::Reaction*, Combat::EntityStats* applier, Combat::EntityStats* target) {
    // A missing target ends the call, since its object is read below; applier may be null and is
    // tested only where it is used.
    if (_onCooldown || !_effect || !target) return;
    Player::Character* character = _character.get();
    if (!character) return;
    const GlyphReactionEffect& e = *_effect;
    const bool onPlayer = target->object().CompareTag("Player");
    // With onSelf true, a reaction on an enemy compares false with true and returns, leaving the
    // cooldown unstarted.
    if (onPlayer != e.onSelf) return;
    if (e.onSelf) {
        if (e.buffOnReaction) ApplyBuffs(e.buffs, *character, "Buff parameters are not set for ", object().name());
        if (e.healOnReaction) HealPercentOfMax(*character, e.healPercent);
        if (e.retaliateOnReaction && applier && IsAlive(applier))
            Run(DelayedHit(HitFrom(e.retaliateDamage, character->entityStats.get(), applier), true, Player::PassiveCategory::None));
    } else if (e.damageOnReaction && EnemyOf(target) && IsAlive(target)) {
        Run(DelayedHit(HitFrom(e.damageParam, character->entityStats.get(), target), true, Player::PassiveCategory::None));
    }
    // Reached by every reaction that passes the checks above, so the cooldown starts even when no
    // answer was switched on.
    StartCooldown(e.cooldown);
}

std::string GlyphReactionEffect::GetEffectDescription(int) const {
    // The side's name is argument 0 but prints second, after the reaction label.
    std::string text = Engine::Format("{1} {0}, \n", GlyphText(onSelf ? "ToYou" : "ToAnEnemy"), GlyphText("Glyphs_Reaction"));
    if (!onSelf) text += GlyphText("AdditionalDmg") + "\n" + damageParam.GetDescription();
    // buffs is optional, so it is tested before it is dereferenced.
    if (buffOnReaction && buffs) text += GlyphText("ApplyBuffs") + ":\n" + buffs->GetDescription();
    if (healOnReaction) text += Engine::Format(GlyphText(healForKey), healPercent);
    if (retaliateOnReaction) text += GlyphText("Glyphs_Retaliate") + ":" + retaliateDamage.GetDescription();
    return text;
}

void from_json(const Engine::Json& json, GlyphReactionEffect& effect) {
    using Engine::JsonDetail::ReadMember;
    effect.ReadGlyphFields(json);
    ReadMember(json, "onSelf", effect.onSelf);
    ReadMember(json, "cooldown", effect.cooldown);
    ReadMember(json, "buffOnReaction", effect.buffOnReaction);
    ReadMember(json, "buffs", effect.buffs);
    ReadMember(json, "healOnReaction", effect.healOnReaction);
    ReadMember(json, "healPercent", effect.healPercent);
    ReadMember(json, "retaliateOnReaction", effect.retaliateOnReaction);
    ReadMember(json, "retaliateDamage", effect.retaliateDamage);
    ReadMember(json, "damageOnReaction", effect.damageOnReaction);
    ReadMember(json, "damageParam", effect.damageParam);
    ReadMember(json, "healForKey", effect.healForKey);
}

}  // namespace Duskreach::Glyphs::Effects
