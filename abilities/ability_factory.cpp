/*
 * Turns JSON into abilities, choosing the class of each strategy and effect by its "type" text.
 * Two tables map that text to a maker; the Create methods look it up, and the Read methods build
 * the object and then let it read its own fields. Reading an Ability uses both, and an effect
 * entry may be written in place or name a shared effect asset, which is read through the same
 * path. The tables are shared by all callers and have no lock, so kinds must be registered while
 * no other thread uses them. Malformed data throws JsonError, whereas LoadAbility answers an
 * unknown address with a log line and null.
 */
#include "abilities/ability_factory.h"

#include "abilities/effects/add_boomerang_effect.h"
#include "abilities/effects/add_attraction_force_effect.h"
#include "abilities/effects/add_blink_motion_effect.h"
#include "abilities/effects/add_blink_trail_effect.h"
#include "abilities/effects/add_dash_effect.h"
#include "abilities/effects/add_dislocation_effect.h"
#include "abilities/effects/add_jump_motion_effect.h"
#include "abilities/effects/add_pull_force_effect.h"
#include "abilities/effects/add_sprint_effect.h"
#include "abilities/effects/add_condition_parameters_effect.h"
#include "abilities/effects/add_damage_effect.h"
#include "abilities/effects/add_element_effect.h"
#include "abilities/effects/add_feedback_effect.h"
#include "abilities/effects/add_impact_effect.h"
#include "abilities/effects/add_projectile_data_effect.h"
#include "abilities/effects/add_sound_effect.h"
#include "abilities/effects/apply_cleanse_effect.h"
#include "abilities/effects/apply_dispel_effect.h"
#include "abilities/effects/add_delay_finish_effect.h"
#include "abilities/effects/delay_composite_effect.h"
#include "abilities/effects/fire_projectiles_effect.h"
#include "abilities/effects/add_character_event.h"
#include "abilities/effects/add_damage_zone_skill_effect.h"
#include "abilities/effects/add_stacks_removal_effect.h"
#include "abilities/effects/add_toggleable_cost_effect.h"
#include "abilities/effects/apply_attribute_effect.h"
#include "abilities/effects/apply_buffs_effect.h"
#include "abilities/effects/add_combat_event.h"
#include "abilities/effects/add_damage_config_effect.h"
#include "abilities/effects/add_skill_conditions_effect.h"
#include "abilities/effects/add_skill_damageable_effect.h"
#include "abilities/effects/add_skill_element_effect.h"
#include "abilities/effects/add_visual_effect.h"
#include "abilities/effects/play_sfx_effect.h"
#include "abilities/targeting/blink_targeted.h"
#include "abilities/targeting/closest_target_in_range.h"
#include "abilities/targeting/cone_targeted.h"
#include "abilities/targeting/direction_spread_targeted.h"
#include "abilities/targeting/direction_targeted.h"
#include "abilities/targeting/location_aoe_targeted.h"
#include "abilities/targeting/motion_targeted.h"
#include "abilities/targeting/player_targeting.h"
#include "abilities/targeting/self_aoe_targeted.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Duskreach::Abilities {
namespace {

// Gives every strategy class a maker of one common signature, so the table can refer to it by
// address. T needs a default constructor and must derive from TargetingStrategy.
template <class T>
std::shared_ptr<Targeting::TargetingStrategy> MakeStrategy() {
    return std::make_shared<T>();
}

// The table is built on first use, so a registration made during static initialisation already
// finds it. The transparent std::less<> lets find take a string_view without building a string.
std::map<std::string, StrategyMaker, std::less<>>& Strategies() {
    using namespace Targeting;
    // The keys are the text that data files put in "type"; renaming one makes files that still use
    // the old text fail to read.
    static std::map<std::string, StrategyMaker, std::less<>> makers{
        {"DirectionTargeted", &MakeStrategy<DirectionTargeted>},
        {"ConeTargeted", &MakeStrategy<ConeTargeted>},
        {"DirectionSpreadTargeted", &MakeStrategy<DirectionSpreadTargeted>},
        {"LocationAoeTargeted", &MakeStrategy<LocationAoeTargeted>},
        {"SelfAoeTargeted", &MakeStrategy<SelfAoeTargeted>},
        {"MotionTargeted", &MakeStrategy<MotionTargeted>},
        {"BlinkTargeted", &MakeStrategy<BlinkTargeted>},
        {"ClosestTargetInRange", &MakeStrategy<ClosestTargetInRange>},
        {"PlayerTargeting", &MakeStrategy<PlayerTargeting>},
    };
    return makers;
}

std::map<std::string, EffectMaker, std::less<>>& Effects() {
    // Each maker returns a new object, so two entries of the same kind never share fields. A new
    // effect class needs its line here or a call to RegisterAbilityEffect before data can name it.
    static std::map<std::string, EffectMaker, std::less<>> makers{
        {"AddCombatEvent", [] { return std::make_shared<AbilityEffects::AddCombatEvent>(); }},
        {"AddCharacterEvent", [] { return std::make_shared<AbilityEffects::AddCharacterEvent>(); }},
        {"AddBoomerangEffect", [] { return std::make_shared<AbilityEffects::AddBoomerangEffect>(); }},
        {"AddBlinkMotionEffect", [] { return std::make_shared<AbilityEffects::AddBlinkMotionEffect>(); }},
        {"AddJumpMotionEffect", [] { return std::make_shared<AbilityEffects::AddJumpMotionEffect>(); }},
        {"AddDashEffect", [] { return std::make_shared<AbilityEffects::AddDashEffect>(); }},
        {"AddDislocationEffect", [] { return std::make_shared<AbilityEffects::AddDislocationEffect>(); }},
        {"AddBlinkTrailEffect", [] { return std::make_shared<AbilityEffects::AddBlinkTrailEffect>(); }},
        {"AddSprintEffect", [] { return std::make_shared<AbilityEffects::AddSprintEffect>(); }},
        {"AddPullForceEffect", [] { return std::make_shared<AbilityEffects::AddPullForceEffect>(); }},
        {"AddAttractionForceEffect", [] { return std::make_shared<AbilityEffects::AddAttractionForceEffect>(); }},
        {"ApplyAttributeEffect", [] { return std::make_shared<AbilityEffects::ApplyAttributeEffect>(); }},
        {"ApplyBuffsEffect", [] { return std::make_shared<AbilityEffects::ApplyBuffsEffect>(); }},
        {"AddToggleableCostEffect", [] { return std::make_shared<AbilityEffects::AddToggleableCostEffect>(); }},
        {"AddDamageZoneSkillEffect", [] { return std::make_shared<AbilityEffects::AddDamageZoneSkillEffect>(); }},
        {"AddStacksRemovalEffect", [] { return std::make_shared<AbilityEffects::AddStacksRemovalEffect>(); }},
        {"AddConditionParametersEffect", [] { return std::make_shared<AbilityEffects::AddConditionParametersEffect>(); }},
        {"AddDamageEffect", [] { return std::make_shared<AbilityEffects::AddDamageEffect>(); }},
        {"AddElementEffect", [] { return std::make_shared<AbilityEffects::AddElementEffect>(); }},
        {"AddFeedbackEffect", [] { return std::make_shared<AbilityEffects::AddFeedbackEffect>(); }},
        {"AddImpactEffect", [] { return std::make_shared<AbilityEffects::AddImpactEffect>(); }},
        {"AddProjectileDataEffect", [] { return std::make_shared<AbilityEffects::AddProjectileDataEffect>(); }},
        {"AddSoundEffect", [] { return std::make_shared<AbilityEffects::AddSoundEffect>(); }},
        {"ApplyCleanseEffect", [] { return std::make_shared<AbilityEffects::ApplyCleanseEffect>(); }},
        {"ApplyDispelEffect", [] { return std::make_shared<AbilityEffects::ApplyDispelEffect>(); }},
        {"AddDelayFinishEffect", [] { return std::make_shared<AbilityEffects::AddDelayFinishEffect>(); }},
        {"AddDamageConfigEffect", [] { return std::make_shared<AbilityEffects::AddDamageConfigEffect>(); }},
        {"AddSkillDamageableEffect", [] { return std::make_shared<AbilityEffects::AddSkillDamageableEffect>(); }},
        {"AddSkillConditionsEffect", [] { return std::make_shared<AbilityEffects::AddSkillConditionsEffect>(); }},
        {"AddSkillElementEffect", [] { return std::make_shared<AbilityEffects::AddSkillElementEffect>(); }},
        {"AddVisualEffect", [] { return std::make_shared<AbilityEffects::AddVisualEffect>(); }},
        {"PlaySfxEffect", [] { return std::make_shared<AbilityEffects::PlaySfxEffect>(); }},
        {"DelayCompositeEffect", [] { return std::make_shared<AbilityEffects::DelayCompositeEffect>(); }},
        {"FireProjectilesEffect", [] { return std::make_shared<AbilityEffects::FireProjectilesEffect>(); }},
    };
    return makers;
}

// Returns the kind an object asks for. The second argument only names the place in the error, so
// the same check serves strategies and effects.
std::string TypeOf(const Engine::Json& json, const char* what) {
    // Checked first so the message fits the mistake: a bare 5 is reported as not being an object,
    // while {"type": 5} is reported as having no type.
    if (!json.is_object()) throw Engine::JsonError(what, "expected an object with a \"type\"");
    auto it = json.find("type");
    if (it == json.end() || !it->is_string()) throw Engine::JsonError(what, "has no \"type\"");
    return it->get<std::string>();
}

}  // namespace

// The match is exact, including case, and an unknown kind gives null. The caller decides whether
// that is an error; ReadTargetingStrategy makes it one.
std::shared_ptr<Targeting::TargetingStrategy> AbilityFactory::CreateTargetingStrategy(std::string_view type) {
    auto it = Strategies().find(type);
    return it == Strategies().end() ? nullptr : it->second();
}

std::shared_ptr<AbilityEffects::AbilityEffect> AbilityFactory::CreateAbilityEffect(std::string_view type) {
    auto it = Effects().find(type);
    return it == Effects().end() ? nullptr : it->second();
}

// Assigning through the index replaces the maker of an existing kind, built-in ones included.
// Objects already made are not affected.
void AbilityFactory::RegisterTargetingStrategy(std::string type, StrategyMaker make) {
    Strategies()[std::move(type)] = std::move(make);
}

void AbilityFactory::RegisterAbilityEffect(std::string type, EffectMaker make) { Effects()[std::move(type)] = std::move(make); }

// The names come out sorted, because the map keeps its keys in order, and include kinds registered
// at run time.
std::vector<std::string> AbilityFactory::TargetingStrategyKinds() {
    std::vector<std::string> kinds;
    for (const auto& [kind, make] : Strategies()) kinds.push_back(kind);
    return kinds;
}

std::vector<std::string> AbilityFactory::AbilityEffectKinds() {
    std::vector<std::string> kinds;
    for (const auto& [kind, make] : Effects()) kinds.push_back(kind);
    return kinds;
}

// The strategy gets the whole object, "type" included, because its own fields stand beside that
// key and not in a nested object.
std::shared_ptr<Targeting::TargetingStrategy> AbilityFactory::ReadTargetingStrategy(const Engine::Json& json) {
    const std::string type = TypeOf(json, "targetingStrategy");
    auto strategy = CreateTargetingStrategy(type);
    if (!strategy) throw Engine::JsonError("targetingStrategy", "no targeting strategy of the kind \"" + type + "\"");
    strategy->ReadFields(json);
    return strategy;
}

std::shared_ptr<AbilityEffects::AbilityEffect> AbilityFactory::ReadAbilityEffect(const Engine::Json& json) {
    const std::string type = TypeOf(json, "abilityEffects");
    auto effect = CreateAbilityEffect(type);
    if (!effect) throw Engine::JsonError("abilityEffects", "no ability effect of the kind \"" + type + "\"");
    effect->ReadFields(json);
    return effect;
}

// Reads one entry of an effect list. An object is an effect written in place and becomes a new
// one; a string is the address of an effect asset, whose effect is returned as a shared pointer.
// The second argument names the list in errors.
std::shared_ptr<AbilityEffects::AbilityEffect> AbilityFactory::ReadEffectEntry(const Engine::Json& entry, const char* list) {
    if (!entry.is_string()) return ReadAbilityEffect(entry);
    const std::string address = entry.get<std::string>();
    if (!Engine::Assets::Exists(address)) throw Engine::JsonError(list, "no effect asset at \"" + address + "\"");
    // An asset is read once it is whole, so one that lists itself, or a ring of them, would
    // read itself for ever.
    thread_local std::vector<std::string> reading;
    // The stack holds the addresses being read on this thread, outermost first. An address already
    // on it is an ancestor of this entry; the same asset listed twice side by side is fine,
    // because the first has been popped by then.
    if (std::find(reading.begin(), reading.end(), address) != reading.end()) {
        std::string ring;
        // Starts at the first occurrence, so assets that merely lead to the ring are left out:
        // with X, A, B on the stack and A met again, the message shows A -> B -> A.
        for (auto it = std::find(reading.begin(), reading.end(), address); it != reading.end(); ++it) ring += *it + " -> ";
        throw Engine::JsonError(list, "the effect asset \"" + address + "\" contains itself (" + ring + address + ")");
    }
    reading.push_back(address);
    // Pops the address on every way out, exceptions included. Otherwise an asset that failed once
    // would stay on the stack, and the next attempt to read it would be reported as a ring. Nested
    // reads have popped their own addresses by then, so the last one is ours.
    struct Done {
        std::vector<std::string>& stack;
        ~Done() { stack.pop_back(); }
    } done{reading};
    auto shared = Engine::Assets::Load(address).As<AbilityEffectAsset>();
    // Covers both an asset that gives no object and one whose effect is null, so a caller never
    // receives a null effect from an address.
    if (!shared || !shared->effect) throw Engine::JsonError(list, "the effect asset \"" + address + "\" does not read");
    return shared->effect;
}

// The asset's JSON is the effect object itself, with no wrapper around it, so the same text works
// in place and as an asset.
void from_json(const Engine::Json& json, AbilityEffectAsset& asset) { asset.effect = AbilityFactory::ReadAbilityEffect(json); }

// Fills an ability in the order below. A throw part way leaves the fields read so far in place, so
// an ability whose reading failed should be discarded. The toggle state isActive is not read,
// being run-time state.
void from_json(const Engine::Json& json, Ability& ability) {
    using Engine::JsonDetail::ReadMember;
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "abilitySprite", ability.abilitySprite);
    ReadMember(json, "abilityName", ability.abilityName);
    ReadMember(json, "abilityDescription", ability.abilityDescription);
    ReadMember(json, "localized", ability.localized);
    // A key that is absent or not an object is passed over without an error. Inside the object, a
    // missing table or key reads as empty text.
    if (auto it = json.find("abilityNameKey"); it != json.end() && it->is_object())
        ability.abilityNameKey.SetReference(it->value("table", ""), it->value("key", ""));
    if (auto it = json.find("abilityDescriptionKey"); it != json.end() && it->is_object())
        ability.abilityDescriptionKey.SetReference(it->value("table", ""), it->value("key", ""));
    ReadMember(json, "invokeActionPerformed", ability.invokeActionPerformed);
    ReadMember(json, "executionBeforeEffects", ability.executionBeforeEffects);
    auto strategy = json.find("targetingStrategy");
    // Required, unlike the effects, because both Activate overloads assert that a strategy exists.
    if (strategy == json.end()) throw Engine::JsonError("targetingStrategy", "an ability needs a targeting strategy");
    ability.targetingStrategy = AbilityFactory::ReadTargetingStrategy(*strategy);
    // Cleared first, so reading into an ability that already has effects replaces them instead of
    // appending. Without the list in the data, the ability ends with none.
    ability.abilityEffects.clear();
    if (auto effects = json.find("abilityEffects"); effects != json.end()) {
        if (!effects->is_array()) throw Engine::JsonError("abilityEffects", "expected a list");
        // The order of the data is kept: effects start in it, and the first one decides whether
        // the ability is a dodge.
        for (const auto& entry : *effects) ability.abilityEffects.push_back(AbilityFactory::ReadEffectEntry(entry, "abilityEffects"));
    }
    ReadMember(json, "toggleable", ability.toggleable);
    ReadMember(json, "toggleableAbility", ability.toggleableAbility);
    ReadMember(json, "cooldownTime", ability.cooldownTime);
    ReadMember(json, "cost", ability.cost);
    ReadMember(json, "modifiedCombatRange", ability.modifiedCombatRange);
    ReadMember(json, "spacingBahaviour", ability.spacingBahaviour);
    ReadMember(json, "requireLineOfSight", ability.requireLineOfSight);
}

// Finds a designer ability by address. Callers must handle null, which is what an address without
// an asset gives.
std::shared_ptr<const Ability> LoadAbility(std::string_view address) {
    if (!Engine::Assets::Exists(address)) {
        Engine::Log::Error("No ability at {}", address);
        return nullptr;
    }
    // Handed out as const because the ability may be shared. The one-step Activate works on it
    // directly; toggling, StartEffects and the swaps need a Copy.
    return Engine::Assets::Load(address).As<Ability>();
}

}  // namespace Duskreach::Abilities
