#pragma once
// Designer abilities as assets: an "Ability" asset names its strategy and its effects by kind,
//     "targetingStrategy": {"type": "BlinkTargeted", "targetingRange": 3, ...},
//     "abilityEffects": [{"type": "AddCombatEvent", "combatEvent": 4, ...}, "Effects/Shared/Roll"]
// where a text entry is the address of an "AbilityEffect" asset, shared by every ability that
// lists it. An unknown kind or a missing effect asset fails the ability's load with the error
// logged.
#include "abilities/ability.h"
#include "engine/save/json.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Abilities {

using StrategyMaker = std::function<std::shared_ptr<Targeting::TargetingStrategy>()>;
using EffectMaker = std::function<std::shared_ptr<AbilityEffects::AbilityEffect>()>;

class AbilityFactory {
public:
    // None for a kind nobody registered. Every strategy kind and the effects of this folder are
    // known from the start; later effect kinds register themselves.
    static std::shared_ptr<Targeting::TargetingStrategy> CreateTargetingStrategy(std::string_view type);
    static std::shared_ptr<AbilityEffects::AbilityEffect> CreateAbilityEffect(std::string_view type);
    static void RegisterTargetingStrategy(std::string type, StrategyMaker make);
    static void RegisterAbilityEffect(std::string type, EffectMaker make);
    // Every kind registered so far, in name order: what designer data may name.
    static std::vector<std::string> TargetingStrategyKinds();
    static std::vector<std::string> AbilityEffectKinds();

    // A strategy or effect from its JSON object; throws Engine::JsonError on an unknown kind.
    static std::shared_ptr<Targeting::TargetingStrategy> ReadTargetingStrategy(const Engine::Json& json);
    static std::shared_ptr<AbilityEffects::AbilityEffect> ReadAbilityEffect(const Engine::Json& json);
    // An entry of an effect list: an effect object, or the address of a shared effect asset.
    static std::shared_ptr<AbilityEffects::AbilityEffect> ReadEffectEntry(const Engine::Json& entry, const char* list);
};

// An "AbilityEffect" asset: one effect shared by the abilities that name its address.
struct AbilityEffectAsset {
    std::shared_ptr<AbilityEffects::AbilityEffect> effect;
};

void from_json(const Engine::Json& json, Ability& ability);
void from_json(const Engine::Json& json, AbilityEffectAsset& asset);

// The designer ability at the address; none, with the error logged, when it is missing or
// broken.
std::shared_ptr<const Ability> LoadAbility(std::string_view address);

}  // namespace Duskreach::Abilities
