#pragma once
// Puts each trouble with the save store on screen, in the message popup, in whatever scene it
// happens: what is wrong, that the file is kept and where, whether progress is being saved,
// and what helps. One instance for the whole process, made with the message popup.
#include "engine/save/persistent_singleton.h"
#include "engine/save/save_problem.h"

#include <cstddef>
#include <string>

namespace Duskreach::Meta {

class SaveProblemNotice : public Engine::PersistentSingleton<SaveProblemNotice> {
public:
    static constexpr const char* kObjectName = "SaveProblemNotice";

    // The player's words for a problem.
    static std::string Message(const Engine::SaveProblem& problem);

protected:
    // Problems are looked at each frame, so that one found before the popup was built (the
    // lock, taken on the first look at the store) still reaches the screen.
    void Tick() override;

private:
    std::size_t shown_ = 0;
};

}  // namespace Duskreach::Meta
