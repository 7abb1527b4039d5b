/*
 * Walks the save system's problem list each frame from where the last walk stopped, turns new
 * entries into the player's words and asks for one message popup through the static events. The
 * count of entries already walked is the only state kept between frames, so a problem is not
 * announced again on the next one. The wording needs no instance, only the problem itself.
 */
#include "meta/save_problem_notice.h"

#include "engine/save/save_system.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Meta {

using Kind = Engine::SaveProblem::Kind;

std::string SaveProblemNotice::Message(const Engine::SaveProblem& problem) {
    const std::string file = problem.file.string();
    const std::string folder = problem.file.parent_path().string();
    // Shared by the two cases where saving stays off until the player has dealt with the file by
    // hand.
    const std::string moveAside =
        "To save again, quit, move that file somewhere else (or put back a good copy of it), and start the game again.";
    switch (problem.kind) {
        case Kind::LockedElsewhere:
            return "Another copy of the game is already open on the save folder " + folder +
                   ". Progress in this copy is not being saved; the save file there is kept as it is. "
                   "To keep your progress, close this copy and play in the other one.";
        case Kind::StoreUnreadable:
            return "The save file " + file + " cannot be read (" + problem.reason +
                   "). It is kept as it is, and progress is not being saved. " + moveAside;
        case Kind::StoreRestored:
            // With an empty keptAs the sentence ends after "backup"; otherwise it goes on to name
            // where the broken file is kept.
            return "The save file " + file + " could not be read, so the game went on from its backup" +
                   (problem.keptAs.empty() ? std::string(".") : "; the broken file is kept as " + problem.keptAs.string() + ".") +
                   " Progress is being saved.";
        case Kind::WriteFailed:
            return "The game could not be saved: " + problem.reason + ". The last save in " + file +
                   " is kept as it is, but progress since then is not saved yet. "
                   "Free some disk space or make the folder writable; the game tries again at its next save.";
        case Kind::RecordUnreadable:
            return "Part of the save in " + file + " cannot be read. The file is kept as it is, and progress is "
                   "no longer being saved. " + moveAside;
    }
    // A kind outside the cases gives an empty string, which Tick takes as nothing to show.
    return {};
}

void SaveProblemNotice::Tick() {
    const auto& problems = Engine::SaveSystem::problems();
    if (problems.size() < shown_) shown_ = 0;  // the store was started afresh
    // The popup holds one text: of several new problems the latest counts.
    std::string message;
    // With shown_ at 1 and three problems, entries 1 and 2 are read and shown_ ends at 3. An entry
    // skipped below is counted too, so it does not come up later in the login scene.
    for (; shown_ < problems.size(); ++shown_) {
        const Engine::SaveProblem& problem = problems[shown_];
        // The town and the run say so themselves when their scene hears "LoadFailed".
        if (problem.kind == Kind::RecordUnreadable && !Foundation::Utils::InLoginScene()) continue;
        message = Message(problem);
    }
    if (!message.empty())
        Foundation::GameStaticEvents::InvokeRequestMessageEvent(RequestType::PopupMessage, message);
}

}  // namespace Duskreach::Meta
