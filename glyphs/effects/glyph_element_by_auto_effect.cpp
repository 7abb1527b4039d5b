/*
 * Describes an element tied to basic attacks and gives other effects a helper for coloured element
 * names. Applying the effect still creates a child object whose component subscribes to enemy
 * damage, but its handler has an empty body, so the element, chance and cooldown reach the player
 * only as description text.
 */
#include "glyphs/effects/glyph_element_by_auto_effect.h"

#include "combat/element.h"
#include "combat/utils.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "glyphs/effects/glyph_immunity_effect.h"

#include <algorithm>

namespace Duskreach::Glyphs::Effects {

std::string ColouredElementName(Combat::ElementType type) {
    // White is the fallback, so an element without data still gets a valid tag, with FFFFFF.
    Engine::Color colour{1.f, 1.f, 1.f, 1.f};
    if (const Combat::Element* element = Combat::Utils::GetElement(type)) colour = element->elementColor;
    // Clamping comes first so each channel stays within 0 to 255 and fits two hex digits. A colour
    // of 1, 0.2, 0 becomes 255, 51, 0 and is written FF3300.
    auto channel = [](float v) { return Engine::RoundToInt(static_cast<double>(std::clamp(v, 0.f, 1.f)) * 255.0); };
    const std::string hex = Engine::Format("{0:X2}{1:X2}{2:X2}", channel(colour.r), channel(colour.g), channel(colour.b));
    return Engine::Format("<color=#{0}>{1}</color>", hex, ElementName(type));
}

void GlyphElementByAutoEffect::ApplyGlyphEffect(Engine::Object& anchor, int) const {
    CreateEffectObject<GlyphElementByAutoComponent>(anchor, "ElementByAutoGlyphEffect").InitializeComponent(*this);
}

void GlyphElementByAutoComponent::InitializeComponent(const GlyphElementByAutoEffect& effect) {
    _onCooldown = false;
    // Drops the earlier subscription before the new one is added, so initialising the component
    // again does not leave it listening twice.
    listening_.Clear();
    _effect = &effect;
    listening_ += Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GlyphElementByAutoComponent::HandleEnemyDamaged);
}

std::string GlyphElementByAutoEffect::GetEffectDescription(int) const {
    // With randomElement set, the text shows one general label, and neither elementType nor the
    // elementTypes list is named.
    const std::string element = randomElement ? GlyphText("RandomElement") : ColouredElementName(elementType);
    return Engine::Format(GlyphText(autoElementKey), chanceToApply, element, cooldown);
}

void from_json(const Engine::Json& json, GlyphElementByAutoEffect& effect) {
    using Engine::JsonDetail::ReadMember;
    effect.ReadGlyphFields(json);
    ReadMember(json, "randomElement", effect.randomElement);
    ReadMember(json, "elementTypes", effect.elementTypes);
    ReadMember(json, "elementType", effect.elementType);
    ReadMember(json, "cooldown", effect.cooldown);
    ReadMember(json, "chanceToApply", effect.chanceToApply);
    ReadMember(json, "autoElementKey", effect.autoElementKey);
}

}  // namespace Duskreach::Glyphs::Effects
