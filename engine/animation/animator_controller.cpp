/*
 * Turns designer JSON into an AnimatorController and answers lookups on it by name or by hash.
 * Reading goes in a fixed order, parameters and states before transitions, because a transition is
 * kept only when FindState and FindParameter already know the names it uses. Errors are logged and
 * whatever could be read is returned, so the caller gets an object, perhaps an empty one, and no
 * null pointer. The lookups are linear scans that give the first match, or -1.
 */
#include "engine/animation/animator_controller.h"

#include "engine/core/log.h"
#include "engine/core/name_hash.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

namespace Duskreach::Engine {

// With duplicate names the first state wins, and the later ones cannot be reached by name. The
// match is exact, case included.
int AnimatorController::FindState(std::string_view n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

// FNV-1a carried on from a running state, so "Base Layer.Name" hashes without building it.
constexpr std::uint32_t HashOn(std::uint32_t h, std::string_view text) {
    for (char c : text) {
        // The cast keeps bytes above 127 from being sign-extended, so the hash does not depend on
        // whether char is signed. The multiplication below wraps modulo 2^32, as FNV-1a needs.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace

int AnimatorController::FindStateByHash(int hash) const {
    // The prefix is hashed at compile time from the FNV offset basis. Per state only the name is
    // added, so "Base Layer.Idle" costs the four characters of "Idle".
    constexpr std::uint32_t kLayerPrefix = HashOn(HashOn(2166136261u, kLayerName), ".");
    for (std::size_t i = 0; i < states.size(); ++i) {
        // Both forms are tested on one state before the next is looked at, so the earliest state
        // that matches in either form is returned.
        if (NameHash(states[i].name) == hash) return static_cast<int>(i);
        if (static_cast<int>(HashOn(kLayerPrefix, states[i].name)) == hash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::defaultStateIndex() const {
    if (states.empty()) return -1;
    // A default name that no state has falls back to index 0, so -1 comes back only when there are
    // no states.
    int i = defaultState.empty() ? 0 : FindState(defaultState);
    return i < 0 ? 0 : i;
}

std::shared_ptr<AnimatorController> AnimatorController::WithClips(
    const std::map<std::string, std::shared_ptr<const AnimationClip>>& replacements) const {
    // The states are copied but their clips stay shared, and this controller is left as it was.
    auto copy = std::make_shared<AnimatorController>(*this);
    for (AnimatorState& s : copy->states) {
        if (!s.clip) continue;
        // The lookup uses the name of the clip the state has now, once per state: with a replaced
        // by b and b by c, a state playing a ends with b. A null replacement keeps the old clip.
        auto it = replacements.find(s.clip->name);
        if (it != replacements.end() && it->second) s.clip = it->second;
    }
    return copy;
}

namespace {

bool ParseMode(const std::string& text, ConditionMode& mode) {
    static const std::pair<const char*, ConditionMode> kModes[] = {
        {"if", ConditionMode::If},         {"ifNot", ConditionMode::IfNot},     {"equals", ConditionMode::Equals},
        {"notEqual", ConditionMode::NotEqual}, {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less}};
    for (const auto& [name, m] : kModes)
        if (text == name) {
            mode = m;
            return true;
        }
    return false;
}

bool FitsInt(const nlohmann::json& v) {
    // nlohmann counts unsigned values as integers too, so they are tested first:
    // 18446744073709551615 read as a signed 64-bit value would turn into -1 and seem to fit.
    if (v.is_number_unsigned()) return std::in_range<int>(v.get<std::uint64_t>());
    if (v.is_number_integer()) return std::in_range<int>(v.get<std::int64_t>());
    // The conversion to int cuts the fraction, so the range is tested on the cut value:
    // 2147483647.9 still fits. NaN fails both comparisons.
    double d = std::trunc(v.get<double>());
    return d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max();
}

// A whole-number field. A number an int cannot hold would be undefined to convert: it is logged
// and the fallback kept. Anything else that is not a number fails as nlohmann fails it.
int IntField(const nlohmann::json& j, const char* key, int fallback, const std::string& controller) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_number() && !FitsInt(*it)) {
        Log::Error("Controller '{}': the number {} of '{}' is out of range; {} is used.", controller, it->dump(), key,
                   fallback);
        return fallback;
    }
    return it->get<int>();
}

std::shared_ptr<const AnimationClip> ClipFromJson(const nlohmann::json& j, const std::string& stateName,
                                                  const std::string& controller) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = j.value("name", stateName);
    clip->length = j.value("length", 1.f);
    // The negated test replaces NaN as well as zero and negative lengths.
    if (!(clip->length > 0.f)) {
        Log::Error("Animation clip '{}' has a length of {}; one second is used.", clip->name, clip->length);
        clip->length = 1.f;
    }
    clip->loop = j.value("loop", true);
    if (auto it = j.find("events"); it != j.end() && it->is_array()) {
        for (const auto& e : *it) {
            AnimationEvent ev;
            ev.time = e.value("time", 0.f);
            ev.functionName = e.value("function", std::string());
            ev.floatParameter = e.value("float", 0.f);
            ev.intParameter = IntField(e, "int", 0, controller);
            ev.stringParameter = e.value("string", std::string());
            if (ev.functionName.empty()) {
                Log::Error("Animation clip '{}' has an event without a function name; it is skipped.", clip->name);
                continue;
            }
            clip->events.push_back(std::move(ev));
        }
    }
    return clip;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorControllerFromJson(const nlohmann::json& j) {
    auto c = std::make_shared<AnimatorController>();
    if (!j.is_object()) {
        Log::Error("An animator controller must be a JSON object.");
        return c;
    }
    // A field of the wrong type throws and ends the reading there; the entries stored before it
    // stay in the controller.
    try {
        c->name = j.value("name", c->name);
        c->defaultState = j.value("defaultState", std::string());
        for (const auto& p : j.value("parameters", nlohmann::json::array())) {
            AnimatorParameter param;
            param.name = p.value("name", std::string());
            std::string type = p.value("type", std::string("bool"));
            if (type == "int")
                param.type = ParameterType::Int;
            else if (type != "bool") {
                Log::Error("Controller '{}': parameter '{}' has the unknown type '{}'; it is skipped.", c->name, param.name, type);
                continue;
            }
            if (auto d = p.find("default"); d != p.end())
                param.defaultValue = d->is_boolean() ? (d->get<bool>() ? 1 : 0) : IntField(p, "default", 0, c->name);
            c->parameters.push_back(std::move(param));
        }
        for (const auto& s : j.value("states", nlohmann::json::array())) {
            AnimatorState st;
            st.name = s.value("name", std::string());
            st.speed = s.value("speed", 1.f);
            if (auto cl = s.find("clip"); cl != s.end() && cl->is_object()) st.clip = ClipFromJson(*cl, st.name, c->name);
            c->states.push_back(std::move(st));
        }
        for (const auto& t : j.value("transitions", nlohmann::json::array())) {
            AnimatorTransition tr;
            tr.from = t.value("from", std::string(AnimatorController::kAnyState));
            tr.to = t.value("to", std::string());
            if (auto e = t.find("exitTime"); e != t.end()) {
                tr.hasExitTime = true;
                tr.exitTime = e->get<float>();
            }
            // "Any" is accepted as a source even when no state has that name; a target must be a
            // real state.
            if (c->FindState(tr.to) < 0 || (tr.from != AnimatorController::kAnyState && c->FindState(tr.from) < 0)) {
                Log::Error("Controller '{}': a transition from '{}' to '{}' names a missing state; it is skipped.", c->name,
                           tr.from, tr.to);
                continue;
            }
            // One bad condition drops the whole transition. Kept without that condition, it would
            // be taken more readily than the data says.
            bool ok = true;
            for (const auto& k : t.value("conditions", nlohmann::json::array())) {
                TransitionCondition cond;
                cond.parameter = k.value("parameter", std::string());
                cond.threshold = IntField(k, "threshold", 0, c->name);
                if (!ParseMode(k.value("mode", std::string("if")), cond.mode) || c->FindParameter(cond.parameter) < 0) {
                    Log::Error("Controller '{}': a condition on '{}' is not valid; its transition is skipped.", c->name,
                               cond.parameter);
                    ok = false;
                    break;
                }
                tr.conditions.push_back(std::move(cond));
            }
            if (ok) c->transitions.push_back(std::move(tr));
        }
    } catch (const nlohmann::json::exception& e) {
        Log::Error("Controller '{}' could not be read: {}", c->name, e.what());
    }
    // This stands after the catch, so it also runs when reading broke off. The name is left as it
    // is, since defaultStateIndex makes the fallback.
    if (!c->defaultState.empty() && c->FindState(c->defaultState) < 0)
        Log::Error("Controller '{}': the default state '{}' does not exist; the first state is used.", c->name, c->defaultState);
    return c;
}

}  // namespace Duskreach::Engine
