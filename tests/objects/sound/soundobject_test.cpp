// Sound objects: one level of undo by swapping files, volumes, names and the registration that
// decides whether files stay open.
#include "objects/sound/soundobject.h"

#include "foundation/wtime.h"
#include "objects/sound/sounddevice.h"
#include "objects/sound/wavefile.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "tests/objects/sound/soundtest.h"
#include "tests/support/archivebytes.h"
#include "tests/support/tempdir.h"

#include <memory>
#include <string>

namespace {

using SoundObjectTest = SoundPlayTest;

TEST_F(SoundObjectTest, AnEditCanBeUndoneAndRedone)
{
    WWaveObject sound(CString(writeWave("u.wav", 8, 1, 11025, "abcdefgh").c_str()), 0, 0, 0);
    EXPECT_FALSE(sound.IsModified());
    EXPECT_EQ(0, sound.SwapUndo());
    sound.GetFile()->SetSelection(2, 3);
    ASSERT_EQ(1, sound.ReplaceSelection("XY", 2));
    EXPECT_TRUE(sound.IsModified());
    EXPECT_EQ("abXYfgh", samplesOf(sound));
    ASSERT_EQ(1, sound.SwapUndo());
    EXPECT_EQ("abcdefgh", samplesOf(sound));
    ASSERT_EQ(1, sound.SwapUndo());
    EXPECT_EQ("abXYfgh", samplesOf(sound));
    // A second edit drops the oldest file: undo goes back one step only.
    sound.GetFile()->SetSelection(0, 2);
    ASSERT_EQ(1, sound.DeleteSelection());
    EXPECT_EQ("XYfgh", samplesOf(sound));
    ASSERT_EQ(1, sound.SwapUndo());
    EXPECT_EQ("abXYfgh", samplesOf(sound));
    sound.CommitEdits("");
    EXPECT_FALSE(sound.IsModified());
}

// The first sound starts temporary storage before it makes its file.
TEST_F(SoundObjectTest, TheFirstNewSoundHasItsFile)
{
    ASSERT_TRUE(SndDevices().empty());
    WWaveObject sound(16, 2, 44100);
    ASSERT_NE(nullptr, sound.GetFile()->GetHandle());
    EXPECT_TRUE(sound.GetFile()->GetFormat().SameFormat(WaveFormatInfo(16, 2, 44100)));
    EXPECT_EQ(0u, sound.GetDataBytes());
}

TEST_F(SoundObjectTest, VolumesNamesAndChannels)
{
    WWaveObject mono(8, 1, 11025);
    WWaveObject stereo(16, 2, 22050);
    EXPECT_EQ(1, mono.GetRight().channel);
    EXPECT_EQ(2, stereo.GetRight().channel);
    struct Case {
        int which;
        DWORD percent;
        DWORD left;
        DWORD right;
    };
    for (const Case& c : {Case{1, 0, 1, 100}, Case{2, 250, 1, 100}, Case{2, 60, 1, 60}, Case{1, 100, 100, 60}}) {
        EXPECT_EQ(1, mono.SetVolume(c.which, c.percent));
        EXPECT_EQ(c.left, mono.GetLeft().volume);
        EXPECT_EQ(c.right, mono.GetRight().volume);
    }
    mono.SetName("C:\\media\\sounds\\Bell");
    EXPECT_STREQ("Bell", mono.GetName());
    mono.SetName("Gong");
    EXPECT_STREQ("Gong", mono.GetName());
}

// A 12-bit file is converted when the sound is made; the file as read stays as the undo step.
TEST_F(SoundObjectTest, AnUnsupportedLayoutIsConvertedAtOnce)
{
    std::string samples;
    for (int i = 0; i < 100; ++i)
        samples += {static_cast<char>(0x10), static_cast<char>(i)};
    WWaveObject sound(CString(writeWave("t.wav", 12, 1, 8000, samples).c_str()), 0, 0, 0);
    ASSERT_NE(nullptr, sound.GetPreviousFile());
    EXPECT_EQ(12, sound.GetPreviousFile()->GetFormat().bits);
    EXPECT_EQ(16, sound.GetFile()->GetFormat().bits);
    EXPECT_EQ(11025, sound.GetFile()->GetFormat().rate);
}

TEST_F(SoundObjectTest, FilesStayOpenWhileOneDeviceIsInUse)
{
    WWaveObject first(CString(writeWave("a.wav", 8, 1, 11025, "abcd").c_str()), 0, 0, 0);
    ASSERT_EQ(1u, SndDevices().size());
    EXPECT_EQ(1, first.GetFile()->GetKeepOpen());
    EXPECT_NE(nullptr, SndNotifyWindow());
    {
        WWaveObject other(CString(writeWave("b.wav", 8, 1, 11025, "efgh").c_str()), 0, 0, 7);
        EXPECT_EQ(2u, SndDevices().size());
        EXPECT_EQ(0, first.GetFile()->GetKeepOpen());
        EXPECT_EQ(0, other.GetFile()->GetKeepOpen());
        EXPECT_EQ(nullptr, first.GetFile()->GetHandle());
    }
    EXPECT_EQ(1u, SndDevices().size());
    EXPECT_EQ(1, first.GetFile()->GetKeepOpen());
    EXPECT_NE(nullptr, first.GetFile()->GetHandle());
}

TEST_F(SoundObjectTest, TheLastSoundTakesTheNotificationWindowAway)
{
    {
        WWaveObject sound(8, 1, 11025);
        ASSERT_NE(nullptr, SndNotifyWindow());
    }
    EXPECT_TRUE(SndDevices().empty());
    EXPECT_EQ(nullptr, SndNotifyWindow());
}

// A stored sound names its file's class and its buffer's size; neither is taken on trust.
TEST_F(SoundObjectTest, BrokenStoredSoundsAreRefused)
{
    WWaveObject sound(CString(writeWave("h.wav", 8, 1, 11025, "abcd").c_str()), 0, 0, 0);
    const Bytes stored = StoreBytes([&](CArchive& ar) { sound.Serialize(ar); });
    auto load = [](const Bytes& bytes) {
        return LoadCause(bytes, [](CArchive& ar) {
            WWaveObject loaded;
            loaded.Serialize(ar);
        });
    };
    EXPECT_EQ(CArchiveException::none, load(stored));
    // The sample buffer's size is the last field before its bytes: a size beyond the stream ends
    // the load before anything is allocated.
    Bytes huge = stored;
    ASSERT_GE(huge.size(), 4u);
    for (size_t i = huge.size() - 4; i < huge.size(); ++i)
        huge[i] = 0xFF;
    EXPECT_EQ(CArchiveException::endOfFile, load(huge));
    EXPECT_EQ(1u, SndDevices().front()->sounds.size());
}

TEST_F(SoundObjectTest, AStoredSoundHoldsAWaveFileObject)
{
    const Bytes stored = StoreBytes([&](CArchive& ar) {
        ar << CString("Bell") << DWORD{0};
        WTime wrongClass;
        ar << static_cast<const CObject*>(&wrongClass);
    });
    EXPECT_EQ(CArchiveException::badClass, LoadCause(stored, [](CArchive& ar) {
        WWaveObject loaded;
        loaded.Serialize(ar);
    }));
}

// A sound read from a plain file edits a copy in temporary storage: the user's file stays as
// it was, and the edit works also while the file is not kept open (two devices in use).
TEST_F(SoundObjectTest, EditingLeavesThePlainFileAlone)
{
    const std::string original = testing_support::WaveFileBytes(8, 1, 11025, "abcdefgh");
    WWaveObject sound(CString(writeWave("p.wav", 8, 1, 11025, "abcdefgh").c_str()), 0, 0, 0);
    WWaveObject elsewhere(CString(writeWave("q.wav", 8, 1, 11025, "ij").c_str()), 0, 0, 4);
    ASSERT_EQ(0, sound.GetFile()->GetKeepOpen());
    sound.GetFile()->SetSelection(2, 3);
    ASSERT_EQ(1, sound.ReplaceSelection("XY", 2));
    EXPECT_EQ("abXYfgh", samplesOf(sound));
    EXPECT_EQ(original, testing_support::ReadHostFile(host("p.wav")));
    ASSERT_EQ(1, sound.SwapUndo());
    EXPECT_EQ("abcdefgh", samplesOf(sound));
}

// The texts of copies and times, as the resource library words them.
class SoundCopyTest : public SoundPlayTest {
protected:
    void SetUp() override
    {
        SoundPlayTest::SetUp();
        hooks.strings[3161] = " Copy";
        hooks.strings[3163] = "%2u:%2u:%2u.%3u";
    }
};

// A copy has the source's settings and its own file object over the same samples, joins the
// source's device and outlives the source; it starts without an undo step or sample buffer.
TEST_F(SoundCopyTest, ACloneIsAStoppedSoundOfTheSameSamples)
{
    auto source = std::make_unique<WWaveObject>(CString(writeWave("c.wav", 8, 1, 11025, "abcdefgh").c_str()), 0, 0, 7);
    source->SetName("Bell");
    source->SetVolume(1, 40);
    source->GetFile()->SetSelection(2, 3);
    ASSERT_EQ(1, source->ReplaceSelection("XY", 2));
    source->CopyToBuffer();
    std::unique_ptr<WSoundObject> copy(source->Clone());
    ASSERT_NE(nullptr, copy);
    ASSERT_TRUE(copy->IsKindOf(RUNTIME_CLASS(WWaveObject)));
    EXPECT_STREQ("Bell Copy", copy->GetName());
    EXPECT_EQ(0u, copy->GetTag());
    EXPECT_EQ(7, copy->GetDeviceNumber());
    EXPECT_EQ(SND_STATE_STOPPED, copy->GetState());
    EXPECT_EQ(40u, copy->GetLeft().volume);
    EXPECT_EQ(1, copy->GetRight().channel) << "a mono file is read on both sides";
    EXPECT_NE(source->GetFile(), copy->GetFile());
    EXPECT_EQ(nullptr, copy->GetPreviousFile());
    const SoundDevice* device = SndFindDevice(7);
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(2u, device->sounds.size());
    source.reset();
    EXPECT_EQ("abXYfgh", samplesOf(*copy));
    EXPECT_EQ(1u, SndFindDevice(7)->sounds.size());
}

// Copying over a sound lets go of what it had, moves it to the source's device and takes the
// tag; copying a sound onto itself changes nothing.
TEST_F(SoundCopyTest, CopyWaveReplacesWhatTheSoundHad)
{
    WWaveObject target(CString(writeWave("e.wav", 8, 1, 11025, "abcd").c_str()), 0, 0, 0);
    target.GetFile()->SetSelection(0, 2);
    ASSERT_EQ(1, target.DeleteSelection());
    WWaveObject source(CString(writeWave("d.wav", 16, 2, 22050, std::string(40, '\x11')).c_str()), 0, 0, 3);
    target.CopyWave(source, 5);
    EXPECT_EQ(5u, target.GetTag());
    EXPECT_EQ(3, target.GetDeviceNumber());
    EXPECT_EQ(nullptr, target.GetPreviousFile());
    EXPECT_EQ(2, target.GetRight().channel);
    EXPECT_EQ(std::string(40, '\x11'), samplesOf(target));
    EXPECT_EQ(nullptr, SndFindDevice(0)) << "the device the sound left has no sound";
    EXPECT_EQ(2u, SndFindDevice(3)->sounds.size());
    const CString name = target.GetName();
    target.CopyWave(target, 9);
    EXPECT_EQ(5u, target.GetTag());
    EXPECT_STREQ(name, target.GetName());
}

// The time texts of a sound: one second of 8-bit mono played three times, the cursor a quarter
// of the way into the second pass.
TEST_F(SoundCopyTest, TimeTextsFollowTheCursorAndThePasses)
{
    WWaveObject sound(CString(writeWave("f.wav", 8, 1, 11025, std::string(11025, '\x80')).c_str()), 0, 0, 0);
    sound.SetPlayCount(3);
    sound.GetFile()->SetPosition(11025 + 2756);
    CString text;
    EXPECT_EQ(3000u, sound.GetTotalTimeText(&text, 0));
    EXPECT_STREQ("00:00:03", text);
    EXPECT_EQ(1750u, sound.GetSpanTimeText(&text, 3));
    EXPECT_STREQ("00:00:01.750", text);
    EXPECT_EQ(1249u, sound.GetPlayedTimeText(&text, 2));
    EXPECT_STREQ("00:00:01.24", text);
    EXPECT_EQ(249u, sound.GetCursorTimeText(&text, 1));
    EXPECT_STREQ("00:00:00.2", text);
    sound.SetLoopForever(1);
    EXPECT_EQ(86399999u, sound.GetTotalTimeText(&text, 3));
    EXPECT_STREQ("23:59:59.999", text);
    EXPECT_EQ(0u, sound.GetPlayedTimeText(nullptr, 0));
}

} // namespace
