/*
 * Builds the title scene in code: the managers that outlive it, the audio objects, then a canvas
 * whose widgets are written into the handles of a LoginManager. Widgets are created from back to
 * front, so the order of the calls decides what covers what, up to the cover and the loading
 * screen. The prompt and the quit-run window get their listeners here, while Start and Quit are
 * left bare for LoginManager to wire. BuildSceneAudio creates only the managers that do not exist
 * yet, so it can run again when they are already there.
 */
#include "assembly/login_scene.h"

#include "engine/canvas/focus_scope.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "foundation/settings/game_settings.h"
#include "foundation/text/locale_preloader.h"
#include "assembly/login_manager.h"
#include "foundation/audio/music_manager.h"
#include "assembly/player_account_manager.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/audio/sound_effect.h"
#include "foundation/audio/sound_effect_manager.h"
#include "combat/feedback_text.h"
#include "combat/combat_feedback.h"
#include "foundation/resources/sprite_atlas_requests_manager.h"
#include "glyphs/glyph_paths_manager.h"
#include "ui/ui_commands_manager.h"
#include "ui/ui_sound_effect_player.h"

namespace Duskreach::Foundation {
namespace {

using Engine::Color;
using Engine::RectTransform;
using Engine::RectTransformDef;
using Engine::Vec2;

constexpr Color kNight{0.07f, 0.06f, 0.12f, 1.f};
constexpr Color kPanel{0.13f, 0.11f, 0.21f, 1.f};
// At alpha 0.6 the title still shows faintly behind the quit-run window.
constexpr Color kDim{0.f, 0.f, 0.f, 0.6f};
constexpr Color kButton{0.22f, 0.19f, 0.36f, 1.f};
constexpr Color kAccent{0.62f, 0.52f, 0.95f, 1.f};

RectTransformDef Box(Vec2 anchor, Vec2 position, Vec2 size) { return RectTransform::At(anchor, position, size); }

// Hands the text component back through label, so that the caller can fill it in later. The lookup
// relies on CreateButton naming its text child "Label"; the two names must stay the same.
Engine::Button& MakeButton(Engine::Object& parent, const char* name, RectTransformDef rect, Engine::Text*& label) {
    Engine::WidgetStyle style;
    style.background = kButton;
    style.fontSize = 40.f;
    Engine::Button& button = Engine::CreateButton(parent, name, rect, "", style);
    label = button.object().FindChild("Label")->GetComponent<Engine::Text>();
    return button;
}

}  // namespace

void BuildSceneAudio(Engine::Object& root) {
    Engine::World& world = root.world();
    // Registered ahead of the pool below, which refers to the template by its type name.
    SoundEffect::RegisterTemplate();
    // Pools are listed only when the manager is first created. A later call skips this block, so a
    // pool needed by another scene has to be listed here as well; that is why the combat texts
    // appear in the title's setup.
    if (!PoolManager::Instance()) {
        PoolManager& pools = world.CreateObject("PoolManager", &root).AddComponent<PoolManager>();
        PoolManager::Pool sounds;
        // The key comes from the sound manager's own constant, so that the pool and its user
        // cannot drift apart.
        sounds.poolAddress = SoundEffectManager::kPoolKey;
        sounds.poolSize = 24;
        sounds.componentType = SoundEffect::kTypeName;
        sounds.preloadPrefab = true;
        pools.poolArray.push_back(sounds);
        Combat::FeedbackText::RegisterTemplate();
        PoolManager::Pool texts;
        texts.poolAddress = Combat::CombatFeedback::kPoolKey;
        texts.poolSize = 64;
        texts.componentType = Combat::FeedbackText::kTypeName;
        texts.preloadPrefab = true;
        pools.poolArray.push_back(texts);
    }
    // Each manager is created only if none exists, which prevents doubles when an earlier scene
    // has already made one.
    if (!MusicManager::Instance()) world.CreateObject("MusicManager", &root).AddComponent<MusicManager>();
    if (!SoundEffectManager::Instance()) world.CreateObject("SoundEffectManager", &root).AddComponent<SoundEffectManager>();
    if (!UI::UISoundEffectPlayer::Instance()) world.CreateObject("UISoundEffectPlayer", &root).AddComponent<UI::UISoundEffectPlayer>();
}

LoginManager& BuildLoginScene(Engine::Object& root) {
    Engine::World& world = root.world();
    // Account-level managers live from here to the end of the game.
    GameSettings::Instance();
    // These calls are made for their effect, and the returned references are dropped.
    // LoginManager's cover routine waits for the language tables and the interface atlas, so both
    // managers are brought up before it starts.
    LocalePreloader::Instance();
    SpriteAtlasRequestsManager::Instance();
    PlayerAccountManager::Instance();
    UI::UICommandsManager::Instance();
    // After the account, so that a first save has unlocked the warrior before the glyphs write.
    Glyphs::GlyphPathsManager::Instance();
    BuildSceneAudio(root);

    // Added before the widgets so that they can be stored in its handles as they are made. Its
    // OnStart works on those handles, so this function must have finished by then.
    LoginManager& title = world.CreateObject("LoginManager", &root).AddComponent<LoginManager>();
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "TitleCanvas", 0);
    Engine::Object& ui = canvas.object();
    ui.SetParent(&root, false);

    Engine::CreatePanel(ui, "Background", RectTransform::Stretch(), kNight);
    // Anchored to both bottom corners with a width delta of 0, the band follows the canvas width
    // and stays 300 units high.
    Engine::CreatePanel(ui, "Horizon", RectTransformDef{.anchorMin = {0.f, 0.f}, .anchorMax = {1.f, 0.f},
                                                        .pivot = {0.5f, 0.f}, .sizeDelta = {0.f, 300.f}},
                        Color{0.11f, 0.09f, 0.18f, 1.f});

    // The logo: a moon over a spire, and the name.
    Engine::Image& moon = Engine::CreatePanel(ui, "LogoFirstWord", Box({0.5f, 0.5f}, {-150.f, 320.f}, {180.f, 180.f}), Color::White());
    Engine::Image& spire = Engine::CreatePanel(ui, "LogoSecondWord", Box({0.5f, 0.5f}, {60.f, 280.f}, {170.f, 280.f}), Color::White());
    // White leaves the sprites' own colours unchanged. Until LoginManager gets them from the
    // interface atlas, these are plain panels.
    title.logoFirstWord = &moon;
    title.logoSecondWord = &spire;
    Engine::CreateLabel(ui, "Title", Box({0.5f, 0.5f}, {0.f, 60.f}, {1200.f, 140.f}),
                        {.text = "DUSKREACH", .fontSize = 120.f, .color = Color{0.93f, 0.88f, 1.f, 1.f}});

    Engine::Text* startLabel = nullptr;
    Engine::Text* quitLabel = nullptr;
    // Neither button has a text or an action yet; SetButtons gives them both, depending on whether
    // a run can be continued.
    title.startButton = &MakeButton(ui, "StartButton", Box({0.5f, 0.5f}, {0.f, -120.f}, {460.f, 96.f}), startLabel);
    title.quitButton = &MakeButton(ui, "QuitButton", Box({0.5f, 0.5f}, {0.f, -240.f}, {460.f, 96.f}), quitLabel);
    title.startText = startLabel;
    title.quitText = quitLabel;

    Engine::WidgetStyle listStyle;
    listStyle.background = kButton;
    // The offsets count from the top right corner, so negative values move the list into the
    // screen.
    title.languageDropdown = &Engine::CreateDropdown(ui, "LanguageDropdown", Box({1.f, 1.f}, {-190.f, -60.f}, {320.f, 64.f}),
                                                     {.fontSize = 28.f}, listStyle);
    // Keyboards and gamepads work the title from Start.
    ui.AddComponent<Engine::FocusScope>().firstFocus = title.startButton.get();

    // The community prompt, typed out once the title is up.
    Engine::Image& prompt = Engine::CreatePanel(ui, "CommunityPrompt", Box({0.5f, 0.f}, {0.f, 110.f}, {1300.f, 90.f}),
                                                Color{0.f, 0.f, 0.f, 0.35f});
    // Invisible until CommunityPromptRoutine fades it in.
    title.communityPrompt = &prompt.object().AddComponent<Engine::CanvasGroup>(Engine::CanvasGroupDef{.alpha = 0.f});
    Engine::Button& promptButton = prompt.object().AddComponent<Engine::Button>();
    // The lambdas here hold title by reference. That works because the LoginManager and the canvas
    // hang under the same root and so belong to the same scene.
    promptButton.onClick.AddListener([&title] { title.OpenCommunityPage(); });
    title.communityText = &Engine::CreateLabel(prompt.object(), "Text", RectTransform::Stretch(),
                                               {.fontSize = 30.f, .color = Color{0.8f, 0.78f, 0.9f, 1.f}});

    // The quit-run confirmation: a dimmed screen that takes every press, and an opaque panel.
    Engine::Image& confirm = Engine::CreatePanel(ui, "QuitConfirm", RectTransform::Stretch(), kDim);
    // Starts without input; FadeConfirm switches it on once the window has fully faded in.
    title.quitConfirmCanvGr = &confirm.object().AddComponent<Engine::CanvasGroup>(
        Engine::CanvasGroupDef{.alpha = 0.f, .interactable = false, .blocksRaycasts = false});
    Engine::Image& panel = Engine::CreatePanel(confirm.object(), "Panel", Box({0.5f, 0.5f}, {0.f, -40.f}, {900.f, 380.f}), kPanel);
    Engine::CreateLabel(panel.object(), "Question", Box({0.5f, 1.f}, {0.f, -110.f}, {820.f, 160.f}),
                        {.text = Engine::Localization::GetString("UI_Strings", "QuitRunConfirm"), .fontSize = 34.f});
    Engine::Text* yesLabel = nullptr;
    Engine::Text* noLabel = nullptr;
    Engine::Button& yes = MakeButton(panel.object(), "Yes", Box({0.5f, 0.f}, {-190.f, 80.f}, {300.f, 84.f}), yesLabel);
    Engine::Button& no = MakeButton(panel.object(), "No", Box({0.5f, 0.f}, {190.f, 80.f}, {300.f, 84.f}), noLabel);
    yesLabel->SetText(Engine::Localization::GetString("UI_Strings", "Yes"));
    noLabel->SetText(Engine::Localization::GetString("UI_Strings", "No"));
    yes.onClick.AddListener([&title] { title.QuitRun(); });
    no.onClick.AddListener([&title] { title.CloseConfirmWindow(); });
    // The keyboard starts on the answer that keeps the run; Escape is that answer too.
    Engine::FocusScope& confirmKeys = confirm.object().AddComponent<Engine::FocusScope>();
    confirmKeys.firstFocus = &no;
    confirmKeys.onCancel = [&title] { title.CloseConfirmWindow(); };
    // Inactive until QuitRunConfirm, so that its focus scope does not take the keys from the
    // title's own.
    confirm.object().SetActive(false);

    // The cover over everything while the title gets ready, with its busy indicator.
    Engine::Image& cover = Engine::CreatePanel(ui, "Cover", RectTransform::Stretch(), Color::Black());
    title.fadeCanvas = &cover.object().AddComponent<Engine::CanvasGroup>();
    // A child of the cover, so it fades and disappears together with it.
    Engine::Image& cogs = Engine::CreatePanel(cover.object(), "LoadingCogs", Box({1.f, 0.f}, {-110.f, 110.f}, {90.f, 90.f}), kAccent);
    cogs.SetSprite(Engine::Sprite{.name = "cog", .shape = Engine::Shape::Ring, .color = Color::White(), .ringThickness = 0.35f});
    title.loadingCogs = &cogs.object();

    // The loading screen of the start press, over the cover.
    Engine::Image& loading = Engine::CreatePanel(ui, "LoadingScreen", RectTransform::Stretch(), Color::Black());
    // Created after the cover and therefore drawn over it, which lets SceneLoadRoutine close the
    // cover first and then show this on top.
    title.loadingScreen = &loading;
    Engine::WidgetStyle barStyle;
    barStyle.accent = kAccent;
    // The anchors run from 0.1 to 0.9, so the bar takes 80 percent of the width: 1536 units on a
    // canvas 1920 wide. Its range of 0 to 1 matches the clamped progress it is given.
    title.loadingBar = &Engine::CreateSlider(loading.object(), "LoadingBar",
                                             RectTransformDef{.anchorMin = {0.1f, 0.08f}, .anchorMax = {0.9f, 0.08f},
                                                              .sizeDelta = {0.f, 24.f}},
                                             {.minValue = 0.f, .maxValue = 1.f, .value = 0.f}, barStyle);
    // The bar only displays progress; the player must not be able to drag it.
    title.loadingBar->SetInteractable(false);
    // Hides the bar along with the picture until a press on Start or Continue.
    loading.object().SetActive(false);
    return title;
}

}  // namespace Duskreach::Foundation
