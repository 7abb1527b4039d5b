#pragma once
// A ground telegraph taken from the pool by an attack effect for one circle or one ray. It is
// drawn as a pale area with a rim and a brighter fill that grows with the material's
// "_Duration"; when its countdown ends it switches itself off, which returns it to its pool.
// With no countdown (timer 0 or less) it stays until its effect switches it off.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "engine/render/material.h"
#include "foundation/pools/pool_manager.h"

#include <memory>
#include <vector>

namespace Duskreach::Engine {
class SpriteRenderer;
}

namespace Duskreach::Enemies::Telegraphs {

class EnemyPooledIndicator : public Engine::Component {
public:
    // Scene-wired: the area drawn under the fill, and the fill that grows over the countdown.
    Engine::Handle<Engine::SpriteRenderer> meshRenderer;
    Engine::Handle<Engine::Object> fill;
    // Circle telegraphs grow their fill from the centre; ray telegraphs along their length.
    bool growAlongLength = false;

    // A circle of radius range; the object is placed and rotated by the pool take.
    void InitialiseLocationAoeIndicator(float range, float timer, const std::shared_ptr<const Engine::Material>& material);
    // A ray along direction with the given local scale.
    void InitialiseRayIndicator(Engine::Vec3 direction, Engine::Vec3 size, float timer,
                                const std::shared_ptr<const Engine::Material>& material);

    // The fill share last written, 0 before any countdown.
    float FillAmount() const;

protected:
    void LateTick() override;

private:
    void Begin(float timer, const std::shared_ptr<const Engine::Material>& material);
    // A telegraph the pool hands out again drops the countdown of its last use.
    Engine::RoutineHandle countdown_;
};

// The template asset type of pooled telegraphs: "EnemyTelegraphTemplate", with "shape" "Circle"
// or "Ray" and optional "color" and "fillColor". The run scene lists a pool row for each asset.
class TelegraphPrefabs {
public:
    static constexpr int kDefaultPoolSize = 32;
    // The circle the area strikes show when their data names no telegraph key.
    static constexpr const char* kDefaultCircleKey = "Telegraphs/EnemyCircle";
    static void Register();
    // Makes the area strikes' telegraphs pooled ones of this kind; without a pool for the key
    // they keep their generated circle.
    static void InstallAsStrikeTelegraphs();
    static std::vector<Foundation::PoolManager::Pool> PoolRows();
};

}  // namespace Duskreach::Enemies::Telegraphs
