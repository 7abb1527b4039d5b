// A charge arms the enemy's body hitbox for its length: the player it runs into is hurt, the
// action ends on time, and a body that dies mid-charge ends nothing.
#include "enemies/contact/add_contact_damage_effect.h"

#include "abilities/ability_data.h"
#include "combat/contact_damage_dealer.h"
#include "combat/contact_damage_receiver.h"
#include "enemies/contact/contact_hitbox.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shape_colliders.h"
#include "enemies/enemy_fixture.h"
#include "support/log_capture.h"

namespace Duskreach::Enemies::Contact {
namespace {

// Sets a player that can be hurt by contact next to an enemy that does nothing by itself, and
// records each action end the enemy reports.
class ContactDamageTest : public Testing::EnemyFixture {
public:
    Enemy* enemy = nullptr;
    AddContactDamageEffect charge;
    std::vector<EnemyAction> ended;
    // Declared after the vector its callback writes to, so it is destroyed before that vector.
    Engine::Connection watching;

    ContactDamageTest() {
        Engine::Object& p = *player.object;
        p.SetLayer(Engine::LayerMask::NameToLayer("Player"));
        p.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.35f, .isTrigger = true});
        p.AddComponent<Combat::ContactDamageReceiver>();
        // With a radius of 0.35 the player's trigger spans x from 0.05 to 0.75. Nothing in the
        // tests moves either body, so the contact depends on this position.
        p.SetPosition({0.4f, 0.f, 0.f});
        enemy = &Spawn({}, {});
        // Only the step under test acts.
        Brain(*enemy).SetEnabled(false);
        watching = enemy->combatEvents->OnEnemyActionDurationEnded.Subscribe([this](EnemyAction a) { ended.push_back(a); });
        charge.contactCooldown = 0.5f;
        // The mask has to name the layer the player was put on above, or the charge would not find
        // it.
        charge.contactLayerMask = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Player"));
        charge.contactDamageDuration = 0.5f;
        charge.enemyAction = EnemyAction::Charge;
        charge.damageParameters = {.baseDamage = 20.f, .multiplier = 1.f};
    }
    // Returns how often the step completed before StartEffect came back. The callback refers to a
    // local counter, so this helper suits only a step that completes within the call.
    int Start() {
        int calls = 0;
        charge.StartEffect(std::make_shared<Abilities::AbilityData>(&enemy->object()), [&] { ++calls; });
        return calls;
    }
    const ContactHitbox& Hitbox() const { return *enemy->object().GetComponent<ContactHitbox>(); }
};

TEST_F(ContactDamageTest, AChargeHurtsWhatItTouchesAndEndsOnTime) {
    const int before = player.health->GetCurrentHp();
    EXPECT_EQ(Start(), 1) << "completion at once";
    EXPECT_TRUE(Hitbox().armed());
    const Combat::ContactDamageDealer* dealer = enemy->object().GetComponentInChildren<Combat::ContactDamageDealer>(true);
    ASSERT_NE(dealer, nullptr);
    // The damage has to be credited to the enemy's own stats, although the dealer may sit on a
    // child object.
    EXPECT_EQ(dealer->damageDealer(), enemy->object().GetComponent<Combat::EntityStats>());
    EXPECT_FLOAT_EQ(dealer->contactCooldown, 0.5f);
    Seconds(0.2f);
    const int afterTouch = player.health->GetCurrentHp();
    EXPECT_LT(afterTouch, before) << "the body hurts what it runs into";
    // Now 0.3 seconds in, still inside the 0.5 second contact cooldown, so a touch that lasts must
    // not hurt again.
    Seconds(0.1f);
    EXPECT_EQ(player.health->GetCurrentHp(), afterTouch) << "once per contact cooldown";
    EXPECT_TRUE(ended.empty());
    // This brings the total to 0.6 seconds, past the charge's 0.5. Comparing the whole vector also
    // catches an end reported twice.
    Seconds(0.3f);
    EXPECT_EQ(ended, std::vector<EnemyAction>{EnemyAction::Charge});
    EXPECT_FALSE(Hitbox().armed()) << "the charge is over";
    const int afterCharge = player.health->GetCurrentHp();
    // One second is twice the contact cooldown, so a hitbox still armed would have had time to
    // hurt the player again.
    Seconds(1.f);
    EXPECT_EQ(player.health->GetCurrentHp(), afterCharge) << "an unarmed body does not hurt";
}

TEST_F(ContactDamageTest, ABodyThatDiesMidChargeEndsNoAction) {
    Start();
    Seconds(0.1f);
    // The kill comes 0.1 seconds into a 0.5 second charge. The wait that follows runs well past
    // the normal end, so an end that was only delayed would show up too.
    enemy->health->KillEntity();
    Seconds(1.f);
    EXPECT_TRUE(ended.empty());
}

TEST_F(ContactDamageTest, WithoutStatsTheStepWarnsAndStillCompletes) {
    Testing::LogCapture log;
    // An object with no components added has no EntityStats. The step gives up but still calls
    // back once, so a caller waiting for completion is not left hanging.
    Engine::Object& bare = world.CreateObject("Bare");
    int calls = 0;
    charge.StartEffect(std::make_shared<Abilities::AbilityData>(&bare), [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No EntityStats found in user. Aborting AddContactDamageEffect."));
}

}  // namespace
}  // namespace Duskreach::Enemies::Contact
