/*
 * Checks localized text lookups and stat names against a small data folder written for each test.
 * SetUp writes string tables for two languages and a resource set, points the engine at the folder
 * and reloads; TearDown undoes this so that later tests read the normal data. The tests then
 * switch language halfway to show that text found earlier is not served again.
 */
#include "foundation/shared/utils.h"

#include "foundation/shared/stats.h"
#include "engine/assets/assets.h"
#include "engine/core/data_folder.h"
#include "engine/text/localization.h"
#include "foundation/resources/game_resources.h"
#include "support/temp_folder.h"
#include "foundation/resources/resource_lookups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Duskreach::Foundation {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read straight away.
    std::ofstream(file) << text;
}

class UtilsTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = temp.path();
        Write(folder / "strings/en/c.json", R"({"a_b": "entry a_b of c"})");
        // Joined with an underscore, entry "a" of table "b_c" and entry "a_b" of table "c" both
        // become "a_b_c". The two files give them different texts, so a cache that mixed them up
        // would show.
        Write(folder / "strings/en/b_c.json", R"({"a": "entry a of b_c"})");
        Write(folder / "strings/en/Table_Stats.json", R"({"ATK": "Attack", "CRIT_PCT": "Critical chance"})");
        Write(folder / "strings/fr/Table_Stats.json", R"({"ATK": "Attaque"})");
        Write(folder / "resources/GameResources.json", R"({"type": "GameResources", "address": "GameResources", "data": {
            "statToTextMap": [
                {"statType": 1, "isPercentage": false, "statKey": {"table": "Table_Stats", "entry": "ATK"}},
                {"statType": 4, "isPercentage": true, "statKey": {"table": "Table_Stats", "entry": "CRIT_PCT"}}]}})");
        // The folder is set before the reload, which otherwise would not read the files just
        // written.
        Engine::DataFolder::Set(folder);
        Engine::Assets::Reset();
        Engine::Localization::Reset();
        GameResources::InitializeOnLoad();
    }
    void TearDown() override {
        Engine::Localization::Reset();
        // Has to come before the last reload, or the shared set would be read from the test's
        // folder again.
        Engine::DataFolder::Set({});
        Engine::Assets::Reset();
        GameResources::InitializeOnLoad();
    }
    // Each test process gets its own folder: ctest runs these tests side by side.
    Testing::TempFolder temp;
    std::filesystem::path folder;
};

TEST_F(UtilsTextTest, LookupsAreCachedPerTableAndEntryUntilTheLanguageChanges) {
    EXPECT_EQ(Utils::LocalizeString("a_b", "c"), "entry a_b of c");
    EXPECT_EQ(Utils::Localized("a", "b_c"), "entry a of b_c") << "a key that joins like another one's stays apart";
    EXPECT_EQ(Utils::LocalizeString("ATK", "Table_Stats"), "Attack");
    EXPECT_EQ(Utils::LocalizeString("Missing", "Table_Stats"), "Missing") << "a missing entry shows its key";

    // "Attack" was looked up above, so this shows that the cached text is dropped with the old
    // language.
    ASSERT_TRUE(Engine::Localization::SelectLocale("fr"));
    EXPECT_EQ(Utils::LocalizeString("ATK", "Table_Stats"), "Attaque");
    EXPECT_EQ(Utils::LocalizeString("CRIT_PCT", "Table_Stats"), "Critical chance") << "English fills the gaps";
}

TEST_F(UtilsTextTest, StatTextsResolveOnEveryCall) {
    EXPECT_EQ(Foundation::GetStatText(Combat::Stats::ATK, false), "Attack");
    // The percentage flag is part of the lookup: the set lists this stat with isPercentage true,
    // and ATK with false.
    EXPECT_EQ(Foundation::GetStatText(Combat::Stats::CRIT, true), "Critical chance");
    EXPECT_EQ(Foundation::GetStatText(Combat::Stats::DEF, false), "DEF") << "a pair without a text shows the stat's name";
    ASSERT_TRUE(Engine::Localization::SelectLocale("fr"));
    EXPECT_EQ(Foundation::GetStatText(Combat::Stats::ATK, false), "Attaque");
}

}  // namespace
}  // namespace Duskreach::Foundation
