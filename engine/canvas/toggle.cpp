/*
 * Keeps a toggle's state, its checkmark and its group in step. Clicks and setters meet in Set,
 * which may refuse to turn off the group's last lit toggle; otherwise it stores the state, shows
 * it, lets the group turn the others off and notifies last. So the others' off events run before
 * the new toggle's on event.
 */
#include "engine/canvas/toggle.h"

#include <algorithm>

namespace Duskreach::Engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group();
    // The last toggle of a group that cannot be empty stays on.
    if (!on && isOn_ && g && !g->allowSwitchOff()) {
        bool otherOn = false;
        for (auto& h : g->toggles_)
            if (h.get() && h.get() != this && h->isOn_) otherOn = true;
        if (!otherOn) return;
    }
    if (on == isOn_) return;
    // Must come before TurnedOn: in a group that cannot be empty, the others go off only if they
    // find another toggle on, and this is the one they find.
    isOn_ = on;
    ShowState();
    if (on && g) g->TurnedOn(*this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGraphic(Graphic* checkmark) {
    checkmark_ = checkmark;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = checkmark_.get()) g->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group()) old->Remove(*this);
    group_ = g;
    if (g) {
        g->Add(*this);
        // A toggle that joins while on wins over those already on.
        if (isOn_) g->TurnedOn(*this);
    }
}

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group()) g->Remove(*this);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void ToggleGroup::Add(Toggle& t) {
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Handle<Toggle>& h) { return h.get() == &t; }))
        toggles_.emplace_back(&t);
}

void ToggleGroup::Remove(Toggle& t) {
    // Handles that have gone empty are swept out as well.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Handle<Toggle>& h) { return !h || h.get() == &t; }),
                   toggles_.end());
}

void ToggleGroup::TurnedOn(Toggle& t) {
    // Listeners run inside this loop and may call SetGroup, which edits toggles_; the copy keeps
    // the iteration valid.
    std::vector<Handle<Toggle>> copy = toggles_;
    for (auto& h : copy)
        if (Toggle* other = h.get(); other && other != &t && other->isOn()) other->Set(false, true);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Handle<Toggle>& h) { return h && h->isOn(); });
}

}  // namespace Duskreach::Engine
