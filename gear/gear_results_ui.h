#pragma once
// The end-of-run gear results: the run's enemy points drain into the equipped pieces'
// experience over a fixed time (10 s from 100 points, else 0.25 s) in scaled time, so the bars
// fill and levels rise in view; "EndXpProcess" (the skip) grants the rest at once. Each row
// shows one equipped slot: name, level, experience bar and stats, new values lit up.
#include "engine/core/component.h"
#include "engine/core/connection.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {
class Text;
class Image;
}  // namespace Duskreach::Engine

namespace Duskreach::Gear {

class GearInstance;
class GearTooltip;

class GearEndGameResult : public Engine::Component {
public:
    int itemClassIdentifier = 0;
    Engine::Handle<Engine::Text> gearName;
    Engine::Handle<Engine::Text> levelValue;
    Engine::Handle<Engine::Image> gearExpBar;
    Engine::Handle<Engine::Text> primaryStatName;
    Engine::Handle<Engine::Text> primaryValue;
    Engine::Handle<Engine::Text> secondaryValue;
    std::array<Engine::Handle<Engine::Text>, 4> bonusStatValues;
    Engine::Color standardValueColor = Engine::Color::White();
    Engine::Color newValueColor{0.45f, 1.f, 0.5f, 1.f};

    // Reads the piece equipped in its slot; false (logged) when there is none.
    bool SetUp();
    const std::string& gearId() const { return gearId_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    GearInstance* Piece() const;
    void ShowValues();
    void ShowBar();

    std::string gearId_;
    float oldPrimary_ = 0.f;
    float oldSecondary_ = 0.f;
    std::size_t bonusCount_ = 0;
    std::array<float, 4> oldBonus_{};
    Engine::Connections listening_;
};

class GearResultsUI : public Engine::Component {
public:
    static constexpr int kXpPointsThreshold = 100;
    static constexpr float kLongDrain = 10.f;
    static constexpr float kShortDrain = 0.25f;

    std::vector<Engine::Handle<GearEndGameResult>> gearResults;
    Engine::Handle<Engine::Text> gearExpPoints;
    // Shows the first equipped piece; none leaves it out.
    Engine::Handle<GearTooltip> tooltip;

    bool draining() const { return draining_.alive(); }
    bool endGearExpProcess() const { return end_; }

    void ProcessGearExperience(int points);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static Engine::Routine Drain(Engine::Handle<GearResultsUI> self, float points);
    void ShowPoints(float remaining);

    bool end_ = false;
    Engine::RoutineHandle draining_;
    Engine::Connections listening_;
};

}  // namespace Duskreach::Gear
