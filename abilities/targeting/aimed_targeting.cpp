/*
 * Runs an aim from button press to callback. StartTargeting resets the aiming state, subscribes to
 * the input events and starts a routine; the handlers just store what they hear, and the routine
 * reads it once a frame, decides when the aim begins and ends, and has the subclass write the
 * result before calling back. The routine keeps the activation data alive but not the strategy,
 * which it locks anew for each check.
 */
#include "abilities/targeting/aimed_targeting.h"

#include "abilities/ability_data.h"
#include "abilities/ability_player.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/flow/routine_scheduler.h"

#include <algorithm>

namespace Duskreach::Abilities::Targeting {

using Foundation::GameStaticEvents;

// The shared ownership base is made afresh, so the copy needs an owner of its own; the routine
// handle and subscriptions stay with the original.
AimedTargeting::AimedTargeting(const AimedTargeting& other)
    : TargetingStrategy(other),
      UI::IDescriptionGetter(other),
      std::enable_shared_from_this<AimedTargeting>(),
      buttonState(other.buttonState),
      isDragging(other.isDragging),
      direction(other.direction) {}

AimedTargeting::~AimedTargeting() { aiming_.Kill(); }

void AimedTargeting::StartTargeting(const std::shared_ptr<AbilityData>& data, Player::SkillAction skill,
                                    TargetingFinished finished) {
    DUSKREACH_ASSERT(!weak_from_this().expired(), "aimed strategies are owned by shared_ptr");
    aiming_.Kill();
    isDragging = false;
    buttonState = UI::ButtonStates::Pressed;
    direction = {};
    OnTargetingStarted();
    Listen();
    aiming_ = Engine::Routines::Start(Aim(weak_from_this(), data, skill, std::move(finished)));
}

Engine::Routine AimedTargeting::Aim(std::weak_ptr<AimedTargeting> self, std::shared_ptr<AbilityData> data,
                                    Player::SkillAction skill, TargetingFinished finished) {
    float holdTime = 0.f;
    for (bool first = true;; first = false) {
        {
            // Held only inside this block; kept across the wait, it would stop the strategy from
            // being destroyed mid-aim.
            std::shared_ptr<AimedTargeting> strategy = self.lock();
            if (!strategy) co_return;
            if (data->cancelled || strategy->buttonState != UI::ButtonStates::Pressed) {
                if (IAbilityPlayer* player = FindAbilityPlayer())
                    strategy->WriteResult(*data, *player);
                else
                    Engine::Log::Warning("Aimed targeting ended without a player; the aim stays where it was");
                strategy->StopListening();
                // A callback that starts a new aim on this strategy must not kill this routine.
                strategy->aiming_.Reset();
                // The callback may drop the last owner or start a new aim, so the strategy is not
                // touched after this.
                strategy.reset();
                if (finished) finished();
                co_return;
            }
            if (!strategy->isDragging) {
                if (strategy->AimsByHolding()) {
                    // The first check runs inside the starting call: nothing has been held yet,
                    // so the frame that ended before the press does not count.
                    if (!first) holdTime = std::min(holdTime + Engine::Routines::DeltaTime(), kHoldStart);
                    // Frame lengths summed in floats can fall a hair short of the mark.
                    if (holdTime >= kHoldStart - 1e-5f) {
                        strategy->isDragging = true;
                        GameStaticEvents::InvokeStartAbilityTargetingEvent(skill);
                    }
                } else if (strategy->direction.SqrMagnitude() >= kDragStart) {
                    strategy->isDragging = true;
                    GameStaticEvents::InvokeStartAbilityTargetingEvent(skill);
                }
            }
        }
        co_await Engine::NextFrame();
    }
}

void AimedTargeting::Listen() {
    // A restart during an aim keeps the subscriptions it has, so no event is handled twice.
    if (!listening_.empty()) return;
    listening_ += GameStaticEvents::OnAbilityReleased.Subscribe(this, &AimedTargeting::HandleReleased);
    if (!AimsByHolding()) listening_ += GameStaticEvents::OnAbilityDrag.Subscribe(this, &AimedTargeting::HandleDrag);
}

void AimedTargeting::StopListening() { listening_.Clear(); }

// Takes effect at the routine's next check, so a drag heard before then still updates the
// direction.
void AimedTargeting::HandleReleased(Player::SkillAction) { buttonState = UI::ButtonStates::Up; }

void AimedTargeting::HandleDrag(Engine::Vec2 drag) { direction = drag; }

// With range 5 and the closest position 6 right and 8 up, the distance 10 is cut to 5 and the unit
// direction (0.6, 0.8) has its y clamped to 0.7071, giving (3, 3.54). The x part is not stretched
// to make up for it, and a position on the player gives no offset.
Engine::Vec2 ClampedAutoAimOffset(Engine::Vec3 playerPosition, Engine::Vec3 closest, float range) {
    const Engine::Vec3 toward = closest - playerPosition;
    const float dist = toward.Magnitude();
    const float a = std::min(range, dist);
    const Engine::Vec3 v = dist > 1e-5f ? Engine::Vec3(toward.x / dist, toward.y / dist, toward.z / dist) : Engine::Vec3{};
    return {a * v.x, a * std::clamp(v.y, -AimedTargeting::kEllipse, AimedTargeting::kEllipse)};
}

}  // namespace Duskreach::Abilities::Targeting
