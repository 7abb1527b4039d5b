/*
 * Drives MusicManager in a real World and reads the outcome from the mixer's musicVolume
 * parameter, its current snapshot and the manager's audio source. A track change passes through
 * the snapshots musicOnLow and then musicOnFull. Time moves only when Frames steps the world, so
 * the frame counts decide which phase of a fade a check sees. The later tests ask for tracks in
 * overlapping orders and expect the last one asked for to be playing at full.
 */
#include "foundation/audio/music_manager.h"

#include "engine/assets/assets.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/world.h"
#include "foundation/audio/audio_clips.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Duskreach::Foundation {
namespace {

class MusicManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MusicManager::InitializeOnLoad();
        for (const char* address : {"Test/TuneA", "Test/TuneB"}) {
            Engine::Asset a;
            a.type = AudioClips::kAssetType;
            a.address = address;
            a.data = Engine::Json::parse(R"({"tones": [{"frequency": 330, "seconds": 2.0}]})");
            Engine::Assets::Register(a);
        }
    }
    void TearDown() override {
        MusicManager::InitializeOnLoad();
        Engine::Assets::Reset();
    }
    float MusicDb() {
        // Starts at 1, which no case expects, so a lookup that writes nothing cannot pass as a
        // right level.
        float db = 1.f;
        world.GetService<Engine::AudioMixer>().GetFloat("musicVolume", db);
        return db;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.05f);
    }

    // Declaration order matters: music is created from world, so world must come first. Both are
    // built with the fixture, before SetUp registers the two clips.
    Engine::World world;
    MusicManager& music = world.CreateObject("Music").AddComponent<MusicManager>();
};

TEST_F(MusicManagerTest, LevelsGoToTheMixerInDecibelsAndNeverAsNaN) {
    struct Case {
        int level;
        float db;
    };
    // The scale is 20 * log10(level / 20): 10 gives -6.0206 dB and 1 gives -26.0206. Level 0 has
    // no finite logarithm and -3 would give NaN, so both are expected at the floor of -80.
    for (const Case& c : {Case{0, -80.f}, Case{20, 0.f}, Case{10, -6.0206f}, Case{1, -26.0206f}, Case{-3, -80.f}}) {
        music.ChangeMusicVolume(c.level);
        EXPECT_FALSE(std::isnan(MusicDb())) << c.level;
        EXPECT_NEAR(MusicDb(), c.db, 1e-3f) << c.level;
    }
    EXPECT_EQ(music.musicVolume, 0) << "a level below 0 is stored as 0";
    music.ChangeMusicVolume(20);
    music.ChangeMusicVolume(21);
    EXPECT_EQ(music.musicVolume, 20) << "a level above 20 changes nothing";
    EXPECT_NEAR(MusicDb(), 0.f, 1e-4f);
}

TEST_F(MusicManagerTest, ATrackFadesInThroughTheSnapshotsAndTheSameTrackAgainRestartsNothing) {
    Frames(1);
    auto& mixer = world.GetService<Engine::AudioMixer>();
    EXPECT_EQ(mixer.currentSnapshot(), "musicOnOff");

    MusicTrackSO tune{"Test/TuneA", 0.7f, true};
    music.PlayMusic(tune, 0.5f, 0.5f);
    EXPECT_EQ(mixer.currentSnapshot(), "musicOnLow");
    // 12 frames are 0.6 s, enough to outlast the first 0.5 s fade, after which the clip runs and
    // the mixer is at full.
    Frames(12);
    EXPECT_EQ(mixer.currentSnapshot(), "musicOnFull");
    ASSERT_TRUE(music.source()->isPlaying());
    EXPECT_FLOAT_EQ(music.source()->volume(), 0.7f);
    EXPECT_TRUE(music.source()->loop());

    Frames(4);
    // By the last time check at most 0.9 s have passed since the first request, less than the 2 s
    // clip, so looping cannot have wrapped the time back.
    const float before = music.source()->time();
    music.PlayMusic(tune, 0.5f, 0.5f);
    Frames(2);
    EXPECT_EQ(mixer.currentSnapshot(), "musicOnFull");
    EXPECT_GT(music.source()->time(), before) << "the same track is not started again";

    // A second change while one is fading out replaces it: the last track asked for plays.
    music.PlayMusic({"Test/TuneB", 1.f, true}, 0.5f, 0.5f);
    Frames(1);
    music.PlayMusic({"Test/TuneA", 1.f, true}, 0.5f, 0.5f);
    Frames(30);
    EXPECT_EQ(music.currentAudioClip(), "Test/TuneA");
    EXPECT_EQ(music.source()->clip()->name(), "Test/TuneA");
    EXPECT_EQ(mixer.currentSnapshot(), "musicOnFull");
}

// The same track asked for twice during its own fade-out: the second request must not take the
// first one's fade-in away with it.
TEST_F(MusicManagerTest, TheSameTrackTwiceDuringItsFadeOutStillFadesIn) {
    Frames(1);
    auto& mixer = world.GetService<Engine::AudioMixer>();
    const MusicTrackSO a{"Test/TuneA", 1.f, true};
    struct Case {
        const char* what;
        int framesBetween;
    };
    // The gaps are 0, 0.05 and 0.25 s, all inside the 0.5 s fade-out started by the first request
    // for TuneA.
    for (const Case& c : {Case{"at once", 0}, Case{"one frame later", 1}, Case{"mid fade", 5}}) {
        // The case before ended on TuneA, so the music is stopped and TuneB brought up again to
        // give a different track to fade from.
        music.StopMusic();
        music.PlayMusic({"Test/TuneB", 1.f, true}, 0.1f, 0.1f);
        Frames(10);
        music.PlayMusic(a, 0.5f, 0.5f);
        Frames(c.framesBetween);
        music.PlayMusic(a, 0.5f, 0.5f);
        Frames(30);
        EXPECT_EQ(mixer.currentSnapshot(), "musicOnFull") << c.what;
        ASSERT_NE(music.source()->clip(), nullptr) << c.what;
        EXPECT_EQ(music.source()->clip()->name(), "Test/TuneA") << c.what;
        EXPECT_TRUE(music.source()->isPlaying()) << c.what;
    }
}

// The playing track asked for again, twice, while the fade-out towards another one runs: the
// second request found its own clip still playing and left the mixer low.
TEST_F(MusicManagerTest, BackToThePlayingTrackDuringAFadeOutComesBackToFull) {
    Frames(1);
    auto& mixer = world.GetService<Engine::AudioMixer>();
    const MusicTrackSO a{"Test/TuneA", 1.f, true};
    for (int framesBetween : {0, 1, 3}) {
        music.StopMusic();
        music.PlayMusic(a, 0.1f, 0.1f);
        Frames(10);
        ASSERT_EQ(mixer.currentSnapshot(), "musicOnFull");
        music.PlayMusic({"Test/TuneB", 1.f, true}, 0.5f, 0.5f);
        // After 0.1 s of the 0.5 s fade TuneA is still the clip on the source, which makes the
        // next request one for the playing track.
        Frames(2);
        music.PlayMusic(a, 0.5f, 0.5f);
        Frames(framesBetween);
        music.PlayMusic(a, 0.5f, 0.5f);
        Frames(40);
        EXPECT_EQ(mixer.currentSnapshot(), "musicOnFull") << framesBetween;
        ASSERT_NE(music.source()->clip(), nullptr);
        EXPECT_EQ(music.source()->clip()->name(), "Test/TuneA");
        EXPECT_TRUE(music.source()->isPlaying());
    }
}

}  // namespace
}  // namespace Duskreach::Foundation
