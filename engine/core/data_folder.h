#pragma once
// The folder the designer data is read from: a folder set by code (tests set one), else a
// "data" folder next to the program or one or two levels above it, else the source tree's.
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace Duskreach::Engine {

class DataFolder {
public:
    static const std::filesystem::path& Path();
    // An empty path goes back to the search.
    static void Set(std::filesystem::path folder);
    // A file inside it, e.g. File("strings/en/UI_Strings.json").
    static std::filesystem::path File(std::string_view relative);
    // Changes whenever the folder changes, so that caches of its contents know to start over.
    static std::uint64_t Generation();
};

}  // namespace Duskreach::Engine
