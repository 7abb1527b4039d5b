#pragma once
// The controls of the settings window, which the settings manager owns and keeps across
// scenes. BuildSettingsWindow makes the window under the manager's object: a language list,
// the volume, bloom and damage-filter sliders with their numbers, the frame-rate choice, one
// toggle per on/off setting, the revives line of a run, quit and close buttons and their
// confirmations. The window and each confirmation carry a focus scope for keys and gamepads.
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/dropdown.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/scroll_rect.h"
#include "engine/canvas/slider.h"
#include "engine/canvas/text.h"
#include "engine/canvas/toggle.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "foundation/shared/settings_type.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Duskreach::Foundation {

struct SettingsWindowControls {
    Engine::Handle<Engine::CanvasGroup> settingsMenu;
    Engine::Handle<Engine::Dropdown> languageDropdown;
    Engine::Handle<Engine::Slider> musicSlider, soundSlider, bloomSlider, playerDamageFilterSlider;
    Engine::Handle<Engine::Text> musicVolumeText, soundVolumeText, bloomText, playerDamageFilterText;
    // Toggle i stands for 30 (i + 1) frames per second.
    std::vector<Engine::Handle<Engine::Toggle>> fpsToggles;
    std::vector<Engine::ObjectHandle> fpsBoxes;
    std::map<SettingsType, Engine::Handle<Engine::Toggle>> toggles;
    // The list the toggles sit in; it scrolls when the screen is too narrow for two columns.
    Engine::Handle<Engine::ScrollRect> toggleList;
    Engine::ObjectHandle revivesInfo;
    Engine::Handle<Engine::Text> revivesText;
    Engine::Handle<Engine::Button> quitButton, closeAppButton, closeButton;
    Engine::ObjectHandle quitConfirmation, closeAppConfirmation;
    Engine::Handle<Engine::Button> quitYes, quitNo, closeAppYes, closeAppNo;
    // On the window and on each confirmation; their cancel is bound by the owner.
    Engine::Handle<Engine::FocusScope> menuFocus, quitFocus, closeAppFocus;
    // Every fixed text with its UI_Strings key, so that the window can follow a language change.
    std::vector<std::pair<Engine::Handle<Engine::Text>, std::string>> labels;
};

SettingsWindowControls BuildSettingsWindow(Engine::Object& owner);
// Writes every fixed text again in the selected language (the window outlives scenes, so it is
// built only once).
void RelabelSettingsWindow(const SettingsWindowControls& controls);

}  // namespace Duskreach::Foundation
