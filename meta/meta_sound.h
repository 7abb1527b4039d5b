#pragma once
// Plays a sound of the achievements and quests on an audio source of the given object, at its set
// pitch: these sounds follow the account's progress, which a continued run does not repeat, so
// they must not draw from the game's random sequence as the pitched effects do.
#include "foundation/resources/sound_effect_so.h"

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Meta {

void PlayMetaSound(Engine::Object& on, const Foundation::SoundEffectSO& sound);

}  // namespace Duskreach::Meta
