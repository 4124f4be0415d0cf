// Volume, mute and sound channel through the slots and the sound-channel
// feature; the audio-stream list and switching between streams.
#include "tests/media/engine_loader.h"
#include "tests/media/event_recorder.h"
#include "tests/media/media_fixtures.h"

#include "platform/com.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace vexo::test {
namespace {

using Events = std::vector<std::string>;

// No clip is opened in SetUp: tests that need one call OpenClip with their own number of audio
// streams, and the volume and slot tests run with nothing open.
class MediaSound : public ::testing::Test {
protected:
    // The sink is set before any Open, so the events of opening are recorded from the first one.
    void SetUp() override {
        ASSERT_TRUE(engine.ok());
        engine->SetEventSink(&events);
    }
    void TearDown() override { engine.Clear(); }

    // A failed ASSERT here leaves this helper but not the test that called it; the WaitFor each
    // caller asserts next is what ends the test then.
    void OpenClip(int audioStreams, double seconds = 1.0) {
        avigen::ClipOptions o = SmallClip(seconds, 160, 120);
        o.audioStreams = audioStreams;
        o.channels = 2;
        ASSERT_TRUE(MakeClip(dir.File(L"clip.avi"), o, &clip));
        ASSERT_EQ(engine->Open(clip.path.c_str(), 0, 0), kEngineOk);
    }

    // The result of QueryFeature is dropped, so the caller has to check the returned reference
    // before using it.
    ComRef<ISoundChannel> Channel() {
        ComRef<ISoundChannel> channel;
        engine->QueryFeature(engine.get(), &IID_ISoundChannel, channel.put_void());
        return channel;
    }
    // Starts from -1, which SetSoundChannel is expected to refuse, so a getter that writes nothing
    // cannot pass for a valid channel.
    int SoundChannel() {
        int c = -1;
        engine->GetSoundChannel(&c);
        return c;
    }

    // Members are destroyed in reverse order: the engine goes before the event sink it points to
    // and before the folder holding the open clip.
    TempDir dir;
    Clip clip;
    EventRecorder events;
    LoadedEngine engine;
};

TEST_F(MediaSound, VolumeIsKeptWithinItsRangeAndMuteLeavesIt) {
    // Pairs of value set and value read back. Out-of-range volumes are accepted and clamped, not
    // refused: 150 reads back as 100 and -5 as 0.
    const std::pair<int, int> cases[] = {{40, 40}, {150, 100}, {-5, 0}, {100, 100}, {0, 0}};
    for (auto [set, expected] : cases) {
        ASSERT_EQ(engine->SetVolume(set), kEngineOk);
        int volume = -1;
        ASSERT_EQ(engine->GetVolume(&volume), kEngineOk);
        EXPECT_EQ(volume, expected) << set;
    }
    engine->SetVolume(70);
    ASSERT_EQ(engine->SetMute(1), kEngineOk);
    int volume = -1;
    engine->GetVolume(&volume);
    EXPECT_EQ(volume, 70);
    EXPECT_EQ(engine->SetMute(0), kEngineOk);
}

TEST_F(MediaSound, SoundChannelSlotsTakeTheFiveChannelsOnly) {
    for (int c : {kSoundLeft, kSoundRight, kSoundMixed, kSoundSurround51, kSoundStereo}) {
        ASSERT_EQ(engine->SetSoundChannel(c), kEngineOk);
        EXPECT_EQ(SoundChannel(), c);
    }
    // A refused channel leaves the former one in place; the loop ended on stereo, so stereo is
    // what must still be read.
    EXPECT_NE(engine->SetSoundChannel(5), kEngineOk);
    EXPECT_NE(engine->SetSoundChannel(-1), kEngineOk);
    EXPECT_EQ(SoundChannel(), kSoundStereo);
}

TEST_F(MediaSound, ChannelFeatureSpeaksInModesAndLevels) {
    OpenClip(1);
    ASSERT_TRUE(events.WaitFor("S3"));
    ComRef<ISoundChannel> channel = Channel();
    ASSERT_TRUE(channel);

    // The player's menu: mode n + 3 for left/right, 0 for mixed, mode 3 with
    // the 5.1 level for surround; each read back as the engine's channel.
    struct Step {
        int mode, level, channel;
    };
    const Step steps[] = {
        {kChannelModeLeft, kOutputLevelStereo, kSoundLeft},
        {kChannelModeRight, kOutputLevelStereo, kSoundRight},
        {kChannelModeMixed, kOutputLevelStereo, kSoundMixed},
        {kChannelModeNormal, kOutputLevel51, kSoundSurround51},
        {kChannelModeNormal, kOutputLevelStereo, kSoundStereo},
    };
    // Mode and level together decide the channel, so it is compared after both are set. Normal
    // mode gives 5.1 surround or stereo depending on the level alone.
    for (const Step& s : steps) {
        ASSERT_EQ(channel->SetChannelMode(s.mode), S_OK);
        ASSERT_EQ(channel->SetOutputLevel(s.level), S_OK);
        EXPECT_EQ(SoundChannel(), s.channel) << s.mode << "/" << s.level;
        int mode = -1, level = -1;
        channel->GetChannelMode(&mode);
        channel->GetOutputLevel(&level);
        EXPECT_EQ(mode, s.mode);
        EXPECT_EQ(level, s.level);
    }
    EXPECT_EQ(channel->SetChannelMode(1), E_INVALIDARG);
    EXPECT_EQ(channel->SetOutputLevel(71), E_INVALIDARG);

    // Setting the channel through the slot shows in the feature.
    engine->SetSoundChannel(kSoundRight);
    // The last step left the mode at normal, so reading "right" here proves the slot and the
    // feature share one state.
    int mode = -1;
    channel->GetChannelMode(&mode);
    EXPECT_EQ(mode, kChannelModeRight);
}

TEST_F(MediaSound, NoChannelFeatureForPicturesWithoutSound) {
    OpenClip(0);
    ASSERT_TRUE(events.WaitFor("S3"));
    // Starts as a non-null dummy that is not dereferenced, so the null check shows the engine
    // cleared it on failure.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_NE(engine->QueryFeature(engine.get(), &IID_ISoundChannel, &object), kEngineOk);
    EXPECT_EQ(object, nullptr);
}

TEST_F(MediaSound, AudioStreamsAreListedAfterOpeningAndCanBeSwitched) {
    OpenClip(2, 2.0);
    ASSERT_TRUE(events.WaitFor("S3"));
    // The whole list is compared, so an extra, missing or reordered event fails. The two-second
    // clip leaves time to read it before the events of the end arrive.
    EXPECT_EQ(events.Events(), (Events{"S10", "A2", "B", "S4", "E", "S3"}));
    std::vector<AudioStreamRecord> records = events.AudioRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].streamNumber, 1);
    EXPECT_EQ(records[1].streamNumber, 2);
    for (const AudioStreamRecord& r : records) {
        EXPECT_EQ(r.kind, kStreamKindAudio);
        EXPECT_GT(std::wcslen(r.name), 0u);
        EXPECT_LT(std::wcslen(r.name), 128u);
    }
    EXPECT_EQ(records[0].flags, kAudioStreamSelected);
    EXPECT_EQ(records[1].flags, 0u);

    MediaStreamInfo picture{}, sound{};
    ASSERT_EQ(engine->GetMediaInfo(&picture, &sound), kEngineOk);
    EXPECT_EQ(sound.kind, static_cast<unsigned>(kStreamKindAudio));
    // 22050 samples a second times 4 bytes times 8 bits is 705600; the 4 bytes cover both
    // channels, 2 bytes for each.
    EXPECT_EQ(sound.bitsPerSecond, 22050u * 4 * 8);

    EXPECT_EQ(engine->SelectAudioStream(2), kEngineOk);
    EXPECT_EQ(engine->SelectAudioStream(1), kEngineOk);
    EXPECT_NE(engine->SelectAudioStream(0), kEngineOk);  // the picture stream
    EXPECT_NE(engine->SelectAudioStream(3), kEngineOk);
    // Switching does not disturb playing.
    ASSERT_TRUE(events.WaitFor("S1"));
    // END must be last but one. If just END and S1 follow the six events listed above, the count
    // is 8 and END sits at index 6.
    EXPECT_EQ(IndexOf(events.Events(), "END"), static_cast<int>(events.Count()) - 2);
}

}  // namespace
}  // namespace vexo::test
