// The object sheet: the program's modeless properties window. A CObjectSheet inside a small
// floating frame shows the pages that fit what the active view has selected, keeps them in step
// with the selection at idle time, and writes every page back to the document in one named undo
// step on Apply or OK. There is at most one; CObjectSheetFrame::GetCurrent names it.
#pragma once

#include "controls/showpropertysheet.h"
#include "platform/framework/ctrls.h"
#include "platform/framework/gdiobjects.h"
#include "platform/framework/miniframe.h"

class CObjectSheet;
class CShowPropertyPage;
class CShowView;
class CView;

class CObjectSheetFrame : public CMiniFrameWnd {
public:
    enum : UINT { IDS_TITLE = 450 };

    // The open object sheet's frame, or null.
    static CObjectSheetFrame* GetCurrent();
    // The views' Properties command (and the page commands): makes the frame for the view
    // when there is none, shows it and refreshes its pages; a page command then brings its
    // page to front. Null when the sheet could not be made (no page fits the view).
    static CObjectSheetFrame* Open(CView* pView, UINT nCommand);

    CObjectSheet* GetSheet() const { return m_pSheet; }

protected:
    CObjectSheetFrame() = default;
    ~CObjectSheetFrame() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnSetFocus(CWnd* pOldWnd);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    CObjectSheet* m_pSheet = nullptr;
};

class CObjectSheet : public CShowPropertySheet {
    DECLARE_DYNAMIC(CObjectSheet)
public:
    // The page slots, in the order the sheet keeps them.
    enum Slot : int {
        SlotTransition,
        SlotPath,
        SlotTextTransition,
        SlotSlideProperties,
        SlotHeaderFooter,
        SlotHandout,
        SlotNotes,
        SlotObjectAttributes,
        SlotBackgroundLayout,
        SlotMediaClip,
        SlotCount
    };
    // Captions by what the view shows, and the undo name of several changed pages.
    enum : UINT {
        IDS_CAPTION_SLIDES = 301,
        IDS_CAPTION_OBJECTS = 436,
        IDS_CAPTION_HANDOUT = 469,
        IDS_CAPTION_NOTES = 532,
        IDS_UNDO_SEVERAL = 219,
        IDS_HELP = 455,
        IDS_APPLY = 1111,
        IDS_CLOSE = 1114,
        IDS_OK = 1113,
    };
    // The commands that bring a page to front.
    enum : UINT {
        ID_PROPERTIES = 32879,
        ID_PAGE_OBJECT_ATTRIBUTES = 33068,
        ID_PAGE_SLIDE_PROPERTIES = 33071,
        ID_PAGE_HEADER_FOOTER = 33072,
        ID_PAGE_TRANSITION = 33073,
        ID_PAGE_PATH = 33074,
        ID_PAGE_TEXT_TRANSITION = 33075,
        ID_PAGE_HANDOUT = 33128,
        ID_PAGE_NOTES = 33129,
    };

    explicit CObjectSheet(CWnd* pParent);

    // The active view of the main frame's active window when it is one of the presentation's
    // views, else null: the view whose selection the sheet and its pages show.
    static CShowView* GetActiveView();
    ~CObjectSheet() override;

    // Every page with a window re-reads the selection (forced).
    void RefreshPages();
    // Brings the page of a page command to front at once; any other command only rebuilds.
    void SelectPageByCommand(UINT nCommand);
    // Writes the changed pages in one undo step named by the page (or IDS_UNDO_SEVERAL).
    void ApplyPages();
    // The page in a slot; null for a slot whose page this sheet does not offer.
    CShowPropertyPage* GetSlotPage(Slot slot) const { return m_pages[slot]; }
    BOOL IsInSheet(Slot slot) const { return m_bInSheet[slot]; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnOK() override;
    void OnCancel() override;
    void OnCloseSheet();
    void OnApplyButton();
    void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    // Adds and removes pages for the active view; the frame follows the sheet's size.
    void rebuild();
    void addPage(Slot slot);
    void removePage(Slot slot);
    void setCaption(UINT nCaption);
    void placeButtons();
    void closeFrame();

    CShowPropertyPage* m_pages[SlotCount] = {};
    BOOL m_bInSheet[SlotCount] = {};
    CString m_strPending = "CTransitionPropPage";
    CButton m_buttons[4];
    CFont m_font;
};
