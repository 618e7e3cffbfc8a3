#include "tests/objects/sound/soundtest.h"

#include "objects/sound/soundmixer.h"
#include "objects/sound/soundobject.h"
#include "objects/sound/wavefile.h"
#include "platform/media/mmsystem.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"
#include "tests/support/tempdir.h"

#include "platform/framework/app.h"
#include "platform/system/modules.h"

#include <cstdlib>
#include <filesystem>

void SoundPlayTest::SetUp()
{
    ConfigTest::SetUp();
    std::filesystem::create_directories(host("private-tmp"));
    writeAppIni("[TempPaths]\r\nCleanup=1\r\n");
    MemInit();
    SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
    ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
    SndShutdown();
    platform::WaveOutShutdown();
    m_audioFile = host("played.raw");
    testing_support::SetEnv("SDL_AUDIODRIVER", "disk");
    testing_support::SetEnv("SDL_DISKAUDIOFILE", m_audioFile.c_str());
    testing_support::SetEnv("SDL_DISKAUDIODELAY", "0");
}

void SoundPlayTest::TearDown()
{
    SndShutdown();
    platform::WaveOutShutdown();
    platform::WinPumpMessages();
    platform::ClockUseReal();
    MemTerm();
    ConfigTest::TearDown();
}

void SoundPlayTest::run(DWORD ms)
{
    for (DWORD done = 0; done < ms; done += 10) {
        platform::ClockAdvance(10);
        platform::WinPumpMessages();
    }
}

std::string SoundPlayTest::writeWave(const std::string& name, unsigned bits, unsigned channels, unsigned rate,
    const std::string& samples)
{
    testing_support::WriteHostFile(host(name), testing_support::WaveFileBytes(bits, channels, rate, samples));
    return "C:\\" + name;
}

std::string SoundPlayTest::played(char silence) const
{
    const std::string bytes = testing_support::ReadHostFile(m_audioFile);
    const size_t first = bytes.find_first_not_of(silence);
    return first == std::string::npos ? std::string() : bytes.substr(first);
}

std::string SoundPlayTest::hostFileOf(const WSoundObject& sound)
{
    const std::string& name = sound.GetFile()->GetName();
    return host("private-tmp/" + name.substr(name.rfind('\\') + 1));
}

std::string SoundPlayTest::pythonWave(const std::string& path)
{
    const std::string listing = host("wave.txt");
    const std::string command = "/usr/bin/python3 -c 'import sys, wave; w = wave.open(sys.argv[1]); "
                                "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()); "
                                "print(w.readframes(w.getnframes()).hex())' '" +
        path + "' > '" + listing + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return "unreadable";
    return testing_support::ReadHostFile(listing);
}

std::string SoundPlayTest::pythonWaveFormat(const std::string& path)
{
    const std::string listing = pythonWave(path);
    return listing.substr(0, listing.find('\n') + 1);
}

bool SoundPlayTest::HavePythonWave()
{
    return std::system("/usr/bin/python3 -c 'import wave' >/dev/null 2>&1") == 0;
}

std::string SoundPlayTest::samplesOf(const WSoundObject& sound)
{
    WWaveFileObject* file = sound.GetFile();
    const DWORD start = file->GetSelectionStart(), end = file->GetSelectionEnd();
    const DWORD cursor = file->GetPosition() - start;
    file->SetSelection(0, 0);
    file->SetPosition(0);
    std::string bytes(file->GetDataSize(), '\0');
    bytes.resize(file->ReadSamples(bytes.data(), static_cast<DWORD>(bytes.size())));
    file->RestoreSelection(start, end);
    file->SetPosition(cursor);
    return bytes;
}

void SoundWindowTest::SetUp()
{
    SoundPlayTest::SetUp();
    std::filesystem::copy_file(std::string(VISTELLE_BIN_DIR) + "/VistIntl.res", host("VistIntl.res"));
    m_library = LoadLibrary("C:\\VistIntl");
    ASSERT_NE(nullptr, m_library);
    AfxSetResourceHandle(m_library);
}

void SoundWindowTest::TearDown()
{
    platform::WinPumpMessages();
    AfxSetResourceHandle(nullptr);
    if (m_library)
        FreeLibrary(m_library);
    SoundPlayTest::TearDown();
}
