// The shipped set tiers: every named set effect they list is built from the tuning file.
#include "set_effects/set_effects_library.h"

#include "engine/core/data_folder.h"
#include "engine/save/files.h"
#include "gear/gear_data.h"
#include "gear/gear_set_so.h"
#include "gear/gear_set_type.h"
#include "combat/impact_effect_so.h"
#include "set_effects/element_mark.h"
#include "set_effects/set_effect_asset.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace Duskreach::SetEffects {
namespace {

// Checks the shipped gear data against the set effects the game can build. The first two tests
// call RegisterSetEffects and then Resolve on ability entries, which gives an ability, or null
// when its tuning is refused. The last test builds no effects: it joins the drop tables, the gear
// items and the set tiers to see whether the pieces can be collected. This list is the filter for
// the first and last tests, so a kind missing here goes unchecked, and a kind listed here that no
// tier uses fails the first test.
const std::set<std::string> kNamed = {
    "GearSetArcanumCalamity", "GearSetAuricResonance", "GearSetAzureSky",    "GearSetInfinityEdge", "GearSetUmbralDespair",
    "GearSetThunderRage",     "GearSetConditionMark",  "GearSetLethalTouch", "GearSetBloodMark",    "GearSetVoidTouch",
    "GearSetElementMark",     "GearSetFieldStrategy",  "GearSetFinalJudgement", "GearSetFlameBarrage", "GearSetDragonOath",
    "GearSetDragonAura",      "GearSetFlameCall",      "GearSetChronostasis", "GearSetEarthDomain", "GearSetFutureInsight",
    "GearSetBruteForce",      "GearSetForceOfNature",  "GearSetBloodEnd",
    "GearSetShadowBastion",   "GearSetVerdantEmbrace",  "GearSetNightfall",    "GearSetIronSentinel", "GearSetNearbyEnemies",
    "GearSetScarletFury",     "GearSetSwiftStrike",    "GearSetStormbringer", "GearSetMoonVeil",     "GearSetRadiantGrace",
    "GearSetOceanHeart"};
// Effects that strike nothing and so show no impact.
const std::set<std::string> kLookless = {"GearSetFieldStrategy", "GearSetFutureInsight", "GearSetBruteForce", "GearSetForceOfNature",
                                         "GearSetIronSentinel",  "GearSetNearbyEnemies"};

TEST(SetEffectsLibraryTest, EveryNamedEffectOfTheShippedTiersReadsAndEachElementMarkHasItsElement) {
    // Starts capturing before registration, so that errors logged while the tuning is read count
    // as well as those from Resolve.
    Testing::LogCapture log;
    RegisterSetEffects();
    const auto text = Engine::Files::ReadAllText(Engine::DataFolder::File("gear/gear_sets.json"));
    ASSERT_TRUE(text);
    const auto json = Engine::ParseJson(*text);
    ASSERT_TRUE(json);
    const std::set<std::string>& named = kNamed;
    std::set<std::string> found;
    std::map<std::string, Combat::ElementType> elements;
    for (const Gear::GearSetSO& tier : Gear::GearData::ReadTiers(*json))
        for (const Gear::GearSetAbilityEntry& entry : tier.gearSetAbility) {
            // Tiers may list other kinds of ability too; those are passed over, not failed.
            if (!named.contains(entry.kind)) continue;
            found.insert(entry.kind);
            const Gear::GearSetAbility* ability = entry.Resolve();
            ASSERT_NE(ability, nullptr) << entry.name;
            const std::string text = ability->GetDescription();
            EXPECT_FALSE(text.empty()) << entry.name;
            // A text that asks for more values than it is given, or a missing key, shows through.
            EXPECT_EQ(text.find('{'), std::string::npos) << entry.name << ": " << text;
            EXPECT_EQ(text.find("GS_"), std::string::npos) << entry.name << ": " << text;
            if (const auto* asset = dynamic_cast<const SetEffectAsset*>(ability)) {
                // Holds in both directions: an effect outside kLookless must name a look, and one
                // inside it must not. Moving an effect between the two groups means changing that
                // list as well.
                EXPECT_EQ(asset->look.empty(), kLookless.contains(entry.kind)) << entry.name;
                if (!asset->look.empty()) {
                    EXPECT_NE(Abilities::LoadImpactEffect(asset->look), nullptr) << entry.name << " shows " << asset->look;
                }
            }
            // The part of the name before the first underscore is the key, so an entry named
            // GaiaMark_2 would be filed under GaiaMark. A name without an underscore is used
            // whole, and a later entry with the same prefix replaces the earlier one.
            if (const auto* mark = dynamic_cast<const GearSetElementMark*>(ability)) elements[entry.name.substr(0, entry.name.find('_'))] = mark->element;
        }
    // Kinds outside the list never enter found, so a mismatch here means that a listed kind
    // appears in no tier.
    EXPECT_EQ(found, named) << "each effect is reachable from a set";
    EXPECT_EQ(elements, (std::map<std::string, Combat::ElementType>{{"GaiaMark", Combat::ElementType::Terra},
                                                                     {"GaleMark", Combat::ElementType::Venti},
                                                                     {"InfernoMark", Combat::ElementType::Ignis},
                                                                     {"UndineMark", Combat::ElementType::Aqua}}));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "")) << "no tuning is refused";
}

TEST(SetEffectsLibraryTest, BrokenTuningIsRefusedWithAReasonAndTheTierWaitsNoMore) {
    Testing::LogCapture log;
    // Two sorts of bad value: markSymbols is a number that is refused, and radius is text where a
    // number belongs.
    RegisterSetEffects(Engine::Json::parse(R"({"GearSetFinalJudgement": {"markSymbols": 1}, "GearSetDragonAura": {"radius": "wide"}})"));
    auto entry = [](const char* kind, Engine::Json data) {
        Gear::GearSetAbilityEntry e;
        e.kind = kind;
        e.name = kind;
        e.data = std::move(data);
        return e;
    };
    // The empty data leaves these two entries with nothing but the registered tuning, so its
    // faults decide the result.
    const auto judgement = entry("GearSetFinalJudgement", Engine::Json::object());
    const auto aura = entry("GearSetDragonAura", Engine::Json::object());
    // Same kind as aura, but its own radius of 2 takes the place of the registered text, and the
    // ability can be built.
    const auto mended = entry("GearSetDragonAura", Engine::Json::parse(R"({"radius": 2})"));
    EXPECT_EQ(judgement.Resolve(), nullptr);
    EXPECT_EQ(aura.Resolve(), nullptr);
    EXPECT_NE(mended.Resolve(), nullptr) << "an entry's own data overrides the file";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GearSetFinalJudgement"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GearSetDragonAura"));
    // Registers again without the broken values, so that they do not stay behind for tests that
    // run later in the same process.
    RegisterSetEffects(Engine::Json::object());
}

// A player can own every effect: each set that lists one has four pieces of four classes, of a
// rarity with a four-piece tier, each dropped by an enemy of the tower.
TEST(SetEffectsLibraryTest, EverySetWithANamedEffectHasFourDroppablePieces) {
    auto read = [](const std::filesystem::path& file) { return Engine::ParseJson(Engine::Files::ReadAllText(file).value_or("")); };
    const auto tiers = read(Engine::DataFolder::File("gear/gear_sets.json"));
    ASSERT_TRUE(tiers);
    // Gathers the pickup names from all the drop tables, subfolders included. A pickup dropped by
    // several enemies counts once.
    std::set<std::string> dropped;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Engine::DataFolder::File("drops/tables")))
        if (const auto table = read(e.path()))
            for (const auto& drop : table->at("data").at("drops")) dropped.insert(drop.value("pickup", ""));
    std::map<std::pair<int, std::string>, std::set<std::string>> owned;  // (set, rarity) to classes
    // The null check comes first in the condition because the type can be read only from a file
    // that parsed.
    for (const auto& e : std::filesystem::recursive_directory_iterator(Engine::DataFolder::File("items/gear")))
        if (const auto item = read(e.path()); item && item->value("type", "") == "EquipableGear") {
            const auto& d = item->at("data");
            // Drop tables name a pickup, not an item, so the name is put together from the ID: an
            // ItemID of "12" would be looked up as "Pickups/Gear12". The ID must be stored as
            // text, since reading a number as a string throws.
            if (dropped.contains("Pickups/Gear" + d.at("ItemID").get<std::string>()))
                owned[{d.value("gearSet", 0), d.value("itemRarity", "")}].insert(d.value("itemClass", ""));
        }
    int checked = 0;
    for (const auto& tier : tiers->at("tiers")) {
        // Tiers give the rarity as a number and items give it as text, so the 2 here and the
        // "Rare" in the lookup below have to mean the same rarity.
        if (tier.at("rarity").get<int>() != 2 || tier.at("requiredPieces").get<int>() != 4) continue;
        bool named = false;
        for (const auto& a : tier.at("gearSetAbility")) named = named || kNamed.contains(a.at("kind").get<std::string>());
        if (!named) continue;
        const std::string set = tier.at("gearSetType").get<std::string>();
        // Tiers name their set, whereas items hold its number. The enum value links the two.
        const auto type = Gear::GearSetTypeFromName(set);
        ASSERT_TRUE(type) << set;
        ++checked;
        // A set with no droppable piece gets an empty entry from operator[], which counts as 0 and
        // fails the check. Classes are kept in a set, so two pieces of one class count once and
        // cannot stand in for a missing class.
        const std::size_t classes = owned[{static_cast<int>(*type), "Rare"}].size();
        EXPECT_GE(classes, 4u) << set;
    }
    // Guards against a pass that checked nothing: if the filter above stopped matching the data,
    // the loop would skip every tier without a failure.
    EXPECT_GE(checked, 20);
}

}  // namespace
}  // namespace Duskreach::SetEffects
