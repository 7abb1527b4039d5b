#pragma once
// Binds one interface label to one localized string and keeps its text, face and size right for
// the language: capitals when asked (except in "zh-Hans" and "ru"), the alternate face for
// "zh-Hans" on rich labels, and three quarters of the size in "ru".
#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/text/localization.h"

#include <string>
#include <string_view>

namespace Duskreach::Foundation {

class LocalizedText : public Engine::Component {
public:
    Engine::LocalizedString tableKey;
    // A rich label takes sizes as reals and both faces; a plain one whole sizes and the
    // standard face only.
    bool richLabel = true;
    Engine::Handle<Engine::Text> text;
    bool allCapitals = false;

    void ChangeText(const std::string& value);
    static bool ChangeFont(std::string_view language) { return language == "zh-Hans"; }
    void AdjustFontSize(std::string_view language);
    bool Capitalize(std::string_view language) const {
        return allCapitals && language != "zh-Hans" && language != "ru";
    }
    float baseSize() const { return baseSize_; }

    // Upper case of the letters of Latin, Greek and Cyrillic scripts; other characters stay.
    static std::string ToUpper(std::string_view value);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void HandleLocaleChanged(const Engine::Locale& locale);
    void ApplyFont(std::string_view language);

    float baseSize_ = 0.f;
};

}  // namespace Duskreach::Foundation
