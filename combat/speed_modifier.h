#pragma once
// One timed move-speed change, as the movement controllers keep them: they scale their speed by
// 1 + the sum of the changes in force, the sum never below -0.999.
namespace Duskreach::Combat {

class SpeedModifier {
public:
    SpeedModifier(float change, float duration) : change_(change), duration_(duration) {}

    // A fraction of the speed; -0.3 is 30 % slower.
    float Change() const { return change_; }
    // Seconds.
    float Duration() const { return duration_; }

private:
    float change_;
    float duration_;
};

}  // namespace Duskreach::Combat
