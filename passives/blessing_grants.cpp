/*
 * Decides which passive grades the run can take now and adds one to it. RunPassives finds the
 * manager on the current character, CanOffer tests one grade against what that manager holds, and
 * both Offerable and GrantBlessing go through CanOffer, so listing and granting follow the same
 * rule. No state is kept here between calls.
 */
#include "passives/blessing_grants.h"

#include "engine/core/log.h"
#include "foundation/shared/utils.h"
#include "passives/passive_library.h"
#include "passives/player_passives_manager.h"
#include "player/character.h"

namespace Duskreach::Passives {

PlayerPassivesManager* BlessingGrants::RunPassives() {
    if (!Foundation::Utils::InRunScene()) return nullptr;
    Player::Character* character = Foundation::Utils::Character();
    PlayerPassivesManager* manager = character ? character->object().GetComponent<PlayerPassivesManager>() : nullptr;
    // A disabled manager counts as no run, just like a missing character, so callers need only
    // test for null.
    return manager && manager->enabled() ? manager : nullptr;
}

bool BlessingGrants::CanOffer(const PassiveAbility& passive) {
    const PlayerPassivesManager* run = RunPassives();
    if (!run || !run->CanAquirePassive(passive)) return false;
    const bool stat = passive.passiveType == PassiveType::StatBoost;
    const int held = run->CheckPassiveGrade(passive);
    if (held >= PlayerPassivesManager::kMaxGrade) return false;
    if (held == 0) {
        if (passive.passiveGrade != 1) return false;
        return stat ? run->CheckStatBoostPassiveCount() && run->CheckTotalStaBoostGrades()
                    : run->CheckExecutablePassiveCount() && run->CheckTotalPassiveAbilityGrades();
    }
    // A held passive already has its slot, so only the grade total is left to check. With grade 2
    // held, grade 3 passes this line while 2 and 4 fail.
    if (passive.passiveGrade != held + 1) return false;
    return stat ? run->CheckTotalStaBoostGrades() : run->CheckTotalPassiveAbilityGrades();
}

bool BlessingGrants::GrantBlessing(const std::string& passiveID) {
    PlayerPassivesManager* run = RunPassives();
    if (!run) {
        Engine::Log::Error("Blessing {} granted outside a run; nothing was added.", passiveID);
        return false;
    }
    std::shared_ptr<const PassiveAbility> passive = PassiveLibrary::Find(passiveID);
    if (!passive) {
        Engine::Log::Error("Blessing {} is unknown; nothing was added.", passiveID);
        return false;
    }
    // Tested again at the grant because the run may have changed since the offer was listed: once
    // grade 1 is held, a second grant of grade 1 stops here.
    if (!CanOffer(*passive)) {
        Engine::Log::Error("Blessing {} grade {} cannot be taken now; nothing was added.", passive->passiveName, passive->passiveGrade);
        return false;
    }
    run->AddPassive(passive);
    return true;
}

std::vector<std::shared_ptr<const PassiveAbility>> BlessingGrants::Offerable(bool statBoost) {
    std::vector<std::shared_ptr<const PassiveAbility>> out;
    if (!RunPassives()) return out;
    for (const auto& passive : PassiveLibrary::All()) {
        if ((passive->passiveType == PassiveType::StatBoost) != statBoost) continue;
        if (CanOffer(*passive)) out.push_back(passive);
    }
    return out;
}

}  // namespace Duskreach::Passives
