#pragma once
// What the town's benches need of the account outside the items: whether the Rozuvov balance
// covers an amount (the payment itself is raised as OnRozuvovSpent), the rewarded video that
// stands in for a fee, and the one save that writes a finished change with the whole account.
// The scene wires the balance; the video is the advertisement manager's unless a hook stands in.
#include <functional>
#include <string>

namespace Duskreach::Items {

struct TownPayments {
    static inline std::function<bool(int)> canAfford;
    // placement, then on success, then on failure.
    static inline std::function<void(const std::string&, std::function<void()>, std::function<void()>)> showRewardedVideo;

    static bool CanAfford(int amount) { return amount <= 0 || (canAfford && canAfford(amount)); }
    static void ShowRewardedVideo(const std::string& placement, std::function<void()> onSuccess, std::function<void()> onFailure);
    // The failure of a video: the error sound and the "LoadAdError" popup.
    static void VideoFailed();
    // Every participant at once, unless a record failed to load this session.
    static void SaveAccount();
    // The name shown for a gear definition id.
    static std::string GearName(const std::string& gearId);
};

}  // namespace Duskreach::Items
