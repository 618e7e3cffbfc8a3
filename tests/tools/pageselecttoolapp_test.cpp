// The page views' select tool in the running application, used from the keyboard as a person
// would: Tab and Shift+Tab step the selection through the slide's objects, Enter or F2 edits the
// selected text with all of it selected, Esc ends that with the text selected, and the function
// keys pick the drawing tools.
#include "tests/app/apptestsupport.h"

#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/grouppageframe.h"
#include "document/layoutpageframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "objects/textobject.h"
#include "tests/support/input.h"
#include "tools/texttool.h"
#include "views/showtool.h"
#include "views/slideview.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kNewPresentation = 33040;

class PageKeysTest : public ShowAppTest {
protected:
    // A new presentation whose slide has the title and body placeholders of a layout of the
    // shared collection, both selected as a new slide's are; its slide view has the focus.
    // Null when that could not be made.
    CSlideView* SlideWithPlaceholders()
    {
        if (!Start())
            return nullptr;
        Command(kNewPresentation);
        auto* pView = dynamic_cast<CSlideView*>(MainFrame()->GetActiveChildView());
        CShowDoc* pDoc = pView ? pView->GetDocument() : nullptr;
        if (!pDoc)
            return nullptr;
        CFrame* pShared = nullptr;
        for (int i = 0; i < pDoc->GetSlideLayoutGallery()->GetChildCount() && !pShared; ++i) {
            auto* pLayout = dynamic_cast<CPageFrame*>(pDoc->GetSlideLayoutGallery()->GetChildAt(i));
            if (pLayout && pLayout->GetTitleFrame() && pLayout->GetBodyFrame())
                pShared = pLayout;
        }
        if (!pShared)
            return nullptr;
        CImportCollectionTransaction import(pShared, pDoc->GetSlideLayoutGroup(), pDoc);
        auto* pLayout = import.Do(nullptr) ? dynamic_cast<CLayoutPageFrame*>(import.GetFirstImported()) : nullptr;
        if (!pLayout)
            return nullptr;
        CPageFrame* pSlide = pDoc->GetSlide(0);
        pSlide->ChangeLayout(pLayout, 1);
        pSlide->UpdateFromOwner();
        pView->GetSelection()->SelectChildrenOf(pSlide, 1);
        pView->SetFocus();
        PumpThroughApp();
        return pView;
    }
    // A key as the user presses it: the program's own loop sees it first.
    void Key(int vk, bool shift = false, bool ctrl = false)
    {
        testing_support::KeyStroke(vk, shift, ctrl);
        PumpThroughApp();
    }
    static std::vector<CFrame*> Selected(CSlideView* pView)
    {
        std::vector<CFrame*> frames;
        CFrameSelection* pSelection = pView->GetSelection();
        for (int i = 0; pSelection && i < pSelection->GetChildCount(); ++i)
            frames.push_back(pSelection->GetChildAt(i));
        return frames;
    }
    static int ToolOf(CSlideView* pView)
    {
        return pView->GetCurrentTool() ? pView->GetCurrentTool()->GetToolType() : -1;
    }
};

TEST_F(PageKeysTest, TabAndShiftTabStepTheSelectionThroughTheSlidesObjects)
{
    CSlideView* pView = SlideWithPlaceholders();
    ASSERT_NE(pView, nullptr);
    CPageFrame* pSlide = pView->GetActivePage();
    CFrame* pTitle = pSlide->GetTitleFrame();
    CFrame* pBody = pSlide->GetBodyFrame();
    ASSERT_EQ(pSlide->GetChildCount(), 2);
    ASSERT_EQ(pSlide->GetChildAt(0), pTitle);
    ASSERT_EQ(Selected(pView).size(), 2u);
    const struct {
        const char* what;
        bool shift;
        CFrame* selected;
    } steps[] = {
        {"Tab from both: the first after the last selected, going round", false, pTitle},
        {"Tab", false, pBody},
        {"Tab at the last goes round", false, pTitle},
        {"Shift+Tab at the first goes round", true, pBody},
        {"Shift+Tab", true, pTitle},
    };
    for (const auto& step : steps) {
        Key(VK_TAB, step.shift);
        EXPECT_EQ(Selected(pView), std::vector<CFrame*>{step.selected}) << step.what;
        EXPECT_EQ(ToolOf(pView), ToolPageSelect) << step.what;
    }
}

TEST_F(PageKeysTest, EnterOrF2EditsTheSelectedTextAndEscapeSelectsItAgain)
{
    CSlideView* pView = SlideWithPlaceholders();
    ASSERT_NE(pView, nullptr);
    CPageFrame* pSlide = pView->GetActivePage();
    for (int vk : {VK_RETURN, VK_F2}) {
        SCOPED_TRACE(vk == VK_RETURN ? "Enter" : "F2");
        // The body, the page's second text, reached by Tab from the title.
        Key(VK_TAB);
        if (Selected(pView) != std::vector<CFrame*>{pSlide->GetBodyFrame()})
            Key(VK_TAB);
        ASSERT_EQ(Selected(pView), std::vector<CFrame*>{pSlide->GetBodyFrame()});
        Key(vk);
        ASSERT_EQ(ToolOf(pView), ToolTextEdit);
        EXPECT_EQ(pView->GetCurrentTool()->GetEditedText(), pSlide->GetBodyFrame());
        // All of the text is selected: typing replaces it.
        testing_support::KeyText("Sales up");
        PumpThroughApp();
        CTextObject* pBody = CTextEditTool::EditableText(pSlide->GetBodyFrame());
        ASSERT_NE(pBody, nullptr);
        EXPECT_EQ(std::string(pBody->GetText()), "Sales up");
        Key(VK_ESCAPE);
        EXPECT_EQ(ToolOf(pView), ToolPageSelect);
        EXPECT_EQ(Selected(pView), std::vector<CFrame*>{pSlide->GetBodyFrame()});
    }
    // Enter with two objects selected opens neither.
    pView->GetSelection()->SelectChildrenOf(pSlide, 1);
    Key(VK_RETURN);
    EXPECT_EQ(ToolOf(pView), ToolPageSelect);
}

TEST_F(PageKeysTest, FunctionKeysPickTheDrawingToolsAndCtrlSpaceTheSelectTool)
{
    CSlideView* pView = SlideWithPlaceholders();
    ASSERT_NE(pView, nullptr);
    const struct {
        int vk;
        int tool;
    } keys[] = {
        {VK_F4, ToolRectangle}, {VK_F7, ToolEllipse},      {VK_F9, ToolFreehand},
        {VK_F12, ToolShapeEdit}, {VK_F11, ToolGraphicText}, {VK_F8, ToolTextEdit},
    };
    for (const auto& k : keys) {
        Key(k.vk);
        EXPECT_EQ(ToolOf(pView), k.tool) << "key " << k.vk;
        Key(VK_ESCAPE);
        Key(VK_SPACE, false, true);
        EXPECT_EQ(ToolOf(pView), ToolPageSelect) << "after key " << k.vk;
    }
}

} // namespace
