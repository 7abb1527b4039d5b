#pragma once
// Plays an AnimatorController on its object: parameters (ids are name hashes, computed once
// with StringToHash), the current state and its time, transitions, and the clips' events,
// which go to the components on the object that handle animation events. An event fires on
// the frame in which the state's time reaches it. The AnimationService advances every enabled
// animator after the frame's ticks, on scaled time (or unscaled, when asked).
#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;  // of "Base Layer.<name>"
    float normalizedTime = 0.f;  // loops count up past 1
    float length = 0.f;
    bool loop = false;
    float speed = 1.f;
    std::string name;
    bool IsName(std::string_view stateName) const;
};

// Implemented by components that take animation events (by function name).
class AnimationEventHandler {
public:
    virtual ~AnimationEventHandler() = default;
    // True when the event was for this handler.
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

class Animator : public Component {
public:
    static int StringToHash(std::string_view name);

    explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);

    // Replacing the controller starts its default state with its default parameters; none stops.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    bool hasController() const { return controller_ && !controller_->states.empty(); }

    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s < 0.f ? 0.f : s; }
    bool useUnscaledTime() const { return unscaled_; }
    void SetUseUnscaledTime(bool u) { unscaled_ = u; }

    // Starts a state by name or hash at a normalised time (its events from there on fire);
    // a negative time keeps the time when the state is already playing, else starts at 0.
    // layer is 0 or -1 (the only layer).
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = -1.f);
    void Play(int stateHash, int layer = -1, float normalizedTime = -1.f);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

    // One step of the state machine (the service calls it each frame).
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int ParameterIndex(int id, ParameterType type, const char* action) const;
    void Enter(int state, float normalizedTime);
    void FireEvents(float from, float to, bool includeFrom);
    void Dispatch(const AnimationEvent& e);
    bool ConditionsHold(const AnimatorTransition& t) const;
    float StateLength() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<int> values_;
    std::vector<int> hashes_;  // parameter name hashes, by index
    int state_ = -1;
    float time_ = 0.f;        // seconds in the current state
    bool fresh_ = false;      // events at the state's start time are still due
    float speed_ = 1.f;
    bool unscaled_ = false;
    mutable std::vector<int> warned_;
    std::vector<std::string> unheard_;
};

// A ready-made handler: callbacks registered by event function name.
class AnimationEvents : public Component, public AnimationEventHandler {
public:
    using Callback = std::function<void(const AnimationEvent&)>;
    void On(std::string functionName, Callback callback);
    void Remove(std::string_view functionName);
    bool OnAnimationEvent(const AnimationEvent& event) override;

private:
    std::vector<std::pair<std::string, Callback>> callbacks_;
};

}  // namespace Duskreach::Engine
