#pragma once
// Puts each trouble with the save store on screen, in the message popup, in whatever scene it
// happens: what is wrong, that the file is kept and where, whether progress is being saved,
// and what helps. One instance for the whole process, made with the message popup.
#include "engine/save/persistent_singleton.h"
#include "engine/save/save_problem.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Duskreach::Meta {

class SaveProblemNotice : public Engine::PersistentSingleton<SaveProblemNotice> {
public:
    static constexpr const char* kObjectName = "SaveProblemNotice";

    // The player's words for a problem.
    static std::string Message(const Engine::SaveProblem& problem);
    // What the town and the run say when a main record failed to load: saving stops from there.
    static constexpr std::string_view kLoadFailedMessage =
        "Something went wrong when loading data. Your save file is kept as it is, and progress is no longer "
        "being saved. To save again, quit, move the save file somewhere else (or put back a good copy of it), "
        "and start the game again.";

protected:
    // Problems are looked at each frame, so that one found before the popup was built (the
    // lock, taken on the first look at the store) still reaches the screen.
    void Tick() override;

private:
    std::size_t shown_ = 0;
};

}  // namespace Duskreach::Meta
