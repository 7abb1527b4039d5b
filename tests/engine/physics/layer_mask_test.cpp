/*
 * Checks how layer names, masks and the collision matrix are read from JSON and replaced. The
 * table belongs to the process and not to a World, so a change made by one test is still there in
 * the next. For that reason the tests that load their own layers end by going back to the game's
 * data. A failed load leaves the table as it was and tells why in the log.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/data_folder.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

TEST(LayerMaskTest, NamesAndMasksComeFromTheDataFile) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    int enemy = LayerMask::NameToLayer("Enemy");
    int player = LayerMask::NameToLayer("Player");
    // The number comes from the data file, so only its lower bound is checked. The assertion also
    // stops the test before a -1 for a missing name is used as a layer below.
    ASSERT_GT(enemy, 5);
    ASSERT_GT(player, 5);
    EXPECT_EQ(LayerMask::LayerToName(enemy), "Enemy");
    EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "unnamed layers are not found by an empty name";

    LayerMask both = LayerMask::GetMask({"Enemy", "Player"});
    EXPECT_TRUE(both.Contains(enemy));
    EXPECT_TRUE(both.Contains(player));
    EXPECT_FALSE(both.Contains(0));
    EXPECT_FALSE(LayerMask::DefaultRaycastLayers().Contains(2));
    // 31 is the highest layer a mask can hold. 32 is out of range and is answered with false, even
    // by the full mask.
    EXPECT_TRUE(LayerMask::DefaultRaycastLayers().Contains(31));
    EXPECT_FALSE(LayerMask::Everything().Contains(32));

    Testing::LogCapture logs;
    // The unknown name is logged and left out, and the mask still holds the layers that were
    // found.
    EXPECT_EQ(LayerMask::GetMask({"Enemy", "Nope"}), LayerMask::Only(enemy));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "no physics layer named 'Nope'"));
}

TEST(LayerMaskTest, TheTableFollowsTheDataFolder) {
    // A folder without a layer file is logged and keeps the table there is.
    Testing::TempFolder empty;
    Testing::TempFolder own;
    // A name's place in the list is its layer number, and empty entries only take up places: six
    // entries stand before "Only Here", so it is layer 6.
    own.Write("physics/layers.json", R"({"layers": ["Default", "", "", "", "", "", "Only Here"]})");
    {
        Testing::LogCapture logs;
        DataFolder::Set(empty.path());
        // Called for its side effect; the result is not looked at. The capture is already in place
        // and covers both the folder change and this lookup.
        LayerMask::NameToLayer("Enemy");
        EXPECT_TRUE(logs.Contains(LogLevel::Error, "cannot open"));
    }
    DataFolder::Set(own.path());
    EXPECT_EQ(LayerMask::NameToLayer("Only Here"), 6);
    // An empty path goes back to the game's own data folder, which also leaves the table right for
    // later tests.
    DataFolder::Set({});
    EXPECT_GT(LayerMask::NameToLayer("Enemy"), 5) << "back on the game's data, its layers are read again";
    EXPECT_EQ(LayerMask::NameToLayer("Only Here"), -1);
}

TEST(LayerMaskTest, ABrokenLayerFileIsLoggedAndTheTableKept) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {"not json", "not a JSON object"},
        {R"({"names": []})", "needs \"layers\""},
        {R"({"layers": ["Default", 3]})", "layer 1 is not a name"},
        {R"({"layers": ["Default", "Default"]})", "names layer 'Default' twice"},
        {R"({"layers": ["Default"], "ignoreCollisions": [["Default", "Ghost"]]})", "unknown layer"},
        {R"({"layers": ["Default"], "ignoreCollisions": [["Default"]]})", "not a pair of names"},
    };
    // Taken before the broken loads, so that a half-applied table would show as a changed number.
    int enemy = LayerMask::NameToLayer("Enemy");
    for (const Case& c : cases) {
        // A fresh capture for each case, so a message logged by an earlier one cannot satisfy the
        // check.
        Testing::LogCapture logs;
        EXPECT_FALSE(PhysicsLayers::LoadFromText(c.json, "test")) << c.json;
        EXPECT_TRUE(logs.Contains(LogLevel::Error, c.message)) << c.json;
        EXPECT_EQ(LayerMask::NameToLayer("Enemy"), enemy) << c.json;
    }
}

TEST(LayerMaskTest, TheCollisionMatrixIsSymmetricAndCanBeReloaded) {
    // This replaces the whole table, which is why "Enemy" is no longer found further down. Only
    // the pair (A, B) is given, and the matrix has to answer for (B, A) as well.
    ASSERT_TRUE(PhysicsLayers::LoadFromText(R"({"layers": ["Default", "A", "B"], "ignoreCollisions": [["A", "B"]]})"));
    EXPECT_FALSE(PhysicsLayers::Collide(1, 2));
    EXPECT_FALSE(PhysicsLayers::Collide(2, 1));
    EXPECT_TRUE(PhysicsLayers::Collide(1, 1));
    EXPECT_EQ(PhysicsLayers::CollisionMask(1), ~LayerMask::Only(2));
    // Set for (1, 2) and read back as (2, 1): one call changes both directions.
    PhysicsLayers::SetCollide(1, 2, true);
    EXPECT_TRUE(PhysicsLayers::Collide(2, 1));
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);

    // Puts the game's layers back for the tests that run after this one in the same process.
    ASSERT_TRUE(PhysicsLayers::Load(PhysicsLayers::DefaultPath()));
    EXPECT_GT(LayerMask::NameToLayer("Enemy"), 0);
}

}  // namespace
}  // namespace Duskreach::Engine
