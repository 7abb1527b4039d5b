#pragma once
// The shared data of an animation state machine: boolean and integer parameters, states that
// play clips (a length, looping, named events at times), and transitions between states (or
// from any state) taken when all their conditions hold and, if they have one, after their exit
// time. Built from code or from designer data:
//   {"name": "Slime", "defaultState": "Idle",
//    "parameters": [{"name": "isMoving", "type": "bool"}, {"name": "phase", "type": "int", "default": 0}],
//    "states": [{"name": "Idle", "clip": {"name": "idle", "length": 1.0, "loop": true,
//                "events": [{"time": 0.5, "function": "AnimEvent_PlayStepsSE"}]}, "speed": 1.0}],
//    "transitions": [{"from": "Idle", "to": "Move", "conditions": [{"parameter": "isMoving", "mode": "if"}]},
//                    {"from": "Any", "to": "Die", "conditions": [{"parameter": "phase", "mode": "equals", "threshold": 3}]},
//                    {"from": "Attack", "to": "Idle", "exitTime": 1.0}]}
#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {

struct AnimationEvent {
    float time = 0.f;  // seconds into the clip
    std::string functionName{};
    float floatParameter = 0.f;
    int intParameter = 0;
    std::string stringParameter{};
};

struct AnimationClip {
    std::string name{};
    float length = 1.f;  // seconds
    bool loop = true;
    std::vector<AnimationEvent> events{};
};

enum class ParameterType { Bool, Int };

struct AnimatorParameter {
    std::string name{};
    ParameterType type = ParameterType::Bool;
    int defaultValue = 0;  // a bool's default is 0 or 1
};

enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };

struct TransitionCondition {
    std::string parameter{};
    ConditionMode mode = ConditionMode::If;
    int threshold = 0;
};

struct AnimatorTransition {
    std::string from{};  // a state name, or "Any"
    std::string to{};
    std::vector<TransitionCondition> conditions{};
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalised time of the source state
};

struct AnimatorState {
    std::string name{};
    std::shared_ptr<const AnimationClip> clip{};  // none: a one-second, looping empty clip
    float speed = 1.f;
};

class AnimatorController {
public:
    static constexpr const char* kAnyState = "Any";
    static constexpr const char* kLayerName = "Base Layer";

    std::string name = "Controller";
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // the first state when empty

    int FindState(std::string_view name) const;
    // By short name hash or by "Base Layer.Name" hash; -1 when none.
    int FindStateByHash(int hash) const;
    int FindParameter(std::string_view name) const;
    int defaultStateIndex() const;

    // A copy whose clips are replaced by name (an override controller).
    std::shared_ptr<AnimatorController> WithClips(
        const std::map<std::string, std::shared_ptr<const AnimationClip>>& replacements) const;
};

// Errors (unknown states, bad modes) are logged and the broken entries skipped.
std::shared_ptr<AnimatorController> AnimatorControllerFromJson(const nlohmann::json& data);

}  // namespace Duskreach::Engine
