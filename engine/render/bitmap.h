#pragma once
// An RGBA image in memory (8 bits a channel, rows top to bottom), and its PNG form.
#include <cstdint>
#include <string>
#include <vector>

namespace Duskreach::Engine {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    Rgba8 At(int x, int y) const;
    void Resize(int w, int h);
};

// A complete PNG file (RGBA; filtered rows, deflate with fixed codes: no library needed).
std::vector<std::uint8_t> EncodePng(const Bitmap& image);
// Written through a temporary file and a rename, so a failed write never leaves half a file.
bool WritePngFile(const std::string& path, const Bitmap& image);

}  // namespace Duskreach::Engine
