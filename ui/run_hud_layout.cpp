/*
 * Builds the HUD of a run on one canvas: vitals, experience globe, score, boss bars, chain
 * counters, enemy bars, condition icons and passive rows. It creates the images and labels and
 * hands them to the display components that use them, while no state of the run is read here. Most
 * places are measured from the upper left corner with y negative downwards, and several depend on
 * each other by plain numbers, so moving one bar can mean moving its neighbours and labels. The
 * result gives the caller the vitals and the experience display.
 */
#include "ui/run_hud_layout.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/canvas/widget_builders.h"
#include "engine/core/world.h"
#include "ui/attributes_display.h"
#include "ui/boss_health_bar.h"
#include "ui/boss_hp_bars_display.h"
#include "ui/chain_stacks_display.h"
#include "ui/condition_icons.h"
#include "ui/enemy_health_bars.h"
#include "ui/exp_display.h"
#include "ui/passive_rows_layout.h"
#include "ui/score_ui.h"

#include <string>

namespace Duskreach::UI {

namespace {

using Engine::Color;
using Engine::Image;
using Engine::ImageDef;
using Engine::Object;
using Engine::RectTransform;
using Engine::Vec2;

constexpr float kBarWidth = 460.f;
// The bars start at 40 + 130 + 24 = 194: the globe's left margin, its width and a space. The 40 is
// repeated where BuildRunHud places the globe, so both must change together.
constexpr float kGlobeSize = 130.f;
// From the upper left corner, right of the globe.
constexpr float kBarsLeft = 40.f + kGlobeSize + 24.f;

// A bar: a horizontally filled bar anchored at its left end, in a dark trough unless it lies
// over another bar.
Image& Bar(Object& parent, const std::string& name, float y, float height, Color colour, bool trough = true) {
    Object& holder = parent.world().CreateObject(name, &parent);
    // Anchor and pivot are both the upper left corner, so y is the top edge of the bar and a
    // height grows downwards.
    holder.AddComponent<RectTransform>(
        Engine::RectTransformDef{.anchorMin = {0.f, 1.f}, .anchorMax = {0.f, 1.f}, .pivot = {0.f, 1.f},
                                 .anchoredPosition = {kBarsLeft, y}, .sizeDelta = {kBarWidth, height}});
    const ImageDef fillDef{.color = colour, .type = Engine::ImageType::Filled, .fillMethod = Engine::FillMethod::Horizontal,
                           .raycastTarget = false};
    // Without a trough the holder itself is the fill. With one, the returned image is the child,
    // so changing its fill amount leaves the dark trough behind it whole.
    if (!trough) return holder.AddComponent<Image>(fillDef);
    holder.AddComponent<Image>(ImageDef{.color = {0.05f, 0.05f, 0.08f, 0.75f}, .raycastTarget = false});
    Object& fill = parent.world().CreateObject(name + "Fill", &holder);
    fill.AddComponent<RectTransform>(RectTransform::Stretch());
    return fill.AddComponent<Image>(fillDef);
}

Engine::Text& Label(Object& parent, std::string name, const Engine::RectTransformDef& rect, float size,
                    Color colour = Color::White()) {
    // The label starts empty and never wraps, so its rectangle must be wide enough for the longest
    // text.
    return Engine::CreateLabel(parent, std::move(name), rect,
                               Engine::TextDef{.text = "", .fontSize = size, .color = colour, .wrap = false});
}

// The boss bars across the top centre and the two chain counters under the vitals.
void BuildCombatStatus(Object& root) {
    Engine::World& world = root.world();
    Object& bosses = world.CreateObject("BossBars", &root);
    // Stretched over the canvas, so that the anchors of the bars below refer to the top of the
    // screen.
    bosses.AddComponent<RectTransform>(RectTransform::Stretch());
    auto& display = bosses.AddComponent<BossHPBarsDisplay>();
    for (int i = 0; i < 2; ++i) {
        Object& holder = world.CreateObject("BossBar" + std::to_string(i), &bosses);
        // The step of 78 leaves room for the name above the second bar. The first bar covers 60 to
        // 90 from the top, the second starts at 138, and its name takes 102 to 136, which leaves
        // 12 free under the first.
        holder.AddComponent<RectTransform>(Engine::RectTransformDef{
            .anchorMin = {0.5f, 1.f}, .anchorMax = {0.5f, 1.f}, .pivot = {0.5f, 1.f},
            .anchoredPosition = {0.f, -60.f - 78.f * static_cast<float>(i)}, .sizeDelta = {760.f, 30.f}});
        holder.AddComponent<Image>(ImageDef{.color = {0.05f, 0.03f, 0.05f, 0.85f}, .raycastTarget = false});
        auto& bar = holder.AddComponent<BossHealthBar>();
        Object& fill = world.CreateObject("BossHp", &holder);
        fill.AddComponent<RectTransform>(RectTransform::Stretch());
        bar.hpBar = &fill.AddComponent<Image>(ImageDef{.color = {0.85f, 0.12f, 0.18f, 1.f}, .type = Engine::ImageType::Filled,
                                                       .fillMethod = Engine::FillMethod::Horizontal, .raycastTarget = false});
        Object& shield = world.CreateObject("BossShield", &holder);
        // A strip along the lower edge: the anchors span the full width, so the width delta is 0,
        // and it covers 9 of the bar's 30 in height. Its fill starts at 0, so no shield shows
        // before one is set.
        shield.AddComponent<RectTransform>(Engine::RectTransformDef{
            .anchorMin = {0.f, 0.f}, .anchorMax = {1.f, 0.f}, .pivot = {0.5f, 0.f}, .sizeDelta = {0.f, 9.f}});
        bar.shieldBar = &shield.AddComponent<Image>(ImageDef{.color = {0.85f, 0.92f, 1.f, 1.f}, .type = Engine::ImageType::Filled,
                                                             .fillMethod = Engine::FillMethod::Horizontal, .fillAmount = 0.f,
                                                             .raycastTarget = false});
        // The name grows upwards from 2 above the bar's left end, and the level does the same at
        // the right end. With widths of 600 and 160 they fill the 760 of the bar exactly, so
        // widening one makes them overlap.
        bar.bossNameText = &Label(holder, "BossName", Engine::RectTransformDef{.anchorMin = {0.f, 1.f}, .anchorMax = {0.f, 1.f},
                                  .pivot = {0.f, 0.f}, .anchoredPosition = {0.f, 2.f}, .sizeDelta = {600.f, 34.f}}, 26.f,
                                  {1.f, 0.85f, 0.6f, 1.f});
        bar.bossLevelText = &Label(holder, "BossLevel", Engine::RectTransformDef{.anchorMin = {1.f, 1.f}, .anchorMax = {1.f, 1.f},
                                   .pivot = {1.f, 0.f}, .anchoredPosition = {0.f, 2.f}, .sizeDelta = {160.f, 34.f}}, 24.f);
        // The list runs from the top bar to the lower one.
        display.bossHPBars.emplace_back(&bar);
    }
    const Engine::Sprite ring{.name = "ChainRing", .shape = Engine::Shape::Ring, .size = {1.f, 1.f}, .ringThickness = 0.3f};
    for (int i = 0; i < 2; ++i) {
        // The first pass builds the action counter, the second the reaction counter; the flag also
        // sets the name and the colour and is stored on the component.
        const bool action = i == 0;
        Object& holder = world.CreateObject(action ? "ActionChain" : "ReactionChain", &root);
        // The counters stand at x 194 and 284, and with a width of 76 they are 14 apart. Their top
        // at 150 keeps 16 clear of the stamina bar, which ends at 134.
        holder.AddComponent<RectTransform>(Engine::RectTransformDef{
            .anchorMin = {0.f, 1.f}, .anchorMax = {0.f, 1.f}, .pivot = {0.f, 1.f},
            .anchoredPosition = {kBarsLeft + 90.f * static_cast<float>(i), -150.f}, .sizeDelta = {76.f, 76.f}});
        auto& chain = holder.AddComponent<ChainStacksDisplay>();
        chain.isActionChain = action;
        Object& fill = world.CreateObject("Progress", &holder);
        fill.AddComponent<RectTransform>(RectTransform::Stretch());
        chain.circularProgressionBar = &fill.AddComponent<Image>(ImageDef{
            .sprite = ring, .color = action ? Color{1.f, 0.75f, 0.25f, 1.f} : Color{0.55f, 0.8f, 1.f, 1.f},
            .type = Engine::ImageType::Filled, .fillMethod = Engine::FillMethod::Radial360, .raycastTarget = false});
        // The number spans the whole holder, so it stands inside the ring.
        chain.chainStacksText = &Label(holder, "Stacks", RectTransform::Stretch(), 30.f);
    }
}

}  // namespace

RunHud BuildRunHud(Engine::World& world) {
    Engine::Canvas& canvas = Engine::CreateScreenCanvas(world, "RunHud", 4);
    Object& root = canvas.object();
    RunHud hud;

    Object& panel = world.CreateObject("Vitals", &root);
    // Covers the whole canvas, so the bars inside measure from the corner of the screen.
    panel.AddComponent<RectTransform>(RectTransform::Stretch());
    auto& vitals = panel.AddComponent<AttributesDisplay>();
    // The bars form one column, measured from the top: hit points 40 to 80, shield 68 to 80 on the
    // same lower edge, mana 88 to 116, stamina 122 to 134. A taller bar needs the ones below it
    // moved down.
    vitals.hpBar = &Bar(panel, "HpBar", -40.f, 40.f, {0.82f, 0.2f, 0.22f, 1.f});
    // The shield lies over the lower part of the hit point bar.
    Image& shield = Bar(panel, "ShieldBar", -68.f, 12.f, {0.85f, 0.9f, 1.f, 1.f}, false);
    vitals.shieldBar = &shield;
    vitals.mpBar = &Bar(panel, "MpBar", -88.f, 28.f, {0.22f, 0.45f, 0.95f, 1.f});
    vitals.staminaBar = &Bar(panel, "StaminaBar", -122.f, 12.f, {0.95f, 0.8f, 0.25f, 1.f});
    // Places a label with the same corner anchoring as Bar, so giving it the y and height of a bar
    // lays it exactly over that bar.
    const auto inBar = [](Vec2 at, Vec2 size) {
        return Engine::RectTransformDef{.anchorMin = {0.f, 1.f}, .anchorMax = {0.f, 1.f}, .pivot = {0.f, 1.f},
                                        .anchoredPosition = at, .sizeDelta = size};
    };
    vitals.healthStatus = &Label(panel, "HealthStatus", inBar({kBarsLeft + 12.f, -40.f}, {240.f, 40.f}), 28.f);
    // The label starts at 194 + 460 - 170 = 484 and is 160 wide, so it ends at 644, 10 short of
    // the bar's right end. The status text on the left ends at 446 and stays clear of it.
    vitals.hpRegen = &Label(panel, "HpRegen", inBar({kBarsLeft + kBarWidth - 170.f, -40.f}, {160.f, 40.f}), 22.f,
                            {0.7f, 1.f, 0.7f, 1.f});
    vitals.manaStatus = &Label(panel, "ManaStatus", inBar({kBarsLeft + 12.f, -88.f}, {300.f, 28.f}), 22.f);
    // Outside the bar: it starts 10 past the right end, at 664.
    vitals.shieldStatus = &Label(panel, "ShieldStatus", inBar({kBarsLeft + kBarWidth + 10.f, -40.f}, {90.f, 40.f}), 26.f,
                                 {0.85f, 0.9f, 1.f, 1.f});
    hud.vitals = &vitals;

    // The globe: a dark disc, the fill rising from the bottom, the level number on top.
    Object& globe = world.CreateObject("ExpGlobe", &root);
    globe.AddComponent<RectTransform>(
        Engine::RectTransformDef{.anchorMin = {0.f, 1.f}, .anchorMax = {0.f, 1.f}, .pivot = {0.f, 1.f},
                                 .anchoredPosition = {40.f, -24.f}, .sizeDelta = {kGlobeSize, kGlobeSize}});
    const Engine::Sprite disc{.name = "Globe", .shape = Engine::Shape::Circle, .size = {1.f, 1.f},
                              .color = Color::White(), .outlineColor = {0.9f, 0.85f, 0.6f, 1.f}, .outlineWidth = 0.05f};
    globe.AddComponent<Image>(ImageDef{.sprite = disc, .color = {0.08f, 0.08f, 0.14f, 0.9f}, .raycastTarget = false});
    auto& exp = globe.AddComponent<ExpDisplay>();
    Object& fill = world.CreateObject("ExpFill", &globe);
    fill.AddComponent<RectTransform>(RectTransform::Stretch());
    // Uses the same disc as the background and stretches over it, so both outlines coincide at any
    // fill amount.
    exp.expGlobe = &fill.AddComponent<Image>(ImageDef{.sprite = disc, .color = {0.45f, 0.85f, 0.4f, 0.95f},
                                                      .type = Engine::ImageType::Filled,
                                                      .fillMethod = Engine::FillMethod::Vertical, .fillAmount = 0.f,
                                                      .raycastTarget = false});
    exp.levelTextTMP = &Label(globe, "Level", RectTransform::Stretch(), 54.f);
    // Label creates an empty text, so the globe would have no number until the first update.
    exp.levelTextTMP->SetText("1");
    hud.experience = &exp;
    // The score and its multiplier under the map, in the upper right corner.
    Object& score = world.CreateObject("Score", &root);
    // Anchored to the upper right corner, so both offsets are negative and the score keeps its
    // distance from the right edge at any screen width.
    score.AddComponent<RectTransform>(Engine::RectTransformDef{.anchorMin = {1.f, 1.f}, .anchorMax = {1.f, 1.f}, .pivot = {1.f, 1.f},
                                                               .anchoredPosition = {-40.f, -380.f}, .sizeDelta = {440.f, 36.f}});
    auto& scoreUi = score.AddComponent<ScoreUI>();
    // The first texts come from ScoreUI's own functions, so they have the format of later ones.
    // The two labels share the 440 of the holder: the multiplier takes the 110 at the right, then
    // 10 stay free, and the score takes the remaining 320.
    scoreUi.scoreTextTMP = &Engine::CreateLabel(score, "ScoreText", RectTransform::At({1.f, 0.5f}, {-120.f, 0.f}, {320.f, 36.f}, {1.f, 0.5f}),
                                                Engine::TextDef{.text = ScoreUI::ScoreText(0), .fontSize = 26.f,
                                                                .alignment = Engine::TextAnchor::MiddleRight, .wrap = false});
    scoreUi.multiplierTextTMP = &Engine::CreateLabel(score, "Multiplier", RectTransform::At({1.f, 0.5f}, {0.f, 0.f}, {110.f, 36.f}, {1.f, 0.5f}),
                                                     Engine::TextDef{.text = ScoreUI::MultiplierText(0.f, 0.f), .fontSize = 26.f,
                                                                     .color = {1.f, 0.85f, 0.45f, 1.f},
                                                                     .alignment = Engine::TextAnchor::MiddleRight, .wrap = false});
    // These two get no images or labels here, unlike the displays above; they are only attached to
    // objects under the canvas.
    world.CreateObject("EnemyHealthBars", &root).AddComponent<EnemyHealthBars>();
    world.CreateObject("ConditionIcons", &root).AddComponent<ConditionIcons>();
    BuildCombatStatus(root);
    BuildPassiveRows(root);
    return hud;
}

}  // namespace Duskreach::UI
