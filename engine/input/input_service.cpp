/*
 * Turns queued device and touch events into input state that game code can poll, and tells
 * registered action sets about control changes. QueueControl and QueueTouch only store events;
 * BeginFrame clears the last frame's edges, then sends those that are due through Apply or
 * ApplyTouch, so it has to run before the frame's queries. Apply updates the control's stored
 * value and edge flags before NotifySets runs, because sets read values back through the service.
 * Polling calls such as GetKey and GetMouseButtonDown scan the same per-device state by device
 * kind, merging devices of one kind.
 */
#include "engine/input/input_service.h"

#include "engine/input/input_actions.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <algorithm>

namespace Duskreach::Engine {

const char* LayoutName(DeviceKind kind) {
    switch (kind) {
        case DeviceKind::Keyboard: return "Keyboard";
        case DeviceKind::Mouse: return "Mouse";
        case DeviceKind::Gamepad: return "Gamepad";
        case DeviceKind::Touchscreen: return "Touchscreen";
    }
    return "?";
}

InputService::InputService(World& world) : world_(world) {}

InputService::~InputService() {
    // Sets may outlive the service, so their back pointers are cleared here rather than left
    // dangling.
    for (InputActionSet* set : sets_) set->input_ = nullptr;
}

int InputService::AddDevice(DeviceKind kind, std::string name) {
    Device d;
    d.info.id = nextDeviceId_++;
    d.info.kind = kind;
    d.info.name = name.empty() ? LayoutName(kind) : std::move(name);
    devices_.push_back(std::move(d));
    // A copy, because a deviceChanged callback may add or remove devices and so invalidate a
    // reference into the list.
    InputDevice info = devices_.back().info;
    if (kind == DeviceKind::Gamepad) currentGamepad_ = info.id;
    deviceChanged.Invoke(info, InputDeviceChange::Added);
    return info.id;
}

void InputService::RemoveDevice(int deviceId) {
    auto it = std::find_if(devices_.begin(), devices_.end(), [deviceId](const Device& d) { return d.info.id == deviceId; });
    if (it == devices_.end()) return;
    // The device leaves the list before anyone is notified, so sets that re-read a control see
    // only the remaining devices. Its state is moved out first because the loop below still needs
    // to know what was held.
    Device gone = std::move(*it);
    devices_.erase(it);
    // Events still queued for this device are dropped with it.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [deviceId](const Pending& p) { return p.deviceId == deviceId; }),
                   pending_.end());
    // Id 0 means no gamepad. The loop has no break, so with several gamepads left the last one in
    // the list becomes current.
    if (currentGamepad_ == deviceId) {
        currentGamepad_ = 0;
        for (const Device& d : devices_)
            if (d.info.kind == DeviceKind::Gamepad) currentGamepad_ = d.info.id;
    }
    // Whatever the device held is let go.
    for (auto& [control, state] : gone.controls) {
        // Controls at zero or taken are already left out of ReadControl's answer, so removing them
        // changes nothing a set can read.
        if (state.value == Vec2{} || state.taken) continue;
        NotifySets(gone.info.kind, control);
    }
    deviceChanged.Invoke(gone.info, InputDeviceChange::Removed);
}

// The result points into devices_; do not hold it across AddDevice or RemoveDevice.
const InputDevice* InputService::FindDevice(int deviceId) const {
    for (const Device& d : devices_)
        if (d.info.id == deviceId) return &d.info;
    return nullptr;
}

std::vector<InputDevice> InputService::devices() const {
    std::vector<InputDevice> out;
    for (const Device& d : devices_) out.push_back(d.info);
    return out;
}

const InputDevice* InputService::currentGamepad() const { return currentGamepad_ ? FindDevice(currentGamepad_) : nullptr; }

// Nothing changes until a BeginFrame whose frame count has reached atFrame; an atFrame already
// past is applied at the next one.
void InputService::QueueControl(int deviceId, std::string_view control, Vec2 value, std::int64_t atFrame) {
    if (!FindDevice(deviceId)) {
        Log::Warning("Input: no device {} for control '{}'.", deviceId, control);
        return;
    }
    pending_.push_back({atFrame, deviceId, std::string(control), value, 0, false});
}

void InputService::QueueTouch(int fingerId, Vec2 position, bool down, std::int64_t atFrame) {
    // Device id 0 marks the entry as a touch, which is how BeginFrame tells the two kinds of event
    // apart.
    pending_.push_back({atFrame, 0, {}, position, fingerId, down});
}

void InputService::BeginFrame() {
    // Edge flags must be cleared before events are applied, since Apply sets them for the frame
    // that starts here.
    frame_ = world_.clock().frameCount;
    for (Device& d : devices_)
        for (auto& [name, state] : d.controls) state.down = state.up = false;
    // Touches that ended last frame go; the rest start the frame still.
    touches_list_.erase(std::remove_if(touches_list_.begin(), touches_list_.end(), [](const TouchState& t) { return t.ended; }),
                        touches_list_.end());
    for (TouchState& t : touches_list_) {
        t.moved = false;
        t.touch.phase = TouchPhase::Stationary;
        t.lastPosition = t.touch.position;
        t.touch.deltaPosition = {};
    }
    // Due events in the order they came; later ones wait.
    // Both lists keep their room from frame to frame.
    std::vector<Pending>& due = due_;
    std::vector<Pending>& later = later_;
    due.clear();
    later.clear();
    // Events are split out before any is applied, so one queued by a callback lands in pending_
    // without disturbing the loop over due, and waits for a later BeginFrame even if its frame has
    // come.
    for (Pending& p : pending_) (p.frame <= frame_ ? due : later).push_back(std::move(p));
    pending_.swap(later);
    for (const Pending& p : due) {
        if (p.deviceId == 0)
            ApplyTouch(p);
        else
            Apply(p);
    }
    // Queries read this snapshot, so callbacks run by the loop above still see the previous
    // frame's touches.
    touches_.clear();
    for (const TouchState& t : touches_list_) touches_.push_back(t.touch);
}

void InputService::Apply(const Pending& p) {
    auto it = std::find_if(devices_.begin(), devices_.end(), [&](const Device& d) { return d.info.id == p.deviceId; });
    if (it == devices_.end()) return;
    ControlState& state = it->controls[p.control];
    bool was = state.value.Magnitude() >= kPressPoint;
    bool is = p.value.Magnitude() >= kPressPoint;
    // A repeated value is no change: it raises no edge and notifies no set.
    if (state.value == p.value) return;
    state.value = p.value;
    DeviceKind kind = it->info.kind;
    if (state.taken) {
        // Nobody saw the press, so nobody sees the release.
        if (!is) state.taken = false;
        return;
    }
    // The taker is asked only when the value crosses the press point upwards. A taken press sets
    // no down flag, reaches no set and leaves lastUsedKind_ alone, and ReadControl skips the
    // control until it drops below the press point.
    if (is && !was && pressTaker_ && pressTaker_(kind, p.control)) {
        state.taken = true;
        if (kind == DeviceKind::Gamepad) currentGamepad_ = p.deviceId;
        return;
    }
    // Both flags can be set in one frame: if 0 to 1 and 1 to 0 are both due, GetKeyDown and
    // GetKeyUp are true while GetKey is false.
    if (is && !was) state.down = true;
    if (was && !is) state.up = true;
    if (kind == DeviceKind::Gamepad) currentGamepad_ = p.deviceId;
    if (kind == DeviceKind::Mouse && p.control == "position") mousePosition_ = p.value;
    // A stick resting off centre or a mouse wheel's tick is no sign of a person at that device.
    if ((is && !was) || (kind == DeviceKind::Mouse && p.control == "position")) lastUsedKind_ = kind;
    NotifySets(kind, p.control);
}

void InputService::NotifySets(DeviceKind kind, const std::string& control) {
    // A callback may make or drop sets: walk a copy, skipping those gone meanwhile. The copy is
    // kept for its room; a call from inside a callback makes its own.
    std::vector<InputActionSet*> own;
    std::vector<InputActionSet*>& sets = notifying_ ? own : setsWalked_;
    const bool outer = !notifying_;
    notifying_ = true;
    sets.assign(sets_.begin(), sets_.end());
    // Sets registered during the walk are not in the copy, so they first hear of the next change.
    for (std::size_t i = 0; i < sets.size(); ++i)
        if (std::find(sets_.begin(), sets_.end(), sets[i]) != sets_.end()) sets[i]->OnControlChanged(kind, control);
    // Only the outermost call clears the flag; a nested one doing so would let another nested call
    // overwrite the list still being walked.
    if (outer) notifying_ = false;
}

void InputService::ApplyTouch(const Pending& p) {
    // Ended touches are skipped, so a finger that lifts and lands again within one frame starts a
    // new entry.
    auto it = std::find_if(touches_list_.begin(), touches_list_.end(),
                           [&](const TouchState& t) { return t.touch.fingerId == p.fingerId && !t.ended; });
    if (p.down) {
        lastUsedKind_ = DeviceKind::Touchscreen;
        if (it == touches_list_.end()) {
            TouchState t;
            t.touch = {p.fingerId, p.value, {}, TouchPhase::Began};
            t.lastPosition = p.value;
            touches_list_.push_back(t);
            return;
        }
        it->touch.position = p.value;
        // Measured from where the touch stood at the start of the frame, so several moves add up:
        // from x 10 to 12 and then 15 gives 5, not 3.
        it->touch.deltaPosition = p.value - it->lastPosition;
        // A touch that moves in the frame it landed stays Began, so the landing is not lost.
        if (it->touch.phase != TouchPhase::Began) it->touch.phase = TouchPhase::Moved;
    } else if (it != touches_list_.end()) {
        it->touch.deltaPosition = p.value - it->lastPosition;
        it->touch.position = p.value;
        it->touch.phase = TouchPhase::Ended;
        // The entry stays readable as Ended for this frame; the next BeginFrame removes it.
        it->ended = true;
    }
}

// With several devices of a kind, the value of greatest magnitude wins and a tie keeps the earlier
// device: -1 beats 0.6. An unknown control reads as zero, and find adds no entry for it.
Vec2 InputService::ReadControl(DeviceKind kind, std::string_view control) const {
    Vec2 best{};
    for (const Device& d : devices_) {
        if (d.info.kind != kind) continue;
        auto it = d.controls.find(std::string(control));
        if (it != d.controls.end() && !it->second.taken && it->second.value.SqrMagnitude() > best.SqrMagnitude())
            best = it->second.value;
    }
    return best;
}

// The flag argument picks the edge, down or up, so one search serves both.
bool InputService::AnyControl(DeviceKind kind, std::string_view control, bool ControlState::*flag) const {
    for (const Device& d : devices_) {
        if (d.info.kind != kind) continue;
        auto it = d.controls.find(std::string(control));
        if (it != d.controls.end() && it->second.*flag) return true;
    }
    return false;
}

bool InputService::GetKey(std::string_view key) const {
    return ReadControl(DeviceKind::Keyboard, key).Magnitude() >= kPressPoint;
}
bool InputService::GetKeyDown(std::string_view key) const { return AnyControl(DeviceKind::Keyboard, key, &ControlState::down); }
bool InputService::GetKeyUp(std::string_view key) const { return AnyControl(DeviceKind::Keyboard, key, &ControlState::up); }

bool InputService::WasPressedThisFrame(DeviceKind kind, std::string_view control) const {
    return AnyControl(kind, control, &ControlState::down);
}

// Clears only the down edge, for callers that ask later in the frame; the control still reads as
// held and its release is still reported.
void InputService::ConsumePress(DeviceKind kind, std::string_view control) {
    for (Device& d : devices_) {
        if (d.info.kind != kind) continue;
        auto it = d.controls.find(std::string(control));
        if (it != d.controls.end()) it->second.down = false;
    }
}

namespace {
const char* MouseButtonName(int button) {
    switch (button) {
        case 0: return "leftButton";
        case 1: return "rightButton";
        case 2: return "middleButton";
        default: return "";
    }
}
}  // namespace

bool InputService::GetMouseButton(int button) const {
    return ReadControl(DeviceKind::Mouse, MouseButtonName(button)).Magnitude() >= kPressPoint;
}
bool InputService::GetMouseButtonDown(int button) const {
    return AnyControl(DeviceKind::Mouse, MouseButtonName(button), &ControlState::down);
}
bool InputService::GetMouseButtonUp(int button) const {
    return AnyControl(DeviceKind::Mouse, MouseButtonName(button), &ControlState::up);
}

// The earliest touch still listed stands in for the mouse, including one that ended this frame.
Vec2 InputService::pointerPosition() const { return touches_.empty() ? mousePosition_ : touches_.front().position; }

Touch InputService::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        Log::Error("Input: touch {} asked for, but {} touches are down.", index, touchCount());
        return {};
    }
    return touches_[static_cast<std::size_t>(index)];
}

void InputService::Register(InputActionSet& set) {
    // A set listed twice would be notified twice for one change.
    if (std::find(sets_.begin(), sets_.end(), &set) == sets_.end()) sets_.push_back(&set);
}

void InputService::Unregister(InputActionSet& set) { sets_.erase(std::remove(sets_.begin(), sets_.end(), &set), sets_.end()); }

}  // namespace Duskreach::Engine
