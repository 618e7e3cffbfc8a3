// Editing wave sounds: cut and paste through the sample buffer, each effect as one undoable
// edit, format changes; the result read back by an independent WAVE reader.
#include "objects/sound/soundobject.h"

#include "objects/sound/sampleeffects.h"
#include "objects/sound/wavefile.h"
#include "tests/objects/sound/soundtest.h"
#include "tests/support/tempdir.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

class SoundEditTest : public SoundPlayTest {
protected:
    std::string bytesOf(const std::vector<int>& values)
    {
        std::string bytes;
        for (int v : values)
            bytes += static_cast<char>(v);
        return bytes;
    }
    // Selects count bytes from the first sample byte plus offset; count 0 is an insertion point.
    static void select(WWaveObject& sound, DWORD offset, DWORD count)
    {
        WWaveFileObject* file = sound.GetFile();
        const DWORD first = file->GetDataStart() + file->GetHeaderSize() + offset;
        file->RestoreSelection(first, first + count);
    }
};

TEST_F(SoundEditTest, CutAndPasteGoThroughTheSampleBuffer)
{
    WWaveObject sound(CString(writeWave("c.wav", 8, 1, 11025, "abcdefgh").c_str()), 0, 0, 0);
    select(sound, 2, 3);
    sound.CutToBuffer();
    EXPECT_EQ("abfgh", samplesOf(sound));
    select(sound, 0, 0);
    sound.PasteBuffer();
    EXPECT_EQ("cdeabfgh", samplesOf(sound));
    ASSERT_EQ(1, sound.SwapUndo());
    EXPECT_EQ("abfgh", samplesOf(sound));
}

// Copying keeps an empty selection empty, so that an effect after it still has nothing to do.
TEST_F(SoundEditTest, CopyingLeavesSelectionAndCursorAsTheyWere)
{
    WWaveObject sound(CString(writeWave("k.wav", 8, 1, 11025, "abcdefgh").c_str()), 0, 0, 0);
    select(sound, 3, 0);
    const DWORD start = sound.GetFile()->GetSelectionStart();
    sound.CopyToBuffer();
    EXPECT_EQ(start, sound.GetFile()->GetSelectionStart());
    EXPECT_EQ(start, sound.GetFile()->GetSelectionEnd());
    EXPECT_EQ(SND_EFFECT_NONE, sound.Silence());
    EXPECT_EQ(nullptr, sound.GetPreviousFile());
    select(sound, 1, 4);
    sound.GetFile()->SetPosition(2);
    sound.CopyToBuffer();
    EXPECT_EQ(start - 2, sound.GetFile()->GetSelectionStart());
    EXPECT_EQ(start + 2, sound.GetFile()->GetSelectionEnd());
    EXPECT_EQ(sound.GetFile()->GetSelectionStart() + 2, sound.GetFile()->GetPosition());
}

TEST_F(SoundEditTest, EachEffectIsOneEditThatUndoes)
{
    struct Case {
        const char* name;
        std::vector<int> samples;
        DWORD offset, count;
        std::function<int(WWaveObject&)> apply;
        std::vector<int> expected;
    };
    std::vector<int> impulse(80, 128);
    impulse[0] = 228;
    std::vector<int> echoed = impulse;
    // A delay of 1 ms is 11 samples at 11025 Hz.
    for (auto [at, value] : std::vector<std::pair<int, int>>{{11, 178}, {22, 153}, {33, 140}, {44, 134}, {55, 131}, {66, 129}})
        echoed[at] = value;
    const std::vector<Case> cases = {
        {"silence", {200, 100, 50, 0}, 1, 2, [](WWaveObject& s) { return s.Silence(); }, {200, 128, 128, 0}},
        {"amplify", {200, 0, 130}, 0, 3, [](WWaveObject& s) { return s.Amplify(200); }, {255, 0, 132}},
        {"reverse", {1, 2, 3, 4, 5}, 0, 5, [](WWaveObject& s) { return s.Reverse(); }, {5, 4, 3, 2, 1}},
        {"fade at 100 %", {10, 240}, 0, 2, [](WWaveObject& s) { return s.Fade(100, 100); }, {10, 240}},
        {"fade out", {228, 228, 228, 228}, 0, 4, [](WWaveObject& s) { return s.Fade(100, 50); }, {228, 215, 202, 189}},
        {"echo", impulse, 0, 80, [](WWaveObject& s) { return s.Echo(1); }, echoed},
    };
    for (const Case& c : cases) {
        const std::string original = bytesOf(c.samples);
        WWaveObject sound(CString(writeWave("e.wav", 8, 1, 11025, original).c_str()), 0, 0, 0);
        select(sound, c.offset, c.count);
        EXPECT_EQ(SND_EFFECT_APPLIED, c.apply(sound)) << c.name;
        EXPECT_EQ(bytesOf(c.expected), samplesOf(sound)) << c.name;
        EXPECT_TRUE(sound.IsModified()) << c.name;
        ASSERT_EQ(1, sound.SwapUndo()) << c.name;
        EXPECT_EQ(original, samplesOf(sound)) << c.name;
    }
}

TEST_F(SoundEditTest, EffectsLeaveStereoSoundsAlone)
{
    WWaveObject sound(CString(writeWave("s.wav", 8, 2, 11025, "abcdefgh").c_str()), 0, 0, 0);
    EXPECT_EQ(2, sound.Reverse());
    EXPECT_EQ("abcdefgh", samplesOf(sound));
    EXPECT_EQ(nullptr, sound.GetPreviousFile());
}

// Edits and a format change end in a WAVE file that another reader takes as it should.
TEST_F(SoundEditTest, TheEditedSoundIsAWaveFileForAnotherReader)
{
    if (!HavePythonWave())
        GTEST_SKIP() << "no Python wave module";
    std::string samples;
    for (int i = 0; i < 1000; ++i)
        samples += static_cast<char>(60 + i % 100);
    WWaveObject sound(CString(writeWave("w.wav", 8, 1, 11025, samples).c_str()), 0, 0, 0);
    select(sound, 100, 200);
    sound.CutToBuffer();
    select(sound, 0, 0);
    sound.PasteBuffer();
    select(sound, 0, 500);
    ASSERT_EQ(SND_EFFECT_APPLIED, sound.Fade(1, 100));
    ASSERT_EQ(SND_EFFECT_APPLIED, sound.Amplify(150));
    EXPECT_EQ("1 1 11025 1000\n", pythonWaveFormat(hostFileOf(sound)));
    ASSERT_EQ(0, sound.ChangeFormat(16, 2, 22050));
    EXPECT_EQ(16, sound.GetFile()->GetFormat().bits);
    EXPECT_EQ(2, sound.GetRight().channel);
    EXPECT_EQ("2 2 22050 2000\n", pythonWaveFormat(hostFileOf(sound)));
    // The change of format is not the undo step: undo goes back before the amplification.
    ASSERT_EQ(1, sound.SwapUndo());
    EXPECT_EQ(8, sound.GetFile()->GetFormat().bits);
}

} // namespace
