/*
 * Opens and closes the quest panel through the QuestManager singleton and passes its close on as a
 * HUD event. Show sets the flag and the callback before the slide starts; Hide only asks for the
 * slide, and the event follows from the callback.
 */
#include "meta/quest_panel_screen.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "meta/quest_manager.h"

namespace Duskreach::Meta {

void QuestPanelScreen::Show() {
    QuestManager& quests = QuestManager::Instance();
    open_ = true;
    Engine::Handle<QuestPanelScreen> self = this;
    quests.onHidden = [self] {
        QuestPanelScreen* s = self.get();
        // With the flag already down, a repeated hidden notice is not announced twice.
        if (!s || !s->open_) return;
        s->open_ = false;
        Foundation::GameStaticEvents::InvokeHideHUD(UI::HudCategory::Quests);
    };
    quests.PlayPopupSfx();
    quests.ShowQuests();
}

void QuestPanelScreen::Hide() {
    if (QuestManager* quests = QuestManager::TryInstance()) {
        quests->PlayHideSfx();
        quests->HideQuests();
    }
}

void QuestPanelScreen::OnDestroy() {
    // TryInstance is used since the manager may be gone first at shutdown.
    if (QuestManager* quests = QuestManager::TryInstance()) quests->onHidden = nullptr;
}

QuestPanelScreen& BuildQuestPanelScreen(Engine::Object& root) {
    return root.world().CreateObject("QuestPanelScreen", &root).AddComponent<QuestPanelScreen>();
}

}  // namespace Duskreach::Meta
