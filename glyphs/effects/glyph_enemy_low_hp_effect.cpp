/*
 * Answers damage to enemies by checking the struck target's remaining health and, at or below a
 * set share, adding an extra hit, a condition and an element. ApplyGlyphEffect creates a component
 * and hands it the settings; the component subscribes to the game-wide enemy damage event and does
 * its work in HandleEnemyDamaged. Run-time state lives in the component, not in the settings. The
 * extra hit travels with the DiscardDamage category, which lets the handler tell it from ordinary
 * damage.
 */
#include "glyphs/effects/glyph_enemy_low_hp_effect.h"

#include "combat/combat_events.h"
#include "combat/element_handler.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/utils.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "glyphs/effects/glyph_effect_rules.h"
#include "glyphs/effects/glyph_element_by_auto_effect.h"
#include "player/character.h"

namespace Duskreach::Glyphs::Effects {

void GlyphEnemyLowHpEffect::ApplyGlyphEffect(Engine::Object& anchor, int) const {
    CreateEffectObject<GlyphEnemyLowHpComponent>(anchor, "EnemyLowHpGlyphEffect").InitializeComponent(*this);
}

void GlyphEnemyLowHpComponent::InitializeComponent(const GlyphEnemyLowHpEffect& effect) {
    // Begin comes first because it empties listening_; called after the subscription, it would
    // drop it.
    Begin();
    _effect = &effect;
    listening_ += Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GlyphEnemyLowHpComponent::HandleEnemyDamaged);
}

void GlyphEnemyLowHpComponent::HandleEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& hit, Combat::ReactionType,
                                                  Player::PassiveCategory category, Player::SkillAction) {
    // Its own extra damage comes back marked, and must not set it off again.
    if (_onCooldown || !_effect || category == Player::PassiveCategory::DiscardDamage) return;
    Combat::EntityStats* enemy = hit.target.get();
    // The later enemy->object() calls have no null check of their own; they rely on HealthOf and
    // IsAlive turning away a missing target.
    const Combat::Health* health = HealthOf(enemy);
    // A maximum of zero or less leaves here, which keeps the division below valid.
    if (!health || health->GetMaxHP() <= 0) return;
    const GlyphEnemyLowHpEffect& e = *_effect;
    const float share = static_cast<float>(health->GetCurrentHp()) / static_cast<float>(health->GetMaxHP());
    // Equality still counts: with a threshold of 25, 50 of 200 hit points gives 0.25 and goes on,
    // while 51 gives 0.255 and stops. An enemy that is no longer alive gets no answer.
    if (share > e.damageThreshold / 100.f || !IsAlive(enemy)) return;
    Player::Character* character = _character.get();
    if (e.dealExtraDamage)
        Run(DelayedHit(CopyHit(hit, PercentOf(e.extraDamageMultiplier, static_cast<float>(hit.damageAmount))), true,
                       Player::PassiveCategory::DiscardDamage));
    if (e.afflictCondition) {
        if (!e.conditionParameters)
            Engine::Log::Error("Condition parameters null for enemy low hp effect");
        else if (Combat::CombatEvents* hub = enemy->object().GetComponent<Combat::CombatEvents>())
            e.conditionParameters->ApplyStateConditionEffect(hub, character ? character->entityStats.get() : nullptr);
    }
    // The element is withheld while the handler reports a reactant already applied.
    if (e.appliesElement)
        if (Combat::ElementHandler* handler = enemy->object().GetComponent<Combat::ElementHandler>(); handler && !handler->IsReactantApplied()) {
            Combat::ElementType type = e.elementType;
            // elementType stands unless random choice is on and has a list to draw from. The index
            // relies on Range excluding its upper bound: three entries allow 0 to 2.
            if (e.randomElement && !e.elementTypes.empty())
                type = e.elementTypes[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(e.elementTypes.size())))];
            if (const Combat::Element* element = Combat::Utils::GetElement(type))
                handler->ApplyElement(character ? character->entityStats.get() : nullptr, element);
        }
    // With a cooldown of zero no rest begins, so the next qualifying hit is answered again.
    if (e.cooldown > 0.f) StartCooldown(e.cooldown);
}

std::string GlyphEnemyLowHpEffect::GetEffectDescription(int) const {
    std::string text = Engine::Format(GlyphText(enemyLowHpKey), damageThreshold) + "\n";
    if (dealExtraDamage) text += Engine::Format("{1}: <color=#FFB51F>{0:N1}%</color>\n", extraDamageMultiplier, GlyphText("AdditionalDmg"));
    // An empty optional must not be dereferenced, so the flag alone is not enough.
    if (afflictCondition && conditionParameters)
        text += GlyphText(afflictConditionKey) + ":\n" + conditionParameters->GetDescription();
    if (appliesElement)
        text += Engine::Format("{1} {0}.\n", randomElement ? GlyphText("AnyElement") : ColouredElementName(elementType),
                               GlyphText(appliesElementKey));
    return text + "\n" + CooldownLine(cooldown);
}

void from_json(const Engine::Json& json, GlyphEnemyLowHpEffect& effect) {
    using Engine::JsonDetail::ReadMember;
    effect.ReadGlyphFields(json);
    ReadMember(json, "cooldown", effect.cooldown);
    ReadMember(json, "damageThreshold", effect.damageThreshold);
    ReadMember(json, "dealExtraDamage", effect.dealExtraDamage);
    ReadMember(json, "extraDamageMultiplier", effect.extraDamageMultiplier);
    ReadMember(json, "afflictCondition", effect.afflictCondition);
    ReadMember(json, "conditionParameters", effect.conditionParameters);
    ReadMember(json, "appliesElement", effect.appliesElement);
    ReadMember(json, "elementType", effect.elementType);
    ReadMember(json, "randomElement", effect.randomElement);
    ReadMember(json, "elementTypes", effect.elementTypes);
    ReadMember(json, "enemyLowHpKey", effect.enemyLowHpKey);
    ReadMember(json, "afflictConditionKey", effect.afflictConditionKey);
    ReadMember(json, "appliesElementKey", effect.appliesElementKey);
}

}  // namespace Duskreach::Glyphs::Effects
