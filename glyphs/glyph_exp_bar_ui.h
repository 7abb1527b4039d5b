#pragma once
// The glyph row of the end-of-run results: the run's points drain into the current class's
// glyph experience over a fixed time (10 s from 100 points, else 0.25 s) in game time, so the
// bar refills and the level rises in view; "EndXpProcess" (the skip) adds the rest at once.
// It listens only while the results screen is shown.
#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"

namespace Duskreach::Engine {
class Image;
class Object;
class Text;
}  // namespace Duskreach::Engine
namespace Duskreach::Foundation {
struct SoundEffectSO;
}

namespace Duskreach::Glyphs {

class GlyphExpBarUI : public Engine::Component {
public:
    static constexpr float kLongDrain = 10.f;
    static constexpr float kShortDrain = 0.25f;

    Engine::Handle<Engine::Text> expValue;
    Engine::Handle<Engine::Image> expBar;
    Engine::Handle<Engine::Text> glyphLevel;
    // Ticks in a loop while the points drain; none plays nothing.
    const Foundation::SoundEffectSO* glyphExpSfx = nullptr;
    int xpPointsThreshold = 100;

    bool draining() const { return draining_.alive(); }
    void ProcessGlyphExperience(float points);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    static Engine::Routine Drain(Engine::Handle<GlyphExpBarUI> self, float points);
    void ShowProgress();
    void ShowRemaining(float remaining);

    bool end_ = false;
    Engine::RoutineHandle draining_, tickSfxLoop_;
    Engine::Connections listening_;
};

// The row (label, level, bar, points left) centred at `at` inside the results panel.
GlyphExpBarUI& BuildGlyphExpBar(Engine::Object& panel, Engine::Vec2 at);

}  // namespace Duskreach::Glyphs
