/*
 * Checks when a line or chain of lines reports its connections, how it fades and when it hides its
 * object. The fixture uses round timings against a fixed frame of 0.1 s, so each phase is a small
 * number of frames. Tests start a line, step frame by frame, and compare the reports with the
 * frame counter. A line that has run out deactivates its object, so tests that reuse the connector
 * activate it again first.
 */
#include "abilities/visuals/line_connector.h"

#include "abilities/visuals/line_connector_so.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Duskreach::Abilities::Visuals {
namespace {

constexpr float kFrame = 0.1f;

class LineConnectorTest : public ::testing::Test {
protected:
    LineConnectorTest() {
        Engine::Object& o = world.CreateObject("Line");
        line = &o.AddComponent<Engine::LineRenderer>();
        connector = &o.AddComponent<LineConnector>();
        // In frames of 0.1 s this gives 4 frames of growth, 5 of life and 3 of fading. The sums of
        // frames in the tests are built from these numbers.
        so->lineWidth = 0.4f;
        so->connectionSpeed = 10.f;
        so->lineGrowthTime = 0.4f;
        so->lineLifeTime = 0.5f;
        so->lineShrinkTime = 0.3f;
        so->lineMaterial = std::make_shared<Engine::Material>("Line");
        world.StepFrames(1, kFrame);
    }
    // The counter goes up after the step, so a callback in the first step sees 0. A report marked
    // n therefore arrived in step n + 1.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.StepFrames(1, kFrame);
            ++frame;
        }
    }
    bool Shown() const { return connector->object().activeSelf(); }

    Engine::World world;
    Engine::LineRenderer* line = nullptr;
    LineConnector* connector = nullptr;
    std::shared_ptr<LineConnectorSO> so = std::make_shared<LineConnectorSO>();
    int frame = 0;
};

// Each segment arrives on its own frame, in order; the first grows at twice the speed.
TEST_F(LineConnectorTest, AGrowingChainReportsEachPointInOrderAsItArrives) {
    std::vector<std::pair<int, int>> reports;  // (index, frame)
    // All three segments are 4 long, so differences in arrival time come from speed alone.
    connector->ConnectLines(so, {0.f, 0.f, 0.f}, {{4.f, 0.f, 0.f}, {8.f, 0.f, 0.f}, {8.f, 4.f, 0.f}},
                            [&](int index) { reports.emplace_back(index, frame); });
    Frames(30);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].first, 0);
    EXPECT_EQ(reports[1].first, 1);
    EXPECT_EQ(reports[2].first, 2);
    // The counter starts at 0 for the first step, so 1 is added to get a number of steps. The
    // second value is a difference of two counters and needs no correction.
    const int first = reports[0].second + 1;  // frames from the call (frame -1)
    const int second = reports[1].second - reports[0].second;
    EXPECT_EQ(second, 2 * first) << "an equally long later segment takes twice as long";
    // Three targets and the starting point make four positions.
    EXPECT_EQ(line->positionCount(), 4);
    EXPECT_EQ(line->GetPosition(3), (Engine::Vec2{8.f, 4.f}));
}

TEST_F(LineConnectorTest, AGrowingLineWhoseEndIsCloseConnectsAtOnce) {
    int connected = 0;
    // The gap is 0.05. The report is expected before any frame is stepped, and the end must lie
    // exactly on the target instead of stopping just short of it.
    connector->ConnectLine(so, {1.f, 1.f, 0.f}, {1.05f, 1.f, 0.f}, [&] { ++connected; });
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(line->GetPosition(1), (Engine::Vec2{1.05f, 1.f}));
}

// An instant line without connection effects used to draw itself and never report: the
// callers' damage in the report never happened.
TEST_F(LineConnectorTest, InstantLinesReportHalfTheGrowthTimeLaterWithOrWithoutEffects) {
    so->instantConnection = true;
    for (bool effects : {false, true}) {
        so->useConnectionVfx = effects;
        // The pass before ended with the line hidden, so the object has to be active again before
        // it is used.
        connector->object().SetActive(true);
        std::vector<std::pair<int, int>> chain;
        // -1 means not reported yet, since 0 is a valid frame number here.
        int single = -1;
        frame = 0;
        connector->ConnectLine(so, {0.f, 0.f, 0.f}, {3.f, 0.f, 0.f}, [&] { single = frame; });
        // The chain starts on the same connector while the single line's report is still pending.
        // Both reports are expected, so the second call must not cancel the first one's.
        connector->ConnectLines(so, {0.f, 0.f, 0.f}, {{2.f, 0.f, 0.f}, {4.f, 0.f, 0.f}, {6.f, 0.f, 0.f}},
                                [&](int index) { chain.emplace_back(index, frame); });
        EXPECT_EQ(line->positionCount(), 4) << "all points at once";
        // Half of the 0.4 s growth is 0.2 s, which is two frames. Nothing may arrive in the first,
        // and the second carries the counter value 1.
        Frames(1);
        EXPECT_EQ(single, -1);
        EXPECT_TRUE(chain.empty());
        Frames(1);
        EXPECT_EQ(single, 1) << "in the frame 0.2 s after the call, effects " << effects;
        ASSERT_EQ(chain.size(), 3u) << "effects " << effects;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(chain[static_cast<std::size_t>(k)], (std::pair{k, 1})) << "one frame, in order";
        // Together with the two frames above this is 2.2 s, well past the 1.2 s of growth, life
        // and fade.
        Frames(20);
        EXPECT_FALSE(Shown()) << "growth, life and fade, then hidden";
    }
}

TEST_F(LineConnectorTest, FadesFollowTheirFlagsAndAChainFadesOnlyByWidth) {
    so->shrinkAlpha = true;
    connector->ConnectLines(so, {0.f, 0.f, 0.f}, {{1.f, 0.f, 0.f}});
    Frames(1);  // connected on the first frame: the segment is short
    Frames(5);  // the lifetime
    const Engine::Color before = line->material()->color();
    Frames(1);
    EXPECT_FALSE(Shown()) << "without shrinkWidth a chain goes right after its lifetime";
    EXPECT_EQ(line->material()->color().a, before.a) << "no transparency fade on a chain";

    connector->object().SetActive(true);
    so->shrinkAlpha = false;
    so->instantConnection = true;
    connector->ConnectLine(so, {0.f, 0.f, 0.f}, {3.f, 0.f, 0.f});
    // These 9 frames end just as the fade time of 3 frames begins. Two more stay inside it and the
    // last two go past it, so the line is checked both during and after the fade.
    Frames(4 + 5);  // growth and life
    EXPECT_FLOAT_EQ(line->startWidth(), 0.4f);
    Frames(2);
    EXPECT_TRUE(Shown()) << "stays unchanged through the fade time";
    EXPECT_FLOAT_EQ(line->startWidth(), 0.4f);
    Frames(2);
    EXPECT_FALSE(Shown());

    connector->object().SetActive(true);
    so->shrinkWidth = true;
    connector->ConnectLine(so, {0.f, 0.f, 0.f}, {3.f, 0.f, 0.f});
    // One frame into the fade the width must lie strictly between full and nothing.
    Frames(4 + 5 + 1);
    const float thinner = line->startWidth();
    EXPECT_LT(thinner, 0.4f);
    EXPECT_GT(thinner, 0.f);
    Frames(3);
    EXPECT_FLOAT_EQ(line->startWidth(), 0.f) << "no width left when the fade time is reached";
}

// A line kind without a material used to start its next use from the material the last one
// had faded to nothing.
TEST_F(LineConnectorTest, AKindWithoutAMaterialStartsEachUseOpaque) {
    so->lineMaterial = nullptr;
    so->shrinkAlpha = true;
    so->instantConnection = true;
    // The second pass is the real check: the first has already faded the line's material, and the
    // next use must start at full alpha again.
    for (int use = 0; use < 2; ++use) {
        connector->object().SetActive(true);
        connector->ConnectLine(so, {0.f, 0.f, 0.f}, {3.f, 0.f, 0.f});
        ASSERT_NE(line->material(), nullptr);
        EXPECT_FLOAT_EQ(line->material()->color().a, 1.f) << "use " << use;
        // Two of the three fade frames have passed, so the alpha has dropped but the line has not
        // yet reached its end.
        Frames(4 + 5 + 2);
        EXPECT_LT(line->material()->color().a, 1.f) << "use " << use << " fades";
        Frames(2);
        EXPECT_FALSE(Shown()) << "use " << use;
    }
}

// A speed that is not positive connects at once instead of never, and the line still hides.
TEST_F(LineConnectorTest, ALineWithoutAPositiveSpeedConnectsAtOnceAndHides) {
    // A negative speed and zero are both covered, each with a single line and with a chain.
    for (float speed : {-5.f, 0.f}) {
        so->connectionSpeed = speed;
        connector->object().SetActive(true);
        int single = 0;
        std::vector<int> chain;
        connector->ConnectLine(so, {0.f, 0.f, 0.f}, {3.f, 0.f, 0.f}, [&] { ++single; });
        Frames(1);
        EXPECT_EQ(single, 1) << speed;
        // The single line gets 10 frames in all. After connecting in the first, it needs 5 of life
        // and 3 of fade, which fits.
        Frames(9);
        EXPECT_FALSE(Shown()) << speed;
        connector->object().SetActive(true);
        connector->ConnectLines(so, {0.f, 0.f, 0.f}, {{2.f, 0.f, 0.f}, {4.f, 0.f, 0.f}}, [&](int k) { chain.push_back(k); });
        // The chain has two segments and gets two frames to report both, in order.
        Frames(2);
        EXPECT_EQ(chain, (std::vector<int>{0, 1})) << speed;
        Frames(8);
        EXPECT_FALSE(Shown()) << speed;
    }
}

}  // namespace
}  // namespace Duskreach::Abilities::Visuals
