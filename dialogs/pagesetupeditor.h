// CPageSetupEditor: what the page setup page and the page setup dialog share. Both edit the
// three page formats of one presentation (slides, speaker notes, handouts) on private working
// copies, show one kind at a time with its paper, orientation, size, margins and scaling mode,
// keep the preview in step and write all three back on OK; Cancel drops the copies. The
// editor holds the copies, the members the controls exchange and the handlers of the controls;
// its owner (a property page or a dialog) forwards its initialisation, data exchange, button
// notifications and number-box commands, and tells it which twin it serves.
#pragma once

#include "foundation/units.h"
#include "platform/framework/wnd.h"

#include <memory>

class CDataExchange;
class CPageFormat;
class CPageFormatCollection;
class CPageSetupPreview;
class CPreferences;
class CPropertyPage;
class CShowDoc;
class CView;

class CPageSetupEditor {
public:
    // Items of the page and dialog templates.
    enum : int {
        IDC_PORTRAIT = 1001,
        IDC_LANDSCAPE = 1003,
        IDC_KIND_SLIDES = 1020,
        IDC_KIND_NOTES = 1021,
        IDC_KIND_HANDOUTS = 1022,
        IDC_PAPER = 1155,
        IDC_SCALE_SMALLER = 1210,
        IDC_SCALE_EACH = 1211,
        IDC_SCALE_NONE = 1212,
        IDC_WIDTH = 1016,
        IDC_HEIGHT = 1017,
        IDC_TOP = 1025,
        IDC_BOTTOM = 1026,
        IDC_LEFT = 1031,
        IDC_RIGHT = 1030,
    };
    // The paper entry whose size the user types.
    static constexpr UINT IDS_PAPER_CUSTOM = 1103;
    static constexpr int kPaperCount = 11;
    // Paper entries searched for a size: the slide block and the first notes entry.
    static constexpr int kPaperSearchCount = 12;

    // The page keeps each margin within what the opposite one leaves and reacts to typing (and
    // marks itself modified on every refresh); the dialog reacts to committed values.
    CPageSetupEditor(CWnd* pOwner, CPropertyPage* pPage);
    ~CPageSetupEditor();
    CPageSetupEditor(const CPageSetupEditor&) = delete;
    CPageSetupEditor& operator=(const CPageSetupEditor&) = delete;

    // Keeps the paper list and the three formats, drops copies of an earlier call, copies each
    // format and shows the copy of nKind (0 slides, 1 notes, 2 handouts).
    void SetFormats(CPageFormatCollection* pPaperList, CPageFormat* pSlide, CPageFormat* pNotes,
                    CPageFormat* pHandout, int nKind);
    void DeleteCopies();

    void Exchange(CDataExchange* pDX);
    // After the framework's initialisation: paper list, number boxes, preview, ranges. The
    // boxes show the unit of the active presentation's preferences, else of pFallback (inch
    // without either). FALSE when a number box could not be set up (the rest stays unset).
    BOOL Init(CPreferences* pFallback);

    // A WM_COMMAND of the owner (wParam as received): the kind, orientation and scaling
    // buttons, the paper list and the number boxes; other commands are left alone.
    void OnCommand(WPARAM wParam);
    // Copies the working copies into the formats (slides, handouts, notes), inside undo step
    // nUndoName of pDoc when there is a document.
    void WriteBack(CShowDoc* pDoc, LONG nUndoName);

    CPageFormat* GetCurrentFormat() const { return m_pCurrent; }
    CPageFormat* GetCopy(int nKind) const;
    CPageSetupPreview* GetPreview() const { return m_pPreview; }

    // The main frame's active view and the document of its active child window (null when
    // there is none).
    static CView* ActiveView();
    static CShowDoc* ActiveDocument();
    // The kind a view edits: 2 for a handout view, 1 for a speaker-notes view, else 0.
    static int KindOfView(CView* pView);

private:
    void onPageKind();
    void onOrientation();
    void onPaper();
    void onScalingMode();
    HWND dlg() const { return m_pOwner->m_hWnd; }
    void refresh();
    void enableSizeBoxes();
    void showMargins();
    // The margin maxima from the size and the opposite margins (the page only).
    void limitMargins();
    void showSize();
    void makeSizeAgree();
    void writeSize();
    void writeMargins();
    void onNumboxCommand(WORD nCode, int nId);

    CWnd* m_pOwner;
    CPropertyPage* m_pPage;

    int m_nOrientation = 0;
    int m_nPaperIndex = -1;
    int m_nScalingMode = -1;
    double m_dWidth = 0;
    double m_dHeight = 0;
    BOOL m_bUpdating = FALSE;
    double m_dTop = 0;
    double m_dBottom = 0;
    double m_dLeft = 0;
    double m_dRight = 0;
    int m_nPageKind = -1;
    const UnitType* m_pUnits = nullptr;
    CPageFormatCollection* m_pPaperList = nullptr;
    CPageFormat* m_pCurrent = nullptr;
    CPageFormat* m_pFormats[3] = {};
    std::unique_ptr<CPageFormat> m_copies[3];
    CPageSetupPreview* m_pPreview = nullptr;
};
