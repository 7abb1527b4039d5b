#pragma once
// The skill slots waiting in the input buffer, as flags: a press marks its slot on every cast,
// so marking must not allocate. A slot outside the known ones is never marked.
#include "foundation/shared/skill_action.h"

#include <cstdint>

namespace Duskreach::Player {

class SkillActionSet {
public:
    void clear() { bits_ = 0; }
    void insert(SkillAction slot) { bits_ |= Bit(slot); }
    void erase(SkillAction slot) { bits_ &= ~Bit(slot); }
    bool contains(SkillAction slot) const { return (bits_ & Bit(slot)) != 0; }

private:
    static std::uint32_t Bit(SkillAction slot) {
        const int i = static_cast<int>(slot);
        return i >= 0 && i < 32 ? std::uint32_t{1} << i : 0u;
    }
    std::uint32_t bits_ = 0;
};

}  // namespace Duskreach::Player
