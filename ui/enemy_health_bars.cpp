#include "ui/enemy_health_bars.h"

#include "combat/enemy_details_so.h"
#include "combat/health.h"
#include "enemies/boss_ai.h"
#include "enemies/enemy.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/settings_type.h"
#include "foundation/utils.h"

#include <algorithm>

namespace Duskreach::UI {

namespace {
constexpr float kHeight = 0.1f;
// Over the figures and the floor's telegraphs.
constexpr int kSortingOrder = 40;

Engine::Object* ChildNamed(Engine::Object& parent, const char* name) {
    for (Engine::Object* child : parent.children())
        if (child->name() == name) return child;
    return nullptr;
}

Engine::Object& MakeBar(Engine::Object& status, bool boss) {
    const float width = boss ? EnemyHealthBars::kBossWidth : EnemyHealthBars::kWidth;
    Engine::World& world = status.world();
    Engine::Object& bar = world.CreateObject(EnemyHealthBars::kBarName, &status);
    bar.SetLocalPosition({-width / 2.f, 0.f, 0.f});
    bar.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "HealthTrough", .shape = Engine::Shape::Box, .size = {width, kHeight}, .pivot = {0.f, 0.5f},
                   .color = {0.05f, 0.05f, 0.08f, 0.85f}, .outlineColor = {0.f, 0.f, 0.f, 1.f}, .outlineWidth = 0.02f},
        .sortingOrder = kSortingOrder});
    Engine::Object& fill = world.CreateObject(EnemyHealthBars::kFillName, &bar);
    const Engine::Color colour = boss ? Engine::Color{0.95f, 0.55f, 0.15f, 1.f} : Engine::Color{0.85f, 0.2f, 0.2f, 1.f};
    fill.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "HealthFill", .shape = Engine::Shape::Box, .size = {width, kHeight * 0.7f}, .pivot = {0.f, 0.5f},
                   .color = colour},
        .sortingOrder = kSortingOrder + 1});
    Engine::Object& shield = world.CreateObject(EnemyHealthBars::kShieldName, &bar);
    shield.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "HealthShield", .shape = Engine::Shape::Box, .size = {width, kHeight * 0.35f}, .pivot = {0.f, 0.5f},
                   .color = {0.75f, 0.85f, 0.95f, 1.f}},
        .sortingOrder = kSortingOrder + 2});
    shield.SetLocalScale({0.f, 1.f, 1.f});
    // Hidden until the enemy is hurt or shielded.
    bar.SetActive(false);
    return bar;
}
}  // namespace

Engine::Object* EnemyHealthBars::BarOf(Enemies::Enemy& enemy) {
    const auto& details = enemy.EnemyDetails;
    if (details && !details->isHealthBarDisplayed) return nullptr;
    Engine::Object* status = enemy.statusTransform.get();
    if (!status) return nullptr;
    if (Engine::Object* bar = ChildNamed(*status, kBarName)) return bar;
    const bool boss = enemy.object().GetComponent<Enemies::BossAI>() != nullptr;
    return &MakeBar(*status, boss);
}

void EnemyHealthBars::LateTick() {
    for (Enemies::Enemy* enemy : Enemies::Enemy::AliveEnemies()) {
        if (!enemy) continue;
        Engine::Object* bar = BarOf(*enemy);
        if (!bar) continue;
        const Combat::Health* health = enemy->object().GetComponent<Combat::Health>();
        Engine::Object* fill = ChildNamed(*bar, kFillName);
        if (!health || !fill) continue;
        const float share = std::clamp(health->GetHealthPercent(), 0.f, 1.f);
        const int maxHp = health->GetMaxHP();
        const float shieldShare = maxHp > 0 ? std::clamp(static_cast<float>(health->GetCurrentShield()) / static_cast<float>(maxHp), 0.f, 1.f) : 0.f;
        // An enemy at full health and without a shield shows no bar.
        const bool shown = Foundation::Utils::IsOn(Foundation::SettingsType::ShowEnemyHpBar) && (share < 1.f || shieldShare > 0.f);
        if (bar->activeSelf() != shown) bar->SetActive(shown);
        fill->SetLocalScale({share, 1.f, 1.f});
        if (Engine::Object* shield = ChildNamed(*bar, kShieldName)) shield->SetLocalScale({shieldShare, 1.f, 1.f});
    }
}

}  // namespace Duskreach::UI
