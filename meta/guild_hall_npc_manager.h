#pragma once
// Who stands in the guild hall: the character of every unlocked class but the one being played.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Meta {

class NPCEntity;

class GuildHallNPCManager : public Engine::Component {
public:
    // The account's answers, set by the scene.
    std::function<bool(const std::string& id)> isUnlocked;
    std::function<std::string()> currentClassId;

    void DisplayUnlockedNPCs();
    const std::vector<Engine::Handle<NPCEntity>>& characters() const { return npcCharacters_; }

protected:
    void OnCreate() override;

private:
    void HandleGameEvent(std::string_view name);
    std::vector<Engine::Handle<NPCEntity>> npcCharacters_;
};

}  // namespace Duskreach::Meta
