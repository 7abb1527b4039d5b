#pragma once
// Builds the title scene "LoginScene": the account-level managers (settings, language tables,
// atlases, the account), the scene's audio and pools, and the title screen with its
// LoginManager.
namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Foundation {

class LoginManager;

// root is the scene's root object; the interface canvas goes beside it.
LoginManager& BuildLoginScene(Engine::Object& root);
// The scene's music, sounds and the pools of sound objects and floating combat texts (used by
// every scene).
void BuildSceneAudio(Engine::Object& root);

}  // namespace Duskreach::Foundation
