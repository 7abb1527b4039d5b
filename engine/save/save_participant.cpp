/*
 * Keeps one process-wide list of live participants in construction order: constructors append, and
 * destruction or an early withdrawal removes.
 */
#include "engine/save/save_participant.h"

#include <algorithm>

namespace Duskreach::Engine {
namespace {
std::vector<SaveParticipant*>& Registry() {
    static std::vector<SaveParticipant*> live;
    return live;
}
}  // namespace

SaveParticipant::SaveParticipant() { Registry().push_back(this); }
// A copy has its own address, so it registers itself as well.
SaveParticipant::SaveParticipant(const SaveParticipant&) { Registry().push_back(this); }

SaveParticipant::~SaveParticipant() { WithdrawFromSaving(); }

void SaveParticipant::WithdrawFromSaving() {
    auto& live = Registry();
    // Finds nothing after an earlier withdrawal, so the destructor's call then changes nothing.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

const std::vector<SaveParticipant*>& SaveParticipant::Live() { return Registry(); }

bool SaveParticipant::IsLive(const SaveParticipant* participant) {
    const auto& live = Registry();
    return std::find(live.begin(), live.end(), participant) != live.end();
}

}  // namespace Duskreach::Engine
