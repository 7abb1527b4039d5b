/*
 * Drives a dropdown by clicks and by code. A click on it opens a list with one item for each
 * option; a click on an item sets the value, updates the caption, tells the listener and closes
 * the list. The fixture keeps the values the listener was told, so the tests can see which changes
 * notify.
 */
#include "engine/canvas/dropdown.h"

#include "support/canvas_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Engine {
namespace {

class DropdownTest : public Testing::CanvasFixture {
protected:
    DropdownTest() {
        DropdownDef def;
        def.options = {"English", "Français", "Deutsch", "简体中文"};
        dropdown = &CreateDropdown(*root, "Language", RectTransform::At({0.5f, 0.5f}, {0.f, 200.f}, {400.f, 60.f}), def);
        dropdown->onValueChanged.AddListener([this](int v) { seen.push_back(v); });
    }
    // Expects an item with a child named "Item Label" that has a Text.
    std::string LabelOf(Object* item) const { return item->FindChild("Item Label")->GetComponent<Text>()->text(); }
    Dropdown* dropdown = nullptr;
    std::vector<int> seen;
};

TEST_F(DropdownTest, ListsItsOptionsAndSelectsByIndex) {
    EXPECT_EQ(dropdown->captionText()->text(), "English");
    Click(dropdown->object());
    ASSERT_TRUE(dropdown->IsExpanded());
    std::vector<Object*> items = dropdown->listItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(LabelOf(items[1]), "Français");
    EXPECT_EQ(LabelOf(items[3]), "简体中文");
    Click(*items[2]);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->captionText()->text(), "Deutsch");
    EXPECT_EQ(seen, (std::vector<int>{2}));
}

TEST_F(DropdownTest, ValueByCodeNotifiesAndClampsAndAClickOutsideCloses) {
    dropdown->SetValue(3);
    // 99 is held to the last index, 3, which is already the value, so the listener hears nothing;
    // the call after it changes the value to 0 silently.
    dropdown->SetValue(99);
    dropdown->SetValueWithoutNotify(0);
    EXPECT_EQ(seen, (std::vector<int>{3}));
    EXPECT_EQ(dropdown->captionText()->text(), "English");
    Click(dropdown->object());
    ASSERT_TRUE(dropdown->IsExpanded());
    ClickAt({5.f, 5.f});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(DropdownTest, ReplacingTheOptionsRefreshesTheCaption) {
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->captionText()->text(), "");
    dropdown->AddOptions({"Low", "High"});
    dropdown->SetValue(1);
    EXPECT_EQ(dropdown->captionText()->text(), "High");
    Click(dropdown->object());
    EXPECT_EQ(dropdown->listItems().size(), 2u);
}

}  // namespace
}  // namespace Duskreach::Engine
