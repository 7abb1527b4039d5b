/*
 * Both starts, enabling and SetSpin, pass the same tween handle to Utils::SpinTween, and disabling
 * kills the tween that handle then holds.
 */
#include "foundation/shared/spinning_object.h"

#include "engine/core/object.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Foundation {

void SpinningObject::OnEnable() {
    if (canSpin) Utils::SpinTween(object(), spinSettings, _tween);
}

void SpinningObject::OnDisable() { _tween.Kill(); }

void SpinningObject::SetSpin(const SpinSettings& settings) {
    spinSettings = settings;
    Utils::SpinTween(object(), spinSettings, _tween);
}

}  // namespace Duskreach::Foundation
