#pragma once
// The corner minimap: a second follow camera on the player that draws the minimap layer over
// the rooms, with a player icon and one pooled icon per enemy of the room.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "engine/render/sprite.h"

#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace Duskreach::Engine {
class Object;
class SpriteRenderer;
class FollowCamera;
}  // namespace Duskreach::Engine
namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Dungeon {
class Room;
}
namespace Duskreach::Combat {
class EntityStats;
}

namespace Duskreach::Cameras {

class Minimap : public Engine::Component {
public:
    Engine::Handle<Engine::SpriteRenderer> minimapPlayer;
    Engine::ObjectHandle poolAnchor;
    Engine::Sprite minimapPlayerSprite{};
    Engine::Vec3 minimapPlayerScale{1.f, 1.f, 1.f};
    Engine::Sprite minimapEnemySprite{};
    Engine::Vec3 minimapEnemyScale{1.f, 1.f, 1.f};
    Engine::Color minimapEnemyColor = Engine::Color::White();
    // The minimap camera's object, kept over the player.
    Engine::ObjectHandle virtualCamera;
    // The layer its icons are drawn in.
    int iconLayer = 0;
    // How the minimap reaches an enemy's object; the run scene sets it.
    std::function<Engine::Object*(Engine::Handle<Enemies::Enemy>)> enemyObject;

    int pooledIcons() const { return static_cast<int>(minimapPool.size()); }
    int activeIcons() const { return static_cast<int>(activeEnemyIcons.size()); }
    // The icon recorded for an enemy; none without one.
    Engine::SpriteRenderer* IconOf(Engine::Handle<Enemies::Enemy> enemy) const;
    bool enemyRoutineRunning() const { return enemyRoutine_.alive(); }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    struct Record {
        Engine::Handle<Enemies::Enemy> enemy;
        Engine::Handle<Engine::SpriteRenderer> icon;
    };
    using Key = std::tuple<std::uint32_t, std::uint32_t>;
    static Key KeyOf(Engine::Handle<Enemies::Enemy> enemy) { return {enemy.id().index, enemy.id().generation}; }

    void OnEnemySpawnedHandler(Engine::Handle<Enemies::Enemy> enemy);
    void OnEnemyDefeatedHandler(Engine::Handle<Enemies::Enemy> enemy, Engine::Handle<Combat::EntityStats> destroyer, int points);
    void OnEnterCombatHandler();
    void OnRoomClearedHandler(Engine::Handle<Dungeon::Room> room);
    void Release(Record& record);
    Engine::Object* EnemyObject(const Record& record) const;
    static Engine::Routine FollowPlayer(Engine::Handle<Minimap> self);
    static Engine::Routine FollowEnemies(Engine::Handle<Minimap> self);

    Engine::ObjectHandle player_;
    std::vector<Engine::Handle<Engine::SpriteRenderer>> minimapPool;
    std::map<Key, Record> activeEnemyIcons;
    // The entries of defeated enemies, kept for the next spawns so that recording one makes nothing.
    std::vector<std::map<Key, Record>::node_type> spareRecords_;
    Engine::RoutineHandle playerRoutine_;
    Engine::RoutineHandle enemyRoutine_;
};

// The minimap rig of a run scene: its camera in the top-right corner and its icons.
Minimap& BuildMinimap(Engine::Object& parent);

}  // namespace Duskreach::Cameras
