// The main frame in the running program: the default font of new text comes from the stored
// font name, and the current tool of the active view hears of every command outside the
// formatting set.
#include "tests/app/apptestsupport.h"

#include "app/mainframe.h"
#include "controls/fontbox.h"
#include "fonts/fontmanager.h"
#include "objects/textattributes.h"
#include "platform/framework/frameworkids.h"
#include "tools/showtool.h"
#include "views/showview.h"

#include <cctype>
#include <string>

namespace {

constexpr UINT kFileNew = 33040;
constexpr UINT kBold = 105;

TEST_F(ShowAppTest, TheStoredFontNameChoosesTheDefaultFontOfNewText)
{
    // A name that no installed font has leaves the attributes' own font.
    WriteProfile("[Text]\nFont=No Such Face\n");
    ASSERT_TRUE(Start());
    CTextAttributes attrs;
    MainFrame()->GetDefaultTextAttributes(attrs);
    const int32_t nOwn = CTextAttributes().m_nFont;
    EXPECT_EQ(attrs.m_nFont, nOwn);
    // Another installed font, named in other capitals.
    CWnd* pNames = MainFrame()->GetDescendantWindow(kFontNameComboId, TRUE);
    ASSERT_NE(pNames, nullptr);
    ASSERT_GT(pNames->SendMessage(CB_GETCOUNT), 1);
    FontNumber nOther = static_cast<FontNumber>(pNames->SendMessage(CB_GETITEMDATA, 0));
    if (nOther == nOwn)
        nOther = static_cast<FontNumber>(pNames->SendMessage(CB_GETITEMDATA, 1));
    FMFontInfo info{};
    ASSERT_TRUE(FMGetFontInfo(nOther, &info));
    std::string face = info.faceName;
    for (char& c : face)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Exit(), 0);

    WriteProfile("[Text]\nFont=" + face + "\n");
    ASSERT_TRUE(Start());
    MainFrame()->GetDefaultTextAttributes(attrs);
    EXPECT_EQ(attrs.m_nFont, nOther) << face;
    EXPECT_EQ(Exit(), 0);
}

// Counts what the frame tells it.
class CRecordingTool : public CShowTool {
public:
    void OnOtherCommand(CShowView* pView) override
    {
        ++m_nOther;
        m_pView = pView;
    }
    int m_nOther = 0;
    CShowView* m_pView = nullptr;
};

TEST_F(ShowAppTest, TheCurrentToolHearsOfCommandsOutsideTheFormattingSet)
{
    ASSERT_TRUE(Start());
    Command(kFileNew);
    auto* pView = dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView());
    ASSERT_NE(pView, nullptr);
    auto* pTool = new CRecordingTool;
    ASSERT_TRUE(pView->PushTool(pTool));
    Command(kBold);
    Command(kBold);
    EXPECT_EQ(pTool->m_nOther, 0) << "bold is a formatting command";
    Command(ID_VIEW_STATUS_BAR);
    Command(ID_VIEW_STATUS_BAR);
    EXPECT_EQ(pTool->m_nOther, 2);
    EXPECT_EQ(pTool->m_pView, pView);
    EXPECT_EQ(pView->PopTool(), pTool);
    delete pTool;
    EXPECT_EQ(Exit(), 0);
}

} // namespace
