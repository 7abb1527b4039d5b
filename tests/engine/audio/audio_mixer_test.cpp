/*
 * Turns decibel levels into the gain a voice is played at. A level set by name or reached by a
 * snapshot becomes a group's gain, and the voices get the product of source volume, group gain and
 * master gain. GainRecorder stands in for the audio backend, so the tests can read those gains
 * directly.
 */
#include "engine/audio/audio_mixer.h"

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace Duskreach::Engine {
namespace {

// Keeps the gain each voice was last given.
class GainRecorder : public AudioBackend {
public:
    bool audible() const override { return true; }
    int Play(const std::shared_ptr<const AudioClip>&, float, bool, float gain) override {
        gains[next] = gain;
        return next++;
    }
    void SetGain(int voice, float gain) override { gains[voice] = gain; }
    void Pause(int) override {}
    void Resume(int) override {}
    // Dropping the entry keeps gains to the voices not yet stopped, so its size counts them; a
    // paused voice stays in.
    void Stop(int voice) override { gains.erase(voice); }
    std::map<int, float> gains;
    int next = 1;
};

TEST(AudioMixerTest, LevelsConvertBetweenLinearAndDecibels) {
    // Results are held between -80 and 20 dB: 1e-6 would be -120 and 100 would be 40. Zero,
    // negative and NAN input have no usable logarithm and give the lower limit.
    struct Case {
        float linear;
        float db;
    } cases[] = {{0.f, -80.f}, {1.f, 0.f}, {0.5f, -6.0206f}, {-1.f, -80.f}, {NAN, -80.f}, {1e-6f, -80.f}, {100.f, 20.f}};
    for (const Case& c : cases) EXPECT_NEAR(AudioMixer::LinearToDecibels(c.linear), c.db, 1e-3f) << c.linear;
    // The lower limit is exact silence, not the 0.0001 that 10^(-80/20) gives.
    EXPECT_FLOAT_EQ(AudioMixer::DecibelsToLinear(-80.f), 0.f);
    EXPECT_FLOAT_EQ(AudioMixer::DecibelsToLinear(0.f), 1.f);
}

TEST(AudioMixerTest, VolumeSetToZeroIsMinusEightyDecibelsAndSilent) {
    World world;
    AudioMixer& mixer = world.GetService<AudioMixer>();
    EXPECT_TRUE(mixer.SetFloat("musicVolume", AudioMixer::LinearToDecibels(0.f)));
    float db = 0.f;
    ASSERT_TRUE(mixer.GetFloat("musicVolume", db));
    EXPECT_FLOAT_EQ(db, -80.f);
    EXPECT_FLOAT_EQ(mixer.GroupGain("Music"), 0.f);
    EXPECT_FLOAT_EQ(mixer.GroupGain("Sounds"), 1.f);

    EXPECT_TRUE(mixer.SetFloat("soundsVolume", NAN));
    mixer.GetFloat("soundsVolume", db);
    EXPECT_FLOAT_EQ(db, -80.f) << "not a number is silence, not a broken mix";
    Testing::LogCapture log;
    EXPECT_FALSE(mixer.SetFloat("voiceVolume", 0.f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "voiceVolume"));
}

TEST(AudioMixerTest, SnapshotsBlendInOverRealTimeEvenWhilePaused) {
    World world;
    AudioMixer& mixer = world.GetService<AudioMixer>();
    mixer.AddSnapshot({"Paused", {{"Music", -20.f}}});
    Time::SetTimeScale(0.f);
    ASSERT_TRUE(mixer.TransitionTo("Paused", 1.f));
    // Half of the second has passed, so Music is at -10 dB, a gain of about 0.316: the blend runs
    // evenly in decibels, where one in gain would be at 0.55.
    world.StepFrames(2, 0.25f);
    EXPECT_NEAR(mixer.GroupGain("Music"), std::pow(10.f, -10.f / 20.f), 1e-4f);
    // This makes 1.25 seconds in all: the blend stops at its target of -20 dB and does not run
    // past it.
    world.StepFrames(3, 0.25f);
    EXPECT_NEAR(mixer.GroupGain("Music"), 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(mixer.GroupGain("Sounds"), 1.f);
    mixer.TransitionTo("Default", 0.f);
    EXPECT_FLOAT_EQ(mixer.GroupGain("Music"), 1.f);
    Testing::LogCapture log;
    EXPECT_FALSE(mixer.TransitionTo("Underwater", 1.f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Underwater"));
}

TEST(AudioMixerTest, PlayingVoicesFollowTheirGroupsLevel) {
    World world;
    AudioMixer& mixer = world.GetService<AudioMixer>();
    auto backend = std::make_unique<GainRecorder>();
    // The mixer takes ownership below, so this pointer is good only while the mixer keeps the
    // backend.
    GainRecorder* rec = backend.get();
    mixer.SetBackend(std::move(backend));
    Object& o = world.CreateObject("music");
    AudioSource& music = o.AddComponent<AudioSource>(AudioSourceDef{
        .clip = AudioClip::Silence("theme", 10.f), .volume = 0.5f, .loop = true, .outputGroup = "Music"});
    music.Play();
    ASSERT_EQ(rec->gains.size(), 1u);
    EXPECT_FLOAT_EQ(rec->gains.begin()->second, 0.5f);
    mixer.SetFloat("musicVolume", -80.f);
    world.Step(0.016f);
    EXPECT_FLOAT_EQ(rec->gains.begin()->second, 0.f);
    // -6.0206 dB is a gain of 0.5 and 0 dB is 1, so the source's 0.5 times 1 times 0.5 gives 0.25.
    mixer.SetFloat("masterVolume", -6.0206f);
    mixer.SetFloat("musicVolume", 0.f);
    world.Step(0.016f);
    EXPECT_NEAR(rec->gains.begin()->second, 0.25f, 1e-4f);
}

}  // namespace
}  // namespace Duskreach::Engine
