#pragma once
// One element icon over an entity: it spins in when its element lands, idles while it stays, and
// spins back out when the element goes, or flares and vanishes when the elements react.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/flow/tween.h"

namespace Duskreach::Engine {
class SpriteRenderer;
}

namespace Duskreach::Combat {

class Element;

class ElementHolder : public Engine::Component {
public:
    // The renderer drawing the icon; looked up on the object on creation when not set.
    Engine::Handle<Engine::SpriteRenderer> sR;

    static constexpr float kEndRotation = 360.f;
    static constexpr float kIdleScale = 0.4f;

    // The icon and material of the element (a circle in the element's colour when it names no
    // icon asset).
    void InitializeElement(const Element& element);
    void SpawnElement();
    void IdleElement();
    void DespawnElement();
    void ReactionDespawnElement();
    void DisableElement();
    void SetStandardGlow();
    void UpdateHitBlendValue(float value) { SetProperty(hitBlend_, value); }
    void UpdateGlowValue(float value) { SetProperty(glow_, value); }
    void UpdateHitGlowValue(float value) { SetProperty(hitGlow_, value); }
    void UpdateGlobalGlow(float value) { SetProperty(globalGlow_, value); }

    float Property(int id) const { return propertyBlock_.GetFloat(id); }
    static int GlowId() { return Engine::Shader::PropertyToID("_Glow"); }
    static int HitBlendId() { return Engine::Shader::PropertyToID("_HitEffectBlend"); }
    static int HitGlowId() { return Engine::Shader::PropertyToID("_HitEffectGlow"); }
    static int GlobalGlowId() { return Engine::Shader::PropertyToID("_GlobalGlow"); }

protected:
    void OnCreate() override;

private:
    void SetProperty(int id, float value);
    void SetScale(float s);
    Engine::Tween Float(int id, float from, float to, float duration, Engine::Ease ease = Engine::Ease::InQuad);
    Engine::Tween Scale(float from, float to, float duration);
    Engine::Tween Spin(float from, float to, float duration, int loops = 1);
    void Replace(Engine::Sequence sequence);

    Engine::Tween idleTween_;
    Engine::Tween sequence_;
    int glow_ = 0;
    int globalGlow_ = 0;
    int hitBlend_ = 0;
    int hitGlow_ = 0;
    Engine::MaterialPropertyBlock propertyBlock_;
};

}  // namespace Duskreach::Combat
