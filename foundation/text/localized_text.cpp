/*
 * Shows a localized string on a text label and adapts capitals, face and size to the language.
 * OnCreate finds the label and records its base size; OnEnable subscribes to both change signals
 * and applies the current text and face. After that a changed string goes through ChangeText, and
 * a changed locale through ApplyFont and AdjustFontSize. Each of these does nothing while there is
 * no label.
 */
#include "foundation/text/localized_text.h"

#include "engine/core/object.h"

#include <cmath>

namespace Duskreach::Foundation {
namespace {
// Writes one code point in one to four bytes, with six payload bits in each byte after the lead.
// U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t Upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // U+00F7 is the division sign, not a letter. U+00FF is left out of the range because its
    // capital does not lie 32 below it.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;               // Latin-1 letters
    if (c >= 0x100 && c <= 0x17F && (c & 1) && c != 0x131 && c != 0x138 && c != 0x149) return c - 1;  // Latin Extended-A pairs
    // U+03C2, the final sigma, stays as it is: the position 32 below it holds no letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;              // Greek
    if (c >= 0x430 && c <= 0x44F) return c - 32;                            // Cyrillic
    // This row lies 80 from its capitals, so U+0451 becomes U+0401.
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}
}  // namespace

std::string LocalizedText::ToUpper(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        const unsigned char lead = static_cast<unsigned char>(value[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // When the string ends inside a sequence, a length of 1 keeps the loop below from reading
        // past the end, and the lead byte is copied unchanged.
        if (i + length > value.size()) length = 1;
        char32_t c = lead;
        if (length > 1) {
            // The mask drops the length marker of the lead byte: 0xFF >> 3 leaves 0x1F for two
            // bytes, 0xFF >> 4 leaves 0x0F for three.
            c = lead & (0xFF >> (length + 1));
            for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(value[i + k]) & 0x3F);
        }
        if (lead >= 0x80 && length == 1)
            out += value[i];  // not UTF-8: leave it as it is
        else
            AppendUtf8(out, Upper(c));
        i += length;
    }
    return out;
}

void LocalizedText::OnCreate() {
    // A label assigned beforehand is kept; otherwise the one on the same object is used.
    if (!text) text = object().GetComponent<Engine::Text>();
    if (Engine::Text* label = text.get()) baseSize_ = richLabel ? label->fontSize() : std::trunc(label->fontSize());
}

void LocalizedText::OnEnable() {
    Keep(Engine::Localization::LocaleChanged().Subscribe(this, &LocalizedText::HandleLocaleChanged));
    Keep(tableKey.TextChanged().Subscribe([this](const std::string& value) { ChangeText(value); }));
    ChangeText(tableKey.GetText());
    ApplyFont(Engine::Localization::SelectedLocale().code);
}

void LocalizedText::HandleLocaleChanged(const Engine::Locale& locale) {
    ApplyFont(locale.code);
    AdjustFontSize(locale.code);
}

void LocalizedText::ApplyFont(std::string_view language) {
    Engine::Text* label = text.get();
    if (!label) return;
    label->SetFace(richLabel && ChangeFont(language) ? Engine::FontFace::Alternate : Engine::FontFace::Standard);
}

void LocalizedText::AdjustFontSize(std::string_view language) {
    Engine::Text* label = text.get();
    if (!label) return;
    // Computed from baseSize_ and not from the label's present size, so repeated language changes
    // do not shrink it further. A base of 30 gives 22.5 in "ru" on a rich label and 22 on a plain
    // one.
    float size = language == "ru" ? baseSize_ * 0.75f : baseSize_;
    if (!richLabel) size = std::trunc(size);
    label->SetFontSize(size);
}

void LocalizedText::ChangeText(const std::string& value) {
    Engine::Text* label = text.get();
    if (!label) return;
    label->SetText(Capitalize(Engine::Localization::SelectedLocale().code) ? ToUpper(value) : value);
}

}  // namespace Duskreach::Foundation
