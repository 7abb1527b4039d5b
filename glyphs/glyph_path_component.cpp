/*
 * Puts the unlocked glyph effects on the character and can safely be run again. OnStart and the
 * glyph HUD event both end in ApplyNextFrame, which makes the anchor if needed and starts
 * ApplyRoutine on it. The routine removes old listening children, notes whether health and mana
 * are full, lets GlyphPathsManager apply the nodes, then refills what was full. The manager's
 * current class must be set by then, since it picks the paths.
 */
#include "glyphs/glyph_path_component.h"

#include "combat/health.h"
#include "combat/mana.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/hud_category.h"
#include "glyphs/effects/glyph_listening_component.h"
#include "glyphs/glyph_paths_manager.h"
#include "player/character.h"

#include <vector>

namespace Duskreach::Glyphs {

namespace {

Engine::Routine ApplyRoutine(Engine::ObjectHandle anchor) {
    // The handle is read after the wait, because the anchor may be destroyed during that frame.
    co_await Engine::NextFrame();
    Engine::Object* target = anchor.get();
    if (!target) co_return;
    // A second application (the tree screen closed again) replaces the listening effects of the
    // first instead of doubling them.
    const std::vector<Engine::Object*> children(target->children().begin(), target->children().end());
    for (Engine::Object* child : children)
        if (child->GetComponent<Effects::GlyphListeningComponent>()) child->world().Destroy(*child);
    // A character at full health and mana stays full when its glyphs raise the maxima.
    Player::Character* character = target->root().GetComponent<Player::Character>();
    Combat::Health* health = character ? character->health.get() : nullptr;
    Combat::Mana* mana = character ? character->mana.get() : nullptr;
    // Fullness is measured before the effects apply: once 100 of 100 has become 100 of 120, a full
    // character looks wounded. A dead one is never refilled.
    const bool fullHealth = health && !health->IsDead() && health->GetCurrentHp() >= health->GetMaxHP();
    const bool fullMana = mana && mana->GetCurrentMp() >= mana->GetMaxMp();
    GlyphPathsManager::Instance().ApplyGlyphNodeEffects(*target);
    if (fullHealth && health->GetCurrentHp() < health->GetMaxHP()) health->SetCurrentHp(health->GetMaxHP());
    if (fullMana && mana->GetCurrentMp() < mana->GetMaxMp()) mana->SetCurrentMp(mana->GetMaxMp());
}

}  // namespace

void GlyphPathComponent::OnEnable() {
    // Clearing first keeps a repeated enable from subscribing twice.
    listening_.Clear();
    listening_ += Foundation::GameStaticEvents::OnHideHUD.Subscribe([this](UI::HudCategory category) {
        if (category == UI::HudCategory::Glyph) ApplyNextFrame();
    });
}

void GlyphPathComponent::OnStart() { ApplyNextFrame(); }

void GlyphPathComponent::ApplyNextFrame() {
    if (!glyphEffectsAnchor) glyphEffectsAnchor = &object().world().CreateObject("GlyphEffects", &object());
    Engine::Routines::Start(*this, ApplyRoutine(glyphEffectsAnchor));
}

}  // namespace Duskreach::Glyphs
