/*
 * Carries the steps every named effect shares on its way from designer data to a running
 * component. ReadCommon fills the text key and the impact address, MakeObject creates the object
 * that holds the component, and Announce tells the rest of the game about it. The card and the
 * impact are cached in the asset, so later installs use them again.
 */
#include "set_effects/set_effect_asset.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "gear/gear_component.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

namespace Duskreach::SetEffects {

// The card is owned by the asset and Announce passes on its address, so it is kept as long as the
// identifier stays the same. The type is not compared: a second call with the same identifier
// returns the card with its first type.
const SetEffectCard& SetEffectAsset::Card(const std::string& identifier, Passives::PassiveType type) const {
    if (!card_ || card_->passiveName != identifier) {
        card_ = std::make_shared<SetEffectCard>();
        card_->passiveName = identifier;
        card_->passiveID = name;
        card_->passiveType = type;
    }
    return *card_;
}

void SetEffectAsset::ReadCommon(const Engine::Json& data) {
    Engine::JsonDetail::ReadMember(data, "descriptionKey", descriptionKey);
    Engine::JsonDetail::ReadMember(data, "look", look);
}

void SetEffectAsset::LoadLook(SetEffectLook& into) const {
    if (!lookTried_) {
        // Set before the search, so an address that finds nothing is not searched for again at the
        // next install.
        lookTried_ = true;
        SetEffectLook found;
        found.address = look;
        found.Load();
        lookEffect_ = found.effect();
    }
    into.Use(lookEffect_);
}

bool SetEffectAsset::InRun() { return Foundation::Utils::InRunScene(); }

Engine::Object* SetEffectAsset::MakeObject(Engine::Object& user, const char* objectName) {
    if (!user.GetComponent<Player::Character>()) {
        Engine::Log::Error("Character component not found on user");
        return nullptr;
    }
    // The user itself is the parent when it has no gear component or that component has no anchor.
    Engine::Object* parent = &user;
    if (const Gear::GearComponent* gear = user.GetComponent<Gear::GearComponent>())
        if (Engine::Object* anchor = gear->GearComponentsAnchor()) parent = anchor;
    Engine::Object& object = user.world().CreateObject(objectName, parent);
    object.SetLocalPosition({});
    return &object;
}

void SetEffectAsset::Announce(Passives::IPassiveDisplayable* display, Gear::IGearSetRemovable* effect, const SetEffectCard& card,
                              bool registerFirst) const {
    using Foundation::GameStaticEvents;
    if (registerFirst) GameStaticEvents::InvokeGearSetActivatedEvent(effect);
    GameStaticEvents::InvokePassiveDisplayEvent(display, &card);
    if (!registerFirst) GameStaticEvents::InvokeGearSetActivatedEvent(effect);
}

}  // namespace Duskreach::SetEffects
