#pragma once
// The player's own data folder (saves, preferences, achievements): $XDG_DATA_HOME/duskreach,
// else ~/.local/share/duskreach. Tests point it at a temporary folder.
#include <filesystem>
#include <string_view>

namespace Duskreach::Engine {

class UserFolder {
public:
    static std::filesystem::path Path();
    // The same folder, kept: allocates nothing while it and the environment stay as they are.
    // Valid until the next call or Set.
    static const std::filesystem::path& Current();
    // An empty path goes back to the default.
    static void Set(std::filesystem::path folder);
    // A file inside it; a name that would lead outside the folder (absolute, "..") is refused
    // and gives an empty path.
    static std::filesystem::path File(std::string_view relative);
};

}  // namespace Duskreach::Engine
