#pragma once
// The music snapshots and mixer groups of the shared resource set, with the mixer's own
// names when the set leaves them empty. Ensure adds the three music snapshots to a mixer that
// lacks them: full (music at 0 dB), low (-18 dB) and off (silent).
#include <string>

namespace Duskreach::Engine {
class World;
}

namespace Duskreach::Foundation {

class AudioSnapshots {
public:
    static std::string MusicGroup();
    static std::string SoundsGroup();
    static std::string FullSnapshot();
    static std::string LowSnapshot();
    static std::string OffSnapshot();
    static void Ensure(Engine::World& world);
};

}  // namespace Duskreach::Foundation
