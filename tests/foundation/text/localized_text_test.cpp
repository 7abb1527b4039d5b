/*
 * Checks how a localized label changes its text, font face and size as the selected locale
 * changes. Labels are built from a template with a text component beside the localizing one, and a
 * locale change reaches them at once, without a world step. The rich and capitals switches decide
 * which of the language rules apply.
 */
#include "foundation/text/localized_text.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

class LocalizedTextTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Localization::Reset(); }
    void TearDown() override { Engine::Localization::Reset(); }
    LocalizedText& Make(bool rich, bool capitals, float size) {
        LocalizedText* made = nullptr;
        // The recipe runs during Instantiate, which is why made is set by the time it is returned.
        // The text component is added first so that it is already there when the localizing one
        // joins the object.
        Engine::ObjectTemplate recipe{"Label", [&](Engine::Object& root) {
            root.AddComponent<Engine::Text>(Engine::TextDef{.fontSize = size});
            made = &root.AddComponent<LocalizedText>();
            made->tableKey.SetReference("UI_Strings", "Start");
            made->richLabel = rich;
            made->allCapitals = capitals;
        }};
        world.Instantiate(recipe);
        return *made;
    }
    Engine::World world;
};

TEST_F(LocalizedTextTest, CapitalsShowExceptInRussianAndSimplifiedChinese) {
    LocalizedText& caps = Make(true, true, 24.f);
    LocalizedText& plain = Make(true, false, 24.f);
    EXPECT_EQ(caps.text->text(), "START");
    EXPECT_EQ(plain.text->text(), "Start");
    struct Case { const char* code; const char* shown; };
    for (const Case& c : {Case{"ru", "Начать"}, Case{"zh-Hans", "开始"}}) {
        Engine::Localization::SelectLocale(c.code);
        EXPECT_EQ(caps.text->text(), c.shown) << c.code;
    }
    Engine::Localization::SelectLocale("fr");
    EXPECT_EQ(caps.text->text(), "COMMENCER");
    EXPECT_EQ(plain.text->text(), "Commencer");
    // ToUpper itself does raise Cyrillic letters, so the exception for Russian lies in how the
    // label uses it.
    EXPECT_EQ(LocalizedText::ToUpper("Français ÉTÉ ñ жар"), "FRANÇAIS ÉTÉ Ñ ЖАР");
}

TEST_F(LocalizedTextTest, OnlyRichLabelsTakeTheAlternateFaceAndOnlyForSimplifiedChinese) {
    LocalizedText& rich = Make(true, false, 24.f);
    LocalizedText& plain = Make(false, false, 24.f);
    // The alternate face needs both the rich switch and this locale; the change to zh-Hant below
    // has to undo it.
    Engine::Localization::SelectLocale("zh-Hans");
    EXPECT_EQ(rich.text->face(), Engine::FontFace::Alternate);
    EXPECT_EQ(plain.text->face(), Engine::FontFace::Standard);
    Engine::Localization::SelectLocale("zh-Hant");
    EXPECT_EQ(rich.text->face(), Engine::FontFace::Standard);
}

TEST_F(LocalizedTextTest, RussianShrinksTheSizeToThreeQuartersAndAnyOtherLanguageRestoresIt) {
    LocalizedText& plain = Make(false, false, 21.f);
    LocalizedText& rich = Make(true, false, 21.f);
    Engine::Localization::SelectLocale("ru");
    // Three quarters of 21 is 15.75. A plain label drops the fraction, and a rich one keeps it.
    EXPECT_FLOAT_EQ(plain.text->fontSize(), 15.f);
    EXPECT_FLOAT_EQ(rich.text->fontSize(), 15.75f);
    Engine::Localization::SelectLocale("de");
    // The size comes back from the original value; working back from the shrunken 15 would give
    // 20.
    EXPECT_FLOAT_EQ(plain.text->fontSize(), 21.f);
    EXPECT_FLOAT_EQ(rich.text->fontSize(), 21.f);
}

}  // namespace
}  // namespace Duskreach::Foundation
