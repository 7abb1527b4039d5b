/*
 * Fills an enemy look from JSON on top of the defaults already in the object, so designer data
 * need only list what differs. Vectors go through one counted reader that the two- and three-part
 * overloads wrap. Malformed vectors stop the read with an exception, whereas a sound address that
 * does not exist is logged and costs only that sound.
 */
#include "enemies/enemy_prefab_config.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "foundation/shared/resource_json.h"
#include "foundation/resources/sound_effect_so.h"

namespace Duskreach::Enemies {

namespace {

// A missing or null member leaves the output untouched. The length is checked before the first
// write, so an array of the wrong size changes nothing.
void ReadVec(const Engine::Json& json, const char* name, float* out, int count) {
    auto it = json.find(name);
    if (it == json.end() || it->is_null()) return;
    if (!it->is_array() || static_cast<int>(it->size()) != count)
        throw Engine::JsonError(name, "expected an array of " + std::to_string(count) + " numbers");
    for (int i = 0; i < count; ++i) out[i] = (*it)[static_cast<std::size_t>(i)].get<float>();
}
void ReadVec(const Engine::Json& json, const char* name, Engine::Vec2& v) {
    // Starts from the current value, because the result is written back even when the member is
    // missing: without "figureSize" the default 0.7 by 0.9 goes in and comes out again.
    float f[2]{v.x, v.y};
    ReadVec(json, name, f, 2);
    v = {f[0], f[1]};
}
void ReadVec(const Engine::Json& json, const char* name, Engine::Vec3& v) {
    float f[3]{v.x, v.y, v.z};
    ReadVec(json, name, f, 3);
    v = {f[0], f[1], f[2]};
}
void ReadSound(const Engine::Json& json, const char* name, std::shared_ptr<const Foundation::SoundEffectSO>& sound) {
    std::string address;
    Engine::JsonDetail::ReadMember(json, name, address);
    if (address.empty()) return;
    if (!Engine::Assets::Exists(address)) {
        Engine::Log::Error("Enemy look: no sound at {}", address);
        return;
    }
    sound = Engine::Assets::Load(address).As<Foundation::SoundEffectSO>();
}

}  // namespace

void from_json(const Engine::Json& json, EnemyPrefabConfig& c) {
    using Engine::JsonDetail::ReadMember;
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "shape", c.shape);
    ReadVec(json, "figureSize", c.figureSize);
    Foundation::ResourceJson::ReadColor(json, "figureColor", c.figureColor);
    ReadVec(json, "prefabScale", c.prefabScale);
    ReadVec(json, "statusOffset", c.statusOffset);
    ReadVec(json, "hitBoxesScale", c.hitBoxesScale);
    ReadVec(json, "shadowScale", c.shadowScale);
    ReadVec(json, "shadowOffset", c.shadowOffset);
    ReadMember(json, "rigidbodyMass", c.rigidbodyMass);
    ReadMember(json, "bossBody", c.bossBody);
    ReadVec(json, "capsuleColliderSize", c.capsuleColliderSize);
    ReadMember(json, "circleColliderRadius", c.circleColliderRadius);
    // Without this object the rig keeps its defaults, and inside it each member can be left out on
    // its own.
    if (auto it = json.find("enemyColliders"); it != json.end() && it->is_object()) {
        ReadMember(*it, "meleeReach", c.enemyColliders.meleeReach);
        ReadMember(*it, "meleeRadius", c.enemyColliders.meleeRadius);
        ReadVec(*it, "firePoint", c.enemyColliders.firePoint);
        ReadMember(*it, "damage", c.enemyColliders.damage);
    }
    ReadSound(json, "deathSfx", c.deathSfx);
    ReadSound(json, "hitSfx", c.hitSfx);
    ReadSound(json, "critHitSfx", c.critHitSfx);
}

}  // namespace Duskreach::Enemies
