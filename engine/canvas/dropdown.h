#pragma once
// A drop-down: shows the chosen option in its caption; a click opens a list of every option
// over the interface, and picking one sets the value and closes it (so does a click anywhere
// else). onValueChanged runs on every change, also when the value is set by code.
#include "engine/canvas/selectable.h"
#include "engine/core/object.h"
#include "engine/canvas/text.h"
#include "engine/canvas/ui_event.h"
#include "engine/core/cloneable.h"

#include <string>
#include <vector>

namespace Duskreach::Engine {

struct DropdownDef {
    std::vector<std::string> options{};
    int value = 0;
    float itemHeight = 40.f;
    int maxVisibleItems = 6;
    float fontSize = 24.f;
    FontFace face = FontFace::Standard;
    Color listColor{0.10f, 0.10f, 0.13f, 0.98f};
    Color itemColor{0.18f, 0.18f, 0.23f, 1.f};
    Color selectedColor{0.34f, 0.32f, 0.50f, 1.f};
    Color textColor = Color::White();
};

class Dropdown : public Cloneable<Dropdown, Selectable> {
public:
    explicit Dropdown(const DropdownDef& def = {});
    Dropdown(const Dropdown& o) : Cloneable(o), def_(o.def_) {}

    const std::vector<std::string>& options() const { return def_.options; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);
    // Clamped to the options; with no options the value is 0.
    int value() const { return def_.value; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    // Writes the chosen option's text into the caption.
    void RefreshShownValue();
    void SetCaptionText(Text* caption);
    Text* captionText() const { return caption_.get(); }

    void Show();
    void Hide();
    bool IsExpanded() const { return list_.get() != nullptr; }
    // The open list's option rows, in order (empty when closed).
    std::vector<Object*> listItems() const;

    UiEvent<int> onValueChanged;

    unsigned pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnDisable() override;
    void OnDestroy() override { Hide(); }

private:
    void Set(int v, bool notify);
    int Clamp(int v) const;

    DropdownDef def_;
    Handle<Text> caption_;
    ObjectHandle list_;
    ObjectHandle blocker_;
    ObjectHandle content_;
};

}  // namespace Duskreach::Engine
