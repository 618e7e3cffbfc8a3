// RIFF WAVE files: the header written for a new sound, reading headers back, damaged files and
// the selection and time rules.
#include "objects/sound/wavefile.h"

#include "foundation/tmp.h"
#include "tests/foundation/foundation_test_util.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string U16(unsigned value)
{
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string U32(unsigned value)
{
    return U16(value & 0xFFFF) + U16(value >> 16);
}

std::string Chunk(const std::string& id, const std::string& body, unsigned size)
{
    std::string chunk = id + U32(size) + body;
    if (body.size() & 1)
        chunk += '\0';
    return chunk;
}

std::string Chunk(const std::string& id, const std::string& body)
{
    return Chunk(id, body, static_cast<unsigned>(body.size()));
}

std::string Fmt(unsigned tag, unsigned channels, unsigned rate, unsigned bits)
{
    return U16(tag) + U16(channels) + U32(rate) + U32(channels * rate * bits / 8) + U16(bits / 8 * channels) + U16(bits);
}

std::string Riff(const std::string& chunks)
{
    return "RIFF" + U32(static_cast<unsigned>(4 + chunks.size())) + "WAVE" + chunks;
}

class WaveFileTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        std::filesystem::create_directories(host("private-tmp"));
        writeAppIni("[TempPaths]\r\nCleanup=1\r\n");
        MemInit();
        ASSERT_EQ(TmpStartup(), 1);
    }
    void TearDown() override
    {
        TmpShutdown();
        MemTerm();
        ConfigTest::TearDown();
    }

    // A plain file C:\<name> holding the bytes.
    std::string writeFile(const std::string& name, const std::string& bytes)
    {
        testing_support::WriteHostFile(host(name), bytes);
        return "C:\\" + name;
    }

    // The bytes of the file behind a block.
    std::string blockBytes(const WWaveFileObject& object)
    {
        return testing_support::ReadHostFile(host("private-tmp/" + object.GetName().substr(object.GetName().rfind('\\') + 1)));
    }

    // A new wave file of the format holding the given sample bytes.
    std::unique_ptr<WWaveFileObject> createSound(const WaveFormatInfo& format, const std::string& samples)
    {
        auto sound = std::make_unique<WWaveFileObject>();
        EXPECT_EQ(sound->CreateWaveFile(&format, static_cast<DWORD>(samples.size())), 0);
        EXPECT_EQ(sound->Write(samples.data(), static_cast<LONG>(samples.size())), static_cast<LONG>(samples.size()));
        EXPECT_EQ(mmioFlush(sound->GetHandle(), 0), 0u);
        return sound;
    }
};

TEST_F(WaveFileTest, ANewEmptySoundIsTheCanonicalHeader)
{
    WWaveFileObject sound(nullptr);
    ASSERT_EQ(sound.GetError(), SND_ERR_NONE);
    ASSERT_NE(sound.GetBlock(), 0);
    EXPECT_EQ(blockBytes(sound), Riff(Chunk("fmt ", Fmt(1, 1, 11025, 8)) + Chunk("data", "")));
    EXPECT_EQ(blockBytes(sound).size(), 44u);
    EXPECT_EQ(sound.GetHeaderSize(), 44u);
    EXPECT_EQ(sound.GetSelectionStart(), 44u);
    EXPECT_EQ(sound.GetSelectionEnd(), 44u);
    EXPECT_EQ(sound.GetDataSize(), 0u);
    EXPECT_EQ(sound.GetFormat().rate, 11025);
}

TEST_F(WaveFileTest, AWrittenSoundHasExactBytesAndReadsBack)
{
    const std::string samples = U16(1) + U16(0xFFFF) + U16(0x7FFF) + U16(0x8000);
    auto sound = createSound(WaveFormatInfo(16, 2, 22050), samples);
    const std::string expected = std::string("RIFF") + U32(44 - 8 + 8) + "WAVEfmt " + U32(16) + U16(1) + U16(2) +
        U32(22050) + U32(88200) + U16(4) + U16(16) + "data" + U32(8) + samples;
    const std::string written = blockBytes(*sound);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(sound->GetDataEnd(), 52u);

    WWaveFileObject readBack(writeFile("copy.wav", written), 0, 0);
    ASSERT_EQ(readBack.GetError(), SND_ERR_NONE);
    EXPECT_EQ(readBack.GetFormat().bits, 16);
    EXPECT_EQ(readBack.GetFormat().channels, 2);
    EXPECT_EQ(readBack.GetFormat().rate, 22050);
    EXPECT_EQ(readBack.GetDataSize(), 8u);
    EXPECT_EQ(readBack.GetHeaderSize(), 44u);
    EXPECT_EQ(readBack.GetSelectionStart(), 44u);
    EXPECT_EQ(readBack.GetSelectionEnd(), 52u);
    EXPECT_EQ(readBack.GetPosition(), 44u);
    EXPECT_EQ(readBack.IsFormatSupported(), 1);
    char bytes[8] = {};
    EXPECT_EQ(readBack.Read(bytes, 8), 8);
    EXPECT_EQ(std::string(bytes, 8), samples);
}

TEST_F(WaveFileTest, AnIndependentReaderAcceptsTheWrittenFile)
{
    std::string samples;
    for (int i = 0; i < 9; ++i)
        samples += static_cast<char>(128 + i * 10);
    auto sound = createSound(WaveFormatInfo(8, 1, 11025), samples);
    const std::string path = host("checked.wav");
    testing_support::WriteHostFile(path, blockBytes(*sound));
    const std::string command = "/usr/bin/python3 -c \"import sys, wave; w = wave.open(sys.argv[1]); "
                                "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes(), "
                                "w.readframes(9).hex())\" '" +
        path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256] = {};
    const bool got = fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::string(line), "1 1 11025 9 808a949ea8b2bcc6d0\n");
}

TEST_F(WaveFileTest, ChunksBeforeTheDataAreSkippedWithTheirPadding)
{
    // An odd-sized LIST chunk and an extended format record of 18 bytes.
    const std::string file = Riff(Chunk("fmt ", Fmt(1, 1, 22050, 16) + U16(0)) + Chunk("LIST", "INFOabc") +
        Chunk("data", U16(5) + U16(6)));
    WWaveFileObject sound(writeFile("list.wav", file), 0, 0);
    ASSERT_EQ(sound.GetError(), SND_ERR_NONE);
    EXPECT_EQ(sound.GetHeaderSize(), static_cast<DWORD>(12 + 26 + 16 + 8));
    EXPECT_EQ(sound.GetDataSize(), 4u);
    EXPECT_EQ(sound.GetFormat().rate, 22050);
    EXPECT_EQ(sound.GetSelectionEnd(), sound.GetHeaderSize() + 4);
}

TEST_F(WaveFileTest, ARegisteredFileIsReadThroughItsBlockAndKept)
{
    const std::string name = writeFile("named.wav", Riff(Chunk("fmt ", Fmt(1, 1, 11025, 8)) + Chunk("data", "abcd")));
    const int block = TmpRegisterFileName(name.c_str());
    ASSERT_NE(block, 0);
    {
        WWaveFileObject sound(name, block, 0);
        ASSERT_EQ(sound.GetError(), SND_ERR_NONE);
        EXPECT_EQ(sound.GetDataSize(), 4u);
        EXPECT_EQ(sound.GetDataEnd(), 48u);
        char bytes[4] = {};
        EXPECT_EQ(sound.ReadSamples(bytes, 4), 4u);
        EXPECT_EQ(std::string(bytes, 4), "abcd");
    }
    EXPECT_TRUE(std::filesystem::exists(host("named.wav")));
}

TEST_F(WaveFileTest, DamagedFilesFailWithTheirErrorCodes)
{
    const std::string data = Chunk("data", "\x80\x81");
    const std::string good = Riff(Chunk("fmt ", Fmt(1, 1, 11025, 8)) + data);
    struct Case {
        const char* what;
        std::string bytes;
        int error;
    } cases[] = {
        {"empty file", "", SND_ERR_NO_WAVE_OR_DATA},
        {"cut inside the RIFF header", good.substr(0, 10), SND_ERR_NO_WAVE_OR_DATA},
        {"not a WAVE form", "RIFF" + U32(12) + "AVI " + Chunk("fmt ", Fmt(1, 1, 11025, 8)), SND_ERR_NO_WAVE_OR_DATA},
        {"cut before the format", good.substr(0, 12), SND_ERR_NO_FMT},
        {"no format chunk", Riff(data), SND_ERR_NO_FMT},
        {"format record of 14 bytes", Riff(Chunk("fmt ", Fmt(1, 1, 11025, 8).substr(0, 14)) + data),
            SND_ERR_SHORT_READ},
        {"cut inside the format", good.substr(0, 28), SND_ERR_SHORT_READ},
        {"format tag 2", Riff(Chunk("fmt ", Fmt(2, 1, 11025, 8)) + data), SND_ERR_FORMAT},
        {"zero channels", Riff(Chunk("fmt ", Fmt(1, 0, 11025, 8)) + data), SND_ERR_FORMAT},
        {"zero bits", Riff(Chunk("fmt ", Fmt(1, 1, 11025, 0)) + data), SND_ERR_FORMAT},
        {"zero rate", Riff(Chunk("fmt ", Fmt(1, 2, 0, 16)) + data), SND_ERR_FORMAT},
        {"sizes past 32 bits", Riff(Chunk("fmt ", Fmt(1, 0xFFFF, 0xFFFFFFFF, 0xFFFF)) + data), SND_ERR_FORMAT},
        {"rate past 31 bits", Riff(Chunk("fmt ", Fmt(1, 1, 0x80000001, 1)) + data), SND_ERR_FORMAT},
        {"no data chunk", Riff(Chunk("fmt ", Fmt(1, 1, 11025, 8)) + Chunk("LIST", "INFO")), SND_ERR_NO_WAVE_OR_DATA},
        {"data before the format", Riff(data + Chunk("fmt ", Fmt(1, 1, 11025, 8))), SND_ERR_NO_WAVE_OR_DATA},
    };
    for (const Case& c : cases) {
        WWaveFileObject sound(writeFile("bad.wav", c.bytes), 0, 0);
        EXPECT_EQ(sound.GetError(), c.error) << c.what;
        EXPECT_EQ(sound.GetDataSize(), 0u) << c.what;
    }
    WWaveFileObject missing("C:\\none.wav", 0, 0);
    EXPECT_EQ(missing.GetError(), SND_ERR_OPEN);
}

TEST_F(WaveFileTest, ADataSizePastTheFileIsCutToTheBytesPresent)
{
    const std::string file = Riff(Chunk("fmt ", Fmt(1, 1, 11025, 8)) + Chunk("data", "\x80\x90\xA0", 0xFFFFFFF0u));
    WWaveFileObject sound(writeFile("huge.wav", file), 0, 0);
    ASSERT_EQ(sound.GetError(), SND_ERR_NONE);
    EXPECT_EQ(sound.GetDataSize(), 4u);  // three samples and the pad byte
    EXPECT_EQ(sound.GetSelectionEnd(), sound.GetDataEnd());
    EXPECT_EQ(sound.GetDataEnd(), static_cast<DWORD>(file.size()));
}

TEST_F(WaveFileTest, AnOtherPcmFormatIsReadButNotSupported)
{
    WWaveFileObject sound(writeFile("odd.wav", Riff(Chunk("fmt ", Fmt(1, 4, 8000, 24)) + Chunk("data", "abcdefghijkl"))), 0, 0);
    ASSERT_EQ(sound.GetError(), SND_ERR_NONE);
    EXPECT_EQ(sound.IsFormatSupported(), 0);
    EXPECT_EQ(sound.GetFormat().channels, 4);
}

TEST_F(WaveFileTest, SixteenBitSelectionsFallOnTwoByteBoundaries)
{
    auto sound = createSound(WaveFormatInfo(16, 1, 11025), std::string(40, '\0'));
    struct Case {
        DWORD offset, length;
        DWORD start, end;
    } cases[] = {
        {3, 5, 48, 52},
        {4, 4, 48, 52},
        {6, 0, 50, 84},
        {10, 100, 54, 84},
        {41, 2, 44, 46},
    };
    for (const Case& c : cases) {
        sound->SetSelection(c.offset, c.length);
        EXPECT_EQ(sound->GetSelectionStart(), c.start) << c.offset << "," << c.length;
        EXPECT_EQ(sound->GetSelectionEnd(), c.end) << c.offset << "," << c.length;
    }
    auto narrow = createSound(WaveFormatInfo(8, 1, 11025), std::string(40, '\x80'));
    narrow->SetSelection(3, 5);
    EXPECT_EQ(narrow->GetSelectionStart(), 47u);
    EXPECT_EQ(narrow->GetSelectionEnd(), 52u);
}

TEST_F(WaveFileTest, TimesFollowTheFormat)
{
    WaveFormatInfo format(16, 2, 44100);
    format.time = 100;
    format.ComputeBytes();
    EXPECT_EQ(format.byteCount, 17640u);
    EXPECT_EQ(format.rateRatio, 16);
    auto sound = createSound(format, std::string(17640, '\0'));
    EXPECT_EQ(sound->GetDataTime(), 100u);
    EXPECT_EQ(sound->GetSelectionEndTime(), 100u);
    sound->SetSelectionTime(20, 50);
    EXPECT_EQ(sound->GetSelectionStart(), 44u + 3528u);
    EXPECT_EQ(sound->GetSelectionEnd(), 44u + 3528u + 5292u);
    EXPECT_EQ(sound->GetSelectionStartTime(), 20u);
    EXPECT_EQ(sound->GetSelectionEndTime(), 50u);
}

// 100 ms of 16-bit stereo 44100 Hz (176.4 bytes a millisecond). The total is the selection
// times the passes; the span is what the cursor has still to play, reckoning a pass as the
// whole data; the played time is the passes made and the part of this pass before the cursor.
TEST_F(WaveFileTest, TimesOfPassesSpansAndPlayedParts)
{
    struct Case {
        const char* name;
        DWORD passes; // 0: looping forever
        DWORD selectFromMs, selectToMs;
        DWORD advanceBytes;
        DWORD total, span, played, cursor;
    };
    const Case cases[] = {
        {"once, at the start", 1, 0, 100, 0, 100, 100, 0, 0},
        {"once, half played", 1, 0, 100, 8820, 100, 50, 50, 50},
        {"once, played out", 1, 0, 100, 17640, 100, 0, 100, 100},
        {"three passes, at the start", 3, 0, 100, 0, 300, 300, 0, 0},
        {"three passes, one and a half played", 3, 0, 100, 17640 + 8820, 300, 150, 150, 50},
        {"twice over part of the sound", 2, 20, 50, 0, 60, 130, 0, 0},
        {"forever", 0, 0, 100, 8820, WAVE_MAX_TIME, WAVE_MAX_TIME, 0, 50},
    };
    for (const Case& c : cases) {
        auto sound = createSound(WaveFormatInfo(16, 2, 44100), std::string(17640, '\0'));
        sound->SetSelectionTime(c.selectFromMs, c.selectToMs);
        if (c.passes == 0)
            sound->SetLoopForever(1);
        else
            sound->SetPlayCount(c.passes);
        sound->SetPosition(0);
        sound->AdvanceAll(c.advanceBytes);
        EXPECT_EQ(sound->GetTotalTime(), c.total) << c.name;
        EXPECT_EQ(sound->GetSpanTime(0), c.span) << c.name;
        EXPECT_EQ(sound->GetPlayedTime(0), c.played) << c.name;
        EXPECT_EQ(sound->GetCursorTime(0), c.cursor) << c.name;
    }
}

// A listed cursor answers for itself; an id not in the list answers 0; the unchecked span is
// reckoned even while looping forever (the endless size, 86399000 bytes, in milliseconds).
TEST_F(WaveFileTest, TimesOfListedCursors)
{
    auto sound = createSound(WaveFormatInfo(8, 1, 11025), std::string(11025, '\x80'));
    sound->SetPlayCount(1);
    sound->SetPosition(0);
    const int id = sound->AddCursor(true);
    sound->AdvanceCursors(5512);
    EXPECT_EQ(sound->GetSpanTime(id), 500u);
    EXPECT_EQ(sound->GetPlayedTime(id), 499u);
    EXPECT_EQ(sound->GetCursorTime(id), 499u);
    EXPECT_EQ(sound->GetSpanTime(0), 1000u);
    EXPECT_EQ(sound->GetSpanTime(id + 1), 0u);
    EXPECT_EQ(sound->GetPlayedTime(id + 1), 0u);
    sound->SetLoopForever(1);
    EXPECT_EQ(sound->GetSpanTime(id), WAVE_MAX_TIME);
    EXPECT_EQ(sound->GetSpanTimeUnchecked(id), static_cast<DWORD>(86399000 / 11.025));
}

} // namespace

namespace {

class WaveEditTest : public WaveFileTest {
protected:
    // The sample bytes of an object's file, after its header.
    std::string samplesOf(const WWaveFileObject& object)
    {
        return blockBytes(object).substr(object.GetHeaderSize());
    }
};

TEST_F(WaveEditTest, ReplacingTheSelectionMakesANewFileWithNewSizes)
{
    auto sound = createSound(WaveFormatInfo(8, 1, 11025), "ABCDEFGH");
    sound->SetSelection(2, 3);
    const std::unique_ptr<WWaveFileObject> edited = sound->ReplaceSelection("xy", 2);
    ASSERT_EQ(edited->GetError(), SND_ERR_NONE);
    ASSERT_NE(edited->GetBlock(), sound->GetBlock());
    // The sizes describe the bytes the file holds; an odd data chunk gets no pad byte.
    EXPECT_EQ(blockBytes(*edited), Riff(Chunk("fmt ", Fmt(1, 1, 11025, 8)) + "data" + U32(7) + "ABxyFGH"));
    EXPECT_EQ(edited->GetDataSize(), 7u);
    EXPECT_EQ(edited->GetDataEnd(), 51u);
    EXPECT_EQ(edited->GetSelectionStart(), 46u);
    EXPECT_EQ(edited->GetSelectionEnd(), 48u);
    // The original stays as it was, for undo.
    EXPECT_EQ(samplesOf(*sound), "ABCDEFGH");
    EXPECT_EQ(sound->GetSelectionStart(), 46u);
    EXPECT_EQ(sound->GetSelectionEnd(), 49u);
}

TEST_F(WaveEditTest, DeletingTheSelectionLeavesAnEmptySelectionAtTheCut)
{
    auto sound = createSound(WaveFormatInfo(8, 1, 11025), "ABCDEFGH");
    sound->SetSelection(2, 3);
    const std::unique_ptr<WWaveFileObject> edited = sound->ReplaceSelection(nullptr, 0);
    EXPECT_EQ(samplesOf(*edited), "ABFGH");
    EXPECT_EQ(edited->GetDataSize(), 5u);
    EXPECT_EQ(edited->GetSelectionStart(), 46u);
    EXPECT_EQ(edited->GetSelectionEnd(), 46u);
    // The original selects as many bytes from its start as the result holds.
    EXPECT_EQ(sound->GetSelectionStart(), 44u);
    EXPECT_EQ(sound->GetSelectionEnd(), 49u);
}

TEST_F(WaveEditTest, AReadFileKeepsItsOwnHeaderLayoutWhenEdited)
{
    const std::string file = Riff(Chunk("fmt ", Fmt(1, 1, 11025, 8)) + Chunk("LIST", "INFO") + Chunk("data", "1234"));
    WWaveFileObject sound(writeFile("listed.wav", file), 0, 0);
    ASSERT_EQ(sound.GetHeaderSize(), 56u);
    sound.SetSelection(4, 0);
    const std::unique_ptr<WWaveFileObject> edited = sound.ReplaceSelection("56", 2);
    EXPECT_EQ(blockBytes(*edited),
        Riff(Chunk("fmt ", Fmt(1, 1, 11025, 8)) + Chunk("LIST", "INFO") + Chunk("data", "123456")));
    WWaveFileObject reread(writeFile("reread.wav", blockBytes(*edited)), 0, 0);
    EXPECT_EQ(reread.GetError(), SND_ERR_NONE);
    EXPECT_EQ(reread.GetDataSize(), 6u);
}

TEST_F(WaveEditTest, ADuplicateOutlivesItsSource)
{
    auto sound = createSound(WaveFormatInfo(16, 1, 11025), U16(1) + U16(2) + U16(3));
    sound->SetSelection(2, 2);
    std::unique_ptr<WWaveFileObject> copy = sound->Duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetBlock(), sound->GetBlock());
    EXPECT_EQ(sound->GetSelectionStart(), 46u);
    EXPECT_EQ(sound->GetSelectionEnd(), 48u);
    EXPECT_EQ(copy->GetSelectionStart(), 46u);
    EXPECT_EQ(copy->GetSelectionEnd(), 48u);
    EXPECT_EQ(copy->GetDataSize(), 6u);
    sound.reset();
    EXPECT_EQ(samplesOf(*copy), U16(1) + U16(2) + U16(3));
}

TEST_F(WaveEditTest, ACopyKeepsTheSharedBlockAlive)
{
    auto sound = createSound(WaveFormatInfo(8, 1, 11025), "wxyz");
    WWaveFileObject copy(*sound);
    const int block = sound->GetBlock();
    sound.reset();
    EXPECT_GT(TmpGetSize(block), 0);
    ASSERT_EQ(copy.ReadHeader(0), 0);
    char bytes[4] = {};
    EXPECT_EQ(copy.ReadSamples(bytes, 4), 4u);
    EXPECT_EQ(std::string(bytes, 4), "wxyz");
}

TEST_F(WaveEditTest, ReadSamplesStopsAtTheSelectionEnd)
{
    auto sound = createSound(WaveFormatInfo(8, 1, 11025), "abcdefgh");
    sound->SetSelection(1, 5);
    sound->ReadHeader(0);
    char bytes[16] = {};
    EXPECT_EQ(sound->ReadSamples(bytes, 3), 3u);
    EXPECT_EQ(std::string(bytes, 3), "bcd");
    EXPECT_EQ(sound->ReadSamples(bytes, 16), 2u);
    EXPECT_EQ(std::string(bytes, 2), "ef");
    EXPECT_EQ(sound->ReadSamples(bytes, 16), 0u);
}

} // namespace

namespace {

class WaveConvertTest : public WaveFileTest {
protected:
    // Reads a file of the format and converts it; the result's format and sample bytes.
    std::unique_ptr<WWaveFileObject> convert(unsigned channels, unsigned rate, unsigned bits, const std::string& samples)
    {
        const unsigned container = (bits + 7) / 8;
        std::string fmt = U16(1) + U16(channels) + U32(rate) + U32(channels * rate * container) +
            U16(container * channels) + U16(bits);
        WWaveFileObject sound(writeFile("in.wav", Riff(Chunk("fmt ", fmt) + Chunk("data", samples))), 0, 0);
        EXPECT_EQ(sound.GetError(), SND_ERR_NONE);
        EXPECT_EQ(sound.IsFormatSupported(), 0);
        std::unique_ptr<WWaveFileObject> converted = sound.ConvertToSupported();
        EXPECT_NE(converted, nullptr);
        if (converted) {
            EXPECT_EQ(converted->IsFormatSupported(), 1);
        }
        return converted;
    }

    std::string samplesOf(const WWaveFileObject& object) { return blockBytes(object).substr(44); }
    std::string samplesOfFile(const std::string& name) { return testing_support::ReadHostFile(host(name)).substr(44); }
};

TEST_F(WaveConvertTest, ALowRateIsInterpolatedUpToTheNextSupportedRate)
{
    const std::string source = {100, 110, 120, static_cast<char>(130), static_cast<char>(140), static_cast<char>(150),
        static_cast<char>(160), static_cast<char>(170)};
    auto converted = convert(1, 8000, 8, source);
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetFormat().rate, 11025);
    EXPECT_EQ(converted->GetDataSize(), 11u);
    const std::string out = samplesOf(*converted);
    const std::vector<int> expected = {100, 110, 120, 125, 130, 140, 150, 155, 160, 160, 160};
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(static_cast<BYTE>(out[i]), expected[i]) << i;
}

TEST_F(WaveConvertTest, AHighRateTakesEveryStepthFrame)
{
    auto converted = convert(1, 88200, 8, "\x01\x02\x03\x04\x05\x06\x07\x08");
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetFormat().rate, 44100);
    EXPECT_EQ(samplesOf(*converted), "\x01\x03\x05\x07");
}

TEST_F(WaveConvertTest, WidthsBecomeEightOrSixteenBits)
{
    // 12-bit samples in two bytes keep their value at 16 bits.
    auto twelve = convert(1, 22050, 12, U16(0x1230) + U16(0xFFF0));
    ASSERT_NE(twelve, nullptr);
    EXPECT_EQ(twelve->GetFormat().bits, 16);
    EXPECT_EQ(samplesOf(*twelve), U16(0x1230) + U16(0xFFF0));
    auto wide = convert(1, 22050, 24, std::string("\x56\x34\x12\xFF\xFF\x80", 6));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(samplesOf(*wide), U16(0x1234) + U16(0x80FF));
    auto narrow = convert(1, 11025, 4, std::string("\x00\xFF", 2));
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(narrow->GetFormat().bits, 8);
    EXPECT_EQ(samplesOf(*narrow), std::string("\x00\xFF", 2));
}

TEST_F(WaveConvertTest, FourChannelsAreAveragedIntoTwo)
{
    auto converted = convert(4, 44100, 16, U16(100) + U16(200) + U16(300) + U16(400) + U16(0xFFF6) + U16(0) + U16(10) + U16(0));
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetFormat().channels, 2);
    EXPECT_EQ(converted->GetDataSize(), 8u);
    EXPECT_EQ(samplesOf(*converted), U16(200) + U16(300) + U16(0) + U16(0));
}

TEST_F(WaveConvertTest, TheHeaderOfTheResultDescribesItsSamples)
{
    auto converted = convert(1, 16000, 8, std::string(16, '\x90'));
    ASSERT_NE(converted, nullptr);
    WWaveFileObject reread(writeFile("out.wav", blockBytes(*converted)), 0, 0);
    ASSERT_EQ(reread.GetError(), SND_ERR_NONE);
    EXPECT_EQ(reread.GetFormat().rate, 22050);
    EXPECT_EQ(reread.GetDataSize(), 22u);
    EXPECT_EQ(samplesOfFile("out.wav"), std::string(22, '\x90'));
}

} // namespace

#include "platform/framework/exceptions.h"
#include "tests/support/archivebytes.h"

namespace {

Bytes U32Bytes(DWORD value)
{
    return Text(U32(value));
}

class WaveStoreTest : public WaveFileTest {
protected:
    static int loadCause(const Bytes& stored)
    {
        return LoadCause(stored, [](CArchive& ar) {
            WWaveFileObject loaded;
            loaded.Serialize(ar);
        });
    }
};

TEST_F(WaveStoreTest, TheWholeFileTravelsWithTheSelection)
{
    auto sound = createSound(WaveFormatInfo(8, 2, 22050), "abcdefgh");
    sound->SetSelection(2, 4);
    const std::string file = blockBytes(*sound);
    const Bytes stored = StoreBytes([&](CArchive& ar) { sound->Serialize(ar); });
    EXPECT_EQ(stored, Concat({U32Bytes(52), U32Bytes(0), U32Bytes(52), Text(file), U32Bytes(46), U32Bytes(50),
                          U32Bytes(1), U32Bytes(0), U32Bytes(0)}));

    WWaveFileObject loaded;
    LoadBytes(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetError(), SND_ERR_NONE);
    ASSERT_NE(loaded.GetBlock(), 0);
    EXPECT_NE(loaded.GetBlock(), sound->GetBlock());
    EXPECT_EQ(blockBytes(loaded), file);
    EXPECT_EQ(loaded.GetFormat().channels, 2);
    EXPECT_EQ(loaded.GetFormat().rate, 22050);
    EXPECT_EQ(loaded.GetDataSize(), 8u);
    EXPECT_EQ(loaded.GetSelectionStart(), 46u);
    EXPECT_EQ(loaded.GetSelectionEnd(), 50u);
    char bytes[8] = {};
    EXPECT_EQ(loaded.ReadSamples(bytes, 8), 4u);
    EXPECT_EQ(std::string(bytes, 4), "cdef");
}

TEST_F(WaveStoreTest, BrokenStoredSoundsAreRefused)
{
    EXPECT_EQ(loadCause(Concat({U32Bytes(8), U32Bytes(9), U32Bytes(8)})), CArchiveException::generic);
    EXPECT_EQ(loadCause(Concat({U32Bytes(52), U32Bytes(0), U32Bytes(52), Text("RIFF")})),
        CArchiveException::endOfFile);
    // A claimed range of 4 GB ends with the data, not with an allocation of that size.
    EXPECT_EQ(loadCause(Concat({U32Bytes(8), U32Bytes(0), U32Bytes(0xFFFFFFF0u), Text("RIFF")})),
        CArchiveException::endOfFile);
}

TEST_F(WaveStoreTest, AStoredSelectionIsKeptInsideTheSound)
{
    const std::string file = Riff(Chunk("fmt ", Fmt(1, 1, 11025, 8)) + Chunk("data", "1234"));
    WWaveFileObject loaded;
    LoadBytes(Concat({U32Bytes(48), U32Bytes(0), U32Bytes(48), Text(file), U32Bytes(2), U32Bytes(900), U32Bytes(1),
                  U32Bytes(0), U32Bytes(0)}),
        [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetSelectionStart(), 44u);
    EXPECT_EQ(loaded.GetSelectionEnd(), 48u);
    EXPECT_EQ(loaded.GetPosition(), 44u);
}

TEST_F(WaveStoreTest, StoredBytesThatAreNoWaveFileLoadWithAnError)
{
    WWaveFileObject loaded;
    LoadBytes(Concat({U32Bytes(6), U32Bytes(0), U32Bytes(6), Text("junk!!"), U32Bytes(0), U32Bytes(6), U32Bytes(1),
                  U32Bytes(0), U32Bytes(0)}),
        [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetError(), SND_ERR_NO_WAVE_OR_DATA);
    EXPECT_EQ(loaded.GetDataSize(), 0u);
    EXPECT_EQ(loaded.GetSelectionStart(), loaded.GetSelectionEnd());
}

} // namespace
