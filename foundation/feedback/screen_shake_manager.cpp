/*
 * Finds a camera impulse source at creation and fires it on request.
 */
#include "foundation/feedback/screen_shake_manager.h"

#include "engine/core/object.h"
#include "engine/render/follow_camera.h"

namespace Duskreach::Foundation {

void ScreenShakeManager::OnCreate() {
    Singleton<ScreenShakeManager>::OnCreate();
    // A source that is already assigned is kept; only an empty handle is filled.
    if (!impulseSource) impulseSource = object().GetComponent<Engine::ImpulseSource>();
}

void ScreenShakeManager::ShakeScreen() {
    if (Engine::ImpulseSource* source = impulseSource.get()) source->GenerateImpulse();
}

}  // namespace Duskreach::Foundation
