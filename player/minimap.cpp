/*
 * Keeps a small camera over the player and moves icons along with the bodies of the player and the
 * enemies. BuildMinimap makes the rig and fills in the public fields except enemyObject, without
 * which a spawned enemy gets no icon. From the start on, one routine follows the player frame by
 * frame, while game events drive the rest: a spawn records an enemy and gives it an icon, entering
 * combat starts the routine that moves those icons, and a defeat or a cleared room puts icons and
 * map entries back for reuse.
 */
#include "player/minimap.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

namespace Duskreach::Cameras {

using Foundation::GameStaticEvents;

void Minimap::OnStart() {
    if (Player::Character* c = Foundation::Utils::Character()) player_ = &c->object();
    if (Engine::SpriteRenderer* icon = minimapPlayer.get()) {
        icon->SetSprite(minimapPlayerSprite);
        icon->object().SetLocalScale(minimapPlayerScale);
    }
    playerRoutine_ = Engine::Routines::Start(*this, FollowPlayer(this));
    Keep(GameStaticEvents::OnEnemySpawned.Subscribe(this, &Minimap::OnEnemySpawnedHandler));
    Keep(GameStaticEvents::OnEnemyDefeated.Subscribe(this, &Minimap::OnEnemyDefeatedHandler));
    Keep(GameStaticEvents::OnEnterCombat.Subscribe(this, &Minimap::OnEnterCombatHandler));
    Keep(GameStaticEvents::OnRoomCleared.Subscribe(this, &Minimap::OnRoomClearedHandler));
}

void Minimap::OnDestroy() {
    playerRoutine_.Kill();
    enemyRoutine_.Kill();
}

// The handle is tested again after each wait, so the loop ends by itself once the minimap is gone.
Engine::Routine Minimap::FollowPlayer(Engine::Handle<Minimap> self) {
    while (self) {
        if (!self->player_)
            if (Player::Character* c = Foundation::Utils::Character()) {
                // The character came after the scene started.
                self->player_ = &c->object();
            }
        if (Engine::Object* player = self->player_.get()) {
            if (Engine::SpriteRenderer* icon = self->minimapPlayer.get()) icon->object().SetPosition(player->position());
            if (Engine::Object* camera = self->virtualCamera.get()) {
                const Engine::Vec3 at = player->position();
                // The camera keeps its own z: with the player at (12, 5, 0) and the camera at z
                // -10, it goes to (12, 5, -10).
                camera->SetPosition({at.x, at.y, camera->position().z});
            }
        }
        co_await Engine::NextFrame();
    }
}

Engine::Object* Minimap::EnemyObject(const Record& record) const { return enemyObject ? enemyObject(record.enemy) : nullptr; }

Engine::SpriteRenderer* Minimap::IconOf(Engine::Handle<Enemies::Enemy> enemy) const {
    // A lookup with find adds no entry for an unknown enemy, which would falsify activeIcons.
    auto it = activeEnemyIcons.find(KeyOf(enemy));
    return it == activeEnemyIcons.end() ? nullptr : it->second.icon.get();
}

void Minimap::OnEnemySpawnedHandler(Engine::Handle<Enemies::Enemy> enemy) {
    Engine::Object* body = enemyObject ? enemyObject(enemy) : nullptr;
    if (!body) return;
    const Key key = KeyOf(enemy);
    auto it = activeEnemyIcons.find(key);
    if (it == activeEnemyIcons.end()) {
        if (spareRecords_.empty()) {
            it = activeEnemyIcons.try_emplace(key).first;
        } else {
            // The key of an extracted node can be changed, which the map forbids for an element
            // still inside it. Setting it before the insert puts the entry in its sorted place
            // without a new allocation.
            auto node = std::move(spareRecords_.back());
            spareRecords_.pop_back();
            node.key() = key;
            // Wipes the handles of the last enemy; the test on record.icon below relies on an
            // empty icon here.
            node.mapped() = Record{};
            it = activeEnemyIcons.insert(std::move(node)).position;
        }
    }
    Record& record = it->second;
    record.enemy = enemy;
    // A pooled body spawned again without a defeat keeps its icon: a second one would stay
    // behind on the map for good.
    if (!record.icon) {
        if (minimapPool.empty()) {
            Engine::Object* anchor = poolAnchor.get();
            Engine::Object& o = object().world().CreateObject("EnemyIcon", anchor ? anchor : &object(), false);
            o.SetLayer(iconLayer);
            o.SetLocalScale(minimapEnemyScale);
            auto& icon = o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sprite = minimapEnemySprite, .sortingOrder = 40});
            icon.SetColor(minimapEnemyColor);
            minimapPool.emplace_back(&icon);
        }
        // A newly made icon passes through the pool too, so a record takes its icon in one place
        // whether it is new or reused.
        record.icon = minimapPool.back();
        minimapPool.pop_back();
    }
    if (Engine::SpriteRenderer* icon = record.icon.get()) {
        // Placed before it is shown, so a reused icon does not appear where its last enemy stood.
        icon->object().SetPosition(body->position());
        icon->object().SetActive(true);
    }
}

// Gives back the icon but leaves the entry in the map; the callers extract it afterwards.
void Minimap::Release(Record& record) {
    if (Engine::SpriteRenderer* icon = record.icon.get()) {
        icon->object().SetActive(false);
        minimapPool.push_back(record.icon);
    }
    // With the handle empty, a second release of the same record cannot put one icon into the pool
    // twice.
    record.icon.Reset();
}

void Minimap::OnEnemyDefeatedHandler(Engine::Handle<Enemies::Enemy> enemy, Engine::Handle<Combat::EntityStats>, int) {
    auto it = activeEnemyIcons.find(KeyOf(enemy));
    // An enemy without an entry, such as one reported defeated twice, changes nothing.
    if (it == activeEnemyIcons.end()) return;
    Release(it->second);
    spareRecords_.push_back(activeEnemyIcons.extract(it));
}

void Minimap::OnEnterCombatHandler() {
    // Ends a follow routine left from an earlier fight, so two of them do not move the same icons.
    enemyRoutine_.Kill();
    enemyRoutine_ = Engine::Routines::Start(*this, FollowEnemies(this));
}

Engine::Routine Minimap::FollowEnemies(Engine::Handle<Minimap> self) {
    while (self) {
        // There is no wait inside this loop, so the handlers that add or extract entries run
        // between passes and not in the middle of one.
        for (auto& [key, record] : self->activeEnemyIcons)
            if (Engine::Object* body = self->EnemyObject(record))
                if (Engine::SpriteRenderer* icon = record.icon.get()) icon->object().SetPosition(body->position());
        co_await Engine::NextFrame();
    }
}

void Minimap::OnRoomClearedHandler(Engine::Handle<Dungeon::Room>) {
    // Icons are released in a pass of their own because extracting an entry would invalidate the
    // iterator of this loop.
    for (auto& [key, record] : activeEnemyIcons) Release(record);
    while (!activeEnemyIcons.empty()) spareRecords_.push_back(activeEnemyIcons.extract(activeEnemyIcons.begin()));
    enemyRoutine_.Kill();
}

Minimap& BuildMinimap(Engine::Object& parent) {
    Engine::World& world = parent.world();
    const int layer = Engine::LayerMask::NameToLayer("Minimap");
    Engine::Object& rig = world.CreateObject("Minimap", &parent);
    Engine::Object& cameraObject = world.CreateObject("MinimapCamera", &rig);
    // Starts with all 32 layers shown and clears one bit per hidden layer: layer 8 turns
    // 0xFFFFFFFF into 0xFFFFFEFF. A negative index is skipped, since it cannot be used as a shift.
    unsigned shown = 0xFFFFFFFFu;
    // The bodies and their hitboxes give way to the icons.
    for (const char* hidden : {"Player", "Enemy", "PlayerHitbox", "EnemyHitbox", "Projectile", "EnemyProjectile", "GroundHitbox", "UI"})
        if (int l = Engine::LayerMask::NameToLayer(hidden); l >= 0) shown &= ~(1u << l);
    cameraObject.AddComponent<Engine::Camera>(Engine::CameraDef{.orthographicSize = 9.f, .background = {0.03f, 0.03f, 0.05f, 1.f},
                                                                .depth = 5, .viewportMin = {0.79f, 0.66f}, .viewportMax = {0.99f, 0.99f},
                                                                .cullingMask = shown});
    Engine::Object& anchor = world.CreateObject("EnemyIcons", &rig);
    Engine::Object& playerIcon = world.CreateObject("PlayerIcon", &rig);
    playerIcon.SetLayer(layer);
    // One above the sorting order of the enemy icons, so the player stays visible where they
    // overlap.
    auto& playerRenderer = playerIcon.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{.sortingOrder = 41});
    auto& minimap = rig.AddComponent<Minimap>();
    minimap.minimapPlayer = &playerRenderer;
    minimap.poolAnchor = &anchor;
    minimap.virtualCamera = &cameraObject;
    minimap.iconLayer = layer;
    minimap.minimapPlayerSprite = {.name = "MinimapPlayer", .shape = Engine::Shape::Circle, .size = {1.f, 1.f},
                                   .color = {0.4f, 0.9f, 1.f, 1.f}, .outlineColor = {1.f, 1.f, 1.f, 1.f}, .outlineWidth = 0.12f};
    minimap.minimapPlayerScale = {0.9f, 0.9f, 1.f};
    minimap.minimapEnemySprite = {.name = "MinimapEnemy", .shape = Engine::Shape::Diamond, .size = {1.f, 1.f},
                                  .color = Engine::Color::White()};
    minimap.minimapEnemyScale = {0.8f, 0.8f, 1.f};
    minimap.minimapEnemyColor = {1.f, 0.3f, 0.25f, 1.f};
    return minimap;
}

}  // namespace Duskreach::Cameras
