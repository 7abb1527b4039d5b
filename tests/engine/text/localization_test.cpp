/*
 * Checks how texts are looked up by table and key, how a change of locale is announced, and how
 * string tables are loaded and released. A lookup tries the selected locale, then English, and
 * finally returns the key itself. The selected locale and the loaded tables are shared by the
 * whole process, so the fixture resets them around each test and points the data folder at a
 * temporary one. Tests write their own JSON tables there, before the lookup that reads them.
 */
#include "engine/text/localization.h"

#include "engine/core/data_folder.h"
#include "engine/core/world.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Engine {
namespace {

class LocalizationTest : public ::testing::Test {
protected:
    // The French data is deliberately thinner: "Four", "Gold" and the whole Table_Rarity exist in
    // English alone, which gives the fallback tests something to fall back to.
    LocalizationTest() {
        DataFolder::Set(data.path());
        Localization::Reset();
        data.Write("strings/en/UI_Strings.json",
                   R"({"Craft": "Craft", "Crafted": "Crafted x{0}", "Four": "{0}-{1}-{2}-{3}", "Gold": "{0:N0} Rozuvov"})");
        data.Write("strings/fr/UI_Strings.json", R"({"Craft": "Fabriquer", "Crafted": "Fabriqué x{0}"})");
        data.Write("strings/en/Table_Rarity.json", R"({"Common": "Common"})");
    }
    // This body runs before the member `data` is destroyed, so the shared state has stopped
    // pointing at the temporary folder by then.
    ~LocalizationTest() override {
        Localization::Reset();
        DataFolder::Set({});
    }
    Testing::TempFolder data;
};

TEST_F(LocalizationTest, TheNineLocalesComeInOrderWithCodesAndNames) {
    std::vector<std::string> codes;
    for (const Locale& l : Localization::Locales()) codes.push_back(l.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"en", "fr", "de", "it", "pt", "ru", "es", "zh-Hans", "zh-Hant"}));
    EXPECT_EQ(Localization::Locales()[5].displayName, "Русский");
    EXPECT_EQ(Localization::SelectedLocale().code, "en");
    // Eight is the last of the nine positions; an unknown code gives -1.
    EXPECT_EQ(Localization::IndexOf("zh-Hant"), 8);
    EXPECT_EQ(Localization::IndexOf("ja"), -1);
}

TEST_F(LocalizationTest, SelectingAnnouncesOnlyRealChanges) {
    std::vector<std::string> seen;
    // Declared after `seen`, so it is destroyed first and the listener cannot outlive the vector
    // it writes to.
    Engine::Connections listening;
    listening += Localization::LocaleChanged().Subscribe([&](const Locale& l) { seen.push_back(l.code); });
    EXPECT_TRUE(Localization::SelectLocale("fr"));
    // Selecting the current locale again succeeds but announces nothing, which is why "fr" appears
    // once in `seen`.
    EXPECT_TRUE(Localization::SelectLocale("fr"));
    // Position 7 is zh-Hans. The refused calls below, with 9 just past the end, leave this
    // selection in place.
    EXPECT_TRUE(Localization::SelectLocale(7));
    Testing::LogCapture log;
    EXPECT_FALSE(Localization::SelectLocale("ja"));
    EXPECT_FALSE(Localization::SelectLocale(9));
    EXPECT_FALSE(Localization::SelectLocale(-1));
    listening.Clear();
    EXPECT_EQ(seen, (std::vector<std::string>{"fr", "zh-Hans"}));
    EXPECT_EQ(Localization::SelectedLocale().code, "zh-Hans");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'ja'"));
}

TEST_F(LocalizationTest, LookupsFallBackToEnglishThenToTheKey) {
    EXPECT_EQ(Localization::GetString("UI_Strings", "Craft"), "Craft");
    Localization::SelectLocale("fr");
    EXPECT_EQ(Localization::GetString("UI_Strings", "Craft"), "Fabriquer");
    EXPECT_EQ(Localization::GetString("UI_Strings", "Gold", 12345), "12,345 Rozuvov");  // from English
    EXPECT_EQ(Localization::GetString("Table_Rarity", "Common"), "Common");  // no French file at all
    // There are no German files at all, so the text comes from English and the argument is filled
    // in there.
    Localization::SelectLocale("de");
    EXPECT_EQ(Localization::GetString("UI_Strings", "Crafted", 3), "Crafted x3");

    Testing::LogCapture log;
    EXPECT_EQ(Localization::GetString("UI_Strings", "NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(Localization::GetString("UI_Strings", "NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(log.Count("'NoSuchKey'"), 1);  // logged once, not every frame
    EXPECT_FALSE(Localization::HasString("UI_Strings", "NoSuchKey"));
    // "Gold" counts as present although German is selected, because the English fallback is
    // included.
    EXPECT_TRUE(Localization::HasString("UI_Strings", "Gold"));
}

TEST_F(LocalizationTest, UpToFourArgumentsFillThePlaceholders) {
    EXPECT_EQ(Localization::GetString("UI_Strings", "Four", 1, "b", 2.5, 4), "1-b-2.5-4");
    EXPECT_EQ(Localization::GetString("UI_Strings", "Crafted"), "Crafted x{0}");  // no arguments: as written
}

// A load without a locale code uses the selected locale. Its callback waits for a world step even
// when the table is missing, so callers can store the handle before they are called back.
TEST_F(LocalizationTest, TableLoadsCompleteInALaterFrameAndAreReleased) {
    World world;
    Localization::SelectLocale("fr");
    std::vector<std::string> done;
    auto record = [&](const StringTableHandle& h) { done.push_back(h.table() + (h.succeeded() ? ":ok" : ":failed")); };
    StringTableHandle ui = StringTables::LoadAsync("UI_Strings", record);
    StringTableHandle rarity = StringTables::LoadAsync("Table_Rarity", record);  // English stands in
    Testing::LogCapture log;
    StringTableHandle missing = StringTables::LoadAsync("Table_Nothing", record);
    EXPECT_TRUE(done.empty());
    world.Step(0.016f);
    // One step completes all three loads, in the order they were asked for.
    EXPECT_EQ(done, (std::vector<std::string>{"UI_Strings:ok", "Table_Rarity:ok", "Table_Nothing:failed"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Table_Nothing' has no English texts"));

    EXPECT_TRUE(StringTables::IsLoaded("UI_Strings", "fr"));
    StringTableHandle second = StringTables::LoadAsync("UI_Strings", "fr");
    // Finishes the load on the spot, without another world step.
    second.WaitForCompletion();
    // Each handle holds the table on its own: the first release only gives up one hold, and the
    // table goes with the second.
    ui.Release();
    EXPECT_FALSE(ui.valid());
    EXPECT_TRUE(StringTables::IsLoaded("UI_Strings", "fr"));  // still held by the second load
    second.Release();
    EXPECT_FALSE(StringTables::IsLoaded("UI_Strings", "fr"));
    EXPECT_EQ(Localization::GetString("UI_Strings", "Craft"), "Fabriquer");  // a lookup reads it again
}

TEST_F(LocalizationTest, BrokenTablesAndPathLikeNamesAreRefused) {
    // This JSON breaks off after a comma, so the whole French file is rejected and the lookup
    // moves on to English. In the English file a single bad value spoils just its own key.
    data.Write("strings/fr/Table_Gear.json", R"({"Sword": "Épée", )");
    data.Write("strings/en/Table_Gear.json", R"({"Sword": "Sword", "Bad": 5})");
    Localization::SelectLocale("fr");
    Testing::LogCapture log;
    EXPECT_EQ(Localization::GetString("Table_Gear", "Sword"), "Sword");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fr/Table_Gear.json cannot be read"));
    EXPECT_EQ(Localization::GetString("Table_Gear", "Bad"), "Bad");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Bad' is not a string"));

    // Seen from strings/fr, "../../secret" leads to this very file. It exists and is valid, so the
    // lookup returns the key because of the name, not for want of a file.
    data.Write("secret.json", R"({"x": "leaked"})");
    EXPECT_EQ(Localization::GetString("../../secret", "x"), "x");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a plain name"));
}

// Listeners hear a new text when the locale or the arguments change. Reading the text announces
// nothing, and neither does subscribing, so "Crafted x2" is missing from `texts`.
TEST_F(LocalizationTest, ALocalizedStringAnnouncesItsNewText) {
    LocalizedString label("UI_Strings", "Crafted");
    label.SetArguments({2});
    std::vector<std::string> texts;
    Engine::Connections listening;
    listening += label.TextChanged().Subscribe([&](const std::string& t) { texts.push_back(t); });
    EXPECT_EQ(label.GetText(), "Crafted x2");
    Localization::SelectLocale("fr");
    label.SetArguments({5});
    EXPECT_EQ(texts, (std::vector<std::string>{"Fabriqué x2", "Fabriqué x5"}));
    LocalizedString copy = label;
    EXPECT_EQ(copy.GetText(), "Fabriqué x5");
}

// Both strings listen for the locale change, and the first one's handler destroys the second while
// that change is still being passed around. The announcement must notice this, or it would call
// into a deleted object.
TEST_F(LocalizationTest, AStringDestroyedWhileTheChangeIsAnnouncedIsNotCalled) {
    std::unique_ptr<LocalizedString> doomed;
    int heard = 0;
    LocalizedString killer("UI_Strings", "Craft");  // listens first, so it runs first
    Engine::Connections listening;
    // `doomed` is captured by reference and is still null here; it gets its string on the next
    // line, well before the handler runs.
    listening += killer.TextChanged().Subscribe([&](const std::string&) { doomed.reset(); });
    doomed = std::make_unique<LocalizedString>("UI_Strings", "Craft");
    listening += doomed->TextChanged().Subscribe([&](const std::string&) { ++heard; });
    Localization::SelectLocale("fr");
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(doomed, nullptr);
}

TEST_F(LocalizationTest, TheSystemLanguagePicksALocale) {
    const char* saved = std::getenv("LC_ALL");
    std::string keep = saved ? saved : "";
    struct Case {
        const char* env;
        const char* code;
    };
    // For Chinese the region decides the script: TW gives zh-Hant and CN gives zh-Hans. For the
    // others the language is enough, so pt_BR gives "pt". An unsupported language gives an empty
    // code, not English.
    for (Case c : {Case{"de_DE.UTF-8", "de"}, Case{"zh_TW.UTF-8", "zh-Hant"}, Case{"zh_CN", "zh-Hans"},
                   Case{"ja_JP.UTF-8", ""}, Case{"pt_BR", "pt"}}) {
        setenv("LC_ALL", c.env, 1);
        EXPECT_EQ(Localization::SystemLocaleCode(), c.code) << c.env;
    }
    if (saved)
        setenv("LC_ALL", keep.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

}  // namespace
}  // namespace Duskreach::Engine
