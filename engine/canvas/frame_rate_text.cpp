/*
 * Counts frames against unscaled time and rewrites the label once at least half a second has built
 * up.
 */
#include "engine/canvas/frame_rate_text.h"

#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/core/time.h"

#include <fmt/format.h>

namespace Duskreach::Engine {

void FrameRateText::LateTick() {
    elapsed_ += Time::unscaledDeltaTime();
    ++frames_;
    if (elapsed_ < 0.5f) return;
    // Divides by the time really elapsed: 31 frames in 0.51 s show as 61 FPS.
    fps_ = static_cast<float>(frames_) / elapsed_;
    elapsed_ = 0.f;
    frames_ = 0;
    if (Text* t = object().GetComponent<Text>()) t->SetText(fmt::format("{:.0f} FPS", fps_));
}

}  // namespace Duskreach::Engine
