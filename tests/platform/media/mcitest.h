// The fixture of the media control interface tests: clips played through SDL's file-writing
// audio driver on the virtual clock, recordings from a capture source the test feeds.
#pragma once

#include "platform/media/mci.h"
#include "tests/platform/window/wintest.h"
#include "tests/support/tempdir.h"

#include <memory>
#include <string>
#include <vector>

// Hears the bytes a test gives it, as a capture device would.
class FakeCapture : public platform::CaptureSource {
public:
    bool Start(const WAVEFORMATEX& format) override
    {
        started.push_back(format);
        live = true;
        return canStart;
    }
    void Take(std::vector<BYTE>& out) override
    {
        out.insert(out.end(), pending.begin(), pending.end());
        pending.clear();
    }
    void Stop() override { live = false; }

    bool canStart = true;
    bool live = false;
    std::string pending;
    std::vector<WAVEFORMATEX> started;
};

// Wave clips played through SDL's file-writing audio driver on the virtual clock.
class MciTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_dir = testing_support::FreshTempDir("mci");
        m_audioFile = m_dir + "/played.raw";
        platform::WaveOutShutdown();
        testing_support::SetEnv("SDL_AUDIODRIVER", "disk");
        testing_support::SetEnv("SDL_DISKAUDIOFILE", m_audioFile.c_str());
        testing_support::SetEnv("SDL_DISKAUDIODELAY", "0");
        auto fake = std::make_unique<FakeCapture>();
        m_capture = fake.get();
        platform::MciSetCaptureSource(std::move(fake));
    }
    void TearDown() override
    {
        platform::MciShutdown();
        platform::MciSetCaptureSource(nullptr);
        platform::WaveOutShutdown();
        WindowTest::TearDown();
    }
    std::string file(const std::string& name, const std::string& content)
    {
        const std::string path = m_dir + "/" + name;
        testing_support::WriteHostFile(path, content);
        return path;
    }
    MCIERROR open(const std::string& element, MCIDEVICEID* id)
    {
        MCI_OPEN_PARMS p{};
        p.wDeviceID = 99;
        p.lpstrElementName = element.c_str();
        MCIERROR r = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&p));
        *id = p.wDeviceID;
        return r;
    }
    DWORD status(MCIDEVICEID id, DWORD item)
    {
        MCI_STATUS_PARMS p{};
        p.dwItem = item;
        EXPECT_EQ(0u, mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&p)));
        return static_cast<DWORD>(p.dwReturn);
    }
    MCIERROR setTimeFormat(MCIDEVICEID id, DWORD format)
    {
        MCI_SET_PARMS p{};
        p.dwTimeFormat = format;
        return mciSendCommand(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&p));
    }
    std::string played() const
    {
        std::string bytes = testing_support::ReadHostFile(m_audioFile);
        const size_t first = bytes.find_first_not_of('\x80');
        return first == std::string::npos ? std::string() : bytes.substr(first);
    }

    std::string m_dir;
    std::string m_audioFile;
    FakeCapture* m_capture = nullptr;
};

