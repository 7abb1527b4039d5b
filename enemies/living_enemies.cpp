/*
 * Keeps spawned bodies in order and, on a read after a change, filters them into the list that
 * Views share while counting themselves as readers.
 */
#include "enemies/living_enemies.h"

#include "enemies/enemy.h"
#include "engine/core/assert.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

#include <algorithm>

namespace Duskreach::Enemies {

LivingEnemies::View::View(const LivingEnemies& owner) : owner_(&owner) { ++owner_->readers_; }
LivingEnemies::View::View(const View& other) : owner_(other.owner_) { ++owner_->readers_; }
LivingEnemies::View::~View() { --owner_->readers_; }

LivingEnemies& LivingEnemies::Of(Engine::World& world) { return world.GetService<LivingEnemies>(); }

void LivingEnemies::Listed(Enemy& enemy) {
    // A pooled body that spawns again loses its old place first, so it appears once and at the
    // end.
    std::erase(spawned_, Engine::Handle<Enemy>(&enemy));
    spawned_.emplace_back(&enemy);
    dirty_ = true;
}

LivingEnemies::View LivingEnemies::Alive() {
    if (dirty_) {
        DUSKREACH_ASSERT(readers_ == 0, "the living-enemy list was held across a spawn or a death");
        dirty_ = false;
        alive_.clear();  // keeps its capacity
        // Only handles whose enemy is gone are dropped; a dead or inactive body stays listed but
        // is skipped below.
        std::erase_if(spawned_, [](const Engine::Handle<Enemy>& e) { return !e; });
        for (const auto& e : spawned_)
            if (e->object().activeInHierarchy() && e->EnemyDetails && !e->IsDead()) alive_.push_back(e.get());
    }
    return View(*this);
}

}  // namespace Duskreach::Enemies
