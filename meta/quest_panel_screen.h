#pragma once
// The quest panel as a town screen (of no group of its own): the town's menu opens it like any other
// screen, and its close is announced once the panel has slid away, however it was closed.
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
    // The switcher has no group of its own for it yet; None is no other screen's group.
    UI::HudCategory GetCategory() const override { return UI::HudCategory::None; }

protected:
    void OnDestroy() override;

private:
    bool open_ = false;
};

QuestPanelScreen& BuildQuestPanelScreen(Engine::Object& root);

}  // namespace Duskreach::Meta
