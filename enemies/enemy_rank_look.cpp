/*
 * Marks an enemy's rank with a ring at its feet and an outline on its figure. Creation adds two
 * ring children, a shade and the ring proper, and Apply then sizes, colours and shows or hides
 * them for the given rank. The rings are hidden and not destroyed for common enemies, so the same
 * body can be marked again at a later call.
 */
#include "enemies/enemy_rank_look.h"

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

#include <algorithm>

namespace Duskreach::Enemies {

EnemyRank RankOf(EnemyTier tier) {
    switch (tier) {
        case EnemyTier::Tier0: return EnemyRank::Boss;
        case EnemyTier::Tier1:
        case EnemyTier::Tier2:
        case EnemyTier::Tier3: return EnemyRank::Elite;
        default: return EnemyRank::Common;
    }
}

namespace {

Engine::Object& RingObject(Engine::Object& parent, const char* name, float thickness, int order) {
    Engine::Object& o = parent.world().CreateObject(name, &parent, false);
    o.SetLayer(parent.layer());  // left out of the minimap with the body
    o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = name, .shape = Engine::Shape::Ring, .size = {1.f, 1.f}, .ringThickness = thickness}, .sortingOrder = order});
    // At the feet, where the shadow lies.
    o.SetLocalPosition({0.f, -0.12f});
    return o;
}

}  // namespace

void EnemyRankLook::OnCreate() {
    // Above the shadow (4), below the figure (9).
    if (!ringShade) ringShade = &RingObject(object(), "RankRingShade", 0.45f, 5);
    if (!ring) ring = &RingObject(object(), "RankRing", 0.22f, 6);
}

void EnemyRankLook::Apply(EnemyRank rank, Engine::Vec2 figureSize) {
    rank_ = rank;
    const bool marked = rank != EnemyRank::Common;
    // Narrow figures count as 0.4 wide, so their ring does not shrink further: a width of 0.3 is
    // scaled as 0.4, a width of 0.7 as itself.
    const float width = std::max(figureSize.x, 0.4f) * def_.ringScale;
    const Engine::Vec2 size{width, width * def_.ringFlatness};
    const Engine::Color colour = rank == EnemyRank::Boss ? def_.bossRing : def_.eliteRing;
    if (Engine::Object* shade = ringShade.get()) {
        shade->SetActive(marked);
        if (auto* sr = shade->GetComponent<Engine::SpriteRenderer>()) {
            // Changes a copy of the current sprite and sets it back, so the ring shape and
            // thickness given at creation are kept.
            Engine::Sprite s = sr->sprite();
            // Slightly larger than the ring, by 8 percent across and 12 percent in height, so that
            // its edge shows around the ring drawn over it.
            s.size = {size.x * 1.08f, size.y * 1.12f};
            s.color = def_.shade;
            sr->SetSprite(s);
        }
    }
    if (Engine::Object* r = ring.get()) {
        r->SetActive(marked);
        if (auto* sr = r->GetComponent<Engine::SpriteRenderer>()) {
            Engine::Sprite s = sr->sprite();
            s.size = size;
            s.color = colour;
            sr->SetSprite(s);
        }
    }
    if (auto* figure = object().GetComponent<Engine::SpriteRenderer>()) {
        Engine::Sprite s = figure->sprite();
        // Written for common enemies too, so a body that was a boss before loses that outline.
        s.outlineColor = rank == EnemyRank::Boss ? def_.bossOutline : rank == EnemyRank::Elite ? def_.eliteOutline : def_.commonOutline;
        s.outlineWidth = marked ? def_.rankOutlineWidth : def_.commonOutlineWidth;
        figure->SetSprite(s);
    }
}

}  // namespace Duskreach::Enemies
