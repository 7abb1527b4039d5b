#pragma once
// A contact source: damage dealers, boon zones and auras. Receivers keep a ledger of the sources
// on cooldown, keyed by the source's identity.
namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Combat {

class IContactDealer {
public:
    virtual ~IContactDealer() = default;
    virtual Engine::Object* GetDealer() = 0;
};

}  // namespace Duskreach::Combat
