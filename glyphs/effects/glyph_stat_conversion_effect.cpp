/*
 * Grants part of one stat as a permanent bonus to another and tops it up as the character grows.
 * Applying the effect creates a component that grants the first share at once, then recomputes on
 * each level-up. The component remembers what it has granted, so each pass announces only the
 * difference.
 */
#include "glyphs/effects/glyph_stat_conversion_effect.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "engine/text/format.h"
#include "foundation/resources/resource_lookups.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "glyphs/glyph_paths_manager.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

namespace {

// Without a manager the glyph share counts as zero, and the conversion rests on the base stat
// alone.
float GlyphStatOf(Combat::Stats stat) {
    const GlyphPathsManager* manager = GlyphPathsManager::TryInstance();
    return manager ? manager->GetGlyphStat(stat) : 0.f;
}

}  // namespace

void GlyphStatConversionEffect::ApplyGlyphEffect(Engine::Object& anchor, int) const {
    CreateEffectObject<GlyphStatConversionComponent>(anchor, "StatConversionGlyphEffect").InitializeComponent(*this);
}

void GlyphStatConversionComponent::InitializeComponent(const GlyphStatConversionEffect& effect) {
    Begin();
    // Must be set before Recompute, which returns early while it is null.
    _effect = &effect;
    _currentConvertedStat = 0.f;
    if (Player::Character* c = _character.get())
        if (Player::CharacterEvents* events = c->characterEvents.get())
            listening_ += events->OnLevelUp.Subscribe(this, &GlyphStatConversionComponent::Recompute);
    Recompute();
}

void GlyphStatConversionComponent::Recompute() {
    Player::Character* character = _character.get();
    if (!character || !_effect || !character->entityStats || !character->combatEvents) return;
    // The rate is a percentage: base 200 plus glyph 50 at rate 10 gives a target of 25.
    const float source = character->entityStats->GetBaseStat(_effect->fromStat) + GlyphStatOf(_effect->fromStat);
    const float target = source * _effect->conversionRate / 100.f;
    // An equal or lower target sends nothing. After 25 was granted, a target of 35 sends 10, since
    // the event adds to what is already there.
    if (target <= _currentConvertedStat) return;
    character->combatEvents->InvokePermanentStatAddedEvent(_effect->toStat, target - _currentConvertedStat);
    _currentConvertedStat = target;
}

std::string GlyphStatConversionEffect::GetEffectDescription(int) const {
    // The localised text receives the rate as argument 0, the source stat as 1 and the target stat
    // as 2.
    return Engine::Format(GlyphText(statConversionKey), conversionRate, Foundation::GetStatText(fromStat, false),
                          Foundation::GetStatText(toStat, false));
}

void from_json(const Engine::Json& json, GlyphStatConversionEffect& effect) {
    using Engine::JsonDetail::ReadMember;
    effect.ReadGlyphFields(json);
    ReadMember(json, "fromStat", effect.fromStat);
    ReadMember(json, "toStat", effect.toStat);
    ReadMember(json, "conversionRate", effect.conversionRate);
    ReadMember(json, "statConversionKey", effect.statConversionKey);
}

}  // namespace Duskreach::Glyphs::Effects
