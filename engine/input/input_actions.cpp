/*
 * Loads action sets from JSON and turns control changes into action callbacks. FromJson builds
 * maps, actions and bindings and resolves each usable binding into a source of its action.
 * Enabling a map registers the set with the InputService; OnControlChanged then updates the
 * actions that use the changed control, and each one reads its sources, keeps the strongest value
 * and moves through its phases. Callbacks may disable maps or destroy the set, so code that fires
 * them holds a copy of the shared alive_ flag and touches no member once it reads false.
 */
#include "engine/input/input_actions.h"

#include "engine/core/same_ignoring_case.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace Duskreach::Engine {
namespace {

using Json = nlohmann::json;

// A missing key and a value of another type both give an empty string, so callers test only for
// empty.
std::string Text(const Json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only a JSON true counts; a number or the text "true" reads as false.
bool Flag(const Json& o, const char* key) {
    auto it = o.find(key);
    return it != o.end() && it->is_boolean() && it->get<bool>();
}

// "Name(a=1,b=2)" -> name and parameters.
InputProcessor ParseCall(std::string_view text) {
    // "StickDeadzone(min=0.2,max=0.9)" gives the name StickDeadzone and the pairs min 0.2 and max
    // 0.9. Text without a parenthesis is all name.
    InputProcessor p;
    auto open = text.find('(');
    p.name = std::string(text.substr(0, open));
    if (open == std::string_view::npos) return p;
    auto close = text.rfind(')');
    // Without a closing parenthesis the rest of the text is taken as the parameters.
    std::string_view inside = text.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
    while (!inside.empty()) {
        auto comma = inside.find(',');
        std::string_view item = inside.substr(0, comma);
        auto eq = item.find('=');
        if (eq != std::string_view::npos) {
            // strtof needs a terminated string, which a view into the middle of the text is not,
            // hence the copy. A value that is not a number becomes 0, and an item without '=' is
            // skipped.
            std::string value(item.substr(eq + 1));
            p.parameters.emplace_back(std::string(item.substr(0, eq)), std::strtof(value.c_str(), nullptr));
        }
        if (comma == std::string_view::npos) break;
        inside.remove_prefix(comma + 1);
    }
    return p;
}

// Splits "A,B(x=1,y=2)" at the commas outside parentheses.
std::vector<std::string_view> SplitList(std::string_view text) {
    std::vector<std::string_view> out;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The step past the end acts as a final comma, so the last item is stored by the same code
        // as the others.
        char c = i < text.size() ? text[i] : ',';
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth <= 0) {
            // The items are views into the given text, which must outlive the list. Blank items
            // are dropped.
            std::string_view item = text.substr(start, i - start);
            while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
            while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
            if (!item.empty()) out.push_back(item);
            start = i + 1;
        }
    }
    return out;
}

// Keep this in step with InputProcessor::Apply. A name with a branch there but not listed here is
// dropped on loading; one listed here without a branch loads and leaves values unchanged.
const char* kKnownProcessors[] = {"NormalizeVector2", "InvertVector2", "ScaleVector2", "Scale", "Invert",
                                  "Clamp", "StickDeadzone", "AxisDeadzone", "Normalize"};

// The result keeps the order of the text, which matters because each processor works on the output
// of the one before. The where text only serves the warning.
std::vector<InputProcessor> ParseProcessors(std::string_view text, std::string_view where) {
    std::vector<InputProcessor> out;
    for (std::string_view item : SplitList(text)) {
        InputProcessor p = ParseCall(item);
        if (std::none_of(std::begin(kKnownProcessors), std::end(kKnownProcessors),
                         [&](const char* k) { return p.name == k; })) {
            Log::Warning("Input: unknown processor '{}' on {} is ignored.", p.name, where);
            continue;
        }
        out.push_back(std::move(p));
    }
    return out;
}

// Splits "<Gamepad>/dpad/up" into the Gamepad kind and the control "dpad/up"; only the first '>'
// counts, so the control may contain slashes. Layout names are matched by exact case, and Pointer
// is treated as the mouse. On false the outputs may already be partly written.
bool ParsePath(std::string_view path, DeviceKind& kind, std::string& control) {
    if (path.size() < 3 || path.front() != '<') return false;
    auto close = path.find('>');
    if (close == std::string_view::npos || close + 1 >= path.size() || path[close + 1] != '/') return false;
    std::string_view layout = path.substr(1, close - 1);
    control = std::string(path.substr(close + 2));
    if (control.empty()) return false;
    if (layout == "Keyboard") kind = DeviceKind::Keyboard;
    else if (layout == "Mouse" || layout == "Pointer") kind = DeviceKind::Mouse;
    else if (layout == "Gamepad") kind = DeviceKind::Gamepad;
    else if (layout == "Touchscreen") kind = DeviceKind::Touchscreen;
    else return false;
    return true;
}

// Compares whole entries of a list separated by semicolons: "Keyboard;Gamepad" holds "Gamepad" but
// not "Game". An empty list holds no group.
bool InGroup(const std::string& groups, const std::string& group) {
    std::string_view rest = groups;
    while (!rest.empty()) {
        auto semi = rest.find(';');
        if (rest.substr(0, semi) == group) return true;
        if (semi == std::string_view::npos) break;
        rest.remove_prefix(semi + 1);
    }
    return false;
}

}  // namespace

const char* ToString(InputActionPhase phase) {
    switch (phase) {
        case InputActionPhase::Disabled: return "Disabled";
        case InputActionPhase::Waiting: return "Waiting";
        case InputActionPhase::Started: return "Started";
        case InputActionPhase::Performed: return "Performed";
        case InputActionPhase::Canceled: return "Canceled";
    }
    return "?";
}

// The first pair with the key wins if it was given twice.
float InputProcessor::Parameter(std::string_view key, float fallback) const {
    for (const auto& [k, v] : parameters)
        if (k == key) return v;
    return fallback;
}

// Transforms one value without keeping any state. Buttons and triggers carry their value in x, so
// Clamp, Normalize and AxisDeadzone change x and pass y through.
Vec2 InputProcessor::Apply(Vec2 v) const {
    if (name == "NormalizeVector2") return v.Normalized();
    if (name == "InvertVector2") {
        // An axis is inverted unless its parameter is given as 0, so a plain InvertVector2 flips
        // both.
        return {Parameter("invertX", 1.f) != 0.f ? -v.x : v.x, Parameter("invertY", 1.f) != 0.f ? -v.y : v.y};
    }
    if (name == "ScaleVector2") return {v.x * Parameter("x", 1.f), v.y * Parameter("y", 1.f)};
    if (name == "Scale") return v * Parameter("factor", 1.f);
    if (name == "Invert") return -v;
    if (name == "Clamp") return {std::clamp(v.x, Parameter("min", 0.f), Parameter("max", 1.f)), v.y};
    if (name == "Normalize") {
        float lo = Parameter("min", 0.f), hi = Parameter("max", 1.f);
        // Maps min to 0 and max to 1: with bounds 2 and 6, a value of 3 becomes 0.25. Equal bounds
        // give 0 instead of a division by zero.
        return {hi != lo ? (v.x - lo) / (hi - lo) : 0.f, v.y};
    }
    if (name == "StickDeadzone") {
        float lo = Parameter("min", 0.125f), hi = Parameter("max", 0.925f);
        float m = v.Magnitude();
        // Bounds that are equal or reversed give zero, as the division below would otherwise fail
        // or turn the scale round.
        if (m < lo || hi <= lo) return {};
        float scaled = std::min((m - lo) / (hi - lo), 1.f);
        return v * (scaled / m);
    }
    if (name == "AxisDeadzone") {
        float lo = Parameter("min", 0.125f), hi = Parameter("max", 0.925f);
        float a = std::fabs(v.x);
        if (a < lo || hi <= lo) return {0.f, v.y};
        // The size is rescaled and the sign put back: with the default bounds -0.525 becomes -0.5.
        return {std::copysign(std::min((a - lo) / (hi - lo), 1.f), v.x), v.y};
    }
    return v;
}

// --- InputAction ---

bool InputAction::enabled() const { return map_->enabled_; }

// Lists this action's bindings, each composite followed by its accepted parts. The list is cached
// and rebuilt when the map's binding storage has moved or changed length, since its pointers lead
// into that storage. The returned reference is to the cache itself, so a later rebuild changes
// what the caller sees.
const std::vector<const InputBinding*>& InputAction::bindings() const {
    const std::vector<InputBinding>& all = map_->bindings_;
    if (bindingListFrom_ == all.data() && bindingListCount_ == all.size()) return bindingList_;
    bindingList_.clear();
    for (const Source& s : sources_) {
        bindingList_.push_back(&all[s.binding]);
        if (s.composite)
            for (const Part& p : s.parts) bindingList_.push_back(&all[p.binding]);
    }
    bindingListFrom_ = all.data();
    bindingListCount_ = all.size();
    return bindingList_;
}

bool InputAction::IsPressed() const { return pressed_; }
// The edge queries compare a stored frame number with the service's current one, so they turn
// false by themselves when the frame advances. Without a service they are false.
bool InputAction::WasPressedThisFrame() const { return map_->set_->input_ && pressedFrame_ == map_->set_->input_->frame(); }
bool InputAction::WasReleasedThisFrame() const {
    return map_->set_->input_ && releasedFrame_ == map_->set_->input_->frame();
}
bool InputAction::WasPerformedThisFrame() const {
    return map_->set_->input_ && performedFrame_ == map_->set_->input_->frame();
}

// Looks at every source whatever the binding mask says; the mask is applied later, in Evaluate.
bool InputAction::Uses(DeviceKind kind, std::string_view control) const {
    for (const Source& s : sources_)
        for (const Part& p : s.parts)
            if (p.kind == kind && p.control == control) return true;
    return false;
}

// The strongest source wins; sources are not added up. On a tie the earlier one stays, because
// only a strictly larger value replaces it. If nothing is above zero, control is left null.
Vec2 InputAction::Evaluate(const std::string*& control) const {
    const InputActionSet& set = *map_->set_;
    Vec2 best{};
    control = nullptr;
    for (const Source& s : sources_) {
        if (!set.Counts(map_->bindings_[s.binding])) continue;
        Vec2 v{};
        const std::string* from = nullptr;
        if (!s.composite) {
            // FromJson gives a source that is not a composite exactly one part, so front() has
            // something to return.
            const Part& p = s.parts.front();
            v = set.Read(p.kind, p.control);
            from = &map_->bindings_[p.binding].path;
        } else {
            float up = 0.f, down = 0.f, left = 0.f, right = 0.f, strongest = 0.f;
            for (const Part& p : s.parts) {
                if (!set.Counts(map_->bindings_[p.binding])) continue;
                float m = set.Read(p.kind, p.control).Magnitude();
                // A digital composite counts a part as fully on or off, split at the press point.
                // An analog one keeps how far it is pushed.
                if (!s.analog) m = m >= InputService::kPressPoint ? 1.f : 0.f;
                // The last case can only be "right", as FromJson accepts no part names besides the
                // four.
                float& slot = p.part == "up" ? up : p.part == "down" ? down : p.part == "left" ? left : right;
                // Several bindings for one direction, such as W and the up arrow, share a slot and
                // do not add up.
                slot = std::max(slot, m);
                if (m > strongest) {
                    strongest = m;
                    from = &map_->bindings_[p.binding].path;
                }
            }
            // Opposite directions cancel out. Up with right gives (1, 1), which a digital
            // composite shortens to about (0.71, 0.71), so a diagonal is no stronger than a
            // straight push.
            v = {right - left, up - down};
            if (!s.analog) v = v.Normalized();
        }
        for (const InputProcessor& p : s.processors) v = p.Apply(v);
        if (v.SqrMagnitude() > best.SqrMagnitude()) {
            best = v;
            control = from;
        }
    }
    // The action's own processors run once, on the winner, after those of its binding. They do not
    // affect which source wins.
    for (const InputProcessor& p : processors_) best = p.Apply(best);
    return best;
}

// Calls the handlers and tells whether the set still exists. The flag is copied first because a
// handler may destroy the set and this action with it; after Invoke only the local copy is read.
// On false the caller must return without touching a member.
bool InputAction::Fire(Event<const InputActionContext&>& which, InputActionPhase phase) {
    std::shared_ptr<bool> alive = map_->set_->alive_;
    InputActionContext ctx;
    ctx.action = this;
    ctx.phase = phase;
    ctx.control = control_;
    ctx.value = value_;
    ctx.frame = map_->set_->input_ ? map_->set_->input_->frame() : 0;
    which.Invoke(ctx);
    return *alive;
}

// Reads the sources again and moves the action on. The value, the press state and the frame marks
// are all stored before the first callback, so a handler that queries the action sees the new
// state.
void InputAction::Update() {
    if (phase_ == InputActionPhase::Disabled) return;
    const std::string* control = nullptr;
    Vec2 v = Evaluate(control);
    bool changed = v != value_;
    value_ = v;
    // Assigned only when it changes: the kept text's room then serves every frame after.
    if (control && !control->empty() && *control != control_) control_ = *control;
    float m = v.Magnitude();
    std::int64_t frame = map_->set_->input_ ? map_->set_->input_->frame() : 0;
    // The press state is kept for all action types and apart from the phase. It has a single
    // threshold, whereas the Button phase below is let go at a lower one.
    bool isPressed = m >= InputService::kPressPoint;
    if (isPressed && !pressed_) pressedFrame_ = frame;
    if (!isPressed && pressed_) releasedFrame_ = frame;
    pressed_ = isPressed;

    // After each callback: the set may be gone, or the action disabled by the handler.
    auto stopped = [this] { return phase_ == InputActionPhase::Disabled; };
    switch (type_) {
        case InputActionType::PassThrough:
            // Every change is reported as performed, the return to zero included. There is no
            // started step, and cancelled comes only from Cancel.
            if (!changed) return;
            phase_ = m > 0.f ? InputActionPhase::Performed : InputActionPhase::Waiting;
            performedFrame_ = frame;
            Fire(performed, InputActionPhase::Performed);
            return;
        case InputActionType::Value:
            if (m > 0.f) {
                // Leaving zero fires started and performed in the same update. After that each
                // change of value fires performed, and the return to zero fires cancelled.
                if (phase_ == InputActionPhase::Waiting) {
                    phase_ = InputActionPhase::Started;
                    // The order of the two tests matters: stopped() reads this action, which no
                    // longer exists when Fire returns false.
                    if (!Fire(started, InputActionPhase::Started) || stopped()) return;
                    phase_ = InputActionPhase::Performed;
                    performedFrame_ = frame;
                    Fire(performed, InputActionPhase::Performed);
                } else if (changed) {
                    performedFrame_ = frame;
                    Fire(performed, InputActionPhase::Performed);
                }
            } else if (phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed) {
                phase_ = InputActionPhase::Waiting;
                Fire(cancelled, InputActionPhase::Canceled);
            }
            return;
        case InputActionType::Button:
            // The steps below follow on from each other, so a key going straight from 0 to 1 fires
            // started and performed in one update. A trigger pulled slowly starts first and
            // performs only at the press point.
            if (phase_ == InputActionPhase::Waiting && m > 0.f) {
                phase_ = InputActionPhase::Started;
                if (!Fire(started, InputActionPhase::Started) || stopped()) return;
            }
            if (phase_ == InputActionPhase::Started && isPressed) {
                phase_ = InputActionPhase::Performed;
                performedFrame_ = frame;
                if (!Fire(performed, InputActionPhase::Performed) || stopped()) return;
            }
            // Release comes at three quarters of the press point, so a trigger hovering around it
            // does not fire again and again. With a press point of 0.5 that would be below 0.375.
            // A press that never got that far is cancelled only at zero.
            if ((phase_ == InputActionPhase::Performed && m < InputService::kPressPoint * 0.75f) ||
                (phase_ == InputActionPhase::Started && m <= 0.f)) {
                phase_ = InputActionPhase::Waiting;
                Fire(cancelled, InputActionPhase::Canceled);
            }
            return;
    }
}

// Ends the action when its map is disabled. What was under way is noted first, because the phase
// is overwritten right after.
void InputAction::Cancel() {
    bool underway = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    bool held = value_ != Vec2{};
    phase_ = InputActionPhase::Disabled;
    if (pressed_) releasedFrame_ = map_->set_->input_ ? map_->set_->input_->frame() : 0;
    pressed_ = false;
    // A PassThrough action can hold a value without being under way by phase, so a value other
    // than zero also earns it a cancelled event.
    if (underway || (type_ == InputActionType::PassThrough && held)) {
        phase_ = InputActionPhase::Canceled;
        bool alive = Fire(cancelled, InputActionPhase::Canceled);
        if (!alive) return;
        // The handler may have enabled the map again, which sets the phase to Waiting; only an
        // untouched Canceled becomes Disabled. The value is cleared after the callback, so the
        // handler still receives the last one.
        if (phase_ == InputActionPhase::Canceled) phase_ = InputActionPhase::Disabled;
    }
    value_ = {};
}

// --- InputActionMap ---

void InputActionMap::Enable() {
    // A second call must not reach the loop, which would reset actions that are in the middle of a
    // press.
    if (enabled_) return;
    enabled_ = true;
    for (auto& a : actions_) {
        a->phase_ = InputActionPhase::Waiting;
        a->value_ = {};
        a->pressed_ = false;
    }
    set_->Refresh();
}

void InputActionMap::Disable() {
    if (!enabled_) return;
    // Cleared before any callback, so handlers see the map as disabled and a nested Disable
    // returns at once.
    enabled_ = false;
    std::shared_ptr<bool> alive = set_->alive_;
    for (auto& a : actions_) {
        a->Cancel();
        // The handler destroyed the set, and with it this map and the list being walked.
        if (!*alive) return;
    }
    set_->Refresh();
}

// Names match in any case, ids only exactly. An action without an id is never matched by id, not
// even by an empty query.
InputAction* InputActionMap::FindAction(std::string_view nameOrId) const {
    for (const auto& a : actions_)
        if (SameIgnoringCase(a->name_, nameOrId) || (!a->id_.empty() && a->id_ == nameOrId)) return a.get();
    return nullptr;
}

InputAction& InputActionMap::GetAction(std::string_view nameOrId) const {
    if (InputAction* a = FindAction(nameOrId)) return *a;
    throw InputError(fmt::format("Input action set '{}': map '{}' has no action '{}'.", set_->name_, name_, nameOrId));
}

// --- InputActionSet ---

InputActionSet::InputActionSet(InputService& input) : input_(&input) {}

InputActionSet::~InputActionSet() {
    *alive_ = false;
    // The service must not keep a pointer to a set that is gone. The alive flag is already false
    // by now, so callers further up the stack stop as well.
    if (input_) input_->Unregister(*this);
}

// Broken structure, such as a missing or duplicate name or an unknown action, throws InputError,
// and the half-built set is freed. Processors, interactions and paths that are not supported only
// log a warning and are left out.
std::unique_ptr<InputActionSet> InputActionSet::FromJson(std::string_view json, InputService& input) {
    // With exceptions turned off a syntax error gives a discarded value, so the caller gets an
    // InputError and not a parser exception.
    Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw InputError("Input action set: the definition is not a JSON object.");
    std::unique_ptr<InputActionSet> set(new InputActionSet(input));
    set->name_ = Text(doc, "name");
    auto fail = [&](const std::string& what) {
        return InputError(fmt::format("Input action set '{}': {}", set->name_, what));
    };
    auto maps = doc.find("maps");
    if (maps == doc.end() || !maps->is_array()) throw fail("\"maps\" must be an array.");
    for (const Json& m : *maps) {
        if (!m.is_object()) throw fail("a map is not an object.");
        auto map = std::make_unique<InputActionMap>();
        // Maps and actions point back to their owner. Both live behind unique_ptr, so these
        // pointers stay good while the vectors grow.
        map->set_ = set.get();
        map->name_ = Text(m, "name");
        map->id_ = Text(m, "id");
        if (map->name_.empty()) throw fail("a map has no name.");
        if (set->FindMap(map->name_)) throw fail(fmt::format("two maps are named '{}'.", map->name_));
        auto actions = m.find("actions");
        if (actions != m.end() && !actions->is_array()) throw fail(fmt::format("map '{}': \"actions\" must be an array.", map->name_));
        if (actions != m.end()) {
            for (const Json& a : *actions) {
                auto action = std::make_unique<InputAction>();
                action->map_ = map.get();
                action->name_ = Text(a, "name");
                action->id_ = Text(a, "id");
                if (action->name_.empty()) throw fail(fmt::format("map '{}' has an action without a name.", map->name_));
                if (map->FindAction(action->name_))
                    throw fail(fmt::format("map '{}' has two actions named '{}'.", map->name_, action->name_));
                std::string type = Text(a, "type");
                // An action without a type is a Button.
                if (type == "Button" || type.empty()) action->type_ = InputActionType::Button;
                else if (type == "Value") action->type_ = InputActionType::Value;
                else if (type == "PassThrough") action->type_ = InputActionType::PassThrough;
                else throw fail(fmt::format("action '{}/{}' has the unknown type '{}'.", map->name_, action->name_, type));
                action->expectedControlType_ = Text(a, "expectedControlType");
                std::string where = fmt::format("action '{}/{}'", map->name_, action->name_);
                action->processors_ = ParseProcessors(Text(a, "processors"), where);
                if (!Text(a, "interactions").empty())
                    Log::Warning("Input: interactions on {} are not supported and are ignored.", where);
                map->actions_.push_back(std::move(action));
            }
        }
        auto bindings = m.find("bindings");
        if (bindings != m.end() && !bindings->is_array()) throw fail(fmt::format("map '{}': \"bindings\" must be an array.", map->name_));
        if (bindings != m.end()) {
            for (const Json& b : *bindings) {
                InputBinding binding;
                binding.name = Text(b, "name");
                binding.id = Text(b, "id");
                binding.path = Text(b, "path");
                binding.interactions = Text(b, "interactions");
                binding.processors = Text(b, "processors");
                binding.groups = Text(b, "groups");
                binding.action = Text(b, "action");
                binding.isComposite = Flag(b, "isComposite");
                binding.isPartOfComposite = Flag(b, "isPartOfComposite");
                // Every binding is stored, even one that is ignored below, so positions in the
                // list match the definition. Sources refer to bindings by this index, and the list
                // is complete before any index is taken.
                map->bindings_.push_back(std::move(binding));
            }
        }
        // Bindings to actions, composites with the parts that follow them.
        InputAction::Source* composite = nullptr;
        for (std::size_t i = 0; i < map->bindings_.size(); ++i) {
            const InputBinding& b = map->bindings_[i];
            std::string where = fmt::format("binding '{}' of map '{}'", b.path, map->name_);
            if (b.isPartOfComposite) {
                if (!composite) throw fail(fmt::format("{} is a composite part without a composite.", where));
                InputAction::Part part;
                part.binding = i;
                part.part = b.name;
                if (b.name != "up" && b.name != "down" && b.name != "left" && b.name != "right") {
                    Log::Warning("Input: {} is the unknown composite part '{}' and is ignored.", where, b.name);
                    continue;
                }
                if (!ParsePath(b.path, part.kind, part.control)) {
                    Log::Warning("Input: {} has a path this game cannot read and is ignored.", where);
                    continue;
                }
                composite->parts.push_back(std::move(part));
                continue;
            }
            // A binding that is not a part ends the composite before it, so parts must directly
            // follow their composite.
            composite = nullptr;
            // Such a binding stays in the list but drives nothing.
            if (b.action.empty()) continue;
            InputAction* action = map->FindAction(b.action);
            if (!action) throw fail(fmt::format("{} names the unknown action '{}'.", where, b.action));
            InputAction::Source source;
            source.binding = i;
            source.processors = ParseProcessors(b.processors, where);
            if (!b.interactions.empty()) Log::Warning("Input: interactions on {} are not supported and are ignored.", where);
            if (b.isComposite) {
                InputProcessor kind = ParseCall(b.path);
                if (kind.name != "2DVector" && kind.name != "Dpad") {
                    Log::Warning("Input: {} is a composite this game does not know and is ignored.", where);
                    continue;
                }
                source.composite = true;
                // "2DVector(mode=2)" keeps the strength of its parts; any other mode, or none,
                // makes the composite digital.
                source.analog = kind.Parameter("mode", 0.f) == 2.f;
                action->sources_.push_back(std::move(source));
                // Points into the action's vector, which another push could move. It is used only
                // for the parts that follow and is cleared before any further source is added.
                composite = &action->sources_.back();
                continue;
            }
            InputAction::Part part;
            part.binding = i;
            if (!ParsePath(b.path, part.kind, part.control)) {
                Log::Warning("Input: {} has a path this game cannot read and is ignored.", where);
                continue;
            }
            source.parts.push_back(std::move(part));
            action->sources_.push_back(std::move(source));
        }
        set->maps_.push_back(std::move(map));
    }
    auto schemes = doc.find("controlSchemes");
    if (schemes != doc.end() && schemes->is_array())
        for (const Json& s : *schemes) set->schemes_.push_back({Text(s, "name"), Text(s, "bindingGroup")});
    return set;
}

InputActionMap* InputActionSet::FindMap(std::string_view nameOrId) const {
    for (const auto& m : maps_)
        if (SameIgnoringCase(m->name_, nameOrId) || (!m->id_.empty() && m->id_ == nameOrId)) return m.get();
    return nullptr;
}

InputActionMap& InputActionSet::GetMap(std::string_view nameOrId) const {
    if (InputActionMap* m = FindMap(nameOrId)) return *m;
    throw InputError(fmt::format("Input action set '{}' has no map '{}'.", name_, nameOrId));
}

// "Player/Jump" looks only in the map Player. A bare "Jump" goes through the maps in order and the
// first hit wins, so a name used in two maps needs the map in front.
InputAction* InputActionSet::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    auto slash = nameOrId.find('/');
    if (slash != std::string_view::npos) {
        if (InputActionMap* m = FindMap(nameOrId.substr(0, slash)))
            if (InputAction* a = m->FindAction(nameOrId.substr(slash + 1))) return a;
    } else {
        for (const auto& m : maps_)
            if (InputAction* a = m->FindAction(nameOrId)) return a;
    }
    if (throwIfNotFound) throw InputError(fmt::format("Input action set '{}' has no action '{}'.", name_, nameOrId));
    return nullptr;
}

// Compares addresses only, so an equally named action of another set does not count.
bool InputActionSet::Contains(const InputAction& action) const {
    for (const auto& m : maps_)
        for (const auto& a : m->actions_)
            if (a.get() == &action) return true;
    return false;
}

std::vector<InputAction*> InputActionSet::actions() const {
    std::vector<InputAction*> out;
    for (const auto& m : maps_)
        for (const auto& a : m->actions_) out.push_back(a.get());
    return out;
}

std::vector<const InputBinding*> InputActionSet::bindings() const {
    std::vector<const InputBinding*> out;
    for (const auto& m : maps_)
        for (const InputBinding& b : m->bindings_) out.push_back(&b);
    return out;
}

// Finds the first binding that fits the mask, where an empty field fits everything and groups
// names a single group. The index counts across all maps in the order of bindings(): after a first
// map with three bindings, the second map starts at 3. A miss gives -1 and a null action.
int InputActionSet::FindBinding(const InputBinding& mask, InputAction** action) const {
    int index = 0;
    for (const auto& m : maps_) {
        for (const InputBinding& b : m->bindings_) {
            bool match = (mask.path.empty() || b.path == mask.path) && (mask.groups.empty() || InGroup(b.groups, mask.groups)) &&
                         (mask.action.empty() || SameIgnoringCase(b.action, mask.action));
            if (match) {
                if (action) *action = m->FindAction(b.action);
                return index;
            }
            ++index;
        }
    }
    if (action) *action = nullptr;
    return -1;
}

void InputActionSet::Enable() {
    for (auto& m : maps_) m->Enable();
}

void InputActionSet::Disable() {
    // The flag is copied because the set, and the member with it, may be destroyed by a cancelled
    // handler in any of the maps.
    std::shared_ptr<bool> alive = alive_;
    for (auto& m : maps_) {
        m->Disable();
        if (!*alive) return;
    }
}

bool InputActionSet::enabled() const {
    return std::any_of(maps_.begin(), maps_.end(), [](const auto& m) { return m->enabled_; });
}

// Nothing is evaluated here; the new mask takes effect the next time an action reads its sources.
// No group, or an empty one, lets all bindings count.
void InputActionSet::SetBindingMask(std::optional<std::string> group) { bindingMask_ = std::move(group); }
// No list means every device, while an empty list means none, so Read then returns zero.
void InputActionSet::SetDevices(std::optional<std::vector<int>> deviceIds) { devices_ = std::move(deviceIds); }

bool InputActionSet::Counts(const InputBinding& binding) const {
    return !bindingMask_ || bindingMask_->empty() || InGroup(binding.groups, *bindingMask_);
}

// With a device list, the strongest value among the listed devices of that kind is returned,
// skipping controls marked as taken. Without one the service answers directly.
Vec2 InputActionSet::Read(DeviceKind kind, std::string_view control) const {
    if (!input_) return {};
    if (!devices_) return input_->ReadControl(kind, control);
    Vec2 best{};
    for (const auto& d : input_->devices_) {
        if (d.info.kind != kind || std::find(devices_->begin(), devices_->end(), d.info.id) == devices_->end()) continue;
        auto it = d.controls.find(std::string(control));
        if (it != d.controls.end() && !it->second.taken && it->second.value.SqrMagnitude() > best.SqrMagnitude())
            best = it->second.value;
    }
    return best;
}

// Called after each map is enabled or disabled. The set stays registered while at least one map is
// on, so Register is also called when a second map joins.
void InputActionSet::Refresh() {
    if (!input_) return;
    if (enabled())
        input_->Register(*this);
    else
        input_->Unregister(*this);
}

void InputActionSet::OnControlChanged(DeviceKind kind, std::string_view control) {
    std::shared_ptr<bool> alive = alive_;
    for (auto& m : maps_) {
        if (!m->enabled_) continue;
        for (auto& a : m->actions_) {
            // Checked before each action, because a handler run for the previous one may have
            // disabled this map.
            if (!m->enabled_) break;
            if (!a->Uses(kind, control)) continue;
            a->Update();
            // Must come right after Update: the loops' iterators belong to the set and are invalid
            // once it has been destroyed.
            if (!*alive) return;
        }
    }
}

}  // namespace Duskreach::Engine
