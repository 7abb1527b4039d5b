#pragma once
// The base of the blessing copies enemies carry. Every pooled enemy body holds each copy; a spawn
// arms a copy when the kind's designer data lists it (with its tuning) and disarms it otherwise.
// A copy stops at its enemy's death and while the body is parked in its pool, so a dead enemy
// never goes on shooting.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/save/json.h"

namespace Duskreach::Enemies {
class EnemyDetailsSO;
}
namespace Duskreach::Combat {
class EnemyEntity;
class EntityStats;
}

namespace Duskreach::Passives {

class EnemyBlessingCopy : public Engine::Component {
public:
    // Ties the copy to its enemy's events; once, when the body is built.
    void Bind(Combat::EnemyEntity& enemy);
    bool armed() const { return armed_; }
    // A spawn of the kind: armed when the kind lists the copy's name.
    void OnEnemySpawned(const Enemies::EnemyDetailsSO* details);

protected:
    virtual const char* CopyName() const = 0;
    // The kind's tuning of the copy; missing fields keep the copy's defaults.
    virtual void Arm(const Engine::Json& tuning) = 0;
    // Hides every piece and forgets what was under way.
    virtual void Disarm() = 0;
    virtual void CopyTick(float dt) = 0;
    virtual void Bound(Combat::EnemyEntity&) {}

    Combat::EnemyEntity* enemy() const { return enemy_.get(); }
    Combat::EntityStats* enemyStats() const;
    // Armed and its enemy alive.
    bool Live() const;

    void Tick() override;
    void OnDisable() override;

private:
    Engine::Handle<Combat::EnemyEntity> enemy_;
    bool armed_ = false;
};

// Adds every enemy blessing copy to a pooled enemy body, each on a child of its own.
void AddEnemyBlessingCopies(Engine::Object& body);

}  // namespace Duskreach::Passives
