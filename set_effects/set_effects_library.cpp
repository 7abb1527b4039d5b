/*
 * Connects the kind names used in gear data to the code that reads each effect. The tuning file is
 * loaded and parsed once, and every kind is registered with a reader and its own section of that
 * tuning as defaults. When a gear entry is read later, its data is laid over the defaults and the
 * merged object goes to the effect's Read function. Faults in the file or in an entry are logged
 * and do not stop the loading.
 */
#include "set_effects/set_effects_library.h"

#include "engine/core/data_folder.h"
#include "engine/core/log.h"
#include "engine/save/files.h"
#include "gear/gear_set_ability.h"
#include "gear/gear_set_stacking_buffs.h"
#include "set_effects/arcanum_calamity.h"
#include "set_effects/auric_resonance.h"
#include "set_effects/azure_sky.h"
#include "set_effects/blood_end.h"
#include "set_effects/brute_force.h"
#include "set_effects/chronostasis.h"
#include "set_effects/condition_mark.h"
#include "set_effects/dragon_aura.h"
#include "set_effects/dragon_oath.h"
#include "set_effects/earth_domain.h"
#include "set_effects/element_mark.h"
#include "set_effects/field_strategy.h"
#include "set_effects/final_judgement.h"
#include "set_effects/flame_barrage.h"
#include "set_effects/flame_call.h"
#include "set_effects/force_of_nature.h"
#include "set_effects/future_insight.h"
#include "set_effects/infinity_edge.h"
#include "set_effects/iron_sentinel.h"
#include "set_effects/moon_veil.h"
#include "set_effects/nearby_enemies.h"
#include "set_effects/nightfall.h"
#include "set_effects/ocean_heart.h"
#include "set_effects/radiant_grace.h"
#include "set_effects/scarlet_fury.h"
#include "set_effects/shadow_bastion.h"
#include "set_effects/stormbringer.h"
#include "set_effects/swift_strike.h"
#include "set_effects/thunder_rage.h"
#include "set_effects/umbral_despair.h"
#include "set_effects/verdant_embrace.h"
#include "set_effects/wargod_bless.h"

#include <functional>

namespace Duskreach::SetEffects {

namespace {

using Reader = std::function<std::shared_ptr<const Gear::GearSetAbility>(const Engine::Json&)>;

// The registered function outlives this call, so it holds its own copy of the defaults and the
// tuning may be discarded afterwards. The kind is captured as a bare pointer, so it must be a
// string that lives as long as the program, such as a literal or a kKind constant.
void RegisterKind(const char* kind, const Engine::Json& tuning, Reader read) {
    Engine::Json defaults = Engine::Json::object();
    // A kind that the tuning leaves out, or gives as something other than an object, gets empty
    // defaults, and its reader then works from the entry's data alone.
    if (auto it = tuning.find(kind); it != tuning.end() && it->is_object()) defaults = *it;
    Gear::GearSetAbilities::Register(kind, [kind, defaults, read](const Engine::Json& data) -> std::shared_ptr<const Gear::GearSetAbility> {
        // Merging starts from a fresh copy each time, so what one entry overrides does not leak
        // into the next.
        Engine::Json merged = defaults;
        // The entry wins field by field: defaults of cooldown 15 and scarletDuration 6 with an
        // entry of cooldown 10 give 10 and 6. Nested objects are merged the same way, arrays are
        // replaced whole, and a null removes the field.
        if (data.is_object()) merged.merge_patch(data);
        try {
            return read(merged);
        } catch (const std::exception& e) {
            // A reader that throws costs only its own entry: the kind is logged with the reason
            // and the caller receives null.
            Engine::Log::Error("{}: {}", kind, e.what());
            return nullptr;
        }
    });
}

}  // namespace

// A kind name missing from this list is not registered here, so a new effect needs its own line as
// well as its class.
void RegisterSetEffects(const Engine::Json& tuning) {
    using Combat::ConditionType;
    RegisterKind(GearSetArcanumCalamity::kKind, tuning, GearSetArcanumCalamity::Read);
    RegisterKind(GearSetAuricResonance::kKind, tuning, GearSetAuricResonance::Read);
    RegisterKind(GearSetAzureSky::kKind, tuning, GearSetAzureSky::Read);
    RegisterKind(GearSetInfinityEdge::kKind, tuning, GearSetInfinityEdge::Read);
    RegisterKind(GearSetUmbralDespair::kKind, tuning, GearSetUmbralDespair::Read);
    RegisterKind(GearSetThunderRage::kKind, tuning, GearSetThunderRage::Read);
    RegisterKind(GearSetConditionMark::kKind, tuning, GearSetConditionMark::Read);
    // This kind and the two after it share the reader of GearSetConditionMark, each with its
    // condition fixed in code. Their tuning is still looked up under their own names, so each can
    // have different values.
    RegisterKind("GearSetLethalTouch", tuning, [](const Engine::Json& d) { return GearSetConditionMark::ReadAs(d, ConditionType::Poison); });
    RegisterKind("GearSetBloodMark", tuning, [](const Engine::Json& d) { return GearSetConditionMark::ReadAs(d, ConditionType::Bleed); });
    RegisterKind("GearSetVoidTouch", tuning, [](const Engine::Json& d) { return GearSetConditionMark::ReadAs(d, ConditionType::Decay); });
    RegisterKind(GearSetElementMark::kKind, tuning, GearSetElementMark::Read);
    RegisterKind(GearSetFieldStrategy::kKind, tuning, GearSetFieldStrategy::Read);
    RegisterKind(GearSetDragonOath::kKind, tuning, GearSetDragonOath::Read);
    RegisterKind(GearSetDragonAura::kKind, tuning, GearSetDragonAura::Read);
    RegisterKind(GearSetFlameCall::kKind, tuning, GearSetFlameCall::Read);
    RegisterKind(GearSetFinalJudgement::kKind, tuning, GearSetFinalJudgement::Read);
    RegisterKind(GearSetFlameBarrage::kKind, tuning, GearSetFlameBarrage::Read);
    RegisterKind(GearSetChronostasis::kKind, tuning, GearSetChronostasis::Read);
    RegisterKind(GearSetEarthDomain::kKind, tuning, GearSetEarthDomain::Read);
    RegisterKind(GearSetFutureInsight::kKind, tuning, GearSetFutureInsight::Read);
    RegisterKind(GearSetBruteForce::kKind, tuning, GearSetBruteForce::Read);
    RegisterKind(GearSetForceOfNature::kKind, tuning, GearSetForceOfNature::Read);
    RegisterKind(GearSetBloodEnd::kKind, tuning, GearSetBloodEnd::Read);
    RegisterKind(GearSetShadowBastion::kKind, tuning, GearSetShadowBastion::Read);
    RegisterKind(GearSetVerdantEmbrace::kKind, tuning, GearSetVerdantEmbrace::Read);
    RegisterKind(GearSetNightfall::kKind, tuning, GearSetNightfall::Read);
    RegisterKind(GearSetIronSentinel::kKind, tuning, GearSetIronSentinel::Read);
    RegisterKind(GearSetNearbyEnemies::kKind, tuning, GearSetNearbyEnemies::Read);
    RegisterKind(GearSetScarletFury::kKind, tuning, GearSetScarletFury::Read);
    RegisterKind(GearSetSwiftStrike::kKind, tuning, GearSetSwiftStrike::Read);
    RegisterKind(GearSetStormbringer::kKind, tuning, GearSetStormbringer::Read);
    RegisterKind(GearSetMoonVeil::kKind, tuning, GearSetMoonVeil::Read);
    RegisterKind(GearSetRadiantGrace::kKind, tuning, GearSetRadiantGrace::Read);
    RegisterKind(GearSetOceanHeart::kKind, tuning, GearSetOceanHeart::Read);
    // The stacking buffs are not registered as a kind here; they receive a function that installs
    // the component for them.
    Gear::GearSetStackingBuffs::installer = GearWargodBlessComponent::Install;
}

void RegisterSetEffects() {
    const auto file = Engine::DataFolder::File("set_effects/set_effects.json");
    std::string error;
    // The same string takes the message of a failed read or a failed parse. Parsing is tried only
    // when there is text, so the log shows the step that went wrong.
    std::optional<std::string> text = Engine::Files::ReadAllText(file, &error);
    std::optional<Engine::Json> json = text ? Engine::ParseJson(*text, &error) : std::nullopt;
    // Valid JSON that is not an object, such as a list, is refused as well, since the kinds are
    // looked up by name.
    if (!json || !json->is_object()) {
        Engine::Log::Error("Set effect tuning {} unreadable: {}; the effects keep their built-in values", file.string(),
                           json ? "not an object" : error);
        // The kinds are registered even without tuning, so gear entries that name them can still
        // be read.
        RegisterSetEffects(Engine::Json::object());
        return;
    }
    RegisterSetEffects(*json);
}

}  // namespace Duskreach::SetEffects
