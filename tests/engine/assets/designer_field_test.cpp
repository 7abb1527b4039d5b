/*
 * Checks the name designer data goes by while it is read: a scope object sets it for its lifetime,
 * and its end brings back the name of the scope around it, or "designer data" outside them.
 */
#include "engine/assets/designer_field.h"

#include "engine/assets/assets.h"

#include <gtest/gtest.h>

#include <string>

namespace Duskreach::Engine {
namespace {

TEST(DesignerFileScopeTest, EachScopeNamesItsOwnFileWhateverWasReadBefore) {
    Asset fromFile;
    fromFile.address = "Stats/Warrior";
    fromFile.file = "data/stats/warrior.json";
    Asset madeByCode;
    madeByCode.address = "Stats/Made";

    EXPECT_EQ(DesignerFileScope::Current(), "designer data");
    {
        DesignerFileScope outer(fromFile);
        EXPECT_EQ(DesignerFileScope::Current(), "data/stats/warrior.json");
        {
            DesignerFileScope inner("inner.json");
            EXPECT_EQ(DesignerFileScope::Current(), "inner.json");
        }
        EXPECT_EQ(DesignerFileScope::Current(), "data/stats/warrior.json");
    }
    {
        // This asset has no file, so its quoted address is used; fromFile has both, and there the
        // file wins.
        DesignerFileScope next(madeByCode);
        EXPECT_EQ(DesignerFileScope::Current(), "asset 'Stats/Made'");
    }
    EXPECT_EQ(DesignerFileScope::Current(), "designer data");
}

}  // namespace
}  // namespace Duskreach::Engine
