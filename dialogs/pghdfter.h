// CPgHdFter: the property page on which the user chooses the header and the footer of one kind
// of page (slides, speaker notes or handouts). Each is a text of three sections (left, centre,
// right) with fields, drawn in one font: the page lists ready-made headers and footers of the
// resource library and every custom one written in the custom editor (CCustHdrFtr), shows a
// sample of each in its font, and applies the choice to every page of the kind.
//
// In the page setup sheet (sheet mode) three radio buttons choose the kind, and Apply opens an
// undo step of its own; in the object sheet the kind is the active view's and the sheet opens
// the undo step before it calls Apply.
#pragma once

#include "controls/showpropertypage.h"
#include "platform/gdi/font.h"

#include <cstdint>
#include <vector>

class CGroupFrame;
class CView;

class CPgHdFter : public CShowPropertyPage {
    DECLARE_DYNAMIC(CPgHdFter)
public:
    enum : UINT {
        IDD_SHEET = 3008,
        IDD_OBJECT_SHEET = 130,
        IDC_SLIDES = 1001,
        IDC_HANDOUTS = 1002,
        IDC_NOTES = 1003,
        IDC_HEADER_LIST = 1022,
        IDC_FOOTER_LIST = 1023,
        IDC_HEADER_SAMPLE = 1024,
        IDC_FOOTER_SAMPLE = 1025,
        IDC_CUSTOM_HEADER = 1026,
        IDC_CUSTOM_FOOTER = 1027,
    };
    enum : UINT {
        IDS_NONE = 439,         // the entry that stands for no header or footer
        IDS_JOIN = 604,         // the three sections joined
        IDS_EMPTY_JOINED = 605, // a joined text that also stands for none
        IDS_DEFAULT_FACE = 606,
        IDS_STRIPPED = 607,     // characters taken out of every section
        IDS_UNDO = 33126,
        IDR_HEADERS = 9750,     // RT_RCDATA: ready-made headers, then footers
        IDR_FOOTERS = 9751,
    };
    enum PageKind : int { KindSlides = 0, KindNotes = 1, KindHandouts = 2 };
    enum Side : int { Header = 0, Footer = 1 };
    static constexpr int kDefaultPointSize = 16;

    explicit CPgHdFter(BOOL bSheetMode);

    void RefreshFromSelection(BOOL bForced) override;
    void Apply() override;

    // The chosen text (stored form), font and choices of the header or the footer.
    const CString& GetText(Side side) const { return m_sides[side].strText; }
    const LOGFONT& GetFont(Side side) const { return m_sides[side].font; }
    const std::vector<CString>& GetChoices(Side side) const { return m_sides[side].choices; }
    int GetPageKind() const { return m_nPageKind; }
    BOOL IsSheetMode() const { return m_bSheetMode; }

    // The three sections joined as the editor gives them: blanks trimmed from both ends of each
    // and the characters of string 607 taken out.
    static CString JoinSections(const CString sections[3]);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCustomHeader() { Custom(m_sides[Header]); }
    void OnCustomFooter() { Custom(m_sides[Footer]); }
    void OnHeaderChange() { ListChanged(m_sides[Header]); }
    void OnFooterChange() { ListChanged(m_sides[Footer]); }
    void OnKind(UINT nId);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    struct SideState {
        CString strText;  // stored form
        CString strShown; // display form
        LOGFONT font{};   // height in points
        int32_t nFontNumber = 0;
        std::vector<CString> choices;
        UINT nList = 0;
        UINT nSample = 0;
    };

    // The group of pages of the page kind (sheet mode) or of the remembered view; null for
    // other views.
    CGroupFrame* Group() const;
    void Load();
    void LoadSide(SideState& side, int bHeader, class CPageFrame* pPage);
    // Takes a text as the side's choice, adding it to the list when new.
    void Choose(SideState& side, const CString& strText);
    void SelectNone(SideState& side);
    void ListChanged(SideState& side);
    void Custom(SideState& side);
    void InvalidateSample(const SideState& side, BOOL bNow);
    void DrawSample(CDC& dc, SideState& side);
    // The stored form at the list's selection; the side's text when nothing is selected.
    CString SelectedChoice(const SideState& side) const;

    SideState m_sides[2];
    CView* m_pActiveView = nullptr;
    BOOL m_bSheetMode;
    int m_nPageKind = KindSlides;
};
