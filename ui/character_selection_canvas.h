#pragma once
// The town's character selection: every class as a card (locked ones first), a details view
// with the class's base stats, attacks, innate passive, skills and dodge, and the unlock of a
// locked class for Rozuvov after a confirmation. Choosing the class to play is the guild hall's.
// While it is open it takes the gamepad's shoulder buttons through the command router: in the
// details view they step to the previous and the next class.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "engine/flow/routine_scheduler.h"
#include "ui/i_controller_command.h"
#include "ui/i_hud_displayable.h"

#include <string>
#include <vector>

namespace Duskreach::Engine {
class CanvasGroup;
}

namespace Duskreach::UI {

class CharacterDetailsUI;
class CharacterSelectorUI;

class CharacterSelectionCanvas : public Engine::Component, public IHUDisplayable, public IControllerCommand {
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kSlideSeconds = 0.5f;

    HudCategory hudCategory = HudCategory::CharacterSelector;
    // The screen's window; the component's own object stays active so that it keeps listening.
    Engine::ObjectHandle screen;
    Engine::Handle<Engine::CanvasGroup> selectorCanvasGroup;
    std::vector<Engine::Handle<CharacterSelectorUI>> characterSelectors;
    Engine::Handle<Engine::CanvasGroup> detailsCanvasGroup;
    Engine::Handle<Engine::CanvasGroup> characterSelected;
    Engine::Handle<CharacterSelectorUI> selectedUI;
    float endPositionX = 0.f;
    Engine::Handle<Engine::CanvasGroup> selectedDetailsCanvas;
    Engine::Handle<CharacterDetailsUI> characterDetails;

    void Show() override;
    void Hide() override;
    HudCategory GetCategory() const override { return hudCategory; }

    void SetCharacterSelectors();
    void UnlockCharacterWithRozuvov();
    void CloseCharacterDetails();

    // The class whose details are shown, or whose unlock was asked last.
    const std::string& requestedCharacterId() const { return _requestedCharacterId; }

    void OnButtonDown(ControllerButton button) override;
    std::string GetButtonText(ControllerButton button) override;
    bool detailsOpen() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleSeeCharacterDetails(const std::string& characterId, Engine::Vec2 position);
    static Engine::Routine Initialise(Engine::Handle<CharacterSelectionCanvas> self);
    static Engine::Routine FadeOut(Engine::Handle<CharacterSelectionCanvas> self);
    static Engine::Routine OpenDetails(Engine::Handle<CharacterSelectionCanvas> self, std::string characterId,
                                       Engine::Vec2 start);
    static Engine::Routine BackToCards(Engine::Handle<CharacterSelectionCanvas> self);
    void SetLayer(const Engine::Handle<Engine::CanvasGroup>& layer, bool active, float alpha);
    void StepDetails(int step);
    void TakeGamepad(bool take);

    bool hasGamepad_ = false;

    Engine::Handle<Engine::CanvasGroup> _canvasGroup;
    std::string _requestedCharacterId;
    Engine::RoutineHandle fade_;
    Engine::RoutineHandle view_;
};

}  // namespace Duskreach::UI
