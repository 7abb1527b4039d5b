/*
 * Builds the achievements window in code and pages through its banners. BuildAchievementsScreen
 * makes one banner for each achievement the manager holds, hands them to an AchievementsScreenUI
 * and wires the buttons to it. Refresh is the central step: enabling the component, turning a page
 * and claiming a reward all lead to it, and it decides which banners are active and where they
 * stand. Callbacks hold handles instead of references, so a press that arrives after its target is
 * gone does nothing.
 */
#include "meta/achievements_screen.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "meta/achievement_banner_ui.h"
#include "meta/achievement_manager.h"
#include "ui/show_hide_ui.h"

#include <algorithm>

namespace Duskreach::Meta {

namespace {

using Engine::RectTransform;

// Gives a plain string looked up at the time of the call, so labels made with it hold the text
// found while the screen was being built.
std::string Ui(const char* key) { return Foundation::Utils::LocalizeString(key, "UI_Strings"); }

// The callback is added as a listener on the new button, and the returned reference lets the
// caller keep the button, as the banner does for its claim button.
Engine::Button& AddButton(Engine::Object& parent, std::string name, const Engine::RectTransformDef& rect, std::string label,
                          Engine::Color colour, float fontSize, std::function<void()> press) {
    Engine::WidgetStyle style;
    style.background = colour;
    style.fontSize = fontSize;
    Engine::Button& button = Engine::CreateButton(parent, std::move(name), rect, std::move(label), style);
    button.onClick.AddListener(std::move(press));
    return button;
}

// Fixed for every banner, whatever number of stages its achievement has. It equals the number of
// background colours given in BuildBanner.
constexpr int kStageIcons = 6;

// Creates the widgets of one banner and stores them in its component, but fills in no achievement
// data; that is left to SetUpBanner, which Refresh calls. The index serves only to give the object
// a distinct name.
AchievementBannerUI& BuildBanner(Engine::Object& parent, AchievementType type, int index) {
    Engine::Image& back = Engine::CreatePanel(parent, "Banner" + std::to_string(index),
                                              RectTransform::At({0.5f, 1.f}, {0.f, 0.f}, {1500.f, 136.f}), {0.2f, 0.2f, 0.26f, 1.f});
    Engine::Object& o = back.object();
    auto& banner = o.AddComponent<AchievementBannerUI>();
    banner.type = type;
    banner.banner = &back;
    banner.bannerBackgrounds = {{0.2f, 0.19f, 0.27f, 1.f}, {0.18f, 0.23f, 0.3f, 1.f}, {0.2f, 0.27f, 0.22f, 1.f},
                                {0.3f, 0.25f, 0.16f, 1.f}, {0.3f, 0.18f, 0.26f, 1.f}, {0.32f, 0.16f, 0.16f, 1.f}};
    banner.title = &Engine::CreateLabel(o, "Title", RectTransform::At({0.f, 1.f}, {330.f, -30.f}, {620.f, 44.f}),
                                        {.fontSize = 32.f, .alignment = Engine::TextAnchor::MiddleLeft});
    banner.description = &Engine::CreateLabel(o, "Description", RectTransform::At({0.f, 1.f}, {330.f, -72.f}, {620.f, 40.f}),
                                              {.fontSize = 24.f, .color = {0.85f, 0.85f, 0.92f, 1.f}, .alignment = Engine::TextAnchor::MiddleLeft});
    Engine::CreatePanel(o, "ProgressBack", RectTransform::At({0.f, 0.f}, {330.f, 26.f}, {620.f, 18.f}), {0.08f, 0.08f, 0.1f, 1.f});
    // Has the same rectangle as ProgressBack, so the dark panel shows wherever the bar is not
    // filled.
    banner.progressBar = &Engine::CreatePanel(o, "ProgressBar", RectTransform::At({0.f, 0.f}, {330.f, 26.f}, {620.f, 18.f}),
                                              {0.45f, 0.75f, 0.95f, 1.f});
    // The filled type lets the bar show a fraction of its width without its rectangle being
    // resized.
    banner.progressBar->SetType(Engine::ImageType::Filled);
    banner.progressBar->SetFillMethod(Engine::FillMethod::Horizontal);
    banner.currentProgress = &Engine::CreateLabel(o, "CurrentProgress", RectTransform::At({0.f, 0.f}, {720.f, 26.f}, {140.f, 32.f}),
                                                  {.fontSize = 22.f, .alignment = Engine::TextAnchor::MiddleRight});
    banner.targetProgress = &Engine::CreateLabel(o, "TargetProgress", RectTransform::At({0.f, 0.f}, {880.f, 26.f}, {140.f, 32.f}),
                                                 {.fontSize = 22.f, .alignment = Engine::TextAnchor::MiddleLeft});
    Engine::CreateLabel(o, "Slash", RectTransform::At({0.f, 0.f}, {800.f, 26.f}, {20.f, 32.f}), {.text = "/", .fontSize = 22.f});
    for (int i = 0; i < kStageIcons; ++i) {
        // Icons stand 40 units apart, starting at x 700, so the sixth is at 900. They all start in
        // the locked colour.
        Engine::Image& icon = Engine::CreatePanel(o, "Stage" + std::to_string(i),
                                                  RectTransform::At({0.f, 0.5f}, {700.f + 40.f * static_cast<float>(i), 28.f}, {28.f, 28.f}),
                                                  banner.lockedIcon);
        banner.stages.push_back(&icon);
    }
    Engine::Image& reward = Engine::CreatePanel(o, "Reward", RectTransform::At({1.f, 0.5f}, {-390.f, 0.f}, {260.f, 100.f}),
                                                {0.5f, 0.5f, 0.5f, 1.f});
    banner.rewardUI = &reward;
    banner.rewardText = &Engine::CreateLabel(reward.object(), "Caption", RectTransform::Stretch(),
                                             {.fontSize = 22.f, .color = {0.05f, 0.05f, 0.08f, 1.f}});
    // A child of the reward panel that stretches over it, so it dims the panel and caption
    // together and can be switched as one object.
    Engine::Image& overlay = Engine::CreatePanel(reward.object(), "Overlay", RectTransform::Stretch(), {0.f, 0.f, 0.f, 0.55f});
    banner.rewardOverlay = &overlay.object();
    // Captured in place of the reference, which would dangle if the banner were destroyed before
    // the button's listener ran.
    Engine::Handle<AchievementBannerUI> self = &banner;
    banner.claimButton = &AddButton(o, "Claim", RectTransform::At({1.f, 0.5f}, {-120.f, 0.f}, {200.f, 70.f}), Ui("Claim"),
                                    {0.24f, 0.42f, 0.26f, 1.f}, 26.f, [self] {
                                        if (AchievementBannerUI* b = self.get()) b->ClaimReward();
                                    });
    // Comes last, when the widgets it may look at have been created and assigned.
    banner.KeepDesignedSizes();
    return banner;
}

}  // namespace

std::vector<AchievementBannerUI*> AchievementsScreenUI::ShownBanners() const {
    std::vector<AchievementBannerUI*> shown;
    // Drops both banners that no longer exist and those that report themselves as not shown,
    // keeping the order of the rest. The raw pointers are meant for immediate use, not for
    // storing.
    for (const auto& handle : banners)
        if (AchievementBannerUI* b = handle.get(); b && b->shown()) shown.push_back(b);
    return shown;
}

int AchievementsScreenUI::PageCount() const {
    const int n = static_cast<int>(ShownBanners().size());
    // Rounds up: 11 banners at 5 a page give (11 + 4) / 5 = 3. With none the result is still 1,
    // which keeps the modulo in NextPage and PreviousPage from dividing by zero.
    return std::max(1, (n + kBannersPerPage - 1) / kBannersPerPage);
}

void AchievementsScreenUI::Refresh() {
    // Set-up runs before the list is taken, so the filter sees what shown() says after the latest
    // change, such as a claim.
    for (const auto& handle : banners)
        if (AchievementBannerUI* b = handle.get()) b->SetUpBanner();
    const std::vector<AchievementBannerUI*> shown = ShownBanners();
    // The number of shown banners can change between calls, so a page that no longer exists falls
    // back to the last one.
    page = std::clamp(page, 0, PageCount() - 1);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The slot is the row on the current page. On page 1 the banner at index 7 gets slot 2 and
        // stands at -170 - 300 = -470; index 3 gets slot -2 and is switched off.
        const int slot = static_cast<int>(i) - page * kBannersPerPage;
        const bool onPage = slot >= 0 && slot < kBannersPerPage;
        shown[i]->object().SetActive(onPage);
        if (RectTransform* rect = shown[i]->object().GetComponent<RectTransform>())
            rect->SetAnchoredPosition({0.f, -170.f - kRowHeight * static_cast<float>(std::max(slot, 0))});
    }
    if (Engine::Text* t = pageText.get()) t->SetText(std::to_string(page + 1) + " / " + std::to_string(PageCount()));
}

void AchievementsScreenUI::NextPage() {
    // Wraps from the last page to the first.
    page = (page + 1) % PageCount();
    Refresh();
}

void AchievementsScreenUI::PreviousPage() {
    // The page count is added first because a negative left side would give a negative remainder:
    // page 0 of 3 becomes (0 + 2) % 3 = 2.
    page = (page + PageCount() - 1) % PageCount();
    Refresh();
}

UI::ShowHideUI& BuildAchievementsScreen(Engine::Object& root) {
    Engine::World& world = root.world();
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "AchievementsCanvas", 40);
    canvas.object().SetParent(&root, false);
    // The show and hide component sits on an object beside the window, not inside it, so switching
    // the window off does not switch off its controller.
    auto& screen = world.CreateObject("AchievementsScreen", &canvas.object()).AddComponent<UI::ShowHideUI>();
    screen.hudCategory = UI::HudCategory::Achievements;
    Engine::Image& panel = Engine::CreatePanel(canvas.object(), "AchievementsWindow", RectTransform::Stretch(),
                                               Engine::Color{0.08f, 0.08f, 0.13f, 1.f});
    Engine::Object& window = panel.object();
    // The window begins fully transparent and stays invisible until its alpha is raised.
    window.AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    screen.toggleWindow = &window;
    Engine::CreateLabel(window, "Title", RectTransform::At({0.5f, 1.f}, {0.f, -70.f}, {900.f, 80.f}),
                        {.text = Ui("Achievements"), .fontSize = 52.f});
    Engine::Object& list = world.CreateObject("Banners", &window);
    list.AddComponent<RectTransform>(RectTransform::Stretch());
    // The list component goes on after its banners exist, so its first refresh sees them.
    std::vector<Engine::Handle<AchievementBannerUI>> banners;
    // Without a manager the list stays empty and the screen still works, showing page 1 / 1. Empty
    // entries are skipped but keep their index, so banner names can have gaps.
    if (AchievementManager* manager = AchievementManager::TryInstance())
        for (std::size_t i = 0; i < manager->achievements.size(); ++i)
            if (const auto& a = manager->achievements[i]) banners.push_back(&BuildBanner(list, a->achievementType, static_cast<int>(i)));
    auto& pages = window.AddComponent<AchievementsScreenUI>();
    pages.banners = std::move(banners);
    Engine::Handle<AchievementsScreenUI> pager = &pages;
    // A second pass over the banners, because the callback needs the pager, which did not exist
    // while they were being built. A claim refreshes all banners, not just its own.
    for (const auto& handle : pages.banners)
        if (AchievementBannerUI* b = handle.get())
            b->onClaimed = [pager] {
                if (AchievementsScreenUI* p = pager.get()) p->Refresh();
            };
    const Engine::Color control{0.3f, 0.25f, 0.45f, 1.f};
    AddButton(window, "PreviousPage", RectTransform::At({0.5f, 0.f}, {-220.f, 70.f}, {120.f, 60.f}), "<", control, 30.f, [pager] {
        if (AchievementsScreenUI* p = pager.get()) p->PreviousPage();
    });
    // Refresh tests this handle, so a refresh that runs before the label exists only leaves out
    // the page number.
    pages.pageText = &Engine::CreateLabel(window, "Page", RectTransform::At({0.5f, 0.f}, {0.f, 70.f}, {260.f, 60.f}), {.fontSize = 28.f});
    AddButton(window, "NextPage", RectTransform::At({0.5f, 0.f}, {220.f, 70.f}, {120.f, 60.f}), ">", control, 30.f, [pager] {
        if (AchievementsScreenUI* p = pager.get()) p->NextPage();
    });
    Engine::Handle<UI::ShowHideUI> handle = &screen;
    AddButton(window, "Close", RectTransform::At({1.f, 1.f}, {-90.f, -70.f}, {140.f, 64.f}), Ui("Close"), control, 28.f, [handle] {
        if (UI::ShowHideUI* s = handle.get()) s->Hide();
    });
    auto& focus = window.AddComponent<Engine::FocusScope>();
    // Cancelling does the same as the Close button, through the same handle.
    focus.onCancel = [handle] {
        if (UI::ShowHideUI* s = handle.get()) s->Hide();
    };
    return screen;
}

}  // namespace Duskreach::Meta
