/*
 * Shows a warning circle through the installed shower or, without one, builds a ring object with a
 * growing disc inside. In the built version GeneratedTelegraph sits on the ring, scales the disc
 * each frame and destroys the ring object when the charge time is over. Callers keep only a
 * handle, which can outlive the telegraph, so Hide tests it first.
 */
#include "enemies/effects/strike_telegraph.h"

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/sprite_renderer.h"

#include <algorithm>

namespace Duskreach::Enemies::Effects {
namespace {

constexpr float kGroundTilt = 0.81915206f;

StrikeTelegraphs::Shower& CurrentShower() {
    static StrikeTelegraphs::Shower shower;
    return shower;
}

// Grows the inner disc toward the rim over the charge time, then removes the telegraph.
class GeneratedTelegraph : public Engine::Component {
public:
    Engine::Handle<Engine::SpriteRenderer> fill;
    float chargeTime = 0.f;

    // Static and working through a handle, since the telegraph can be destroyed while the routine
    // waits. For a charge of 1 second and frames of 0.4 the disc is drawn at 0, 0.4 and 0.8, and
    // at 1.2 the loop ends and the object goes.
    static Engine::Routine Fill(Engine::Handle<GeneratedTelegraph> self, float seconds) {
        float elapsed = 0.f;
        while (self && elapsed < seconds) {
            const float t = std::clamp(elapsed / seconds, 0.f, 1.f);
            if (self->fill) self->fill->object().SetLocalScale({t, t, 1.f});
            co_await Engine::NextFrame();
            // Tested again straight after the wait, before anything else touches the component.
            if (!self) co_return;
            elapsed += Engine::Time::deltaTime();
        }
        if (self) self->object().world().Destroy(self->object());
    }

protected:
    // The charge time is read here and not on creation because ShowGenerated fills the fields only
    // after AddComponent returns. Without a charge no routine starts, so nothing removes the
    // circle by itself.
    void OnStart() override {
        if (chargeTime > 0.f) Engine::Routines::Start(*this, Fill(this, chargeTime));
    }
};

}  // namespace

void StrikeTelegraphs::SetShower(Shower shower) { CurrentShower() = std::move(shower); }

Engine::ObjectHandle StrikeTelegraphs::Show(Engine::World& world, const TelegraphRequest& request) {
    if (CurrentShower()) return CurrentShower()(world, request);
    return ShowGenerated(world, request);
}

// Switches the object off and does not destroy it.
void StrikeTelegraphs::Hide(const Engine::ObjectHandle& telegraph) {
    if (Engine::Object* o = telegraph.get()) o->SetActive(false);
}

Engine::ObjectHandle StrikeTelegraphs::ShowGenerated(Engine::World& world, const TelegraphRequest& request) {
    Engine::Object& o = world.CreateObject("StrikeTelegraph");
    o.SetPosition({request.position.x, request.position.y, 0.f});
    // Radii under 0.05 are raised to it, so the circle keeps a size: radius 0 gives a diameter of
    // 0.1. A radius of 1 gives 2 across and, when tilted, about 1.64 high.
    const float d = std::max(request.radius, 0.05f) * 2.f;
    const Engine::Vec2 size{d, request.tilted ? d * kGroundTilt : d};
    o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "Telegraph", .shape = Engine::Shape::Ring, .size = size, .color = {0.95f, 0.25f, 0.15f, 0.8f},
                   .ringThickness = 0.12f},
        .sortingOrder = 3});
    Engine::Object& inner = world.CreateObject("Fill", &o);
    auto& fill = inner.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "TelegraphFill", .shape = Engine::Shape::Circle, .size = size, .color = {0.95f, 0.3f, 0.15f, 0.35f}},
        .sortingOrder = 2});
    auto& timer = o.AddComponent<GeneratedTelegraph>();
    timer.fill = &fill;
    timer.chargeTime = request.chargeTime;
    // The disc is as large as the ring, so its scale is the filled share: it starts at nothing
    // when charging and full when there is no charge.
    inner.SetLocalScale({request.chargeTime > 0.f ? 0.f : 1.f, request.chargeTime > 0.f ? 0.f : 1.f, 1.f});
    return o;
}

}  // namespace Duskreach::Enemies::Effects
