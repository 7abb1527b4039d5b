#pragma once
// The town's achievements screen (HudCategory::Achievements): one banner per achievement, a page
// of them at a time. Opening the screen or a claim sets every banner up again; hidden
// achievements without their stage unlocked leave no gap.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <vector>

namespace Duskreach::Engine {
class Object;
class Text;
}  // namespace Duskreach::Engine
namespace Duskreach::UI {
class ShowHideUI;
}

namespace Duskreach::Meta {

class AchievementBannerUI;

class AchievementsScreenUI : public Engine::Component {
public:
    static constexpr int kBannersPerPage = 5;
    static constexpr float kRowHeight = 150.f;

    std::vector<Engine::Handle<AchievementBannerUI>> banners;
    Engine::Handle<Engine::Text> pageText;
    int page = 0;

    // Sets every banner up and shows the current page of those on the screen.
    void Refresh();
    void NextPage();
    void PreviousPage();
    int PageCount() const;
    // The banners on the screen, in order.
    std::vector<AchievementBannerUI*> ShownBanners() const;

protected:
    void OnEnable() override { Refresh(); }
};

// The screen under root; the returned object carries its ShowHideUI.
UI::ShowHideUI& BuildAchievementsScreen(Engine::Object& root);

}  // namespace Duskreach::Meta
