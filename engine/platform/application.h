#pragma once
// The application as a whole: the frame rate the window loop aims for, the kind of device,
// leaving the game, opening a web page, and the device's haptic motor (a desktop has none: an
// impulse is only logged at debug level).
#include <cstdint>
#include <string_view>

namespace Duskreach::Engine {

class Application {
public:
    // -1 asks for the platform's default rate (the display's, with vsync).
    static void SetTargetFrameRate(int framesPerSecond);
    static int targetFrameRate();
    // Phones and tablets; never on the Linux desktop.
    static bool isHandheld() { return false; }
    // Asks the current world to end after this frame.
    static void Quit();
    // Opens an https page in the desktop's browser, without a shell. Anything else is refused
    // and logged. False when nothing was started.
    static bool OpenUrl(std::string_view url);
    // A medium haptic impulse.
    static void HapticImpulseMedium();
    static std::int64_t hapticImpulses();
};

}  // namespace Duskreach::Engine
