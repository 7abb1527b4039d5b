/*
 * Plays an impact from designer data, reads that data from JSON and loads the shared asset by
 * address. Visual and sound are independent halves of PlayImpactVfx: a missing pool or an empty
 * clip in one does not hold back the other.
 */
#include "combat/impact_effect_so.h"

#include "combat/impact_effect.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/audio/sound_effect_manager.h"

namespace Duskreach::Abilities {

void ImpactEffectSO::PlayImpactVfx(Engine::Vec3 position) const {
    if (hasImpactVfx && !impactVfxPoolKey.empty())
        if (Foundation::PoolManager* pools = Foundation::PoolManager::Instance())
            if (Engine::Component* pooled = pools->GetFromPool(impactVfxPoolKey, position)) {
                // Size and colours go on before activation, so the visual does not appear in the
                // look of its last use. A pooled object without an ImpactEffect is still switched
                // on, as it is.
                if (auto* vfx = pooled->object().GetComponent<ImpactEffect>()) vfx->InitializeImpactEffects(*this);
                pooled->object().SetActive(true);
            }
    // The optional is tested before its clip is read; a sound without a clip is skipped quietly.
    if (hasImpactSfx && impactSoundEffect && !impactSoundEffect->soundEffectClip.empty())
        if (Foundation::SoundEffectManager* sounds = Foundation::SoundEffectManager::Instance())
            sounds->PlaySoundEffect(&*impactSoundEffect);
}

void from_json(const Engine::Json& json, ImpactEffectSO& effect) {
    using Engine::JsonDetail::ReadMember;
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "hasImpactVfx", effect.hasImpactVfx);
    ReadMember(json, "impactVfxPoolKey", effect.impactVfxPoolKey);
    ReadMember(json, "sizeMin", effect.sizeMin);
    ReadMember(json, "sizeMax", effect.sizeMax);
    ReadMember(json, "hasImpactSfx", effect.hasImpactSfx);
    ReadMember(json, "impactSoundEffect", effect.impactSoundEffect);
    ReadMember(json, "changeModule", effect.changeModule);
    // Without the key, the colour the effect already has stands.
    if (auto it = json.find("startColor"); it != json.end()) Engine::ColorFromJson(*it, effect.startColor);
    ReadMember(json, "changeGradient", effect.changeGradient);
    // The first two entries are the ends of the gradient and further ones are ignored. If either
    // fails to parse, the existing gradient stays whole.
    if (auto it = json.find("gradient"); it != json.end() && it->is_array() && it->size() >= 2) {
        Engine::Color from, to;
        if (Engine::ColorFromJson((*it)[0], from) && Engine::ColorFromJson((*it)[1], to))
            effect.gradient = Engine::Gradient::Between(from, to);
    }
}

std::shared_ptr<const ImpactEffectSO> LoadImpactEffect(std::string_view address) {
    // Checked first so that a missing address becomes a logged null, which callers must be ready
    // for.
    if (!Engine::Assets::Exists(address)) {
        Engine::Log::Error("No impact effect at {}", address);
        return nullptr;
    }
    return Engine::Assets::Load(address).As<ImpactEffectSO>();
}

}  // namespace Duskreach::Abilities
