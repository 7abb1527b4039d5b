/*
 * Holds process-wide settings and requests: the frame rate that the window loop reads each frame,
 * quitting, opening web addresses and counting haptic impulses.
 */
#include "engine/platform/application.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>

// POSIX leaves this declaration to the program.
extern char** environ;

namespace Duskreach::Engine {
namespace {
int gTargetFrameRate = -1;
std::int64_t gHapticImpulses = 0;

bool SafeHttpsUrl(std::string_view url) {
    // The prefix must be lower case and have something after it.
    if (url.substr(0, 8) != "https://" || url.size() <= 8 || url.size() > 2048) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == '"' || c == '\'' || c == '\\' || c == '`' || c == 0x7f) return false;
    return true;
}
}  // namespace

void Application::SetTargetFrameRate(int framesPerSecond) { gTargetFrameRate = framesPerSecond; }
int Application::targetFrameRate() { return gTargetFrameRate; }

void Application::Quit() {
    // Without a current world this does nothing.
    if (World* world = World::TryCurrent()) world->RequestQuit();
}

bool Application::OpenUrl(std::string_view url) {
    if (!SafeHttpsUrl(url)) {
        Log::Error("Refused to open '{}': only plain https addresses are opened.", url);
        return false;
    }
    // The view may lack a terminating null, and argv needs writable text.
    std::string text(url);
    char program[] = "xdg-open";
    char* argv[] = {program, text.data(), nullptr};
    pid_t pid = 0;
    // No shell is involved: the address goes over as one argument. Success means that xdg-open
    // started, not that a page opened.
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Could not start a browser for {}.", url);
        return false;
    }
    // xdg-open hands the page to the browser and ends; do not leave it as a zombie.
    waitpid(pid, nullptr, WNOHANG);
    return true;
}

void Application::HapticImpulseMedium() {
    ++gHapticImpulses;
    Log::Debug("Haptic impulse (medium): this device has no haptic motor.");
}

std::int64_t Application::hapticImpulses() { return gHapticImpulses; }

}  // namespace Duskreach::Engine
