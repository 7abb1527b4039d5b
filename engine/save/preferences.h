#pragma once
// Integer preferences of the device (the advertisement consent flags, say), kept in
// "preferences.json" in the player's folder and written at once on every change.
#include <string_view>

namespace Duskreach::Engine {

class Preferences {
public:
    static constexpr const char* kFileName = "preferences.json";

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Writes now; the setters already do.
    static bool Save();
    // Forgets what was read (tests, a changed player folder is noticed by itself).
    static void Reset();
};

}  // namespace Duskreach::Engine
