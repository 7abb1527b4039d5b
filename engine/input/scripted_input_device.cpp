/*
 * Turns scripted input into queued changes on an InputService, passing atFrame through unchanged,
 * so a press shows only once the service begins the frame that takes it. The service is held by
 * raw pointer and called again from the destructor, so it must outlive this object.
 */
#include "engine/input/scripted_input_device.h"

namespace Duskreach::Engine {

ScriptedInputDevice::ScriptedInputDevice(InputService& input, DeviceKind kind, std::string name)
    : input_(&input), deviceId_(input.AddDevice(kind, name.empty() ? std::string("Scripted") + LayoutName(kind) : std::move(name))) {}

ScriptedInputDevice::~ScriptedInputDevice() { input_->RemoveDevice(deviceId_); }

void ScriptedInputDevice::Press(std::string_view control, std::int64_t atFrame) {
    input_->QueueControl(deviceId_, control, {1.f, 0.f}, atFrame);
}

void ScriptedInputDevice::Release(std::string_view control, std::int64_t atFrame) {
    input_->QueueControl(deviceId_, control, {}, atFrame);
}

void ScriptedInputDevice::Set(std::string_view control, Vec2 value, std::int64_t atFrame) {
    input_->QueueControl(deviceId_, control, value, atFrame);
}

void ScriptedInputDevice::Set(std::string_view control, float value, std::int64_t atFrame) {
    input_->QueueControl(deviceId_, control, {value, 0.f}, atFrame);
}

// Touches are queued by finger id alone, without deviceId_, so two scripted devices using the same
// finger id are not told apart.
void ScriptedInputDevice::TouchDown(int fingerId, Vec2 position, std::int64_t atFrame) {
    input_->QueueTouch(fingerId, position, true, atFrame);
}

void ScriptedInputDevice::TouchUp(int fingerId, Vec2 position, std::int64_t atFrame) {
    input_->QueueTouch(fingerId, position, false, atFrame);
}

}  // namespace Duskreach::Engine
