/*
 * Plays one state of a shared controller at a time and keeps this object's own parameter values
 * and clock. Advance moves the clock, fires the clip events it passed, and then takes transitions
 * whose conditions hold. Enter is the common way into a state, for Play, transitions and the
 * default state alike. Event handlers run in the middle of a step and may call Play or swap the
 * controller, so the code after a dispatch compares the state and controller again before going
 * on. AnimationEvents, at the end, passes events to callbacks by function name.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animation_service.h"
#include "engine/core/log.h"
#include "engine/core/name_hash.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Engine {
namespace {
// Bounds the loops walked for events when a long frame covers a very short clip; events in loops
// past the bound are dropped.
constexpr int kMaxLoopsPerStep = 64;
// Stops transitions that lead back to each other from holding up the frame for ever.
constexpr int kMaxTransitionsPerStep = 8;
}  // namespace

int Animator::StringToHash(std::string_view name) { return NameHash(name); }

// Accepts the plain state name or the full path, which is the layer name, a dot and the state
// name.
bool AnimatorStateInfo::IsName(std::string_view n) const {
    return n == name || NameHash(n) == fullPathHash;
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

// Everything of the old controller is cleared before the null test, so a null controller leaves an
// animator with no state and no parameters. values_ and hashes_ follow the order of the
// controller's parameter list, and other methods index all three with the same number.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    hashes_.clear();
    warned_.clear();
    state_ = -1;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters) {
        values_.push_back(p.defaultValue);
        hashes_.push_back(NameHash(p.name));
    }
    int first = controller_->defaultStateIndex();
    if (first >= 0) Enter(first, 0.f);
}

void Animator::OnEnable() { object().world().GetService<AnimationService>().Register(*this); }

void Animator::OnDisable() {
    // Unlike OnEnable, this accepts that the service may not be found, and then there is no list
    // to leave.
    if (auto* s = object().world().FindService<AnimationService>()) s->Unregister(*this);
}

// Both id and type must match, so SetBool on an integer parameter counts as missing. The warning
// comes once per id until the controller changes. With no controller hashes_ is empty, so the loop
// never reaches the null pointer.
int Animator::ParameterIndex(int id, ParameterType type, const char* action) const {
    for (std::size_t i = 0; i < hashes_.size(); ++i)
        if (hashes_[i] == id && controller_->parameters[i].type == type) return static_cast<int>(i);
    if (std::find(warned_.begin(), warned_.end(), id) == warned_.end()) {
        warned_.push_back(id);
        Log::Warning("Animator on '{}': {} names a parameter the controller '{}' does not have.", object().name(),
                     action, controller_ ? controller_->name : std::string("(none)"));
    }
    return -1;
}

void Animator::SetBool(int id, bool value) {
    int i = ParameterIndex(id, ParameterType::Bool, "SetBool");
    if (i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(int id) const {
    int i = ParameterIndex(id, ParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}

void Animator::SetInteger(int id, int value) {
    int i = ParameterIndex(id, ParameterType::Int, "SetInteger");
    if (i >= 0) values_[static_cast<std::size_t>(i)] = value;
}

int Animator::GetInteger(int id) const {
    int i = ParameterIndex(id, ParameterType::Int, "GetInteger");
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0;
}

float Animator::StateLength() const {
    if (state_ < 0) return 0.f;
    const auto& clip = controller_->states[static_cast<std::size_t>(state_)].clip;
    // A state without a clip counts as one second long, which gives its exit times something to be
    // measured against.
    return clip ? clip->length : 1.f;
}

void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    time_ = std::max(0.f, normalizedTime) * StateLength();
    // Lets the next Advance fire an event that lies exactly on the starting time.
    fresh_ = true;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_) return;
    int s = controller_->FindState(stateName);
    if (s < 0) {
        Log::Warning("Animator on '{}': there is no state '{}' to play.", object().name(), stateName);
        return;
    }
    Play(NameHash(controller_->states[static_cast<std::size_t>(s)].name), layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!controller_) return;
    // Only layers above 0 are refused; negative values are taken as layer 0.
    if (layer > 0) {
        Log::Warning("Animator on '{}': layer {} does not exist; only layer 0 does.", object().name(), layer);
        return;
    }
    int s = controller_->FindStateByHash(stateHash);
    if (s < 0) {
        Log::Warning("Animator on '{}': there is no state with hash {} to play.", object().name(), stateHash);
        return;
    }
    // A negative time means that no start was asked for: the current state then runs on
    // undisturbed and another one starts at 0. Passing 0 restarts the current state.
    if (normalizedTime < 0.f) {
        if (s == state_) return;
        normalizedTime = 0.f;
    }
    Enter(s, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (!controller_ || state_ < 0) return info;
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(state_)];
    info.name = s.name;
    info.shortNameHash = NameHash(s.name);
    info.fullPathHash = NameHash(std::string(AnimatorController::kLayerName) + "." + s.name);
    info.length = StateLength();
    info.loop = !s.clip || s.clip->loop;
    info.speed = s.speed;
    // For a looping state the whole part counts finished loops: time 5 in a clip of length 2 gives
    // 2.5. A state that does not loop is capped at 1.
    float t = info.length > 0.f ? time_ / info.length : 0.f;
    info.normalizedTime = info.loop ? t : std::min(t, 1.f);
    return info;
}

// All conditions must hold, so an empty list passes and a condition on an unknown parameter blocks
// the transition.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const TransitionCondition& c : t.conditions) {
        int i = controller_->FindParameter(c.parameter);
        if (i < 0) return false;
        int v = values_[static_cast<std::size_t>(i)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v != 0; break;
            case ConditionMode::IfNot: ok = v == 0; break;
            case ConditionMode::Equals: ok = v == c.threshold; break;
            case ConditionMode::NotEqual: ok = v != c.threshold; break;
            case ConditionMode::Greater: ok = v > c.threshold; break;
            case ConditionMode::Less: ok = v < c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Dispatch(const AnimationEvent& e) {
    bool heard = false;
    // A handler may add components; walk the list as it is now by index.
    const auto& components = object().components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        auto* h = dynamic_cast<AnimationEventHandler*>(c);
        // The event goes to all enabled handlers on the object, not just the first that accepts
        // it.
        if (h && c->isActiveAndEnabled() && h->OnAnimationEvent(e)) heard = true;
    }
    // A missing receiver is reported once per function name, not at each pass of the clip.
    if (!heard && std::find(unheard_.begin(), unheard_.end(), e.functionName) == unheard_.end()) {
        unheard_.push_back(e.functionName);
        Log::Warning("Animation event '{}' on '{}' has no receiver.", e.functionName, object().name());
    }
}

void Animator::FireEvents(float from, float to, bool includeFrom) {
    const auto& clip = controller_->states[static_cast<std::size_t>(state_)].clip;
    if (!clip || clip->events.empty()) return;
    float len = clip->length;
    int state = state_;
    // The start is left out unless the state was just entered. An event at 0.5 fires in the step
    // from 0.4 to 0.5 and not again in the step that begins at 0.5.
    auto due = [&](float t) { return (includeFrom ? t >= from : t > from) && t <= to; };
    if (!clip->loop) {
        for (const AnimationEvent& e : clip->events) {
            if (e.time <= len && due(e.time)) Dispatch(e);
            if (state_ != state || !controller_) return;  // a handler changed the state
        }
        return;
    }
    // Time runs on across loops, so k is the loop number. With length 1 and a step from 0.9 to
    // 2.1, k goes from 0 to 2, and an event at 0.2 fires once, at 1.2.
    int first = static_cast<int>(std::floor(from / len));
    int last = std::min(first + kMaxLoopsPerStep, static_cast<int>(std::floor(to / len)));
    for (int k = first; k <= last; ++k) {
        for (const AnimationEvent& e : clip->events) {
            if (e.time > len) continue;
            float at = k * len + e.time;
            // An event at the very end of a loop belongs to that loop, not the next one's start.
            if (e.time == len && k > first) continue;
            if (due(at)) Dispatch(e);
            if (state_ != state || !controller_) return;
        }
    }
}

void Animator::Advance(float dt) {
    if (!hasController() || state_ < 0) return;
    // st and clip below are references into the controller, so this copy must outlive the event
    // handlers.
    std::shared_ptr<const AnimatorController> keep = controller_;  // a handler may swap it
    const AnimatorState& st = controller_->states[static_cast<std::size_t>(state_)];
    float from = time_;
    float step = dt * speed_ * std::max(0.f, st.speed);
    const auto& clip = st.clip;
    float len = StateLength();
    float to = from + step;
    // A clip that does not loop stops at its end. The inner max keeps a state that was started
    // past the end where it is instead of pulling it back.
    if (clip && !clip->loop) to = std::min(to, std::max(from, len));
    bool includeFrom = fresh_;
    // The flag and the clock are written before the events fire; written afterwards, they would
    // undo a Play made by a handler.
    fresh_ = false;
    time_ = to;
    int state = state_;
    FireEvents(from, to, includeFrom);
    // A state chosen by a handler is left alone until the next Advance.
    if (controller_ != keep || state_ != state) return;

    // The first fitting transition in list order wins. The new state is then tested in the same
    // step, so several can be taken in a row.
    for (int n = 0; n < kMaxTransitionsPerStep; ++n) {
        const AnimatorTransition* taken = nullptr;
        const std::string& current = controller_->states[static_cast<std::size_t>(state_)].name;
        // Loops count here too, so an exit time of 0.75 still passes at 1.2, in the second loop.
        float normalized = len > 0.f ? time_ / len : 0.f;
        for (const AnimatorTransition& t : controller_->transitions) {
            bool fromAny = t.from == AnimatorController::kAnyState;
            if (!fromAny && t.from != current) continue;
            if (fromAny && t.to == current) continue;  // an any-state transition does not restart its target
            if (t.hasExitTime && normalized < t.exitTime) continue;
            // With neither an exit time nor a condition there is nothing to trigger it, so it is
            // never taken.
            if (!t.hasExitTime && t.conditions.empty()) continue;
            if (!ConditionsHold(t)) continue;
            taken = &t;
            break;
        }
        if (!taken) break;
        // The new state starts at 0; time left over from the old one is not carried across.
        Enter(controller_->FindState(taken->to), 0.f);
        len = StateLength();
    }
}

// A name has one callback, so registering it again replaces the earlier one.
void AnimationEvents::On(std::string functionName, Callback callback) {
    for (auto& [name, cb] : callbacks_)
        if (name == functionName) {
            cb = std::move(callback);
            return;
        }
    callbacks_.emplace_back(std::move(functionName), std::move(callback));
}

void AnimationEvents::Remove(std::string_view functionName) {
    callbacks_.erase(std::remove_if(callbacks_.begin(), callbacks_.end(),
                                    [&](const auto& p) { return p.first == functionName; }),
                     callbacks_.end());
}

bool AnimationEvents::OnAnimationEvent(const AnimationEvent& event) {
    for (auto& [name, cb] : callbacks_)
        if (name == event.functionName) {
            Callback copy = cb;  // the callback may remove itself
            copy(event);
            // Returning here also means the loop does not touch callbacks_ again after the
            // callback may have changed it.
            return true;
        }
    return false;
}

}  // namespace Duskreach::Engine
