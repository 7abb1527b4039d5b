/*
 * Plays sounds through SoundEffectManager, which takes its playing objects from a PoolManager
 * pool, and watches them come and go. The fixture therefore sets up the whole chain: a template,
 * an asset for it, a clip, and a pool row of 8. A running sound shows up as an active object with
 * a SoundEffect, and once its clip has ended the object is no longer found and can serve again, so
 * the number found tells how many sounds are running.
 */
#include "foundation/audio/sound_effect_manager.h"

#include "engine/assets/assets.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/core/world.h"
#include "foundation/audio/audio_clips.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/audio/sound_effect.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace Duskreach::Foundation {
namespace {

class SoundEffectManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PoolManager::InitializeOnLoad();
        SoundEffectManager::InitializeOnLoad();
        SoundEffect::RegisterTemplate();
        Engine::Asset pooled;
        pooled.type = SoundEffect::kTypeName;
        // The asset's address, the pool row's poolAddress and the key PoolCount asks for must be
        // the same kPoolKey, or there is no pool to play from.
        pooled.address = SoundEffectManager::kPoolKey;
        Engine::Assets::Register(pooled);
        Engine::Asset clip;
        clip.type = AudioClips::kAssetType;
        clip.address = "Test/Blip";
        clip.data = Engine::Json::parse(R"({"tones": [{"frequency": 880, "seconds": 0.2}]})");
        Engine::Assets::Register(clip);

        PoolManager& pools = world.CreateObject("Pools").AddComponent<PoolManager>();
        PoolManager::Pool row;
        row.poolAddress = SoundEffectManager::kPoolKey;
        row.poolSize = 8;
        row.componentType = SoundEffect::kTypeName;
        row.preloadPrefab = true;
        pools.poolArray = {row};
        sounds = &world.CreateObject("Sounds").AddComponent<SoundEffectManager>();
        // The pool is built from poolArray at the first frame, so the row must be in place before
        // this step, and the step must come before the first sound.
        world.Step(0.02f);
    }
    void TearDown() override {
        PoolManager::InitializeOnLoad();
        SoundEffectManager::InitializeOnLoad();
        Engine::Assets::Reset();
    }
    int PoolCount() { return PoolManager::Instance()->PoolCount(SoundEffectManager::kPoolKey); }

    Engine::World world;
    SoundEffectManager* sounds = nullptr;
    SoundEffectSO blip{"Test/Blip", 1.f, 1.f, 0.8f, false};
};

TEST_F(SoundEffectManagerTest, APositionalSoundFallsOffWithTheSquaredDistanceAndStopsPast256) {
    struct Case {
        float x;  // along x from the listener (the manager at the origin)
        float volume;
    };
    // The squared distances are 16, 144 and 256: full volume 0.8 close by, half of it at 144, and
    // 0 at 256, where an object is still taken.
    for (const Case& c : {Case{4.f, 0.8f}, Case{12.f, 0.4f}, Case{16.f, 0.f}}) {
        sounds->PlaySoundEffect(&blip, {c.x, 0.f, 0.f});
        Engine::AudioSource* played = nullptr;
        for (Engine::AudioSource* s : world.FindObjectsOfType<Engine::AudioSource>())
            if (s->object().GetComponent<SoundEffect>()) played = s;
        ASSERT_NE(played, nullptr) << c.x;
        EXPECT_NEAR(played->volume(), c.volume, 1e-5f) << c.x;
        EXPECT_FLOAT_EQ(played->pitch(), 1.f);
        // Switching the object off frees it, so that the next search finds just the sound played
        // in its own round.
        played->object().SetActive(false);
    }
    const int before = PoolCount();
    // Squared distance 257 is just past the limit. The pool count would show a newly made object
    // and the search below a reused one, so both are checked.
    sounds->PlaySoundEffect(&blip, {0.f, std::sqrt(257.f), 0.f});
    EXPECT_EQ(PoolCount(), before);
    EXPECT_TRUE(world.FindObjectsOfType<SoundEffect>().empty()) << "no pooled object was taken";

    Testing::LogCapture log;
    sounds->PlaySoundEffect(nullptr, {});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No SoundEffectSO to play"));
}

TEST_F(SoundEffectManagerTest, ASoundObjectGoesBackToThePoolAfterItsClip) {
    sounds->PlaySoundEffect(&blip);
    ASSERT_EQ(world.FindObjectsOfType<SoundEffect>().size(), 1u);
    // 9 steps are 0.18 s of the 0.2 s clip; the 3 after them reach 0.24 s.
    for (int i = 0; i < 9; ++i) world.Step(0.02f);
    EXPECT_EQ(world.FindObjectsOfType<SoundEffect>().size(), 1u) << "still playing at 0.18 s";
    for (int i = 0; i < 3; ++i) world.Step(0.02f);
    EXPECT_TRUE(world.FindObjectsOfType<SoundEffect>().empty());
}

// A full pool refuses the next sound and leaves the ones playing alone; a freed object then
// plays its new sound to the end.
TEST_F(SoundEffectManagerTest, AFullPoolRefusesASoundAndAFreedObjectPlaysTheNextToTheEnd) {
    Engine::Asset longClip;
    longClip.type = AudioClips::kAssetType;
    longClip.address = "Test/Long";
    longClip.data = Engine::Json::parse(R"({"tones": [{"frequency": 440, "seconds": 1.0}]})");
    Engine::Assets::Register(longClip);
    const SoundEffectSO tone{"Test/Long", 1.f, 1.f, 0.8f, false};
    // These 8 match the row's poolSize, and no step runs between them, so none has ended when the
    // long sound is asked for.
    for (int i = 0; i < 8; ++i) sounds->PlaySoundEffect(&blip);
    ASSERT_EQ(world.FindObjectsOfType<SoundEffect>().size(), 8u) << "the pool is full";
    sounds->PlaySoundEffect(&tone);
    for (SoundEffect* playing : world.FindObjectsOfType<SoundEffect>()) {
        const Engine::AudioSource* source = playing->object().GetComponent<Engine::AudioSource>();
        ASSERT_TRUE(source && source->clip());
        EXPECT_NE(source->clip()->name(), "Test/Long") << "no blip was cut off";
    }
    for (int i = 0; i < 15; ++i) world.Step(0.02f);  // every blip has ended
    EXPECT_TRUE(world.FindObjectsOfType<SoundEffect>().empty());
    sounds->PlaySoundEffect(&tone);
    std::vector<SoundEffect*> playing = world.FindObjectsOfType<SoundEffect>();
    ASSERT_EQ(playing.size(), 1u);
    Engine::AudioSource* source = playing.front()->object().GetComponent<Engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_EQ(source->clip()->name(), "Test/Long");
    // 0.6 s in, an end time left over from the 0.2 s blip would already have returned the object.
    // The next 40 steps reach 1.4 s, past the 1 s clip.
    for (int i = 0; i < 30; ++i) world.Step(0.02f);
    EXPECT_EQ(world.FindObjectsOfType<SoundEffect>().size(), 1u) << "still playing its second";
    for (int i = 0; i < 40; ++i) world.Step(0.02f);
    EXPECT_TRUE(world.FindObjectsOfType<SoundEffect>().empty()) << "and goes back after it";
}

TEST_F(SoundEffectManagerTest, LevelsAreClampedAndALoopOfANonLoopingSoundEndsAtOnce) {
    auto& mixer = world.GetService<Engine::AudioMixer>();
    float db = 0.f;
    sounds->ChangeSoundVolume(25);
    EXPECT_EQ(sounds->soundsVolume, 20);
    mixer.GetFloat("soundsVolume", db);
    EXPECT_NEAR(db, 0.f, 1e-4f);
    sounds->ChangeSoundVolume(-3);
    EXPECT_EQ(sounds->soundsVolume, 0);
    mixer.GetFloat("soundsVolume", db);
    EXPECT_FLOAT_EQ(db, -80.f);

    Testing::LogCapture log;
    // The routine ends before its first wait, so the handle is dead straight after Start, without
    // a world step.
    Engine::RoutineHandle loop = Engine::Routines::Start(sounds->PlaySoundEffectOnLoop(&blip));
    EXPECT_FALSE(loop.alive());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Sound effect is not set to loop"));

    SoundEffectSO looping = blip;
    looping.soundEffectLoop = true;
    loop = Engine::Routines::Start(sounds->PlaySoundEffectOnLoop(&looping));
    for (int i = 0; i < 25; ++i) world.Step(0.02f);  // 0.5 s: the third repetition is playing
    EXPECT_TRUE(loop.alive());
    EXPECT_EQ(PoolCount(), 2) << "each repetition takes a pooled object; two were never busy at once";
    // The routine was given the address of the local looping and would go on repeating, so it is
    // stopped before that variable goes out of scope.
    loop.Kill();
}

}  // namespace
}  // namespace Duskreach::Foundation
