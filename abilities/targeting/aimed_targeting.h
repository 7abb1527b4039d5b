#pragma once
// The base of the strategies the player aims by holding a skill button: from the start of
// targeting until the button is let go (any release) or the activation is cancelled, one check
// a frame starts the aim (the indicator shows on OnStartAbilityTargeting) once the drag reaches
// a squared length of 0.04 or, for the strategies that aim by holding, once the hold reaches
// 0.4 s. Then the strategy writes its result into the activation and calls it back.
//
// The aiming state lives on the strategy, so one strategy object aims for one activation at a
// time; a new StartTargeting abandons the aim in progress. Strategies are owned by shared_ptr
// (the aiming routine holds them weakly); one destroyed mid-aim stops listening and never
// calls back.
#include "abilities/targeting/targeting_strategy.h"
#include "engine/core/connection.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/i_description_getter.h"

namespace Duskreach::Abilities {
class IAbilityPlayer;
}

namespace Duskreach::Abilities::Targeting {

class AimedTargeting : public TargetingStrategy,
                       public UI::IDescriptionGetter,
                       public std::enable_shared_from_this<AimedTargeting> {
public:
    static constexpr float kDragStart = 0.04f;
    static constexpr float kHoldStart = 0.4f;
    static constexpr float kEllipse = 0.70710677f;

    UI::ButtonStates buttonState = UI::ButtonStates::Up;
    bool isDragging = false;
    Engine::Vec2 direction{};

    ~AimedTargeting() override;
    void StartTargeting(const std::shared_ptr<AbilityData>& data, Player::SkillAction skill,
                        TargetingFinished finished) final;
    bool aiming() const { return !listening_.empty(); }

protected:
    AimedTargeting() = default;
    // Copies the designer fields and the aiming state, never an aim in progress.
    AimedTargeting(const AimedTargeting& other);
    AimedTargeting& operator=(const AimedTargeting&) = delete;

    // Holding, not dragging, starts the aim (and drags are not heard).
    virtual bool AimsByHolding() const { return false; }
    virtual void OnTargetingStarted() {}
    // The result when the aim ends. Without a player there is nothing to aim from.
    virtual void WriteResult(AbilityData& data, const IAbilityPlayer& player) = 0;

private:
    static Engine::Routine Aim(std::weak_ptr<AimedTargeting> self, std::shared_ptr<AbilityData> data,
                               Player::SkillAction skill, TargetingFinished finished);
    // Both subscriptions of the aim live here.
    void Listen();
    void StopListening();
    void HandleReleased(Player::SkillAction skill);
    void HandleDrag(Engine::Vec2 drag);

    Engine::RoutineHandle aiming_;
    Engine::Connections listening_;  // ends with the aim, or with the strategy
};

// The tilted view's closest-target aim of the cone, area and blink strategies: towards the
// closest position within searchRange, at most range away, its vertical part clamped to the
// view's ellipse.
Engine::Vec2 ClampedAutoAimOffset(Engine::Vec3 playerPosition, Engine::Vec3 closest, float range);

}  // namespace Duskreach::Abilities::Targeting
