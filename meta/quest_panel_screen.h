#pragma once
// The quest panel as a screen of the switcher, in the town and in the tower: the town's menu and
// the quests key open it like any other screen, and its close is announced once the panel has
// slid away, however it was closed.
#include "engine/core/component.h"
#include "ui/i_hud_displayable.h"

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Meta {

class QuestPanelScreen : public Engine::Component, public UI::IHUDisplayable {
public:
    void Show() override;
    void Hide() override;
    UI::HudCategory GetCategory() const override { return UI::HudCategory::Quests; }

protected:
    void OnDestroy() override;

private:
    bool open_ = false;
};

QuestPanelScreen& BuildQuestPanelScreen(Engine::Object& root);

}  // namespace Duskreach::Meta
