#pragma once
// UTF-8 decoding for text layout: bad bytes decode as U+FFFD instead of stopping the text.
#include <string>
#include <string_view>

namespace Duskreach::Engine {

// Decodes the code point at i and moves i past it.
char32_t DecodeUtf8(std::string_view text, std::size_t& i);
void AppendUtf8(std::string& out, char32_t cp);
// Chinese, Japanese and Korean ideographs and punctuation: wide, and a line may break around each.
bool IsWideCodePoint(char32_t cp);

}  // namespace Duskreach::Engine
