// Helpers of the animation tests: the frame rate set for one test and restored after it, a
// folder for presentations saved and opened by a test, and little-endian byte builders for
// stored forms.
#pragma once

#include "foundation/wtime.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"
#include "tests/document/transactiontest.h"
#include "tests/support/archivebytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Sets a frame rate for the test and restores the one in force afterwards.
class FrameRateTest : public ::testing::Test {
protected:
    explicit FrameRateTest(LONG nRate = 10) : m_nRate(nRate) {}
    void SetUp() override
    {
        m_nSaved = WTime::GetFrameRate();
        WTimeSetFrameRate(m_nRate);
    }
    void TearDown() override { WTimeSetFrameRate(m_nSaved); }

private:
    LONG m_nRate;
    LONG m_nSaved = 1;
};

// A frame-rate test with the resource library loaded, message boxes answered OK and a
// temporary folder for presentation files, removed afterwards.
class DocumentFileTest : public FrameRateTest {
protected:
    explicit DocumentFileTest(LONG nRate = 10) : FrameRateTest(nRate) {}
    void SetUp() override
    {
        FrameRateTest::SetUp();
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        const char* root = std::getenv("VISTELLE_TEST_TMP");
        std::string base = root && *root ? root : "/tmp";
        std::filesystem::create_directories(base);
        std::string pattern = base + "/animdocXXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_hostDir = pattern;
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(m_hostDir, error);
        platform::WinTestClearAnswers();
        FrameRateTest::TearDown();
    }
    // The platform path of a file in the test's folder.
    CString DocPath(const char* name) const
    {
        return platform::PathFromHost(m_hostDir + "/" + name).c_str();
    }

    std::string m_hostDir;
    ResourceLibraryScope m_resources;
};

inline Bytes I32(LONG l)
{
    auto u = static_cast<DWORD>(l);
    return Bytes{static_cast<BYTE>(u), static_cast<BYTE>(u >> 8), static_cast<BYTE>(u >> 16),
                 static_cast<BYTE>(u >> 24)};
}

inline Bytes U16(WORD w)
{
    return Bytes{static_cast<BYTE>(w), static_cast<BYTE>(w >> 8)};
}

// A new class tag with schema 1.
inline Bytes NewClass(const std::string& name)
{
    return Concat({U16(0xFFFF), U16(1), U16(static_cast<WORD>(name.size())), Text(name)});
}

// A time of whole seconds at frame fraction 0 (the float 0.0).
inline Bytes TimeData(LONG h, LONG m, LONG s)
{
    return Concat({I32(h), I32(m), I32(s), I32(0)});
}
