#pragma once
// What the run controller shows on its full-screen layers: the fade layer with its colour and
// picture, the message line, the floor loading screen and the scene loading bar. The HUD draws
// from it.
#include "engine/math.h"

#include <string>

namespace Duskreach::Engine {
class Sprite;
}

namespace Duskreach::Foundation {

struct RunScreens {
    // The fade layer: alpha 0 is clear, 1 opaque.
    float fadeAlpha = 0.f;
    Engine::Color fadeColor = Engine::Color::Black();
    const Engine::Sprite* fadePicture = nullptr;
    float fadePictureAlpha = 0.f;
    bool fadeBlocksInput = false;

    std::string messageText;
    Engine::Color messageColor = Engine::Color::White();
    // The message line uses the alternate rich-text font (for "zh-Hans").
    bool messageAlternateFont = false;

    bool dungeonLoadScreenShown = false;
    float dungeonLoadScreenAlpha = 0.f;
    const Engine::Sprite* dungeonLoadPicture = nullptr;
    Engine::Color dungeonLoadPictureColor = Engine::Color::Black();

    bool loadingScreenShown = false;
    const Engine::Sprite* loadingPicture = nullptr;
    Engine::Color loadingPictureColor = Engine::Color::Black();
    float loadingBar = 0.f;
};

}  // namespace Duskreach::Foundation
