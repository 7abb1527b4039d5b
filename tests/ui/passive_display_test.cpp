// The HUD passive rows: slots by passive name, live values, the hold tooltip and the setting.
#include "ui/passive_display.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "foundation/shared/game_static_events.h"
#include "passives/display_passive.h"
#include "passives/i_passive_displayable.h"
#include "support/canvas_fixture.h"
#include "ui/passive_rows_layout.h"
#include "ui/passive_slot.h"

namespace Duskreach::UI {
namespace {

using Foundation::GameStaticEvents;
using Passives::PassiveType;

// A passive whose numbers the test sets by hand. It is a component as well, so it lives in the
// world like a real source, and its description is the text the tooltip test expects.
class LiveValue : public Engine::Component, public Passives::IPassiveDisplayable {
public:
    float value = 0.f;
    float percent = 0.f;
    void InitializePassiveComponent() override {}
    float GetPassiveDisplayable() const override { return value; }
    float GetPassiveDisplayablePercent() const override { return percent; }
    std::string GetDescription() override { return "Quakes the ground."; }
};

// Builds both rows and turns the setting on by event, so the tests start with visible rows
// whatever the stored setting is.
class PassiveDisplayTest : public Testing::CanvasFixture {
protected:
    PassiveDisplayTest() {
        rows = BuildPassiveRows(*root);
        world.Step(0.016f);
        GameStaticEvents::InvokeSettingsToggledEvent(Foundation::SettingsType::ShowPassives, true);
        live = &world.CreateObject("Live").AddComponent<LiveValue>();
    }
    Passives::DisplayPassive Passive(const std::string& name, PassiveType type, int grade) {
        Passives::DisplayPassive p;
        p.passiveName = name;
        p.passiveType = type;
        p.passiveGrade = grade;
        return p;
    }
    // Eight frames, about 0.13 s, because a slot picks up changed values from its source at a
    // later step and not when they are set.
    void Poll() {
        for (int i = 0; i < 8; ++i) world.Step(0.016f);
    }
    // A missing text gives a marker and not an empty string, so a check for "" proves that the
    // text exists and is blank.
    static std::string TextOf(const Engine::Handle<Engine::Text>& t) { return t ? t->text() : "<none>"; }
    PassiveRows rows;
    LiveValue* live = nullptr;
};

TEST_F(PassiveDisplayTest, APassiveKeepsOneSlotWhoseStacksShowGroupedOrShort) {
    auto g1 = Passive("SoulFire", PassiveType::Stacking, 1);
    auto g2 = Passive("SoulFire", PassiveType::Stacking, 2);
    GameStaticEvents::InvokePassiveAbilityDisplayEvent(live, &g1);
    // Same name, higher grade: the name alone decides the slot, so the grade is updated in place
    // and the second slot stays free.
    GameStaticEvents::InvokePassiveAbilityDisplayEvent(live, &g2);
    PassiveSlot* slot = rows.blessings->SlotOf("SoulFire");
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(rows.blessings->passiveSlots[1]->object().activeSelf()) << "the second grade keeps the first slot";
    EXPECT_EQ(TextOf(slot->passiveGrade), "2");
    EXPECT_EQ(rows.passives->SlotOf("SoulFire"), nullptr) << "blessings go to their own row";

    // 12345 is shortened to whole thousands, 9999 is still written out with a separator, and 7.9
    // loses its fraction instead of rounding up to 8.
    const std::vector<std::pair<float, std::string>> cases{{12345.f, "12K"}, {9999.f, "9,999"}, {7.9f, "7"}};
    for (const auto& [value, shown] : cases) {
        live->value = value;
        Poll();
        EXPECT_EQ(TextOf(slot->stacksText), shown) << value;
    }

    auto zero = Passive("Lifeline", PassiveType::Constant, 0);
    // This passive has no live source. A constant one must be able to take a slot without anything
    // to read from.
    GameStaticEvents::InvokePassiveAbilityDisplayEvent(nullptr, &zero);
    EXPECT_EQ(TextOf(rows.blessings->SlotOf("Lifeline")->passiveGrade), "") << "grade 0 shows no grade";
    // SoulFire held the first slot and Lifeline the next. Removal goes by name and must leave the
    // other passive findable.
    GameStaticEvents::InvokePassiveSlotRemoveEvent("SoulFire");
    EXPECT_EQ(rows.blessings->SlotOf("SoulFire"), nullptr);
    EXPECT_NE(rows.blessings->SlotOf("Lifeline"), nullptr) << "later slots keep their places";
}

TEST_F(PassiveDisplayTest, ATimerHidesItsSecondsAtZeroAndClearsItsFillOnce) {
    auto quake = Passive("ChainQuake", PassiveType::Timer, 1);
    GameStaticEvents::InvokePassiveAbilityDisplayEvent(live, &quake);
    PassiveSlot* slot = rows.blessings->SlotOf("ChainQuake");
    // The two values are independent: 3.4 seconds shows as 3, while the overlay takes its fill
    // from the percentage alone.
    live->value = 3.4f;
    live->percent = 0.5f;
    Poll();
    EXPECT_TRUE(slot->timerText->object().activeSelf());
    EXPECT_EQ(TextOf(slot->timerText), "3");
    EXPECT_FLOAT_EQ(slot->filledOverlay->fillAmount(), 0.5f);
    // At zero the seconds are hidden altogether and not shown as 0, and the overlay must still
    // receive one last update to 0 or it would stay half full.
    live->value = 0.f;
    live->percent = 0.f;
    Poll();
    EXPECT_FALSE(slot->timerText->object().activeSelf());
    EXPECT_FLOAT_EQ(slot->filledOverlay->fillAmount(), 0.f);
}

TEST_F(PassiveDisplayTest, HoldingASlotShowsTheTooltipAndReleasingFadesItOut) {
    auto quake = Passive("ChainQuake", PassiveType::Timer, 1);
    GameStaticEvents::InvokePassiveAbilityDisplayEvent(live, &quake);
    PassiveSlot* slot = rows.blessings->SlotOf("ChainQuake");
    const Engine::Vec2 at = CenterOf(slot->object());
    Engine::Object& tooltip = rows.blessings->tooltip->object();

    // Held for a single frame, about 0.016 s, which is a tap. The step after release would reveal
    // a tooltip that was merely late.
    events->PointerDown(at);
    world.Step(0.016f);
    events->PointerUp(at);
    world.Step(0.016f);
    EXPECT_FALSE(tooltip.activeSelf()) << "a short press shows nothing";

    events->PointerDown(at);
    // Forty frames, about 0.64 s, are enough to count as a hold. The pointer stays down while the
    // tooltip is read.
    for (int i = 0; i < 40; ++i) world.Step(0.016f);
    EXPECT_TRUE(tooltip.activeSelf());
    EXPECT_EQ(TextOf(rows.blessings->tooltipName), "ChainQuake");
    EXPECT_EQ(TextOf(rows.blessings->tooltipDescription), "Quakes the ground.");
    events->PointerUp(at);
    // Thirty frames, about 0.48 s, cover the fade, since the object is switched off at its end and
    // not on release.
    for (int i = 0; i < 30; ++i) world.Step(0.016f);
    EXPECT_FALSE(tooltip.activeSelf());
}

TEST_F(PassiveDisplayTest, TheSettingHidesTheRowsButKeepsTheirPassives) {
    auto quake = Passive("ChainQuake", PassiveType::Timer, 1);
    GameStaticEvents::InvokeSettingsToggledEvent(Foundation::SettingsType::ShowPassives, false);
    // Sent while the row is inactive. The row has to keep listening in that state, or a passive
    // gained with the setting off would be lost.
    GameStaticEvents::InvokePassiveAbilityDisplayEvent(live, &quake);
    EXPECT_FALSE(rows.blessings->object().activeSelf());
    GameStaticEvents::InvokeSettingsToggledEvent(Foundation::SettingsType::ShowPassives, true);
    // Checks the whole parent chain, so a row that is switched on under a hidden parent would not
    // pass.
    EXPECT_TRUE(rows.blessings->object().activeInHierarchy());
    EXPECT_NE(rows.blessings->SlotOf("ChainQuake"), nullptr) << "a passive that came while hidden took its slot";
}

}  // namespace
}  // namespace Duskreach::UI
