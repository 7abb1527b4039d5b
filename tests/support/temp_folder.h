#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.
#include <filesystem>
#include <string>
#include <string_view>

namespace Duskreach::Testing {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view relative) const { return path_ / relative; }
    // Writes a file (and its folders) directly, for test set-ups.
    void Write(std::string_view relative, std::string_view text) const;
    std::string Read(std::string_view relative) const;

private:
    std::filesystem::path path_;
};

}  // namespace Duskreach::Testing
