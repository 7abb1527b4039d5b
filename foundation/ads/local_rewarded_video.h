#pragma once
// The rewarded-video service of this game: no video and no network. Showing one puts up a short
// in-game pause panel with a countdown; when it runs out the reward is granted, and closing the
// panel early fails the show. The countdown runs on unscaled time, as the ads manager stops the
// game's clock while a video is open.
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "foundation/ads/rewarded_video_service.h"

#include <map>
#include <string>

namespace Duskreach::Foundation {

class LocalRewardedVideo : public Engine::Component, public IRewardedVideoService {
public:
    float countdownSeconds = 3.f;

    Engine::Handle<Engine::CanvasGroup> panel;
    Engine::Handle<Engine::Text> countdownText;
    Engine::Handle<Engine::Button> closeButton;

    void SetMetaData(const std::string& key, const std::string& value) override { metaData[key] = value; }
    void SetUserId(const std::string& id) override { userId = id; }
    void SetConsent(bool consent) override { dataConsent = consent; }
    void Init(const std::string& appKey) override;
    bool IsRewardedVideoAvailable() const override { return initialized && !showing(); }
    void ShowRewardedVideo(const std::string& placement) override;
    // The panel's close button: the show fails.
    void CloseEarly();
    bool showing() const;

    std::map<std::string, std::string> metaData;
    std::string userId;
    bool dataConsent = false;
    bool initialized = false;

protected:
    void OnCreate() override;

private:
    static Engine::Routine Countdown(Engine::Handle<LocalRewardedVideo> self, std::string placement);
    void Finish();
    Engine::RoutineHandle countdown_;
};

}  // namespace Duskreach::Foundation
