/*
 * Follows a sound from Play to its end as the world is stepped: the clip's length and pitch decide
 * how long it lasts, and pausing, stopping or disabling the object changes that. The mixer of the
 * same world tells how many voices are under way.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Engine {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSource& Source(const AudioSourceDef& def) { return world.CreateObject("sound").AddComponent<AudioSource>(def); }
    World world;
    std::shared_ptr<AudioClip> half = AudioClip::Silence("hit", 0.5f);
};

TEST_F(AudioSourceTest, SoundWithoutAClipIsSilentNotAnError) {
    Testing::LogCapture log;
    AudioSource& s = Source({});
    s.Play();
    s.PlayOneShot(nullptr);
    world.Step(0.1f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(AudioSourceTest, PlaysForTheClipsLengthAtItsPitchAndLoopsWhenAsked) {
    AudioSource& once = Source({.clip = half});
    AudioSource& fast = Source({.clip = half, .pitch = 2.f});
    AudioSource& looped = Source({.clip = half, .loop = true});
    once.Play();
    fast.Play();
    looped.Play();
    // After 0.3 seconds the 0.5 second clip still plays, but at pitch 2 it lasted only 0.25. After
    // 0.6 the looped one has wrapped and stands at 0.6 - 0.5 = 0.1.
    world.StepFrames(3, 0.1f);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_FALSE(fast.isPlaying()) << "twice the pitch ends in half the time";
    world.StepFrames(3, 0.1f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_NEAR(looped.time(), 0.1f, 1e-4f);
}

TEST_F(AudioSourceTest, PauseHoldsTheTimeAndDisablingStops) {
    AudioSource& s = Source({.clip = half});
    s.Play();
    world.StepFrames(2, 0.1f);
    s.Pause();
    // A whole second passes, twice the clip's length, so a paused sound that still ran would be
    // over.
    world.StepFrames(10, 0.1f);
    EXPECT_FALSE(s.isPlaying());
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2f, 1e-4f);
    s.object().SetActive(false);
    EXPECT_EQ(world.GetService<AudioMixer>().voiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnEnableStartsWhenTheObjectIsActivated) {
    // Created inactive, so adding the component does not enable it and nothing plays yet.
    Object& o = world.CreateObject("music box", nullptr, false);
    AudioSource& s = o.AddComponent<AudioSource>(AudioSourceDef{.clip = half, .playOnEnable = true});
    EXPECT_FALSE(s.isPlaying());
    o.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    s.PlayOneShot(half, 0.5f);
    EXPECT_EQ(world.GetService<AudioMixer>().voiceCount(), 2);
    s.Stop();
    EXPECT_EQ(world.GetService<AudioMixer>().voiceCount(), 0) << "Stop ends one-shots too";
}

TEST(AudioClipTest, TonesHaveTheirLengthAndMissingFilesAreLogged) {
    auto tone = AudioClip::Tone({.waveform = Waveform::Square, .frequency = 220.f, .seconds = 0.25f});
    EXPECT_NEAR(tone->length(), 0.25f, 1e-4f);
    // A square wave has no silent stretch, so one sample from within tells the tone from silence;
    // the index needs more than 2000 samples in the quarter second.
    EXPECT_NE(tone->samples()[2000], 0);
    Testing::LogCapture log;
    EXPECT_EQ(AudioClip::LoadWav("/nonexistent/boom.wav"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom.wav"));
}

}  // namespace
}  // namespace Duskreach::Engine
