/*
 * Counts living enemies within a radius of the player and turns the count into stat changes. The
 * asset installs and fills the component, which starts the Detect loop; that loop either rescales
 * the boosts through Replace or switches them together with PutOn and TakeOff. statChanges_ keeps
 * the exact changes now applied, so what is deducted later matches what was added. Death stops the
 * loop and revival starts a new one.
 */
#include "set_effects/nearby_enemies.h"

#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

namespace Duskreach::SetEffects {

void GearSetNearbyEnemies::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearNearbyEnemiesComponent>(user, passiveName.c_str());
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(passiveName, Passives::PassiveType::Stacking));
}

// Stackable mode has a text of its own without the threshold; otherwise increasing picks between
// two texts. A radius of 3 is printed as 300.
std::string GearSetNearbyEnemies::Describe(const std::vector<Combat::StatBoost>& boosts, bool stackable, bool increasing, int threshold,
                                           float radius) {
    using Foundation::Utils;
    std::string text = stackable ? Engine::Format(Utils::LocalizeString("GS_EnemiesNearby_01", "Table_GearSets"), radius * 100.f)
                                 : Engine::Format(Utils::LocalizeString(increasing ? "GS_EnemiesNearby_02" : "GS_EnemiesNearby_03", "Table_GearSets"),
                                                  threshold, radius * 100.f);
    text = "\n" + text + "\n";
    for (const Combat::StatBoost& boost : boosts) {
        // The two regen stats are printed as whole amounts per second, other stats with one
        // decimal and a percent sign: 3 gives +3/s, 12.5 gives +12.5%.
        const bool perSecond = boost.stat == Combat::Stats::MP_REGEN || boost.stat == Combat::Stats::HP_REGEN;
        text += Engine::Format("{0}: <color={1}>{2}</color>\n", Foundation::GetStatText(boost.stat, Utils::StatPercentage(boost.stat)),
                               Utils::HexFromValue(boost.boostValue, "#FFFFFF", "#FFB51F", "#D20003"),
                               Engine::Format(perSecond ? "{0:+#;-#;0}/s" : "{0:+0.0;-0.0;0.0}%", boost.boostValue));
    }
    return text;
}

std::string GearSetNearbyEnemies::GetDescription() const { return Describe(statBoosts, stackable, increasingCount, enemiesNearby, radius); }

std::shared_ptr<const Gear::GearSetAbility> GearSetNearbyEnemies::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetNearbyEnemies>();
    asset->ReadCommon(data);
    ReadMember(data, "passiveName", asset->passiveName);
    ReadMember(data, "statBoosts", asset->statBoosts);
    ReadMember(data, "stackable", asset->stackable);
    ReadMember(data, "increasingCount", asset->increasingCount);
    ReadMember(data, "enemiesNearby", asset->enemiesNearby);
    ReadMember(data, "radius", asset->radius);
    return asset;
}

// Settings are copied ahead of the town check, so GetDescription has its values in town too.
// Outside a run scene the loop may still count, but inRun_ keeps Replace and TakeOff from touching
// the stats.
void GearNearbyEnemiesComponent::InitializeComponent(const GearSetNearbyEnemies& asset) {
    statBoosts_ = asset.statBoosts;
    enemiesNearby_ = asset.enemiesNearby;
    radius_ = asset.radius;
    increasingCount_ = asset.increasingCount;
    stackable_ = asset.stackable;
    if (Foundation::Utils::InTownScene()) return;
    inRun_ = Foundation::Utils::InRunScene();
    character_ = Foundation::Utils::Character();
    buffApplied_ = false;
    for (const Combat::StatBoost& boost : statBoosts_) statChanges_[boost.stat];
    Keep(Foundation::GameStaticEvents::OnGameEvent.Subscribe(this, &GearNearbyEnemiesComponent::OnGameEvent));
    detection_ = Engine::Routines::Start(*this, Detect(this));
}

void GearNearbyEnemiesComponent::OnGameEvent(std::string_view message) {
    if (message == Foundation::Settings::characterDeath) {
        detection_.Kill();
    } else if (message == Foundation::Settings::characterRevive) {
        // Killing first prevents two loops at once. buffApplied_ outlives the loop, so in
        // threshold mode the new one knows whether the boosts are already on.
        detection_.Kill();
        detection_ = Engine::Routines::Start(*this, Detect(this));
    }
}

// Swaps the stat's applied change for a new one. With a boost of 5, going from two enemies to
// three deducts the stored 10 and adds 15. Two boosts on one stat would share the entry and the
// second would push out the first, hence the rule that a stat is listed once.
void GearNearbyEnemiesComponent::Replace(const Combat::StatBoost& boost, float amount) {
    Combat::EntityStats* stats = playerStats();
    if (!inRun_ || !stats) return;
    std::vector<Combat::StatChange>& applied = statChanges_[boost.stat];
    if (applied.size() == 1) {
        stats->DeductStackableStatChange(applied.back());
        applied.pop_back();
    }
    applied.emplace_back(boost.stat, amount, 0.f);
    stats->AddStackableStatChange(applied.back());
}

void GearNearbyEnemiesComponent::PutOn() {
    for (const Combat::StatBoost& boost : statBoosts_) Replace(boost, boost.boostValue);
}

// Deducts the stored change, not boostValue, because in stackable mode the applied amount is a
// multiple of it. Stats with nothing applied are skipped, so a repeated call takes nothing more.
void GearNearbyEnemiesComponent::TakeOff() {
    Combat::EntityStats* stats = playerStats();
    if (!inRun_ || !stats) return;
    for (const Combat::StatBoost& boost : statBoosts_) {
        std::vector<Combat::StatChange>& applied = statChanges_[boost.stat];
        if (applied.empty()) continue;
        stats->DeductStackableStatChange(applied.back());
        applied.pop_back();
    }
}

Engine::Routine GearNearbyEnemiesComponent::Detect(Engine::Handle<GearNearbyEnemiesComponent> self) {
    int lastCount = 0;
    const float squaredRadius = self->radius_ * self->radius_;
    while (self) {
        self->nearbyCount_ = 0;
        int count = 0;
        bool anyAlive = false;
        {
            // The list has its own block so that it is gone before the wait below and built afresh
            // in the next pass.
            const Passives::AliveEnemies alive;
            Player::Character* c = self->character();
            for (Combat::EnemyEntity* enemy : alive) {
                if (!Alive(enemy)) continue;
                anyAlive = true;
                if (!c) continue;
                const Engine::Vec3 d = enemy->object().position() - c->object().position();
                // Height counts too, and an enemy exactly at the radius is outside.
                if (d.x * d.x + d.y * d.y + d.z * d.z < squaredRadius) ++count;
            }
        }
        self->nearbyCount_ = count;
        if (self->stackable_) {
            if (count != lastCount) {
                for (const Combat::StatBoost& boost : self->statBoosts_) self->Replace(boost, static_cast<float>(count) * boost.boostValue);
                lastCount = count;
            }
        } else {
            // Without anyAlive the at-or-below mode would be on with no enemies left, since 0 is
            // below the threshold. With a threshold of 3, one living enemy far outside the radius
            // gives a count of 0 and turns the boosts on.
            const bool wanted = anyAlive && (self->increasingCount_ ? count >= self->enemiesNearby_ : count <= self->enemiesNearby_);
            if (wanted && !self->buffApplied_) {
                self->PutOn();
                self->buffApplied_ = true;
            } else if (!wanted && self->buffApplied_) {
                self->TakeOff();
                self->buffApplied_ = false;
            }
        }
        co_await Engine::WaitSeconds(kDetectionInterval);
    }
}

// The loop stops first, or a later pass could put the boosts back on.
void GearNearbyEnemiesComponent::UndoEffect() {
    detection_.Kill();
    TakeOff();
    buffApplied_ = false;
}

std::string GearNearbyEnemiesComponent::GetDescription() {
    sb_ = GearSetNearbyEnemies::Describe(statBoosts_, stackable_, increasingCount_, enemiesNearby_, radius_);
    return sb_;
}

}  // namespace Duskreach::SetEffects
