#include "engine/flow/ease.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

TEST(EaseTest, CurvesAtChosenPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},       {Ease::InQuad, 0.75f, 0.5625f},
        {Ease::OutQuad, 0.5f, 0.75f},     {Ease::OutQuad, 0.25f, 0.4375f},   {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},    {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutQuart, 0.5f, 0.9375f},  {Ease::Default, 0.5f, 0.75f},      {Ease::OutQuart, -1.f, 0.f},
        {Ease::InQuad, 2.f, 1.f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Evaluate(c.ease, c.t), c.expected) << static_cast<int>(c.ease) << " at " << c.t;
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutQuart}) {
        EXPECT_EQ(Evaluate(e, 0.f), 0.f);
        EXPECT_EQ(Evaluate(e, 1.f), 1.f);
        // A running tween evaluates its curve unclamped: the ends must come out exact there too.
        EXPECT_EQ(EvaluateKnown(e, 0.f), 0.f);
        EXPECT_EQ(EvaluateKnown(e, 1.f), 1.f);
        for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_EQ(EvaluateKnown(e, t), Evaluate(e, t));
    }
    // Out of the known curves (a bad number in data) stays linear.
    EXPECT_FALSE(IsKnownEase(static_cast<Ease>(17)));
    EXPECT_EQ(Evaluate(static_cast<Ease>(17), 0.25f), 0.25f);
}

}  // namespace
}  // namespace Duskreach::Engine
