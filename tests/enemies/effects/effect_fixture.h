#pragma once
// The enemy fight of the enemy tests with what the move-effect tests add: stand-in targets with
// a ground hit box, activation contexts, and a recorder in place of the ground telegraphs.
#include "../enemy_fixture.h"

#include "abilities/ability_data.h"
#include "enemies/effects/strike_telegraph.h"
#include "engine/core/time.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shape_colliders.h"
#include "foundation/shared/settings.h"

#include <vector>

namespace Duskreach::Testing {

class EffectFixture : public EnemyFixture {
public:
    struct Telegraph {
        float time = 0.f;
        Enemies::Effects::TelegraphRequest request;
        Engine::ObjectHandle object;
    };
    std::vector<Telegraph> telegraphs;
    float startTime = 0.f;

    EffectFixture() {
        Enemies::Effects::StrikeTelegraphs::SetShower([this](Engine::World& w, const Enemies::Effects::TelegraphRequest& r) {
            Engine::Object& o = w.CreateObject("RecordedTelegraph");
            o.SetPosition(r.position);
            telegraphs.push_back({Engine::Time::time() - startTime, r, o});
            return Engine::ObjectHandle(o);
        });
    }
    ~EffectFixture() override { Enemies::Effects::StrikeTelegraphs::SetShower({}); }

    // A fighting entity at the point with a ground hit box, as strikes find bodies.
    FightingEntity Target(Engine::Vec3 at, int hitPoints = 1000) {
        FightingEntity t = MakeFightingEntity(world, {.table = &playerTable, .hitPoints = hitPoints, .name = "Target"});
        t.object->SetPosition(at);
        Engine::Object& box = world.CreateObject("GroundHitbox", t.object);
        box.SetTag(std::string(Foundation::Settings::groundHitbox));
        box.SetLayer(Engine::LayerMask::NameToLayer("GroundHitbox"));
        box.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.1f, .isTrigger = true});
        world.RunPendingStarts();
        return t;
    }

    std::shared_ptr<Abilities::AbilityData> Data(Enemies::Enemy& user, Engine::Object* target = nullptr, Engine::Vec3 point = {}) {
        auto data = std::make_shared<Abilities::AbilityData>(&user.object(), point);
        data->SetTarget(target);
        return data;
    }

    void Mark() { startTime = Engine::Time::time(); }
    float Now() const { return Engine::Time::time() - startTime; }
};

}  // namespace Duskreach::Testing
