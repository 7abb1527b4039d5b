#pragma once
// The rewarded-video service the ads manager drives: configuration calls, availability, showing
// a video for a placement, and the callbacks it answers with (on the main thread). The game has
// only a local stand-in (LocalRewardedVideo); no advertisement network is ever reached.
#include <functional>
#include <string>

namespace Duskreach::Foundation {

class IRewardedVideoService {
public:
    virtual ~IRewardedVideoService() = default;

    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;

    // Set by the ads manager; the service calls those that are set.
    std::function<void()> onInitializationCompleted;
    std::function<void()> onAdOpened;
    std::function<void()> onAdClosed;
    std::function<void()> onAdAvailable;
    std::function<void()> onAdUnavailable;
    std::function<void(const std::string& error)> onAdShowFailed;
    std::function<void(const std::string& placement)> onAdRewarded;
    std::function<void(const std::string& placement)> onAdClicked;
};

}  // namespace Duskreach::Foundation
