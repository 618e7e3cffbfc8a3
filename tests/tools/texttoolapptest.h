// The running application's slide view with the text tool editing a new text frame dragged out
// on the slide, a line typed into it.
#pragma once

#include "tests/support/input.h"
#include "tests/views/rulerapptest.h"

#include "document/frame.h"
#include "objects/textobject.h"
#include "platform/window/display.h"
#include "tools/texttool.h"
#include "views/showtool.h"

class TextToolAppTest : public RulerAppTest {
protected:
    // The story of the new text frame, the line typed into it.
    CTextStory* StartEditing(CSlideView* pView, const char* line)
    {
        CShowTool* pTool = CreateTool(pView, ToolTextEdit, 1);
        Command(0);
        if (pTool && pTool->GetEditedText())
            pTool->FinishEditing(pView);
        dragOn(pView, POINT{150, 150}, POINT{550, 300});
        testing_support::KeyText(line);
        Command(0);
        CTextObject* pText = EditedText(pView);
        return pText ? pText->GetStory() : nullptr;
    }
    // The text object the view's tool edits, or null.
    static CTextObject* EditedText(CSlideView* pView)
    {
        CShowTool* pTool = pView->GetCurrentTool();
        return CTextEditTool::EditableText(pTool ? pTool->GetEditedText() : nullptr);
    }
    void Press(POINT p)
    {
        testing_support::PassDoubleClickTime();
        platform::WinInjectMouseMove(p.x, p.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, p.x, p.y);
        Command(0);
    }
    void MoveTo(POINT p)
    {
        platform::WinInjectMouseMove(p.x, p.y);
        Command(0);
    }
    void ReleaseAt(POINT p)
    {
        platform::WinInjectMouseButton(VK_LBUTTON, false, p.x, p.y);
        Command(0);
    }
    // A drag between two client points of the view.
    void dragOn(CSlideView* pView, POINT from, POINT to)
    {
        pView->ClientToScreen(&from);
        pView->ClientToScreen(&to);
        Press(from);
        MoveTo(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        MoveTo(to);
        ReleaseAt(to);
    }
};
