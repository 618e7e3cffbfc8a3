#include "tests/document/presentationfiletest.h"

#include "objects/textservices.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "tests/support/tempdir.h"

#include <filesystem>

void PresentationFileTest::SetUp()
{
    ASSERT_TRUE(m_fonts.Started());
    ASSERT_TRUE(TextServicesShutdown());
    ASSERT_TRUE(TextServicesStartup());
    platform::WinTestClearAnswers();
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    m_hostDir = testing_support::TestTempDir();
}

void PresentationFileTest::TearDown()
{
    std::error_code error;
    std::filesystem::remove_all(m_hostDir, error);
    platform::WinTestClearAnswers();
    EXPECT_TRUE(TextServicesShutdown());
}

CString PresentationFileTest::DocPath(const char* name) const
{
    return platform::PathFromHost(m_hostDir + "/" + name).c_str();
}
