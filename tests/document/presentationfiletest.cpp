#include "tests/document/presentationfiletest.h"

#include "document/drawobjectframe.h"
#include "document/slideframe.h"
#include "document/placeholdertext.h"
#include "objects/textservices.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "tests/support/tempdir.h"
#include "text/texteditops.h"
#include "text/textstory.h"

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

void PresentationFileTest::AddFrame(CSlideFrame* pSlide, CDrawObject* pContent)
{
    auto* pFrame = new CDrawObjectFrame(pContent);
    WorldRect at{10000, 250000, 500000, 200000};
    pFrame->SetRectAtTime(&at, nullptr);
    pSlide->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();
}

void PresentationFileTest::AddTitle(CSlideFrame* pSlide, const char* face, DWORD style)
{
    auto* pTitle = new CTitleTextObject(WorldRect{0, 0, 0, 0});
    pTitle->SetText("Ag");
    CTextStory* story = pTitle->GetStory();
    EXPECT_TRUE(TxtBeginEdit(story, 1, -1, nullptr, FALSE, 0, 0));
    story->state()->selection = TextRange{0, 0, 0, story->Paragraph(0)->length()};
    TextAttrSet set{};
    set.marks = kTxtMarkFont | kTxtMarkFace;
    set.font = texttest::FontListScope::NumberOf(face);
    set.styleWord = style;
    EXPECT_TRUE(TxtSetRangeAttrs(story, set, 0, 0, 0));
    (void)TxtEndEdit(story, nullptr, nullptr);
    AddFrame(pSlide, pTitle);
}
