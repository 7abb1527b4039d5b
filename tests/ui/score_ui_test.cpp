// The HUD's score line: the total with its groups, and the multiplier of the two chains.
#include "ui/score_ui.h"

#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

using Foundation::GameStaticEvents;

TEST(ScoreUITest, TheScoreAndTheChainsMultiplierFollowTheirEvents) {
    Engine::World world;
    Engine::Object& o = world.CreateObject("Score");
    auto& score = o.AddComponent<ScoreUI>();
    score.scoreTextTMP = &Engine::CreateLabel(o, "ScoreText", Engine::RectTransform::Stretch(), {});
    score.multiplierTextTMP = &Engine::CreateLabel(o, "Multiplier", Engine::RectTransform::Stretch(), {});
    // The component gets its labels first and then one frame, before an event is raised.
    world.Step(0.02f);

    GameStaticEvents::InvokeScoreChangedEvent(1234567);
    EXPECT_EQ(score.scoreTextTMP->text(), "SCORE: 1,234,567");
    GameStaticEvents::InvokeActionChainedEvent(5);
    EXPECT_EQ(score.multiplierTextTMP->text(), "x1.40");
    // The action factor 1.40 is kept from the event before: each chain event replaces its own
    // factor and leaves the other.
    GameStaticEvents::InvokeReactionChainedEvent(2);
    EXPECT_EQ(score.multiplierTextTMP->text(), "x2.07") << "1.40 x 1.48 = 2.072";
    GameStaticEvents::InvokeActionChainedEvent(0);
    EXPECT_EQ(score.multiplierTextTMP->text(), "x1.48") << "a broken chain leaves only the other";

    // A switched-off component must not follow the events; if it still did, the text would become
    // SCORE: 5.
    o.SetActive(false);
    GameStaticEvents::InvokeScoreChangedEvent(5);
    EXPECT_EQ(score.scoreTextTMP->text(), "SCORE: 1,234,567");
}

}  // namespace
}  // namespace Duskreach::UI
