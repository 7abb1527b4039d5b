/*
 * Checks that integer preferences reach preferences.json as soon as they are set, come back after
 * a reset, and start over when the file is damaged. Preferences keeps static state, so the fixture
 * points it at a temporary folder and resets it around each test.
 */
#include "engine/save/preferences.h"

#include "engine/save/user_folder.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    PreferencesTest() {
        UserFolder::Set(folder.path());
        Preferences::Reset();
    }
    ~PreferencesTest() override {
        Preferences::Reset();
        UserFolder::Set({});
    }
    Testing::TempFolder folder;
};

TEST_F(PreferencesTest, ValuesDefaultToZeroAndAreSavedAtOnce) {
    EXPECT_EQ(Preferences::GetInt("HasSetGDPRConsent"), 0);
    EXPECT_EQ(Preferences::GetInt("Missing", 7), 7);
    EXPECT_FALSE(Preferences::HasKey("GDPRConsent"));
    Preferences::SetInt("HasSetGDPRConsent", 1);
    // A stored 0 equals the default, so HasKey is what tells the two apart.
    Preferences::SetInt("GDPRConsent", 0);
    EXPECT_EQ(folder.Read("preferences.json"), R"({"HasSetGDPRConsent":1,"GDPRConsent":0})");

    Preferences::Reset();  // as a new process would
    EXPECT_EQ(Preferences::GetInt("HasSetGDPRConsent"), 1);
    EXPECT_TRUE(Preferences::HasKey("GDPRConsent"));
    Preferences::DeleteKey("GDPRConsent");
    Preferences::Reset();
    EXPECT_FALSE(Preferences::HasKey("GDPRConsent"));
}

TEST_F(PreferencesTest, ADamagedFileStartsOverAndIsKeptAside) {
    folder.Write("preferences.json", R"({"HasSetGDPRConsent":1,)");
    // Must exist before the first GetInt, since that call reads the file and logs the error.
    Testing::LogCapture log;
    EXPECT_EQ(Preferences::GetInt("HasSetGDPRConsent"), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be read"));
    EXPECT_EQ(folder.Read("preferences.json.broken"), R"({"HasSetGDPRConsent":1,)");

    // Only whole numbers that fit an int count: "yes" is text, 2.5 has a fraction and 99999999999
    // is above 2147483647.
    folder.Write("preferences.json", R"({"a":1,"b":"yes","c":2.5,"d":99999999999})");
    Preferences::Reset();
    EXPECT_EQ(Preferences::GetInt("a"), 1);
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_FALSE(Preferences::HasKey("c"));
    EXPECT_FALSE(Preferences::HasKey("d"));
}

}  // namespace
}  // namespace Duskreach::Engine
