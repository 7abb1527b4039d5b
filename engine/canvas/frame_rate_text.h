#pragma once
// Shows the frame rate in the label on its object, averaged over half a second of real time.
#include "engine/core/component.h"

namespace Duskreach::Engine {

class FrameRateText : public Component {
public:
    float framesPerSecond() const { return fps_; }

protected:
    void LateTick() override;

private:
    float elapsed_ = 0.f;
    int frames_ = 0;
    float fps_ = 0.f;
};

}  // namespace Duskreach::Engine
