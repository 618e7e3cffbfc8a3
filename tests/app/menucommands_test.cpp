// Every command of the main frame's menu bar in the running program, with each kind of view
// active: the frame's menu update enables or disables it, and an enabled command visibly does
// something (a dialog, a message box, a window, a view switch, a change of the document, the
// selection or the clipboard, a check mark, help, the zoom or a repaint of the view).
#include "tests/app/apptestsupport.h"
#include "tests/support/input.h"

#include "app/mainframe.h"
#include "app/showapp.h"
#include "app/showdoctemplate.h"
#include "document/frameselection.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "document/grouppageframe.h"
#include "document/slideframe.h"
#include "platform/framework/frameworkids.h"
#include "document/transactionmanager.h"
#include "document/drawobjectframe.h"
#include "graphics/geocurve.h"
#include "graphics/graphicshape.h"
#include "graphics/path.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "objects/minitextobject.h"
#include "foundation/help.h"
#include "graphics/transactionlist.h"
#include "platform/framework/app.h"
#include "platform/window/clipboard.h"
#include "platform/window/menu.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "views/showtool.h"
#include "views/showview.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

struct MenuItem {
    UINT nId = 0;
    std::string text; // without '&' and the shortcut
    bool bEnabled = false;
    bool bChecked = false;
};

std::string plainMenuText(HMENU hMenu, int nPos)
{
    char buffer[256] = {};
    ::GetMenuString(hMenu, static_cast<UINT>(nPos), buffer, sizeof buffer, MF_BYPOSITION);
    std::string text;
    for (const char* p = buffer; *p != '\0' && *p != '\t'; ++p)
        if (*p != '&')
            text += *p;
    return text;
}

// The popup is updated as the frame updates it when it opens; its items, submenus included.
void walkPopup(HWND hFrame, HMENU hPopup, const std::string& path, std::vector<MenuItem>* pItems)
{
    ::SendMessage(hFrame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup), 0);
    const int nCount = ::GetMenuItemCount(hPopup);
    for (int i = 0; i < nCount; ++i) {
        const UINT nState = ::GetMenuState(hPopup, static_cast<UINT>(i), MF_BYPOSITION);
        if (nState & MF_SEPARATOR)
            continue;
        const std::string text = path + plainMenuText(hPopup, i);
        if (HMENU hSub = ::GetSubMenu(hPopup, i)) {
            walkPopup(hFrame, hSub, text + " > ", pItems);
            continue;
        }
        MenuItem item;
        item.nId = ::GetMenuItemID(hPopup, i);
        item.text = text;
        item.bEnabled = (nState & (MF_GRAYED | MF_DISABLED)) == 0;
        item.bChecked = (nState & MF_CHECKED) != 0;
        pItems->push_back(item);
    }
}

std::vector<MenuItem> walkMenuBar(CMainFrame* pFrame)
{
    std::vector<MenuItem> items;
    HMENU hBar = ::GetMenu(pFrame->m_hWnd);
    const int nCount = hBar ? ::GetMenuItemCount(hBar) : 0;
    for (int i = 0; i < nCount; ++i) {
        if (HMENU hPopup = ::GetSubMenu(hBar, i)) {
            walkPopup(pFrame->m_hWnd, hPopup, plainMenuText(hBar, i) + " > ", &items);
            continue;
        }
        // A command right on the bar: a maximised window's buttons.
        const UINT nState = ::GetMenuState(hBar, static_cast<UINT>(i), MF_BYPOSITION);
        if (nState & MF_SEPARATOR)
            continue;
        MenuItem item;
        item.nId = ::GetMenuItemID(hBar, i);
        item.text = "bar button " + std::to_string(item.nId);
        item.bEnabled = (nState & (MF_GRAYED | MF_DISABLED)) == 0;
        items.push_back(item);
    }
    return items;
}

bool findItem(CMainFrame* pFrame, UINT nId, MenuItem* pFound)
{
    for (const MenuItem& item : walkMenuBar(pFrame))
        if (item.nId == nId) {
            *pFound = item;
            return true;
        }
    return false;
}

// What a command may visibly do; several may happen at once.
enum Effect : unsigned {
    kDialog = 1u << 0,     // a modal dialog ran
    kMessage = 1u << 1,    // a message box was asked for
    kWindow = 1u << 2,     // a top-level window appeared or went away
    kSwitch = 1u << 3,     // another view is active
    kModel = 1u << 4,      // the document changed (undo history, modified flag, pages, objects)
    kSelection = 1u << 5,  // the active view's selection changed
    kClipboard = 1u << 6,  // the clipboard's contents changed
    kCheck = 1u << 7,      // the command's check mark changed
    kHelp = 1u << 8,       // the help engine was asked
    kZoom = 1u << 9,       // the active view's scale or scroll position changed
    kRepaint = 1u << 10,   // the active view was invalidated
    kDocuments = 1u << 11, // a document was opened or closed
    kBars = 1u << 12,      // a window inside the main frame outside the views was shown or hidden
    kTool = 1u << 13,      // the active view has another current tool
    kPlaces = 1u << 14,    // a presentation window moved or changed its size
};

std::string effectNames(unsigned effects)
{
    static const char* const names[] = {"dialog", "message", "window", "switch", "model", "selection", "clipboard",
                                        "check", "help", "zoom", "repaint", "documents", "bars", "tool", "places"};
    std::string text;
    for (unsigned i = 0; i < sizeof names / sizeof names[0]; ++i)
        if (effects & (1u << i))
            text += std::string(text.empty() ? "" : "+") + names[i];
    return text.empty() ? "nothing" : text;
}

int g_helpRequests = 0;
BOOL countingHelpEngine(HWND, LPCSTR, UINT, ULONG_PTR)
{
    ++g_helpRequests;
    return TRUE;
}
void countingHelpHook(LPCSTR, UINT, DWORD_PTR)
{
    ++g_helpRequests;
}

BOOL CALLBACK collectVisibleTopLevel(HWND hWnd, LPARAM lParam)
{
    if (::IsWindowVisible(hWnd))
        reinterpret_cast<std::set<HWND>*>(lParam)->insert(hWnd);
    return TRUE;
}

// The visible windows inside the frame, outside its client area of presentation windows.
void collectVisibleChildren(HWND hParent, HWND hSkip, std::set<HWND>* pWindows)
{
    for (HWND hChild = ::GetWindow(hParent, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (hChild == hSkip)
            continue;
        if (::IsWindowVisible(hChild))
            pWindows->insert(hChild);
        collectVisibleChildren(hChild, hSkip, pWindows);
    }
}

std::vector<std::string> clipboardFormats()
{
    std::vector<std::string> formats;
    if (!::OpenClipboard(nullptr))
        return formats;
    for (UINT nFormat = ::EnumClipboardFormats(0); nFormat != 0; nFormat = ::EnumClipboardFormats(nFormat)) {
        HANDLE hData = ::GetClipboardData(nFormat);
        formats.push_back(std::to_string(nFormat) + ":" + std::to_string(reinterpret_cast<uintptr_t>(hData)));
    }
    ::CloseClipboard();
    return formats;
}

struct Snapshot {
    CView* pView = nullptr;
    std::string viewClass;
    int nDocuments = 0;
    int nFrames = 0;
    void* pUndoStep = nullptr;
    int nUndoSteps = 0;
    BOOL bModified = FALSE;
    int nSlides = 0;
    void* pActivePage = nullptr;
    int nPageObjects = 0;
    std::vector<void*> selection;
    std::vector<std::string> clipboard;
    bool bChecked = false;
    LONG nScale = 0;
    int nToolType = -1;
    POINT scroll{0, 0};
    std::set<HWND> topLevel;
    std::set<HWND> frameWindows;
    std::vector<RECT> childPlaces;
};

void putClipboardText(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(::GlobalLock(hText), text, size);
    ::GlobalUnlock(hText);
    if (!::OpenClipboard(nullptr))
        return;
    ::EmptyClipboard();
    ::SetClipboardData(CF_TEXT, hText);
    ::CloseClipboard();
}

} // namespace

class MenuCommandsTest : public ShowAppTest {
protected:
    void SetUp() override
    {
        ShowAppTest::SetUp();
        UseProgramFilters();
        HelpSetEngine(countingHelpEngine);
        AfxSetHelpHook(countingHelpHook);
        g_helpRequests = 0;
    }
    void TearDown() override
    {
        ShowAppTest::TearDown();
        HelpSetEngine(nullptr);
        AfxSetHelpHook(nullptr);
    }

    CShowView* ActiveView() const { return dynamic_cast<CShowView*>(MainFrame()->GetActiveChildView()); }

    Snapshot Take(UINT nId)
    {
        Snapshot s;
        CMainFrame* pFrame = MainFrame();
        if (pFrame == nullptr)
            return s;
        s.pView = pFrame->GetActiveChildView();
        s.viewClass = s.pView ? s.pView->GetRuntimeClass()->m_lpszClassName : "";
        POSITION pos = m_app->GetDocTemplate()->GetFirstDocPosition();
        while (pos) {
            CDocument* pDoc = m_app->GetDocTemplate()->GetNextDoc(pos);
            ++s.nDocuments;
            POSITION viewPos = pDoc->GetFirstViewPosition();
            while (viewPos) {
                pDoc->GetNextView(viewPos);
                ++s.nFrames;
            }
        }
        if (auto* pView = dynamic_cast<CShowView*>(s.pView)) {
            CShowDoc* pDoc = pView->GetDocument();
            WTransactionList* pList = pDoc->GetTransactionManager()->GetGraphicsList();
            s.pUndoStep = pList->GetCurrent();
            s.nUndoSteps = pList->GetCount();
            s.bModified = pDoc->IsModified();
            s.nSlides = pDoc->GetSlideCount();
            CPageFrame* pPage = pView->GetActivePage();
            s.pActivePage = pPage;
            s.nPageObjects = pPage ? pPage->GetChildCount() : 0;
            if (CFrameSelection* pSelection = pView->GetSelection())
                for (int i = 0; i < pSelection->GetChildCount(); ++i)
                    s.selection.push_back(pSelection->GetChildAt(i));
            s.nScale = pView->GetViewScale();
            s.scroll = pView->GetScrollPosition();
            if (CShowTool* pTool = pView->GetCurrentTool())
                s.nToolType = pTool->GetToolType();
        }
        s.clipboard = clipboardFormats();
        MenuItem item;
        s.bChecked = findItem(pFrame, nId, &item) && item.bChecked;
        ::EnumWindows(collectVisibleTopLevel, reinterpret_cast<LPARAM>(&s.topLevel));
        collectVisibleChildren(pFrame->m_hWnd, pFrame->m_hWndMDIClient, &s.frameWindows);
        for (HWND hChild = ::GetWindow(pFrame->m_hWndMDIClient, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
            s.childPlaces.push_back(WindowOnScreen(hChild));
        return s;
    }

    // Chooses the command as from the menu: what it visibly did.
    unsigned Run(UINT nId)
    {
        int nDialogs = 0;
        for (int i = 0; i < 4; ++i)
            RunInNextDialog([&nDialogs](HWND hDlg) {
                ++nDialogs;
                ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
            });
        const size_t nBoxes = platform::WinTestMessageBoxes().size();
        const int nHelp = g_helpRequests;
        const Snapshot before = Take(nId);
        platform::WinPumpMessages();
        CMainFrame* pFrame = MainFrame();
        pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(nId, 0), 0);
        unsigned effects = 0;
        CView* pViewNow = pFrame->GetActiveChildView();
        if (pViewNow != nullptr && pViewNow == before.pView) {
            RECT update{};
            if (::GetUpdateRect(pViewNow->m_hWnd, &update, FALSE))
                effects |= kRepaint;
        }
        platform::WinPumpMessages();
        ClearDialogSteps();
        const Snapshot after = Take(nId);
        if (nDialogs > 0)
            effects |= kDialog;
        if (platform::WinTestMessageBoxes().size() != nBoxes)
            effects |= kMessage;
        if (g_helpRequests != nHelp)
            effects |= kHelp;
        if (before.topLevel != after.topLevel)
            effects |= kWindow;
        if (before.frameWindows != after.frameWindows)
            effects |= kBars;
        if (before.nDocuments != after.nDocuments)
            effects |= kDocuments;
        if (before.pView != after.pView || before.viewClass != after.viewClass || before.nFrames != after.nFrames)
            effects |= kSwitch;
        else {
            if (before.pUndoStep != after.pUndoStep || before.nUndoSteps != after.nUndoSteps ||
                before.bModified != after.bModified || before.nSlides != after.nSlides ||
                before.pActivePage != after.pActivePage || before.nPageObjects != after.nPageObjects)
                effects |= kModel;
            if (before.selection != after.selection)
                effects |= kSelection;
            if (before.nToolType != after.nToolType)
                effects |= kTool;
            if (before.nScale != after.nScale || before.scroll.x != after.scroll.x || before.scroll.y != after.scroll.y)
                effects |= kZoom;
        }
        if (before.clipboard != after.clipboard)
            effects |= kClipboard;
        if (before.childPlaces.size() == after.childPlaces.size()) {
            for (size_t i = 0; i < before.childPlaces.size(); ++i)
                if (!::EqualRect(&before.childPlaces[i], &after.childPlaces[i]))
                    effects |= kPlaces;
        }
        if (before.bChecked != after.bChecked)
            effects |= kCheck;
        return effects;
    }

    // A new presentation of two slides, zoomed to the first, which holds two red rectangles:
    // the first selected and copied to the clipboard.
    CShowView* NewPresentation()
    {
        CShowView* pView = nullptr;
        NewSlideWithSelectedRedRectangle(&pView);
        if (pView == nullptr)
            return nullptr;
        AddRedRectangle(pView, WorldRect{-500000, -800000, 500000, -1200000});
        CShowDoc* pDoc = pView->GetDocument();
        pDoc->AddFrameToGroup(new CSlideFrame, pDoc->GetSlideGroup(), nullptr);
        pDoc->SelectSlide(0);
        Command(ID_EDIT_COPY);
        return pView;
    }
    bool Open(size_t nView, int prepare);
    // A graphic text and, below it, a curve bent in the middle, both added to the active page;
    // the two of them are all that is selected.
    void AddTextAndBentCurve()
    {
        constexpr LONG kInch = 254000;
        WPath bent;
        bent.MoveTo(-kInch, -kInch);
        bent.LineTo(0, 0);
        bent.LineTo(kInch, -kInch);
        CFrameSelection* pSelection = ActiveView()->GetSelection();
        pSelection->DeselectAll(1);
        for (WGraphicObject* pObject :
             {static_cast<WGraphicObject*>(new WGraphicText(new WGeoText(POINT{-kInch, kInch / 2}, "Along the way"))),
              static_cast<WGraphicObject*>(new WGraphicShape(new WGeoCurve(new WPath(bent)), TRUE, nullptr, nullptr))})
            if (CDrawObjectFrame* pFrame = addGraphic(pObject))
                pSelection->Select(pFrame, 1, 1, 0);
    }
    CDrawObjectFrame* addGraphic(WGraphicObject* pObject)
    {
        CShowDoc* pDoc = ActiveView()->GetDocument();
        WorldRect bounds{0, 0, 0, 0};
        pObject->GetBounds(&bounds);
        auto* pFrame = new CDrawObjectFrame(NewMiniContent(pObject));
        pFrame->SetRectAtTime(&bounds, nullptr);
        // The page takes the new frame's reference.
        if (!pDoc->AddFrameToGroup(pFrame, ActiveView()->GetActivePage(), nullptr)) {
            pFrame->Release();
            return nullptr;
        }
        return pFrame;
    }
    void CloseAll()
    {
        platform::WinTestAnswerMessageBox(nullptr, IDNO);
        m_app->CloseAllDocuments(FALSE);
        platform::WinPumpMessages();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
    }
};

namespace {

// The menus the walk opens: the main frame without a presentation, then with one in each kind
// of view. The switch command opens the kind; the letter names it in the table below.
struct ViewKind {
    char letter;
    UINT nSwitch; // 0: no presentation
    const char* pszClass;
};
constexpr ViewKind kViews[] = {
    {'0', 0, ""},
    {'S', 32789, "CSlideView"},
    {'O', 32792, "COutlineView"},
    {'R', 32790, "CSorterView"},
    {'B', 32787, "CBackgroundView"},
    {'N', 32788, "CSpeakerView"},
    {'H', 32791, "CHandoutView"},
    {'A', 32866, "WAnimView"},
    {'M', 33084, "CMasterView"},
    {'L', 33087, "CHandoutLayoutView"},
    {'P', 33088, "CSpeakerNoteLayoutView"},
};
constexpr size_t kViewCount = sizeof kViews / sizeof kViews[0];

// What is done before the command, beyond the presentation of the fixture.
enum Prepare {
    kAsIs,
    kChanged,     // a duplicate made in the slide view: an undo step and unsaved changes
    kUndone,      // that duplicate undone: a step to redo
    kZoomedOut,   // the view zoomed out once
    kTwoWindows,  // a second window onto the presentation, which is active
    kMinimised,   // the presentation window minimised
    kAllSelected, // every object of the page selected
    kNoneSelected, // no object selected
    kGrouped,     // every object of the page selected and grouped: the group is selected
    kCombined,    // every object of the page selected and combined into one curve, selected
    kText,        // a text pasted from the clipboard's plain text, selected
    kTextAndPath, // a graphic text and an open, bent curve added, both selected
    kTextOnPath,  // the text fitted to the curve with the fit dialog's settings: the text selected
    kTextDetached, // the fitted text taken off its curve again: turned characters, the text selected
    kTransformed, // the selected rectangle nudged a step to the right with the arrow key
    kActorGroup,  // every object of the page made an actor group with its dialog: the group selected
};

// One command of the menus. `views` holds a character for each entry of kViews: the view's
// letter where the command is enabled and, chosen, must do `effect` (and may do more); '.'
// where it is disabled; '=' where it is enabled and does nothing visible, as it should (the
// row says why); ' ' where the menu does not hold it or another row of the same command
// answers for that view.
struct Row {
    UINT nId;
    const char* views; // 0 S O R B N H A M L P
    unsigned effect;
    Prepare prepare;
};

const Row kRows[] = {
    // File
    {57600, "0SORBNHAMLP", kDialog, kAsIs},     // the small start-up dialog
    {57601, "0SORBNHAMLP", kDialog, kAsIs},     // open
    {57602, " SORBNHAMLP", kDocuments, kAsIs},  // close
    {32862, " SORBNHA...", kDialog, kAsIs},     // import; the master and layout views take no objects
    {57603, " . ........", 0, kAsIs},           // save: nothing to save yet (the outline's typing is)
    {57603, " SORBNHAMLP", kDialog, kChanged},  // save of an untitled presentation asks for a name
    {57604, " SORBNHAMLP", kDialog, kAsIs},     // save as
    {32835, " S..BNHAMLP", kDialog, kAsIs},     // page setup, a page view's command
    {57605, " SORBNHAMLP", kDialog, kAsIs},     // default page setup
    {57606, "0SORBNHAMLP", kDialog, kAsIs},     // printer set-up
    {57607, " SORBNHAMLP", kDialog, kAsIs},     // print
    {57609, " SORBNHAMLP", kDialog, kAsIs},     // print preview
    {57616, "...........", 0, kAsIs},           // the recent files' place holder: no file opened yet
    // Edit
    {57643, " . ........", 0, kAsIs},
    {57643, " SO BNHA   ", kModel, kChanged},   // undo
    {57644, " ..........", 0, kAsIs},
    {57644, " S  BNHA   ", kModel, kUndone},    // redo (the outline's typing leaves nothing to redo)
    {57635, " SOR.NHA...", kClipboard, kAsIs},  // cut
    {57634, " SOR.NHA...", kClipboard, kAsIs},  // copy
    {57637, " S.RBNHA...", kModel, kAsIs},      // paste; the outline takes no shapes
    {57639, " SO.BNHA...", kDialog, kAsIs},     // paste special
    {32783, " SOR.NHA...", kModel, kAsIs},      // delete
    {57642, " S R NHAMLP", kSelection, kNoneSelected}, // select all
    {57642, "  O        ", kRepaint, kAsIs},     // select all of the outline's text
    {57642, "    .      ", 0, kAsIs},           // select all: the background holds no objects
    {33125, " S.R.NHA...", kModel, kAsIs},      // duplicate
    {32832, " .O..NH.MLP", kWindow, kAsIs},     // find: only where the page holds text
    {32833, " .O..NH.MLP", kWindow, kAsIs},     // replace
    {32879, " SORBNHA   ", kSwitch, kAsIs},     // properties: the object sheet takes the focus
    {32879, "        MLP", kMessage, kAsIs},    // properties of master and layout placeholders
    {32979, " .O.....   ", kDialog, kAsIs},     // character
    {32979, "        MLP", kMessage, kAsIs},    // character of master and layout placeholders
    {32963, " SORBNHAMLP", kDialog, kAsIs},     // bullet
    {32978, " .O..NH....", kDialog, kAsIs},     // change case
    {33205, " ..........", 0, kAsIs},           // text attributes: no text selected
    {33205, " S         ", kDialog, kText},
    {32828, " ..........", 0, kAsIs},           // fit text to path: no text and path selected
    {32828, " S         ", kDialog, kTextAndPath},
    {32828, " S         ", kDialog, kTextOnPath}, // a text on its path: its settings again
    {33017, " ..........", 0, kAsIs},           // detach text from path
    {33017, " .         ", 0, kTextAndPath},   // the text is not on a path yet
    {33017, " S         ", kModel, kTextOnPath},
    {33092, " ..........", 0, kAsIs},           // straighten text: no graphic text selected
    {33092, " .         ", 0, kTextOnPath},    // a text on its path keeps its turns
    {33092, " S         ", kModel, kTextDetached},
    // View: switching to the kind already shown only activates its window
    {32789, " =ORBNHAMLP", kSwitch, kAsIs},
    {32792, " S=RBNHAMLP", kSwitch, kAsIs},
    {32790, " SO=BNHAMLP", kSwitch, kAsIs},
    {32787, " SOR=NHAMLP", kSwitch, kAsIs},
    {32788, " SORB=HAMLP", kSwitch, kAsIs},
    {32791, " SORBN=AMLP", kSwitch, kAsIs},
    {32866, " SORBNH=MLP", kSwitch, kAsIs},
    {161, " SO.BNHAMLP", kZoom, kAsIs},         // zoom out
    {32836, " SO.BNHAMLP", kZoom, kAsIs},       // actual size
    {32837, " S..BNHAMLP", kZoom, kZoomedOut},  // to page
    {32843, " S...NHA...", kZoom, kAsIs},       // to selection
    {33131, " S...NHAMLP", kZoom, kAsIs},       // to all objects
    {33127, " SORBNHAMLP", kRepaint, kAsIs},    // refresh
    {32793, " S..BNHAMLP", kCheck, kAsIs},      // rulers
    {32774, " SORBNHAMLP", kWindow, kAsIs},     // slide show
    {32894, " SORBNHAMLP", kWindow, kAsIs},     // show from the current slide
    {32796, " SORBNHAMLP", kWindow, kAsIs},     // timeline
    {33146, " SORBNHAMLP", kWindow, kAsIs},     // frames
    {162, " S...NHAMLP", kDialog, kAsIs},       // actor group
    {163, " ..........", 0, kAsIs},             // cel sequence: no actor group selected
    {163, " S         ", kDialog, kActorGroup},
    {32892, " S..BNHA...", kCheck, kAsIs},      // edit nodes
    {33016, " ......A...", kTool, kAsIs},       // draw motion path
    {33027, " SORBNHAMLP", kBars, kAsIs},       // colour palette
    {33015, "0SORBNHAMLP", kDialog, kAsIs},     // tool bars
    {59393, "0SORBNHAMLP", kCheck | kBars, kAsIs}, // status bar
    // Insert
    {32813, " SORB..AMLP", kDialog, kAsIs},     // slides
    {32845, " SORB..AMLP", kModel, kAsIs},     // delete slide
    {33090, " S..B..AMLP", kDialog, kAsIs},    // media clip
    {33091, " SORBNHAMLP", kModel, kAsIs},      // new sound
    {57856, " S..BNHA...", kDialog, kAsIs},     // object: the insert-object dialog
    {33089, " S..BNHAMLP", kTool, kAsIs},       // note: the object-placing tool
    {32948, " SOR.NHAMLP", kDialog, kAsIs},     // new background
    // Arrange
    {53410, " S ...HA...", kModel, kAsIs},      // bring to front
    {53410, "  O        ", kRepaint, kAsIs},     // in the outline: a page up
    {53411, " S ...HA...", kModel, kAsIs},      // send to back
    {53411, "  O        ", kRepaint, kAsIs},     // in the outline: a page down
    {32823, " S....HA...", kModel, kAsIs},      // bring forward
    {32824, " S....HA...", kModel, kAsIs},      // send backward
    {53414, " ..........", 0, kAsIs},           // group: one object selected
    {53414, " S         ", kModel, kAllSelected},
    {53415, " ..........", 0, kAsIs},           // ungroup: no group selected
    {53415, " S         ", kModel, kGrouped},
    {32902, " ..........", 0, kAsIs},           // combine: one object selected
    {32902, " S         ", kModel, kAllSelected},
    {32903, " ..........", 0, kAsIs},           // break apart: no combined curve selected
    {32903, " S         ", kModel, kCombined},
    {32904, " S.....A...", kModel, kAsIs},      // convert to curves
    {32825, " S...NHA...", kModel, kAsIs},      // fit to page
    {33077, " ..........", 0, kAsIs},           // clear transformations: nothing transformed
    {33077, " S         ", kModel, kTransformed},
    // Tools
    {33023, "..O..  .MLP", kMessage, kAsIs},    // spelling: the check's end is told
    {33023, "     NH    ", kRepaint, kAsIs},     // no words on the notes pages: the check ends, repainting
    {33024, "..O..  .MLP", kMessage, kAsIs},    // grammar
    {33024, "     NH    ", kRepaint, kAsIs},
    {33025, "..O..  .MLP", kMessage, kAsIs},    // spelling and grammar
    {33025, "     NH    ", kRepaint, kAsIs},
    {32831, ".SO.BNHAMLP", kDialog, kAsIs},     // thesaurus: the page views always, the sorter not
    {33026, ".SORBNHAMLP", kDialog, kAsIs},     // proofing options
    {32829, " SORBNHAMLP", kDialog, kAsIs},     // type assist
    {32848, " S..BNHAMLP", kDialog, kAsIs},     // grid and ruler setup
    {32849, " S..BNHAMLP", kDialog, kAsIs},     // guidelines
    {32850, " S..BNHAMLP", kCheck, kAsIs},      // snap to grid
    {32851, " S..BNHAMLP", kCheck, kAsIs},      // snap to guidelines
    {32855, "0SORBNHAMLP", kDialog, kAsIs},     // options
    {53350, "0SORBNHAMLP", kDialog, kAsIs},     // customise
    // Window
    {57648, " SORBNHAMLP", kSwitch, kAsIs},     // new window
    {57650, " SORBNHAMLP", kPlaces, kTwoWindows}, // cascade
    {57651, " SORBNHAMLP", kPlaces, kTwoWindows}, // tile
    {57649, " SORBNHAMLP", kPlaces, kMinimised},  // arrange icons
    {0xFF00, " SORBNHAMLP", kSwitch, kTwoWindows}, // the first window of the list
    {0xFF01, " ==========", 0, kTwoWindows},    // the second, active already
    // The maximised presentation window's system menu and buttons on the menu bar
    {SC_SIZE, " ..........", 0, kAsIs},          // a maximised window is not sized
    {SC_MOVE, " ..........", 0, kAsIs},          // nor moved
    {SC_MAXIMIZE, " ..........", 0, kAsIs},      // nor maximised again
    {SC_MINIMIZE, " SORBNHAMLP", kPlaces, kAsIs},
    {SC_RESTORE, " SORBNHAMLP", kPlaces, kAsIs},
    {SC_CLOSE, " SORBNHAMLP", kDocuments, kAsIs}, // its presentation's only window
    // Help
    {33144, "0SORBNHAMLP", kHelp, kAsIs},       // contents
    {33145, "0SORBNHAMLP", kHelp, kAsIs},       // technical support
    {57664, "0SORBNHAMLP", kDialog, kAsIs},     // about
    {57665, "0SORBNHAMLP", 0, kAsIs},           // exit: its own test below
};

bool hasRow(UINT nId, size_t nView)
{
    for (const Row& row : kRows)
        if (row.nId == nId && row.views[nView] != ' ')
            return true;
    return false;
}

} // namespace

// The presentation of the fixture in the view of the kind, prepared; false when that failed.
bool MenuCommandsTest::Open(size_t nView, int prepare)
{
    CloseAll();
    if (kViews[nView].nSwitch == 0)
        return true;
    CShowView* pView = NewPresentation();
    if (pView == nullptr)
        return false;
    // Maximised, whatever show command the last window closed with.
    if (CMDIChildWnd* pChild = MainFrame()->MDIGetActive())
        MainFrame()->MDIMaximize(pChild);
    platform::WinPumpMessages();
    if (prepare == kChanged || prepare == kUndone)
        Command(33125);
    if (prepare == kUndone)
        Command(ID_EDIT_UNDO);
    if (kViews[nView].nSwitch != 32789)
        Command(kViews[nView].nSwitch);
    CView* pNow = MainFrame()->GetActiveChildView();
    if (pNow == nullptr || std::string(pNow->GetRuntimeClass()->m_lpszClassName) != kViews[nView].pszClass)
        return false;
    if (kViews[nView].letter == 'O') {
        // The first slide gets a title, typed into the outline, and the outline's text is selected.
        pNow->SetFocus();
        testing_support::KeyText("Plan");
        platform::WinPumpMessages();
        Command(ID_EDIT_SELECT_ALL);
    }
    switch (prepare) {
    case kZoomedOut:
        Command(161);
        break;
    case kTwoWindows:
        Command(57648);
        break;
    case kMinimised:
        // The icon is moved off its place in the row of icons.
        if (CMDIChildWnd* pChild = MainFrame()->MDIGetActive()) {
            pChild->ShowWindow(SW_MINIMIZE);
            ::SetWindowPos(pChild->m_hWnd, nullptr, 200, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        platform::WinPumpMessages();
        break;
    case kAllSelected:
        Command(ID_EDIT_SELECT_ALL);
        break;
    case kGrouped:
    case kCombined:
        Command(ID_EDIT_SELECT_ALL);
        Command(prepare == kGrouped ? 53414 : 32902);
        break;
    case kNoneSelected:
        if (CFrameSelection* pSelection = ActiveView()->GetSelection())
            pSelection->DeselectAll(1);
        break;
    case kText:
        putClipboardText("Plan");
        Command(ID_EDIT_PASTE);
        break;
    case kTextAndPath:
    case kTextOnPath:
    case kTextDetached:
        AddTextAndBentCurve();
        if (prepare == kTextAndPath)
            break;
        RunInNextDialog([](HWND hDlg) { ::PostMessage(hDlg, WM_COMMAND, IDOK, 0); });
        Command(32828);
        if (prepare == kTextDetached)
            Command(33017);
        break;
    case kTransformed:
        pNow->SetFocus();
        testing_support::KeyStroke(VK_RIGHT);
        platform::WinPumpMessages();
        break;
    case kActorGroup:
        Command(ID_EDIT_SELECT_ALL);
        RunInNextDialog([](HWND hDlg) { ::PostMessage(hDlg, WM_COMMAND, IDOK, 0); });
        Command(162);
        break;
    default:
        break;
    }
    return true;
}

// Every item of every menu has its row, and every row holds for its views: enabled or
// disabled as the row says, and an enabled command visibly does what the row says.
TEST_F(MenuCommandsTest, EveryMenuCommandIsEnabledAsItsViewSaysAndDoesSomethingVisible)
{
    for (const Row& row : kRows)
        for (size_t v = 0; v < kViewCount; ++v)
            ASSERT_TRUE(std::string(" .=").find(row.views[v]) != std::string::npos || row.views[v] == kViews[v].letter)
                << "row " << row.nId << ": '" << row.views[v] << "' in the place of view " << kViews[v].letter;
    ASSERT_TRUE(Start());
    for (size_t v = 0; v < kViewCount; ++v) {
        ASSERT_TRUE(Open(v, kAsIs)) << kViews[v].pszClass;
        for (const MenuItem& item : walkMenuBar(MainFrame()))
            EXPECT_TRUE(hasRow(item.nId, v)) << "no row for " << item.nId << " " << item.text << " in view "
                                             << kViews[v].letter;
    }
    for (const Row& row : kRows) {
        for (size_t v = 0; v < kViewCount; ++v) {
            const char mark = row.views[v];
            if (mark == ' ')
                continue;
            SCOPED_TRACE(testing::Message() << "command " << row.nId << " in view " << kViews[v].letter);
            ASSERT_TRUE(Open(v, row.prepare));
            MenuItem item;
            ASSERT_TRUE(findItem(MainFrame(), row.nId, &item)) << "not on the menu";
            EXPECT_EQ(item.bEnabled, mark != '.') << item.text;
            if (!item.bEnabled || mark == '.' || mark == '=')
                continue;
            if (row.nId == ID_APP_EXIT) {
                HWND hFrame = MainFrame()->m_hWnd;
                platform::WinTestAnswerMessageBox(nullptr, IDNO);
                Command(ID_APP_EXIT);
                EXPECT_FALSE(::IsWindow(hFrame)) << "the program is still running";
                platform::WinTestAnswerMessageBox(nullptr, IDOK);
                ASSERT_TRUE(Start());
                continue;
            }
            const unsigned effects = Run(row.nId);
            EXPECT_EQ(effects & row.effect, row.effect) << item.text << ": " << effectNames(effects);
            EXPECT_NE(effects, 0u) << item.text << " does nothing";
        }
    }
}
