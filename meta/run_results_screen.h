#pragma once
// The end-of-run results: the experience the run grants (its enemy points) and the Rozuvov it
// brought back, counted up when the screen is shown; "EndXpProcess" (the skip button) shows the
// totals at once.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"

#include <string_view>

namespace Duskreach::Engine {
class Text;
}

namespace Duskreach::Meta {

class RunResultsScreen : public Engine::Component {
public:
    Engine::Handle<Engine::Text> experienceText;
    Engine::Handle<Engine::Text> rozuvovText;
    // Real seconds of the count.
    float countSeconds = 1.5f;

    // The numbers have reached their totals.
    bool counted() const { return shown_ >= 1.f; }

protected:
    void OnEnable() override;

private:
    Engine::Routine CountUp();
    void Show(float share);
    void HandleGameEvent(std::string_view name);

    int experience_ = 0;
    int rozuvov_ = 0;
    float shown_ = 0.f;
    Engine::RoutineHandle counting_;
};

}  // namespace Duskreach::Meta
