#pragma once
// The revive window of the run: it shows the revives left and offers to revive or to give up.
// Each button takes one press; the window then closes.
#include "engine/core/component.h"

namespace Duskreach::UI {

class ReviveMenuUI : public Engine::Component {
public:
    bool isOpen() const { return open_; }
    // The revives left as shown (the death is not counted yet when the window opens).
    int revivesShown() const { return revivesShown_; }

    void OpenReviveMenu();
    void Hide() { open_ = false; }
    // The two buttons: revive, or end the run.
    void ReviveButton();
    void QuitButton();

private:
    bool open_ = false;
    bool answered_ = false;
    int revivesShown_ = 0;
};

}  // namespace Duskreach::UI
