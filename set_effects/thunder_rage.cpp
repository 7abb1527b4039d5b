/*
 * Runs a timed rage that turns basic attacks into chained lightning. OnActionChained starts Rage
 * when the chain is long enough; Rage gives the buff, raises thunderRageActive_ and counts down.
 * While that flag is up, OnAutoAttack picks targets through AcquireTargets and starts a Lightning
 * routine, which strikes them one after another. Lightning does not look at the flag, so one
 * already on its way finishes even if the rage ends first.
 */
#include "set_effects/thunder_rage.h"

#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

namespace Duskreach::SetEffects {

namespace {
// Left squared to save the square root, so the result must be compared with squared distances.
float SquaredDistance(Engine::Vec3 a, Engine::Vec3 b) {
    const Engine::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}
}  // namespace

void GearSetThunderRage::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearThunderRageComponent>(user, "GearThunderRageComponent");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Timer));
}

std::string GearSetThunderRage::GetDescription() const {
    // The text gives the range in hundredfold, so 4 reads as 400. The search range between jumps
    // is not part of it.
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), actionStacksActivation, thunderRageDuration,
                                 targetsNr, range * 100.f) +
           "\n" + shockDamage.GetDescription() + thunderRageBuff.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetThunderRage::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetThunderRage>();
    asset->ReadCommon(data);
    ReadMember(data, "actionStacksActivation", asset->actionStacksActivation);
    ReadMember(data, "shockDamage", asset->shockDamage);
    ReadMember(data, "thunderRageDuration", asset->thunderRageDuration);
    ReadMember(data, "thunderRageBuff", asset->thunderRageBuff);
    ReadMember(data, "targetsNr", asset->targetsNr);
    ReadMember(data, "range", asset->range);
    ReadMember(data, "searchRange", asset->searchRange);
    return asset;
}

void GearThunderRageComponent::InitializeComponent(const GearSetThunderRage& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    actionStacksActivation_ = asset.actionStacksActivation;
    shockDamage_ = asset.shockDamage;
    thunderRageDuration_ = asset.thunderRageDuration;
    thunderRageBuff_ = asset.thunderRageBuff;
    targetsNr_ = asset.targetsNr;
    range_ = asset.range;
    searchRange_ = asset.searchRange;
    // Room for 16 targets up front, so usual attacks do not allocate while filling the list.
    scratch_.reserve(16);
    Keep(Foundation::GameStaticEvents::OnActionChained.Subscribe(this, &GearThunderRageComponent::OnActionChained));
    if (Player::Character* c = character())
        if (Combat::CombatEvents* events = c->combatEvents.get())
            Keep(events->OnAutoAttack.Subscribe(this, &GearThunderRageComponent::OnAutoAttack));
}

void GearThunderRageComponent::OnActionChained(int stacks) {
    // With an activation of 20, a chain of 19 does nothing and one of 20 starts the rage. Longer
    // chains during a rage neither restart nor extend it.
    if (stacks < actionStacksActivation_ || thunderRageActive_) return;
    rageRoutine_.Kill();
    rageRoutine_ = Engine::Routines::Start(*this, Rage(this));
}

Engine::Routine GearThunderRageComponent::Rage(Engine::Handle<GearThunderRageComponent> self) {
    self->thunderRageActive_ = true;
    if (Player::Character* c = self->character()) self->thunderRageBuff_.ActivateEffects(c);
    self->currentTimer_ = self->thunderRageDuration_;
    // The handle is tested before the timer, since the component can be destroyed while the
    // routine waits for a frame.
    while (self && self->currentTimer_ > 0.f) {
        co_await Engine::NextFrame();
        if (self) self->currentTimer_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    self->currentTimer_ = 0.f;
    self->thunderRageActive_ = false;
}

// Works in two passes: the first finds the nearest living enemy within range as the starting
// point, and the second goes through the enemies in list order, taking each one within searchRange
// of the last point. Take enemies listed at distances 1, 3, 5 and 9 on a line, with range 4 and
// searchRange 2.5. The first three are taken in steps of 2, even though 5 lies beyond the range,
// and the one at 9 is 4 away from the last and stays out.
void GearThunderRageComponent::AcquireTargets(Engine::Vec3 centre, float range, float searchRange, int count,
                                              std::vector<Combat::EnemyEntity*>& into) {
    into.clear();
    if (count <= 0) return;
    const Passives::AliveEnemies alive;
    Combat::EnemyEntity* first = nullptr;
    // Starting at the squared range makes the search for the nearest also the range test. An enemy
    // at exactly that distance does not qualify.
    float best = range * range;
    for (Combat::EnemyEntity* enemy : alive) {
        if (!Alive(enemy)) continue;
        const float d = SquaredDistance(enemy->object().position(), centre);
        if (d < best) {
            best = d;
            first = enemy;
        }
    }
    // Nobody close enough to start from means no chain, and the caller sees an empty list.
    if (!first) return;
    Engine::Vec3 point = first->object().position();
    const float reach = searchRange * searchRange;
    for (Combat::EnemyEntity* enemy : alive) {
        if (static_cast<int>(into.size()) >= count) break;
        if (!Alive(enemy)) continue;
        if (SquaredDistance(enemy->object().position(), point) <= reach) {
            into.push_back(enemy);
            // The next distance is measured from this enemy, which lets the chain travel away from
            // the player.
            point = enemy->object().position();
        }
    }
}

void GearThunderRageComponent::OnAutoAttack(int, Engine::Vec3, float, bool) {
    if (!thunderRageActive_) return;
    AcquireTargets(object().position(), range_, searchRange_, targetsNr_, scratch_);
    if (scratch_.empty()) return;
    // Enemies can disappear during the jumps, so the raw pointers become handles before the
    // routine outlives this call.
    std::vector<Engine::Handle<Combat::EnemyEntity>> targets(scratch_.begin(), scratch_.end());
    Engine::Routines::Start(*this, Lightning(this, std::move(targets), SkillDamageCopy(shockDamage_, playerStats())));
}

// Targets and parameters are taken by value, so the routine owns them across its waits. References
// would dangle once OnAutoAttack returns.
Engine::Routine GearThunderRageComponent::Lightning(Engine::Handle<GearThunderRageComponent> self,
                                                    std::vector<Engine::Handle<Combat::EnemyEntity>> targets, Combat::DamageParameters param) {
    for (const Engine::Handle<Combat::EnemyEntity>& target : targets) {
        // The wait comes before each strike, the first included, so four targets are hit at
        // roughly 0.05, 0.10, 0.15 and 0.20 seconds.
        co_await Engine::WaitSeconds(GearSetThunderRage::kJumpTime);
        if (!self) co_return;
        // The line reached an enemy that may have died on the way: it passes on.
        if (Combat::EnemyEntity* enemy = target.get(); Alive(enemy)) {
            self->look.Play(enemy->object().position());
            // A strike that deals nothing is not counted, and the handle is tested again because
            // the hit may have ended the component.
            if (const int dealt = Strike(param, self->playerStats(), *enemy, Player::PassiveCategory::None); dealt && self) self->Count(dealt);
        }
    }
}

std::string GearThunderRageComponent::GetDescription() {
    sb_ = Engine::Format(Foundation::Utils::LocalizeString("GS_ThunderRage_01", "Table_GearSets"), actionStacksActivation_, thunderRageDuration_,
                         targetsNr_, range_ * 100.f);
    sb_ += '\n';
    sb_ += TotalLines("\n{1}: <color=#53B9FF>{0}</color>");
    return sb_;
}

}  // namespace Duskreach::SetEffects
