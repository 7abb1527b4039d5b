/*
 * Animates one element icon. InitializeElement dresses the renderer, SpawnElement plays the entry
 * and leads into IdleElement, and the two despawn methods play an exit that ends in
 * DisableElement. Shader values go through one cached property block, and at most one sequence is
 * kept, with the idle spin in a tween of its own.
 */
#include "combat/element_holder.h"

#include "combat/element.h"
#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/flow/tweens.h"

namespace Duskreach::Combat {

using Engine::Ease;
using Engine::Tweens;

void ElementHolder::OnCreate() {
    if (!sR) sR = object().GetComponent<Engine::SpriteRenderer>();
    // The ids start at 0, so they must be resolved here before a glow or hit value is set.
    glow_ = GlowId();
    globalGlow_ = GlobalGlowId();
    hitBlend_ = HitBlendId();
    hitGlow_ = HitGlowId();
}

void ElementHolder::InitializeElement(const Element& element) {
    Engine::SpriteRenderer* renderer = sR.get();
    if (!renderer) return;
    Engine::Sprite icon;
    icon.name = element.elementIcon.empty() ? "ElementIcon" : element.elementIcon;
    icon.shape = Engine::Shape::Circle;
    icon.color = element.elementColor;
    // A loaded asset replaces the whole sprite, including the circle and tint set above. If the
    // asset is missing or fails to load, the tinted circle stays.
    if (!element.elementIcon.empty() && Engine::Assets::Exists(element.elementIcon))
        if (const Engine::Asset* asset = Engine::Assets::Load(element.elementIcon).result())
            icon = Engine::SpriteFromJson(asset->data);
    renderer->SetSprite(icon);
    auto material = std::make_shared<Engine::Material>(element.elementMaterial.empty() ? "ElementIcon" : element.elementMaterial);
    renderer->SetMaterial(std::move(material));
    // Takes over the renderer's present values, because SetProperty writes the whole block back
    // and not just the one value.
    renderer->GetPropertyBlock(propertyBlock_);
}

void ElementHolder::SetProperty(int id, float value) {
    propertyBlock_.SetFloat(id, value);
    if (Engine::SpriteRenderer* renderer = sR.get()) renderer->SetPropertyBlock(propertyBlock_);
}

void ElementHolder::SetStandardGlow() {
    // These two values are also where the glow tweens of ReactionDespawnElement start, so change
    // them together or the flare will jump.
    UpdateGlowValue(1.2f);
    UpdateGlobalGlow(1.f);
}

void ElementHolder::SetScale(float s) { object().SetLocalScale({s, s, s}); }

Engine::Tween ElementHolder::Float(int id, float from, float to, float duration, Ease ease) {
    // The tween can outlive this component, so its callback goes through a handle instead of
    // capturing this.
    Engine::Handle<ElementHolder> self(this);
    return Tweens::FromTo(from, to, duration, [self, id](float v) {
        if (ElementHolder* h = self.get()) h->SetProperty(id, v);
    }, {.ease = ease, .owner = object()});
}

Engine::Tween ElementHolder::Scale(float from, float to, float duration) {
    Engine::Handle<ElementHolder> self(this);
    return Tweens::FromTo(from, to, duration, [self](float v) {
        if (ElementHolder* h = self.get()) h->SetScale(v);
    }, {.ease = Ease::InQuad, .owner = object()});
}

Engine::Tween ElementHolder::Spin(float from, float to, float duration, int loops) {
    Engine::Handle<Engine::Object> node(object());
    return Tweens::FromTo(from, to, duration, [node](float z) {
        if (Engine::Object* o = node.get()) o->SetLocalRotationZ(z);
    }, {.ease = Ease::Linear, .loops = loops, .loopType = Engine::LoopType::Restart, .owner = node});
}

void ElementHolder::Replace(Engine::Sequence sequence) {
    // Stops the earlier sequence, so that two of them do not drive the same scale and rotation.
    // This matters because one application raises the reactant event twice and so calls
    // SpawnElement twice in a row.
    sequence_.Kill();
    sequence_ = sequence;
}

void ElementHolder::SpawnElement() {
    SetStandardGlow();
    Engine::Sequence s = Tweens::CreateSequence({.owner = object()});
    // The icon overshoots to 0.5 by 0.333 s, then settles at the idle scale by 0.333 + 0.112 =
    // 0.445 s, as the spin ends. The hit flash peaks at 0.111 s and is gone by 0.444 s.
    s.Append(Spin(0.f, kEndRotation, 0.445f))
        .Join(Scale(0.f, 0.5f, 0.333f))
        .Join(Float(hitBlend_, 0.f, 1.f, 0.111f))
        .Insert(0.111f, Float(hitBlend_, 1.f, 0.f, 0.333f))
        .Insert(0.333f, Scale(0.5f, kIdleScale, 0.112f));
    Engine::Handle<ElementHolder> self(this);
    s.OnComplete([self] {
        if (ElementHolder* h = self.get()) h->IdleElement();
    });
    Replace(s);
}

void ElementHolder::IdleElement() {
    SetScale(kIdleScale);
    // Clears any remaining hit flash, since this method is public and can be called without the
    // spawn sequence.
    UpdateHitBlendValue(0.f);
    idleTween_.Kill();
    idleTween_ = Spin(0.f, kEndRotation, 4.f, 2);
}

void ElementHolder::DespawnElement() {
    idleTween_.Kill();
    Engine::Sequence s = Tweens::CreateSequence({.owner = object()});
    // Roughly the entry in reverse: a swell from the idle scale to 0.5 in 0.112 s, then a shrink
    // to nothing by 0.444 s, while the flash peaks at 0.333 s.
    s.Append(Spin(kEndRotation, 0.f, 0.445f))
        .Join(Float(hitBlend_, 0.f, 1.f, 0.333f))
        .Join(Scale(kIdleScale, 0.5f, 0.112f))
        .Insert(0.333f, Float(hitBlend_, 1.f, 0.f, 0.111f))
        .Insert(0.111f, Scale(0.5f, 0.f, 0.333f));
    Engine::Handle<ElementHolder> self(this);
    s.OnComplete([self] {
        if (ElementHolder* h = self.get()) h->DisableElement();
    });
    Replace(s);
}

void ElementHolder::ReactionDespawnElement() {
    idleTween_.Kill();
    SetStandardGlow();
    Engine::Sequence s = Tweens::CreateSequence({.owner = object()});
    // Two phases: up to 0.222 s the icon swells and hit glow rises to 1; then, for 0.278 s, it
    // shrinks while the glows flare, ending with the spin at 0.5 s. Each second-phase tween starts
    // at the value the first phase or SetStandardGlow left.
    s.Append(Spin(kEndRotation, 0.f, 0.5f))
        .Join(Float(hitBlend_, 0.f, 1.f, 0.5f))
        .Join(Scale(kIdleScale, 0.5f, 0.222f))
        .Join(Float(hitGlow_, 0.f, 1.f, 0.222f))
        .Insert(0.222f, Scale(0.5f, 0.f, 0.278f))
        .Join(Float(glow_, 1.2f, 2.4f, 0.278f))
        .Join(Float(globalGlow_, 1.f, 4.f, 0.278f))
        .Join(Float(hitGlow_, 1.f, 16.f, 0.278f));
    Engine::Handle<ElementHolder> self(this);
    s.OnComplete([self] {
        if (ElementHolder* h = self.get()) h->DisableElement();
    });
    Replace(s);
}

void ElementHolder::DisableElement() {
    // Both tweens are stopped before the object is hidden, so neither is left running on an
    // inactive icon.
    idleTween_.Kill();
    sequence_.Kill();
    object().SetActive(false);
}

}  // namespace Duskreach::Combat
