#pragma once
// A toggle: a click flips isOn; the checkmark graphic shows while on. onValueChanged runs on
// every change, also when the value is set by code (SetIsOnWithoutNotify does not run it).
// Toggles in one group turn each other off.
#include "engine/canvas/selectable.h"
#include "engine/canvas/ui_event.h"
#include "engine/core/cloneable.h"

#include <vector>

namespace Duskreach::Engine {

class ToggleGroup;

class Toggle : public Cloneable<Toggle, Selectable> {
public:
    explicit Toggle(bool isOn = false) : isOn_(isOn) {}
    Toggle(const Toggle& o) : Cloneable(o), isOn_(o.isOn_) {}

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGraphic(Graphic* checkmark);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const;

    UiEvent<bool> onValueChanged;

    unsigned pointerEvents() const override { return Selectable::pointerEvents() | kPointerClick; }
    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnEnable() override { ShowState(); }
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowState();
    bool isOn_;
    Handle<Graphic> checkmark_;
    Handle<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    explicit ToggleGroup(bool allowSwitchOff = false) : allowSwitchOff_(allowSwitchOff) {}
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool v) { allowSwitchOff_ = v; }
    bool AnyTogglesOn() const;

private:
    friend class Toggle;
    void Add(Toggle& t);
    void Remove(Toggle& t);
    void TurnedOn(Toggle& t);
    bool allowSwitchOff_;
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace Duskreach::Engine
