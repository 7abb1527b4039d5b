/*
 * Routes passive announcements into a fixed list of slots and runs the tooltip those slots ask
 * for. A slot's own active flag marks it as taken, so placing, removing and looking up all read
 * that flag along with the stored passive name. OnCreate subscribes, OnStart clears the unused
 * slots and replays earlier announcements, and later events keep the row current. Tooltip fades
 * share one routine handle, so a new fade replaces the old one.
 */
#include "ui/passive_display.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/i_passive_displayable.h"
#include "passives/passive_ability.h"
#include "passives/passive_announcer.h"
#include "ui/passive_slot.h"
#include "foundation/settings/setting_queries.h"

namespace Duskreach::UI {

using Foundation::GameStaticEvents;

void PassiveDisplay::OnCreate() {
    // Kept from creation: passives that arrive while the row is hidden still take their slots.
    // Both channels: the row's kind is set after creation, and each handler asks it.
    Keep(GameStaticEvents::OnPassiveAbilityDisplay.Subscribe([this](Passives::IPassiveDisplayable* c, const Passives::PassiveAbility* p) {
        if (isPassiveAbility) StaticEvents_OnPassiveDisplay(c, p);
    }));
    Keep(GameStaticEvents::OnPassiveDisplay.Subscribe([this](Passives::IPassiveDisplayable* c, const Passives::PassiveAbility* p) {
        if (!isPassiveAbility) StaticEvents_OnPassiveDisplay(c, p);
    }));
    Keep(GameStaticEvents::OnPassiveSlotRemoveEvent.Subscribe(this, &PassiveDisplay::StaticEvents_OnPassiveSlotRemoveEvent));
    Keep(GameStaticEvents::OnShowPassiveTooltip.Subscribe(this, &PassiveDisplay::OnShowPassiveTooltipHandler));
    Keep(GameStaticEvents::OnSettingsToggled.Subscribe(this, &PassiveDisplay::OnSettingsToggledHandler));
}

void PassiveDisplay::OnStart() {
    // Must come before the replay below: an inactive slot is what counts as free, so slots left
    // active without a passive could not be taken. Slots filled before this start keep theirs.
    for (const auto& slot : passiveSlots)
        if (PassiveSlot* s = slot.get(); s && s->passiveId().empty()) s->object().SetActive(false);
    if (Engine::CanvasGroup* group = tooltip.get()) {
        group->alpha = 0.f;
        group->object().SetActive(false);
    }
    // The class passive came with the character's set-up, before this row existed.
    Passives::ReplayAnnouncedPassives(isPassiveAbility, [this](Passives::IPassiveDisplayable* c, const Passives::PassiveAbility* p) {
        StaticEvents_OnPassiveDisplay(c, p);
    });
    object().SetActive(Foundation::IsOn(Foundation::SettingsType::ShowPassives));
}

// Example with slots holding A and B and a third one free: announcing B refreshes the second slot,
// announcing D switches on the third. When the slots are all taken by other passives, the
// announcement shows nothing.
void PassiveDisplay::StaticEvents_OnPassiveDisplay(Passives::IPassiveDisplayable* component, const Passives::PassiveAbility* passive) {
    if (!passive) return;
    for (const auto& handle : passiveSlots) {
        PassiveSlot* slot = handle.get();
        if (!slot) continue;
        if (!slot->object().activeSelf()) {
            slot->object().SetActive(true);
            slot->SetPassiveSlot(*passive, component);
            return;
        }
        if (slot->passiveId() == passive->passiveName) {
            slot->UpdatePassiveSlot(*passive);
            return;
        }
    }
}

// Deactivating leaves the old name stored in the slot, so the active flag has to be tested too, or
// a removed passive would still match.
void PassiveDisplay::StaticEvents_OnPassiveSlotRemoveEvent(const std::string& passiveName) {
    for (const auto& handle : passiveSlots)
        if (PassiveSlot* slot = handle.get(); slot && slot->object().activeSelf() && slot->passiveId() == passiveName) {
            slot->object().SetActive(false);
            return;
        }
}

PassiveSlot* PassiveDisplay::SlotOf(const std::string& passiveName) const {
    for (const auto& handle : passiveSlots)
        if (PassiveSlot* slot = handle.get(); slot && slot->object().activeSelf() && slot->passiveId() == passiveName) return slot;
    return nullptr;
}

void PassiveDisplay::OnShowPassiveTooltipHandler(const std::string& name, const std::string&, Passives::IPassiveDisplayable* component,
                                                 ButtonStates state, Engine::Object* anchor) {
    Engine::CanvasGroup* group = tooltip.get();
    if (!group) return;
    if (state == ButtonStates::Pressed) {
        if (!component) return;
        // The panel stays in its row, under the slots: moved under a slot it would vanish with
        // a slot the row removes while it shows.
        Engine::Object& panel = group->object();
        (void)anchor;
        if (Engine::Text* t = tooltipName.get()) t->SetText(name);
        if (Engine::Text* t = tooltipDescription.get()) t->SetText(component->GetDescription());
        panel.SetActive(true);
        // A fade-out still running would switch the panel off when it ends, so it is stopped
        // before the fade-in.
        tooltipCoroutine_.Kill();
        tooltipCoroutine_ = Engine::Routines::Start(*this, Foundation::Utils::FadeCanvasGroup(group, kTooltipFade, 1.f));
    } else if (state == ButtonStates::Up && group->object().activeSelf()) {
        // A tap too short to open the panel also sends Up; the active test above lets it pass
        // without a fade.
        tooltipCoroutine_.Kill();
        tooltipCoroutine_ = Engine::Routines::Start(*this, HideTooltip(this));
    }
}

Engine::Routine PassiveDisplay::HideTooltip(Engine::Handle<PassiveDisplay> self) {
    Engine::CanvasGroup* group = self->tooltip.get();
    if (!group) co_return;
    co_await Foundation::Utils::FadeCanvasGroup(group, kTooltipFade, 0.f);
    // Row and panel are both checked again, as either may have gone during the fade. The panel is
    // switched off at the end so that it stays visible while fading.
    if (!self) co_return;
    if (Engine::CanvasGroup* g = self->tooltip.get()) g->object().SetActive(false);
}

// The subscription is kept from OnCreate, so a hidden row still hears the setting that brings it
// back.
void PassiveDisplay::OnSettingsToggledHandler(Foundation::SettingsType type, bool on) {
    if (type == Foundation::SettingsType::ShowPassives) object().SetActive(on);
}

}  // namespace Duskreach::UI
