// The shipped set tiers: every named set effect they list is built from the tuning file.
#include "set_effects/set_effects_library.h"

#include "engine/core/data_folder.h"
#include "engine/save/files.h"
#include "gear/gear_data.h"
#include "gear/gear_set_so.h"
#include "set_effects/element_mark.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace Duskreach::SetEffects {
namespace {

TEST(SetEffectsLibraryTest, EveryNamedEffectOfTheShippedTiersReadsAndEachElementMarkHasItsElement) {
    Testing::LogCapture log;
    RegisterSetEffects();
    const auto text = Engine::Files::ReadAllText(Engine::DataFolder::File("gear/gear_sets.json"));
    ASSERT_TRUE(text);
    const auto json = Engine::ParseJson(*text);
    ASSERT_TRUE(json);
    const std::set<std::string> named = {"GearSetArcanumCalamity", "GearSetAuricResonance", "GearSetAzureSky",     "GearSetInfinityEdge",
                                         "GearSetUmbralDespair",   "GearSetThunderRage",    "GearSetConditionMark", "GearSetLethalTouch",
                                         "GearSetBloodMark",       "GearSetVoidTouch",      "GearSetElementMark",   "GearSetFieldStrategy",
                                         "GearSetFinalJudgement",  "GearSetFlameBarrage",   "GearSetDragonOath",    "GearSetDragonAura",
                                         "GearSetFlameCall"};
    std::set<std::string> found;
    std::map<std::string, Combat::ElementType> elements;
    for (const Gear::GearSetSO& tier : Gear::GearData::ReadTiers(*json))
        for (const Gear::GearSetAbilityEntry& entry : tier.gearSetAbility) {
            if (!named.contains(entry.kind)) continue;
            found.insert(entry.kind);
            const Gear::GearSetAbility* ability = entry.Resolve();
            ASSERT_NE(ability, nullptr) << entry.name;
            EXPECT_FALSE(ability->GetDescription().empty()) << entry.name;
            if (const auto* mark = dynamic_cast<const GearSetElementMark*>(ability)) elements[entry.name.substr(0, entry.name.find('_'))] = mark->element;
        }
    EXPECT_EQ(found, named) << "each effect is reachable from a set";
    EXPECT_EQ(elements, (std::map<std::string, Combat::ElementType>{{"GaiaMark", Combat::ElementType::Terra},
                                                                     {"GaleMark", Combat::ElementType::Venti},
                                                                     {"InfernoMark", Combat::ElementType::Ignis},
                                                                     {"UndineMark", Combat::ElementType::Aqua}}));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "")) << "no tuning is refused";
}

TEST(SetEffectsLibraryTest, BrokenTuningIsRefusedWithAReasonAndTheTierWaitsNoMore) {
    Testing::LogCapture log;
    RegisterSetEffects(Engine::Json::parse(R"({"GearSetFinalJudgement": {"markSymbols": 1}, "GearSetDragonAura": {"radius": "wide"}})"));
    auto entry = [](const char* kind, Engine::Json data) {
        Gear::GearSetAbilityEntry e;
        e.kind = kind;
        e.name = kind;
        e.data = std::move(data);
        return e;
    };
    const auto judgement = entry("GearSetFinalJudgement", Engine::Json::object());
    const auto aura = entry("GearSetDragonAura", Engine::Json::object());
    const auto mended = entry("GearSetDragonAura", Engine::Json::parse(R"({"radius": 2})"));
    EXPECT_EQ(judgement.Resolve(), nullptr);
    EXPECT_EQ(aura.Resolve(), nullptr);
    EXPECT_NE(mended.Resolve(), nullptr) << "an entry's own data overrides the file";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GearSetFinalJudgement"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GearSetDragonAura"));
    RegisterSetEffects(Engine::Json::object());
}

}  // namespace
}  // namespace Duskreach::SetEffects
