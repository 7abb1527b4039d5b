/*
 * Runs the figure through a small cycle: SetArchitectAvatar picks a look and starts the fade in,
 * Tick carries the fade and then the bob, and ResetArchitectAvatar starts the fade out that ends
 * in Hide. fade_ holds the direction and shown_ the progress, which ApplyAlpha multiplies into the
 * figure's and glow's colours. Setting, resetting and hiding all switch the trigger collider off;
 * the end of the fade in switches it on, so a half-shown figure does not report the player.
 */
#include "dungeon/architect_avatar.h"

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/color_ops.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/settings.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Dungeon {

namespace {

// Whatever a failed parse leaves in c is thrown away and the fallback returned whole.
Engine::Color Html(const std::string& text, Engine::Color fallback) {
    Engine::Color c = fallback;
    return Engine::ParseHtmlColor(text, c) ? c : fallback;
}

// A hue turn by t (0..1) of a colour, for the final floors' figure.
Engine::Color HueShift(Engine::Color c, float t) {
    // Rotates the colour as a vector around the grey axis, so greys stay as they are and t = 1
    // comes back to the start. Pure red at t = 1/3 turns 120 degrees: red becomes -0.5 + 0.5 = 0,
    // green 0.5 + 0.5 = 1 and blue -0.5 + 0.5 = 0, which is green. The clamp catches results that
    // leave 0..1.
    const float a = t * 6.2831853f, cs = std::cos(a), sn = std::sin(a);
    const float k = 0.57735f;  // the grey axis
    const float dot = (c.r + c.g + c.b) * k;
    auto rot = [&](float v, float u, float w) {
        return std::clamp(v * cs + (k * (w - u)) * sn + k * dot * (1.f - cs), 0.f, 1.f);
    };
    return {rot(c.r, c.g, c.b), rot(c.g, c.b, c.r), rot(c.b, c.r, c.g), c.a};
}

bool IsPlayerFeet(const Engine::Collider& other) {
    // Both tag and layer must match, so other colliders on the player's hitbox layer do not count
    // as feet.
    return other.CompareTag(Foundation::Settings::groundHitbox) && other.layer() == Engine::LayerMask::NameToLayer("PlayerHitbox");
}

}  // namespace

void ArchitectAvatar::OnCreate() {
    dictionary_.clear();
    for (const ArchitectAvatarData& d : architectAvatarData) {
        // Only the reward master is told apart by rarity. Every other role is stored under None,
        // whatever its entry says, and SetArchitectAvatar builds its key the same way. Of two
        // entries with one key the later wins.
        const Gear::Rarity key = d.type == ArchitectType::RewardMaster ? d.rarity : Gear::Rarity::None;
        dictionary_[{d.type, key}] = d;
    }
}

void ArchitectAvatar::OnDisable() {
    bouncing_ = false;
    cycling_ = false;
}

void ArchitectAvatar::SetArchitectAvatar(ArchitectType type, Gear::Rarity rarity) {
    // CreateArchitectAvatar assigns the looks after adding the component, so the table may still
    // be empty here and is built on first use.
    if (dictionary_.empty()) OnCreate();
    type_ = type;
    rarity_ = type == ArchitectType::RewardMaster ? rarity : Gear::Rarity::None;
    const auto it = dictionary_.find({type_, rarity_});
    robe_ = it != dictionary_.end() ? Html(it->second.robe, {0.5f, 0.5f, 0.6f, 1.f}) : Engine::Color{0.5f, 0.5f, 0.6f, 1.f};
    glow_ = it != dictionary_.end() ? Html(it->second.glow, Engine::Color::White()) : Engine::Color::White();
    if (Engine::Collider* c = architectCollider.get()) c->SetEnabled(false);
    bouncing_ = cycling_ = false;
    // A fade out still under way is abandoned with its callback. shown_ is kept, so the new fade
    // in goes on from the present alpha instead of jumping to zero.
    onFadedOut_ = nullptr;
    object().SetActive(true);
    fade_ = 1;
    ApplyAlpha();
}

void ArchitectAvatar::ResetArchitectAvatar(std::function<void()> onComplete) {
    bouncing_ = cycling_ = false;
    if (Engine::Collider* c = architectCollider.get()) c->SetEnabled(false);
    // With nothing to fade, the callback runs inside this call, before it returns; otherwise it
    // waits for the Tick that finishes the fade.
    if (!object().activeSelf() || shown_ <= 0.f) {
        Hide();
        if (onComplete) onComplete();
        return;
    }
    onFadedOut_ = std::move(onComplete);
    fade_ = -1;
}

void ArchitectAvatar::Hide() {
    fade_ = 0;
    shown_ = 0.f;
    bouncing_ = cycling_ = false;
    if (Engine::Collider* c = architectCollider.get()) c->SetEnabled(false);
    ApplyAlpha();
    object().SetActive(false);
}

void ArchitectAvatar::Tick() {
    const float dt = Engine::Time::deltaTime();
    if (fade_ != 0) {
        // A share of the whole fade: with fadeDuration 0.5 a frame of 0.1 s adds 0.2, so five such
        // frames finish it. A duration of zero or less finishes in one frame.
        const float step = fadeDuration > 0.f ? dt / fadeDuration : 1.f;
        shown_ = std::clamp(shown_ + static_cast<float>(fade_) * step, 0.f, 1.f);
        if (fade_ > 0 && shown_ >= 1.f) {
            fade_ = 0;
            if (Engine::Collider* c = architectCollider.get()) c->SetEnabled(true);
            // A player already standing where the figure appears is at it too, with no entry to
            // report it.
            if (onPlayerInRange) {
                const auto* circle = dynamic_cast<const Engine::CircleCollider*>(architectCollider.get());
                // The search covers the trigger's own radius; a collider of another shape falls
                // back to 1.
                const float radius = circle ? circle->radius() : 1.f;
                auto& physics = object().world().GetService<Engine::Physics>();
                for (Engine::Collider* other : physics.OverlapCircleAll(object().position().xy(), radius, Engine::LayerMask::GetMask({"PlayerHitbox"})))
                    if (other && IsPlayerFeet(*other)) {
                        onPlayerInRange(true);
                        break;
                    }
            }
            bouncing_ = true;
            bounceTime_ = 0.f;
            cycling_ = type_ == ArchitectType::Floor99Master;
        } else if (fade_ < 0 && shown_ <= 0.f) {
            // The callback is taken out first and called last. It may call SetArchitectAvatar for
            // the next role, and a Hide after that would switch the new figure off again.
            std::function<void()> done = std::move(onFadedOut_);
            onFadedOut_ = nullptr;
            Hide();
            if (done) done();
            return;
        }
    }
    if (bouncing_ && bounceDuration > 0.f) {
        bounceTime_ += dt;
        // There and back, linear, endlessly.
        const float phase = std::fmod(bounceTime_, 2.f * bounceDuration) / bounceDuration;
        const float t = phase <= 1.f ? phase : 2.f - phase;
        if (Engine::SpriteRenderer* sr = architectSR.get()) {
            Engine::Vec3 p = sr->object().localPosition();
            p.y = yPosStart + (yPosEnd - yPosStart) * t;
            sr->object().SetLocalPosition(p);
        }
    }
    ApplyAlpha();
}

void ArchitectAvatar::ApplyAlpha() {
    // Works on copies of the base colours, so neither alpha nor hue shift builds up from frame to
    // frame.
    Engine::Color robe = robe_, glow = glow_;
    if (cycling_ && bounceDuration > 0.f) {
        const float phase = std::fmod(bounceTime_, 2.f * bounceDuration) / bounceDuration;
        const float t = phase <= 1.f ? phase : 2.f - phase;
        robe = HueShift(robe, t);
        glow = HueShift(glow, t);
    }
    robe.a *= shown_;
    glow.a *= shown_ * 0.8f;
    if (Engine::SpriteRenderer* sr = architectSR.get()) sr->SetColor(robe);
    if (Engine::SpriteRenderer* sr = glowSR.get()) sr->SetColor(glow);
}

void ArchitectAvatar::OnTriggerEnter(Engine::Collider& other) {
    if (IsPlayerFeet(other) && onPlayerInRange) onPlayerInRange(true);
}

void ArchitectAvatar::OnTriggerExit(Engine::Collider& other) {
    if (IsPlayerFeet(other) && onPlayerInRange) onPlayerInRange(false);
}

ArchitectAvatar& CreateArchitectAvatar(Engine::Object& parent, std::vector<ArchitectAvatarData> looks) {
    Engine::World& world = parent.world();
    // Created inactive; SetArchitectAvatar is what activates it.
    Engine::Object& node = world.CreateObject("ArchitectAvatar", &parent, false);
    node.SetLayer(Engine::LayerMask::NameToLayer("Room"));
    auto& collider = node.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 1.4f, .isTrigger = true});
    Engine::Object& glow = world.CreateObject("Glow", &node);
    glow.SetLocalPosition({0.f, -0.55f, 0.f});
    auto& glowSR = glow.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "ArchitectGlow", .shape = Engine::Shape::Circle, .size = {1.8f, 0.7f}, .color = Engine::Color::White()},
        .sortingOrder = 4});
    Engine::Object& body = world.CreateObject("Figure", &node);
    auto& bodySR = body.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "ArchitectFigure", .shape = Engine::Shape::Circle, .size = {0.9f, 1.5f}, .color = Engine::Color::White()},
        .sortingOrder = 12});
    // The figure's hood, a ring over its head.
    Engine::Object& hood = world.CreateObject("Hood", &body);
    // A child of the figure, so it rides along with the bob, which moves only the figure's object
    // and leaves the glow on the ground.
    hood.SetLocalPosition({0.f, 0.55f, 0.f});
    hood.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = {.name = "ArchitectHood", .shape = Engine::Shape::Ring, .size = {0.7f, 0.7f}, .color = {1.f, 1.f, 1.f, 0.9f},
                   .ringThickness = 0.12f},
        .sortingOrder = 13});
    auto& avatar = node.AddComponent<ArchitectAvatar>();
    avatar.architectAvatarData = std::move(looks);
    avatar.architectSR = &bodySR;
    avatar.glowSR = &glowSR;
    avatar.architectCollider = &collider;
    return avatar;
}

}  // namespace Duskreach::Dungeon
