/*
 * Sets a slider by code and by pointer and checks its value, its callbacks and its fill. The
 * fixture records each notified value in order, so a missing or extra callback shows up.
 */
#include "engine/canvas/slider.h"

#include "support/canvas_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Duskreach::Engine {
namespace {

class SliderTest : public Testing::CanvasFixture {
protected:
    SliderTest() {
        slider = &CreateSlider(*root, "Music", RectTransform::At({0.5f, 0.5f}, {}, {600.f, 40.f}), SliderDef{});
        slider->onValueChanged.AddListener([this](float v) { seen.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> seen;
};

TEST_F(SliderTest, ValueSetByCodeFiresItsCallbackOnce) {
    slider->SetValue(0.4f);
    EXPECT_EQ(seen, (std::vector<float>{0.4f}));
    slider->SetValue(0.4f);
    EXPECT_EQ(seen.size(), 1u) << "the same value again is no change";
    // The value changes here, yet the listener hears nothing.
    slider->SetValueWithoutNotify(0.7f);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(slider->value(), 0.7f);
}

TEST_F(SliderTest, ValuesAreClampedAndRoundedAndTheFillFollows) {
    // The range is widened first, so that 3.6 is rounded to 4 and not cut down by the old maximum;
    // 42 is then clamped to 10.
    slider->SetMaxValue(10.f);
    slider->SetWholeNumbers(true);
    slider->SetValue(3.6f);
    slider->SetValue(42.f);
    EXPECT_EQ(seen, (std::vector<float>{4.f, 10.f}));
    slider->SetMaxValue(5.f);
    EXPECT_FLOAT_EQ(slider->value(), 5.f) << "a lower maximum pulls the value down and says so";
    EXPECT_EQ(seen.back(), 5.f);
    slider->SetValue(2.5f);  // 3 after rounding
    RectTransform* fill = slider->object().FindChild("Fill Area")->FindChild("Fill")->GetComponent<RectTransform>();
    // The fill ends at the value's share of the range: 3 of 5.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.6f);
}

TEST_F(SliderTest, PressingAlongTheTrackSetsTheValue) {
    Vec2 c = CenterOf(slider->object());
    float halfWidth = 300.f * 2.f / 3.f;  // canvas scale at 1280x720
    // 100 pixels right of the centre on a 400 pixel track is 300 / 400, and press plus release
    // notify once.
    ClickAt({c.x + halfWidth * 0.5f, c.y});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(slider->value(), 0.75f, 1e-3f);
}

}  // namespace
}  // namespace Duskreach::Engine
