// An ability whose effect asset is arbitrary text, and may list itself or its ability among its
// delayed effects: it loads or is refused, and never reads itself for ever.
#include "fuzz/fuzz_target.h"

#include "abilities/ability_factory.h"
#include "engine/assets/assets.h"
#include "engine/save/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Duskreach;
    Fuzz::QuietLog();
    std::optional<Engine::Json> json = Engine::ParseJson(Fuzz::Text(data, size));
    if (!json) return 0;
    Engine::Assets::Reset();
    Engine::Asset effect;
    effect.type = "AbilityEffect";
    effect.address = "Fuzz/Effect";
    effect.data = *json;
    Engine::Assets::Register(effect);
    Engine::Asset ability;
    ability.type = "Ability";
    ability.address = "Fuzz/Ability";
    ability.data = Engine::Json{{"targetingStrategy", {{"type", "SelfAoeTargeted"}}},
                                {"abilityEffects", Engine::Json::array({"Fuzz/Effect"})}};
    Engine::Assets::Register(ability);
    (void)Abilities::LoadAbility("Fuzz/Ability");
    Engine::Assets::Reset();
    return 0;
}
