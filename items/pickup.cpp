/*
 * Runs a dropped pickup from its pop-up to its collection. InitializeDrop arms the pooled object
 * from a DropData and starts two routines: one switches it off when its time is up, the other
 * plays the pop-up and may then start the flight. The flight waits until the character is near,
 * backs away once and then chases with growing speed. Contact is handled apart from the flight, in
 * OnTriggerEnter, which applies the effect, adds the item to the inventories and switches the
 * object off. The routines share state through members, so KillRoutines must run before the object
 * is armed again.
 */
#include "items/pickup.h"

#include "combat/impact_effect_so.h"
#include "combat/ranged_entity.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "items/drop_data.h"
#include "items/inventories_manager.h"
#include "items/inventory_unit.h"
#include "items/items.h"
#include "items/pickup_effect.h"
#include "items/pickups/rozuvov_pickup.h"
#include "player/character.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include "foundation/resources/resource_lookups.h"
#include "foundation/settings/setting_queries.h"

namespace Duskreach::Items {

using Foundation::GameStaticEvents;
using Foundation::SettingsType;
using Foundation::Utils;

namespace {
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Null for no item and for an item that is not an InventoryUnit; callers test the result.
const InventoryUnit* AsUnit(const InventoryItem* item) { return dynamic_cast<const InventoryUnit*>(item); }
}  // namespace

void Pickup::OnCreate() {
    // References that are already set are kept; only empty ones are looked up on the object.
    if (!rb) rb = object().GetComponent<Engine::Rigidbody>();
    if (!sprite) sprite = object().GetComponent<Engine::SpriteRenderer>();
    // Held for the object's life, not per arming: a pooled pickup is armed again and again.
    Keep(GameStaticEvents::OnAdvanceFloor.Subscribe([this](int, Dungeon::Biome) {
        if (object().activeSelf()) object().SetActive(false);
    }));
}

void Pickup::OnDisable() { KillRoutines(); }


void Pickup::KillRoutines() {
    lifetime_.Kill();
    pickup_.Kill();
    flight_.Kill();
    retreat_.Kill();
}

void Pickup::InitializeDrop(const DropData* dropData, int expPoints, int rozuvov) {
    // Routines of the previous drop would otherwise go on moving or hiding the newly armed object.
    KillRoutines();
    // Only the pointer is kept, so the definition must outlive this arming.
    data_ = dropData;
    if (!data_) {
        Engine::Log::Warning("A pickup was dropped without a definition.");
        object().SetActive(false);
        return;
    }
    const DropData& d = *data_;
    item_ = Items::TryGetRawItem(d.dropId);
    // A pickup of no item (Rozuvov, experience, vitals) names none.
    if (!item_ && !d.dropId.empty())
        Engine::Log::Warning("Item with ID {} not found in Items database. Cannot initialize pickup.", d.dropId);
    object().SetLocalScale({d.dimensions, d.dimensions, 1.f});
    if (Engine::SpriteRenderer* s = sprite.get()) s->SetSprite(d.pickupIcon);
    pickedInInventory_ = d.pickedInInventory;
    effect_ = d.pickupEffect;
    expPoints_ = expPoints;
    rozuvov_ = rozuvov;
    // A reused object may still carry true from its last flight, which would make it skip the wait
    // and the retreat.
    hasBeenPickedup_ = false;
    showGlowVfx_ = d.hasGlowVfx && Foundation::IsOn(SettingsType::ShowLootVfx);
    // Needs item_ and effect_ from above. The answer is stored, so a later change of the loot
    // filter does not reach a pickup already lying there.
    isFiltered_ = IsFilteredNow();
    pickupDistance_ = d.pickupDistance;
    speed_ = d.speed;
    acceleration_ = d.pickupAcceleration;
    moveTowardsPicker_ = d.moveTowardsPicker;

    const InventoryUnit* unit = AsUnit(item_.get());
    const bool gear = item_ && item_->IsGear();
    if (Engine::Object* glow = glowVfx.get()) glow->SetActive(showGlowVfx_);
    if (Engine::Object* beam = beamVfx.get()) beam->SetActive(false);
    if (Engine::Object* orbit = orbitVfx.get()) orbit->SetActive(showGlowVfx_ && gear);
    if (Engine::Object* shadow = shadowSprite.get()) {
        shadow->SetActive(d.hasShadow);
        if (d.hasShadow) {
            shadow->SetLocalPosition(d.shadowPosition);
            shadow->SetLocalScale(d.shadowScale);
        }
    }
    Engine::Color tint = Engine::Color::White();
    // The tint colours the glow, beam and orbit; the sprite takes it only with modifySpriteColor.
    // White otherwise clears the colour of an earlier drop.
    if (d.rarityColor && unit) tint = Foundation::GetRarityColor(unit->itemRarity);
    if (Engine::SpriteRenderer* s = sprite.get()) s->SetColor(d.rarityColor && unit && d.modifySpriteColor ? tint : Engine::Color::White());
    for (Engine::Object* part : {glowVfx.get(), beamVfx.get(), orbitVfx.get()})
        if (part)
            if (auto* r = part->GetComponent<Engine::SpriteRenderer>()) r->SetColor(tint);
    // Clears any speed left from an earlier flight, since the pop-up sets positions directly.
    if (Engine::Rigidbody* body = rb.get()) body->SetVelocity({0.f, 0.f});
    SetLootName();
    // Switched on before the two routines start, as both are set to die when the object is
    // disabled.
    object().SetActive(true);
    lifetime_ = Engine::Routines::Start(*this, LifetimeRoutine(this, d.lifetime), {.segment = Engine::RoutineSegment::Slow, .killOnDisable = true});
    pickup_ = Engine::Routines::Start(*this, PickupRoutine(this), {.segment = Engine::RoutineSegment::Physics, .killOnDisable = true});
}

bool Pickup::IsFilteredNow() const {
    const InventoryUnit* unit = AsUnit(item_.get());
    if (effect_) {
        // A gear effect is filtered by rarity only when the item really is gear. Pickups with
        // another effect are never filtered, and those without an effect are filtered if they hold
        // a unit.
        if (effect_->IsGearPickup() && unit && item_->IsGear()) return !Foundation::GetLootFilter(unit->itemRarity);
        return false;
    }
    return unit && !Foundation::GetLootFilter(unit->itemRarity);
}

void Pickup::SetLootName() {
    Engine::WorldText* name = lootName.get();
    if (!name) return;
    Engine::Object& canvas = name->object();
    if (!Foundation::IsOn(SettingsType::DisplayLootName)) {
        canvas.SetActive(false);
        return;
    }
    const InventoryUnit* unit = AsUnit(item_.get());
    // Reuses the member's buffer, so arming the object again need not allocate for a text that
    // fits.
    std::string& text = lootText_;
    text.clear();
    Engine::Color colour = Engine::Color::White();
    // Gear shows its name even when it does not go into the inventory.
    if (unit && (pickedInInventory_ || unit->IsGear())) {
        text += ' ';
        text += unit->DisplayName();
        text += ' ';
        colour = Foundation::GetRarityColor(unit->itemRarity);
        // Lifts the negative layers to 40 for Common up to 46 for Supreme, so rarer names draw
        // over commoner ones.
        name->SetSortingOrder(Items::GetSortLayer(unit->itemRarity) + 100);
    } else if (dynamic_cast<const RozuvovPickup*>(effect_.get())) {
        // Room enough for a 32-bit number, which takes at most 11 characters with its sign.
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, rozuvov_).ptr;
        text += ' ';
        text.append(digits, end);
        text += ' ';
        colour = {255.f / 255.f, 235.f / 255.f, 4.f / 255.f, 1.f};
        name->SetSortingOrder(40);
    }
    // A pickup that is neither a named item nor Rozuvov leaves the text empty and shows no label.
    canvas.SetActive(!text.empty());
    name->SetText(text);
    name->SetColor(colour);
    if (Engine::Object* mark = wishlistedMaterial.get()) mark->SetActive(data_ && wishlisted && wishlisted(data_->dropId));
}

Engine::Routine Pickup::LifetimeRoutine(Pickup* self, float seconds) {
    // Polled on the slow segment rather than one long timed wait: a floor full of pickups then
    // costs the scheduler nothing new per drop.
    const float ends = Engine::Time::time() + seconds;
    while (Engine::Time::time() < ends) co_await Engine::WaitFrames(1);
    self->object().SetActive(false);
}

Engine::Routine Pickup::PickupRoutine(Pickup* self) {
    // Bound to the definition itself, so it stays valid when OnTriggerEnter sets data_ to null.
    const DropData& d = *self->data_;
    const Engine::Vec3 start = self->object().position();
    // Picks a landing point in a square around the start: with dropRange 2, up to 2 units off on
    // each axis.
    Engine::Vec3 end{start.x + Engine::Random::Range(-self->dropRange, self->dropRange),
                     start.y + Engine::Random::Range(-self->dropRange, self->dropRange), 0.f};
    if (auto* physics = self->object().world().FindService<Engine::Physics>()) {
        const Engine::RaycastHit hit = physics->Linecast({start.x, start.y}, {end.x, end.y}, self->layerMask);
        // Something on layerMask lies in between, so the pickup lands at the point of contact and
        // not behind it.
        if (hit.collider) end = {hit.point.x, hit.point.y, 0.f};
    }
    float elapsed = 0.f;
    while (elapsed <= d.popupDuration) {
        elapsed += Engine::Time::fixedDeltaTime();
        const float t = elapsed / d.popupDuration;
        const float height = Clamp01(d.animCurve.Evaluate(t)) * d.heightY;
        // The last step overshoots: with a duration of 0.5, elapsed goes from 0.49 to 0.51 and t
        // is 1.02. Clamping puts the pickup exactly on the landing point.
        const float s = Clamp01(t);
        self->object().SetPosition({start.x + (end.x - start.x) * s, start.y + (end.y - start.y) * s + height, 0.f});
        co_await Engine::WaitFrames(1);
    }
    if (Engine::Object* beam = self->beamVfx.get()) beam->SetActive(self->showGlowVfx_);
    const InventoryUnit* unit = AsUnit(self->item_.get());
    // False for a pickup without a unit; those fly because pickedInInventory_ is off. With
    // pickableIfInventoryFull the flight starts despite a full bag and then waits for room.
    const bool pickable = unit && (d.pickableIfInventoryFull ||
                                   InventoriesManager::CanPickItemInInventory(&InventoriesManager::Instance().BagInventory(), unit));
    // A filtered pickup stays where it landed until Collect clears the filter.
    if ((pickable || !self->pickedInInventory_) && !self->isFiltered_) self->StartFlight();
}

void Pickup::StartFlight() {
    // Two flights at once would both set the velocity and add to the speed.
    flight_.Kill();
    flight_ = Engine::Routines::Start(*this, FlightRoutine(this), {.segment = Engine::RoutineSegment::Physics, .killOnDisable = true});
}

void Pickup::Collect() {
    isFiltered_ = false;
    // Makes the flight skip the distance check and the retreat, so the pickup heads for the
    // character from wherever it lies.
    hasBeenPickedup_ = true;
    if (object().activeInHierarchy()) StartFlight();
}

Engine::Vec3 Pickup::TargetPoint() const {
    const Player::Character* c = Foundation::FindCurrentCharacter().character;
    // Without a character the target is the pickup itself, and the distance comes out as zero.
    if (!c) return object().position();
    if (const Combat::IRangedEntity* ranged = c->rangedEntity.get()) return ranged->GetRangedTarget();
    return c->object().position();
}

bool Pickup::IsInventoryFull() const {
    const InventoryItem* item = item_.get();
    // Pickups that need no room never count as blocked. Gear is checked even when
    // pickedInInventory_ is off.
    if (!item || (!pickedInInventory_ && !item->IsGear())) return false;
    return !InventoriesManager::CanPickItemInInventory(&InventoriesManager::Instance().BagInventory(), item);
}

Engine::Routine Pickup::FlightRoutine(Pickup* self) {
    while (true) {
        if (!self->moveTowardsPicker_) co_return;
        Engine::Rigidbody* body = self->rb.get();
        // Checked on every step, so a pickup already in flight halts when the bag fills up and
        // goes on once there is room.
        if (self->IsInventoryFull()) {
            if (body) body->SetVelocity({0.f, 0.f});
            co_await Engine::WaitFrames(1);
            continue;
        }
        const Engine::Vec3 here = self->object().position();
        const Engine::Vec3 target = self->TargetPoint();
        const float dx = target.x - here.x;
        const float dy = target.y - here.y;
        const float distanceSq = dx * dx + dy * dy;
        if (!self->hasBeenPickedup_) {
            // Compares squares to spare the root while waiting: at pickupDistance 3, a character 2
            // across and 2 up gives 8 against 9 and is near enough.
            if (distanceSq > self->pickupDistance_ * self->pickupDistance_) {
                co_await Engine::WaitFrames(1);
                continue;
            }
            // Set before the retreat, so that it plays once per arming.
            self->hasBeenPickedup_ = true;
            // Kept in a member so that KillRoutines can stop the retreat along with the flight
            // waiting on it.
            self->retreat_ = Engine::Routines::Start(*self, RetreatRoutine(self), {.killOnDisable = true});
            const bool ended = co_await self->retreat_;
            (void)ended;
            // Starts the loop over, because pickup and character have both moved during the
            // retreat.
            continue;
        }
        const float distance = std::sqrt(distanceSq);
        Engine::Vec2 direction{0.f, 0.f};
        // On top of the target the direction stays zero, which avoids a division by zero.
        if (distance >= 0.00001f) direction = {dx / distance, dy / distance};
        // Units per second that grow every step: the pickup closes in within a second or two.
        if (body) body->SetVelocity({direction.x * self->speed_, direction.y * self->speed_});
        // Added once per physics step: speed 2 with acceleration 0.5 gives 2, 2.5, then 3.
        self->speed_ += self->acceleration_;
        co_await Engine::WaitFrames(1);
    }
}

// Moves the pickup straight away from the character before the chase. From (3, 4) with the
// character at (0, 0) the length is 5 and the direction (0.6, 0.8), so a retraceDistance of 1 ends
// at (3.6, 4.8).
Engine::Routine Pickup::RetreatRoutine(Pickup* self) {
    const Engine::Vec3 start = self->object().position();
    const Player::Character* c = Foundation::FindCurrentCharacter().character;
    const Engine::Vec3 from = c ? c->object().position() : start;
    float ax = start.x - from.x;
    float ay = start.y - from.y;
    const float length = std::sqrt(ax * ax + ay * ay);
    if (length > 0.00001f) {
        ax /= length;
        ay /= length;
    } else {
        // With no character, or one standing exactly here, there is no direction, so only the
        // curve's lift moves the pickup.
        ax = 0.f;
        ay = 0.f;
    }
    const Engine::Vec3 end{start.x + ax * self->retraceDistance, start.y + ay * self->retraceDistance, 0.f};
    if (Engine::Object* beam = self->beamVfx.get()) beam->SetActive(false);
    if (Engine::Object* shadow = self->shadowSprite.get()) shadow->SetActive(false);
    // The loop below sets the position itself; leftover velocity would pull against it.
    if (Engine::Rigidbody* body = self->rb.get()) body->SetVelocity({0.f, 0.f});
    float elapsed = 0.f;
    while (elapsed < self->retraceTime) {
        elapsed += Engine::Time::deltaTime();
        const float t = self->retraceTime > 0.f ? elapsed / self->retraceTime : 1.f;
        const float s = Clamp01(t);
        const float lift = self->moveToPickerCurveY.keys.empty() ? 0.f : self->moveToPickerCurveY.Evaluate(t);
        self->object().SetPosition({start.x + (end.x - start.x) * s, start.y + (end.y - start.y) * s + lift, 0.f});
        co_await Engine::WaitFrames(1);
    }
}

void Pickup::ActivatePickupEffect(Engine::Object& picker) {
    if (effect_) effect_->ActivatePickupEffect(picker, expPoints_, rozuvov_);
}

void Pickup::OnTriggerEnter(Engine::Collider& other) {
    // A null data_ means the drop has been collected already, so a second collider touching it in
    // the same moment has no effect.
    if (!data_ || isFiltered_ || !other.isTrigger()) return;
    Engine::Object& picker = other.object();
    // With no room the drop stays armed, and a later contact can still collect it.
    if (!picker.CompareTag(Foundation::Settings::playerTag) || IsInventoryFull()) return;
    // Collected once: the effect below may move or switch off the picker's colliders.
    const DropData* data = data_;
    data_ = nullptr;
    ActivatePickupEffect(picker);
    if (data->impactEffect) data->impactEffect->PlayImpactVfx(object().position());
    if (pickedInInventory_ && item_) {
        Engine::Handle<InventoryUnit> picked;
        if (const InventoryUnit* unit = AsUnit(item_.get())) {
            InventoriesManager& inventories = InventoriesManager::Instance();
            if (!inventories.AddItem(*unit, data->pickQuantity))
                Engine::Log::Error("Pickup {} found no room in any inventory.", data->dropId);
            // The handle points at the shared definition, not at a stack in the bag, so listeners
            // must not change it; the cast is there only because Handle takes a non-const object.
            picked = Engine::Handle<InventoryUnit>(const_cast<InventoryUnit*>(unit));
        }
        // Raised with an empty handle when the item is not an InventoryUnit.
        GameStaticEvents::InvokeLootPickedEvent(picked);
    }
    object().SetActive(false);
}

}  // namespace Duskreach::Items
