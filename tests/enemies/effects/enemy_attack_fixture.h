/*
 * Gives attack tests a world with filled object pools, so that effects can take telegraphs, lines
 * and shots by key as they run. KitDef registers the template assets and describes the pools, the
 * kit member builds them, and tests then pass Activation to an effect and read ActiveTelegraphs.
 * The keys tie these steps together: a template's address and its pool's address must be the same
 * string.
 */
#pragma once
// The enemy fight of EnemyFixture with the pools an attack step takes from: the real shot,
// impact and telegraph templates, and a test projectile kind.
#include "abilities/ability_data.h"
#include "abilities/visuals/visual_prefabs.h"
#include "enemies/telegraphs/enemy_pooled_indicator.h"
#include "tests/enemies/enemy_fixture.h"
#include "engine/assets/assets.h"
#include "support/projectile_kit.h"

#include <memory>
#include <vector>

namespace Duskreach::Testing {

class EnemyAttackFixture : public EnemyFixture {
public:
    static constexpr const char* kCircleKey = "Telegraphs/TestCircle";
    static constexpr const char* kRayKey = "Telegraphs/TestRay";
    static constexpr const char* kLineKey = "Lines/TestLine";

    // Static because it runs in a member initialiser and needs nothing from the fixture.
    // Registering is part of it on purpose: the pools preload their templates, so the assets have
    // to exist before the kit is built.
    static ProjectileKitDef KitDef() {
        Enemies::Telegraphs::TelegraphPrefabs::Register();
        Engine::Asset circle;
        circle.type = "EnemyTelegraphTemplate";
        circle.address = kCircleKey;
        circle.data = Engine::Json{{"shape", "Circle"}};
        Engine::Assets::Register(circle);
        // The copy carries the template type over, so only the address and the shape are changed.
        Engine::Asset ray = circle;
        ray.address = kRayKey;
        ray.data = Engine::Json{{"shape", "Ray"}};
        Engine::Assets::Register(ray);
        Abilities::Visuals::VisualPrefabs::Register();
        Engine::Asset line;
        line.type = "LineConnectorTemplate";
        line.address = kLineKey;
        line.data = Engine::Json::object();
        Engine::Assets::Register(line);
        ProjectileKitDef def;
        def.shotPool = 16;
        Foundation::PoolManager::Pool lines;
        lines.poolAddress = kLineKey;
        lines.poolSize = 4;
        lines.componentType = "LineConnector";
        lines.preloadPrefab = true;
        def.extraPools.push_back(lines);
        // Circles and rays get separate pools of 16 each, since a pool serves a single address.
        for (const char* key : {kCircleKey, kRayKey}) {
            Foundation::PoolManager::Pool row;
            row.poolAddress = key;
            row.poolSize = 16;
            row.componentType = "EnemyPooledIndicator";
            row.preloadPrefab = true;
            def.extraPools.push_back(row);
        }
        return def;
    }

    // The world belongs to the base class and so already exists here. The argument is evaluated
    // first, which puts the registration ahead of the kit's construction.
    ProjectileKit kit{world, KitDef()};

    std::vector<Enemies::Telegraphs::EnemyPooledIndicator*> ActiveTelegraphs() const {
        std::vector<Enemies::Telegraphs::EnemyPooledIndicator*> out;
        // The search covers inactive objects as well, because pooled indicators waiting for use
        // sit under the same parent; the check on the hierarchy then keeps only those on show.
        for (auto* t : kit.pools->object().GetComponentsInChildren<Enemies::Telegraphs::EnemyPooledIndicator>(true))
            if (t->object().activeInHierarchy()) out.push_back(t);
        return out;
    }

    // An activation of an enemy's step: the user, its target and the point aimed at.
    static std::shared_ptr<Abilities::AbilityData> Activation(Engine::Object& user, Engine::Object* target, Engine::Vec3 point) {
        auto data = std::make_shared<Abilities::AbilityData>(&user, point);
        data->SetTarget(target);
        return data;
    }
};

}  // namespace Duskreach::Testing
