/*
 * Draws enemies' health bars from the state held by their HealthBar models. Each frame LateTick
 * walks the living enemies, skips those whose model is not shown, and asks BarOf for the bar
 * object, which gets its trough, fill, shield and level children the first time. After that only
 * scales, active state and text are copied from the model onto those children, which are found
 * again by name.
 */
#include "ui/enemy_health_bars.h"

#include "combat/enemy_details_so.h"
#include "enemies/boss_ai.h"
#include "enemies/enemy.h"
#include "enemies/health_bar.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"

namespace Duskreach::UI {

namespace {
constexpr float kHeight = 0.1f;
constexpr float kLevelSize = 0.22f;
// Over the figures and the floor's telegraphs.
constexpr int kSortingOrder = 40;

// Looks at direct children only and returns the first match, or nullptr.
Engine::Object* ChildNamed(Engine::Object& parent, const char* name) {
    for (Engine::Object* child : parent.children())
        if (child->name() == name) return child;
    return nullptr;
}

// The look goes on a child of the bar, so the bar itself stays centred under the status point.
void Dress(Engine::Object& bar, bool boss) {
    const float width = boss ? EnemyHealthBars::kBossWidth : EnemyHealthBars::kWidth;
    Engine::World& world = bar.world();
    Engine::Object& trough = world.CreateObject("HealthTrough", &bar);
    // The pivot is the left edge, so shifting by half the width centres the box on the bar: an
    // ordinary bar of 0.9 runs from -0.45 to 0.45.
    trough.SetLocalPosition({-width / 2.f, 0.f, 0.f});
    trough.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "HealthTrough", .shape = Engine::Shape::Box, .size = {width, kHeight}, .pivot = {0.f, 0.5f},
                   .color = {0.05f, 0.05f, 0.08f, 0.85f}, .outlineColor = {0.f, 0.f, 0.f, 1.f}, .outlineWidth = 0.02f},
        .sortingOrder = kSortingOrder});
    Engine::Object& fill = world.CreateObject(EnemyHealthBars::kFillName, &bar);
    // Shares the trough's left edge, which stays put when x is scaled: at 0.5 an ordinary fill
    // runs from -0.45 to 0.
    fill.SetLocalPosition({-width / 2.f, 0.f, 0.f});
    const Engine::Color colour = boss ? Engine::Color{0.95f, 0.55f, 0.15f, 1.f} : Engine::Color{0.85f, 0.2f, 0.2f, 1.f};
    fill.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "HealthFill", .shape = Engine::Shape::Box, .size = {width, kHeight * 0.7f}, .pivot = {0.f, 0.5f},
                   .color = colour},
        .sortingOrder = kSortingOrder + 1});
    // Anchored at the right end: its scale is minus the share left.
    Engine::Object& shield = world.CreateObject(EnemyHealthBars::kShieldName, &bar);
    // The pivot is still the left edge, but it sits at the bar's right end, so a negative x scale
    // draws the strip leftwards: -0.5 on an ordinary bar covers 0 to 0.45.
    shield.SetLocalPosition({width / 2.f, -kHeight * 0.2f, 0.f});
    shield.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "HealthShield", .shape = Engine::Shape::Box, .size = {width, kHeight * 0.35f}, .pivot = {0.f, 0.5f},
                   .color = {0.75f, 0.85f, 0.95f, 1.f}},
        .sortingOrder = kSortingOrder + 2});
    // Starts without width, so no strip shows until a shield scale is copied in.
    shield.SetLocalScale({0.f, 1.f, 1.f});
    Engine::Object& level = world.CreateObject(EnemyHealthBars::kLevelName, &bar);
    // Measured from the bar's centre: 0.05 for half the height plus 0.132 puts the text 0.182
    // above it.
    level.SetLocalPosition({0.f, kHeight / 2.f + kLevelSize * 0.6f, 0.f});
    level.AddComponent<Engine::WorldText>(Engine::WorldTextDef{.fontSize = kLevelSize,
                                                              .color = {0.95f, 0.92f, 0.8f, 1.f},
                                                              .outlineColor = {0.f, 0.f, 0.f, 1.f},
                                                              .outlineWidth = 1.5f,
                                                              .richText = false,
                                                              .sortingOrder = kSortingOrder + 2});
}
}  // namespace

Engine::Object* EnemyHealthBars::BarOf(Enemies::Enemy& enemy) {
    const auto& details = enemy.EnemyDetails;
    // Missing details do not suppress the bar; only details that switch it off do.
    if (details && !details->isHealthBarDisplayed) return nullptr;
    Enemies::HealthBar* model = enemy.healthBar.get();
    if (!model) return nullptr;
    Engine::Object& bar = model->object();
    // The fill child stands for the whole look: while it exists Dress is skipped, so a reused body
    // does not get a second set of children. It also means the boss width and colour are settled
    // once, when the bar is first dressed.
    if (!ChildNamed(bar, kFillName)) Dress(bar, enemy.object().GetComponent<Enemies::BossAI>() != nullptr);
    return &bar;
}

void EnemyHealthBars::LateTick() {
    for (Enemies::Enemy* enemy : Enemies::Enemy::AliveEnemies()) {
        if (!enemy) continue;
        Enemies::HealthBar* model = enemy->healthBar.get();
        // Tested before BarOf, so an enemy whose bar has not been shown yet gets no child objects
        // from this loop.
        if (!model || !model->shown()) continue;
        Engine::Object* bar = BarOf(*enemy);
        if (!bar) continue;
        if (Engine::Object* fill = ChildNamed(*bar, kFillName)) fill->SetLocalScale({model->healthScale(), 1.f, 1.f});
        if (Engine::Object* shield = ChildNamed(*bar, kShieldName)) shield->SetLocalScale({model->shieldScale(), 1.f, 1.f});
        if (Engine::Object* level = ChildNamed(*bar, kLevelName)) {
            // The active state and the text are compared first, so the setters run only on a
            // change.
            if (level->activeSelf() != model->levelShown()) level->SetActive(model->levelShown());
            if (auto* text = level->GetComponent<Engine::WorldText>(); text && text->text() != model->levelText())
                text->SetText(model->levelText());
        }
    }
}

}  // namespace Duskreach::UI
