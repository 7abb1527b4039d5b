#pragma once
// Until the end-of-run experience bar drains a run's glyph experience into the class, this
// hands the whole of it to the current class at once when the run's results are processed.
#include "engine/core/component.h"
#include "engine/core/connection.h"

namespace Duskreach::Glyphs {

class GlyphExperienceIntake : public Engine::Component {
protected:
    void OnEnable() override;
    void OnDisable() override { listening_.Clear(); }
    void OnDestroy() override { listening_.Clear(); }

private:
    Engine::Connections listening_;
};

}  // namespace Duskreach::Glyphs
