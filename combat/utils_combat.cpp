// The element, reaction and stat shortcuts of Combat::Utils.
#include "foundation/shared/damage_type.h"
#include "combat/element.h"
#include "combat/reaction.h"
#include "combat/entity_stats.h"
#include "combat/stat_change.h"
#include "foundation/shared/stats.h"
#include "engine/core/log.h"
#include "foundation/resources/game_resources.h"
#include "foundation/shared/run_controller.h"
#include "combat/damage_skill_data.h"
#include "combat/utils.h"

#include <cstdint>
#include <deque>
#include <map>

namespace Duskreach::Combat {

using Foundation::GameResources;
namespace {

// Assigned in list order: the last element of a type wins.
std::map<Combat::ElementType, Combat::Element> ReadElements(const GameResources& set) {
    std::map<Combat::ElementType, Combat::Element> out;
    for (const Engine::Json& entry : set.elements) {
        // The type may be written as a number or as a name. A bad entry is logged and passed over,
        // so the others still load.
        if (!entry.is_object() || !entry.contains("elementType") ||
            !(entry["elementType"].is_number_integer() || entry["elementType"].is_string())) {
            Engine::Log::Error("GameResources: an element without an elementType is skipped.");
            continue;
        }
        Combat::Element element;
        std::string error;
        if (!Engine::FromJson(entry, element, &error)) {
            Engine::Log::Error("GameResources: an element could not be read: {}", error);
            continue;
        }
        out[element.elementType] = std::move(element);
    }
    return out;
}

// What is read from a resource set, built again when another set is loaded. Earlier builds stay
// alive for the whole process: elements and reactions are held by pointer.
template <class T>
class PerResourceSet {
public:
    // Build receives a default-made T and fills it in. It runs on first use and after a change of
    // generation; other calls return the last build.
    template <class Build>
    const T& Get(Build build) {
        const std::uint64_t generation = GameResources::Generation();
        // The empty test covers the first call, when the stored generation of 0 says nothing about
        // what has been built.
        if (built_.empty() || generation_ != generation) {
            generation_ = generation;
            // Filled in at its final address, so pointers from one member into another stay good
            // after the build.
            build(built_.emplace_back());
        }
        return built_.back();
    }

private:
    std::deque<T> built_;  // a deque keeps the addresses of earlier builds
    std::uint64_t generation_ = 0;
};

// The one cache of elements that lookups share, so pointers handed out by GetElement refer to
// entries that are not rebuilt in place.
const std::map<Combat::ElementType, Combat::Element>& Elements() {
    static PerResourceSet<std::map<Combat::ElementType, Combat::Element>> cache;
    return cache.Get([](auto& out) { out = ReadElements(GameResources::Instance()); });
}

struct Reactions {
    // The combinations own the reactions the table points at.
    Combat::ElementCombinations combinations;
    Combat::ReactionTable table;
};

}  // namespace

// Repeats within one list are summed as well as those across the two. With ATK 5 and MAG 2 merged
// with ATK 3, the result is ATK 8 and MAG 2, in that order.
std::vector<Combat::StatBoost> Utils::MergeStatBoosts(const std::vector<Combat::StatBoost>& merged,
                                                      const std::vector<Combat::StatBoost>& merger) {
    std::vector<Combat::StatBoost> out;
    auto add = [&out](const Combat::StatBoost& boost) {
        for (Combat::StatBoost& existing : out)
            if (existing.stat == boost.stat) {
                existing.boostValue += boost.boostValue;
                return;
            }
        out.push_back(boost);
    };
    for (const Combat::StatBoost& b : merged) add(b);
    for (const Combat::StatBoost& b : merger) add(b);
    return out;
}

// A tie counts as Magical, because the comparison is strict.
Combat::DamageType Utils::AdaptiveDamage(const Combat::EntityStats& stats) {
    return stats.GetCurrentStat(Combat::Stats::ATK) > stats.GetCurrentStat(Combat::Stats::MAG) ? Combat::DamageType::Physical
                                                                                                : Combat::DamageType::Magical;
}

const Combat::ReactionTable& Utils::GetReactionsCombinations() {
    static PerResourceSet<Reactions> cache;
    return cache
        .Get([](Reactions& out) {
            std::string error;
            // A failed read is logged and the table is still built, from whatever the combinations
            // then hold.
            if (!Engine::FromJson(GameResources::Instance().elementCombinations, out.combinations, &error))
                Engine::Log::Error("GameResources: the element combinations could not be read: {}", error);
            // Must follow the read, since the table points into the combinations stored beside it.
            out.table = out.combinations.BuildReactionTable();
        })
        .table;
}

const Combat::Element* Utils::GetElement(Combat::ElementType elementType) {
    const auto& elements = Elements();
    auto it = elements.find(elementType);
    // The pointer outlives a change of resource set, but it then still shows the element of the
    // earlier set. Ask again to get the current one.
    return it == elements.end() ? nullptr : &it->second;
}

Combat::DamageParameters Utils::UpgradedSkillDamage(const Abilities::DamageSkillData& skillData) {
    // Works on a clone, so the upgrade is injected into this result and not into the skill's own
    // data.
    Combat::DamageParameters damage = skillData.damageParameters.Clone();
    // The run character's upgrade of that slot, outside a run none.
    const Foundation::RunController* run = Foundation::RunController::Current();
    if (const Combat::DamageParameters* upgrade = run ? run->SkillDamageUpgrade(skillData.skillAction) : nullptr)
        damage.Inject(*upgrade);
    return damage;
}

}  // namespace Duskreach::Combat
