#pragma once
// One random gameplay tip on the loading screen of each floor: it fades in when the floor's
// loading screen comes up and out when the floor fades in.
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/tween.h"
#include "engine/save/json.h"
#include "engine/text/localization.h"

#include <string>
#include <vector>

namespace Duskreach::UI {

// The designer's list of tips (asset "GameTips"): keys of one string table.
struct GameTipsData {
    std::string table = "UI_Strings";
    std::vector<std::string> tipKeys;
    float fadeDuration = 0.5f;
};

DUSKREACH_RECORD(GameTipsData, table, tipKeys, fadeDuration)

class GameTips : public Engine::Component {
public:
    static constexpr const char* kAssetAddress = "GameTips";

    std::vector<Engine::LocalizedString> tips;
    Engine::Handle<Engine::Text> text;
    Engine::Handle<Engine::CanvasGroup> canvasGroup;
    float fadeDuration = 0.5f;

    // Takes the tips and the fade of the designer's list.
    void Apply(const GameTipsData& data);

    // A random tip of the list, faded in; an empty list only logs a warning.
    void SetTip();
    // Fades the tip out, then hides it.
    void ClearTip();
    void FadeIn();
    void FadeOut();

protected:
    void OnDestroy() override;

private:
    void FadeTo(float from, float to, bool hideAfter);
    Engine::Tween fade_;
};

}  // namespace Duskreach::UI
