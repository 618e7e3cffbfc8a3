// CPreferences: the settings a presentation carries and the program keeps as defaults for new
// presentations: undo limit, slide show behaviour and pen, curve tolerances, text defaults,
// animation timing, user information, printer values, recent colours and the default outline
// and fill of new graphic text, text frames and shapes. The settings store, the main frame and
// every document each hold one; a document's is stored in its file ("Contents" and
// "Preferences").
#pragma once

#include "foundation/units.h"
#include "platform/framework/cstring.h"
#include "platform/framework/object.h"

class CDefaultAttributeEditor;
class CWnd;
struct TextAttrSet;
class WFillHandle;
class WOutlineHandle;

class CPreferences : public CObject {
    DECLARE_SERIAL(CPreferences)
public:
    // The tab spacing of new presentations (world units) and how many default stops new text
    // gets from it.
    enum : LONG { kDefaultTabSpacing = 127000, kDefaultTabStopCount = 32 };

    // SetDefaults, then the six default attributes.
    CPreferences();
    // SetDefaults, then CopyFrom.
    CPreferences(const CPreferences& other);
    CPreferences& operator=(const CPreferences&) = delete;
    // Frees the default attributes.
    ~CPreferences() override;

    // Every field to its default; the six default attributes become null (not freed: callers
    // free them first).
    void SetDefaults();
    // Copies every field but the two spares set at construction; a default attribute is
    // replaced by a copy of the other's when the other has one. Returns this object.
    CPreferences& CopyFrom(const CPreferences& other);
    // Deletes the six default attributes. Returns TRUE.
    BOOL FreeDefaultAttributes();

    // The unit a unit index of the settings stands for (the display unit, the tab spacing and
    // paragraph measure units): 0 to 7 are inch, millimetre, pica, point, centimetre, pixel,
    // cicero and didot point; any other index is inch.
    static UnitType UnitOfIndex(LONG nIndex);
    // The index of a unit in that list, -1 for a unit the list does not hold.
    static LONG IndexOfUnit(UnitType nUnit);

    // The tab stops of new text, marked in the set: a left stop at every multiple of the tab
    // spacing, 32 of them, so that half of a paragraph's 64 stops stay free for stops the user
    // adds on the ruler or the tabs page. A spacing of 0 or less gives no stops.
    void FillDefaultTabStops(TextAttrSet& set) const;

    WOutlineHandle* GetGraphicTextOutline() const { return m_pGraphicTextOutline; }
    WFillHandle* GetGraphicTextFill() const { return m_pGraphicTextFill; }
    WOutlineHandle* GetTextFrameOutline() const { return m_pTextFrameOutline; }
    WFillHandle* GetTextFrameFill() const { return m_pTextFrameFill; }
    WOutlineHandle* GetShapeOutline() const { return m_pShapeOutline; }
    WFillHandle* GetShapeFill() const { return m_pShapeFill; }
    // Each deletes the current handle and keeps a new copy of the given one (sharing its
    // attribute); TRUE when the copy was made.
    BOOL SetGraphicTextOutline(const WOutlineHandle* pOutline);
    BOOL SetGraphicTextFill(const WFillHandle* pFill);
    BOOL SetTextFrameOutline(const WOutlineHandle* pOutline);
    BOOL SetTextFrameFill(const WFillHandle* pFill);
    BOOL SetShapeOutline(const WOutlineHandle* pOutline);
    BOOL SetShapeFill(const WFillHandle* pFill);

    CString GetUserInfo1() const { return m_strUserInfo1; }
    CString GetUserInfo2() const { return m_strUserInfo2; }
    CString GetUserInfo3() const { return m_strUserInfo3; }
    void SetUserInfo1(CString str) { m_strUserInfo1 = str; }
    void SetUserInfo2(CString str) { m_strUserInfo2 = str; }
    void SetUserInfo3(CString str) { m_strUserInfo3 = str; }
    CString GetPrinterName() const { return m_strPrinterName; }
    void SetPrinterName(CString str) { m_strPrinterName = str; }
    CString GetRecentColors() const { return m_strRecentColors; }
    void SetRecentColors(CString str) { m_strRecentColors = str; }

    // The default-attribute commands of the page view, for when its selection is empty: each
    // asks which kinds of new object the change is for and changes their defaults (see
    // document/defaultattributes.h); pView is the dialogs' parent. TRUE when a default
    // changed.
    BOOL EditDefaultOutlinePen(CWnd* pView, CDefaultAttributeEditor& editor);   // 32899
    BOOL EditDefaultOutlineColor(CWnd* pView, CDefaultAttributeEditor& editor); // 33049
    BOOL SetDefaultOutlineWhite(CWnd* pView, CDefaultAttributeEditor& editor);  // 33050
    BOOL SetDefaultOutlineBlack(CWnd* pView, CDefaultAttributeEditor& editor);  // 33051
    BOOL SetDefaultNoOutline(CWnd* pView, CDefaultAttributeEditor& editor);     // 32908
    // 33044 to 33048, with their widths (kDefaultOutlineWidths).
    BOOL SetDefaultOutlineWidth(CWnd* pView, LONG nWidth, CDefaultAttributeEditor& editor);
    BOOL EditDefaultUniformFill(CWnd* pView, CDefaultAttributeEditor& editor);  // 32901
    BOOL EditDefaultFountainFill(CWnd* pView, CDefaultAttributeEditor& editor); // 32900
    BOOL EditDefaultFillType7(CWnd* pView, CDefaultAttributeEditor& editor);    // 33121
    BOOL EditDefaultFillType9(CWnd* pView, CDefaultAttributeEditor& editor);    // 33122
    BOOL EditDefaultFillType11(CWnd* pView, CDefaultAttributeEditor& editor);   // 33123
    BOOL EditDefaultFillType10(CWnd* pView, CDefaultAttributeEditor& editor);   // 33124
    BOOL SetDefaultFillWhite(CWnd* pView, CDefaultAttributeEditor& editor);     // 33062
    BOOL SetDefaultFillBlack(CWnd* pView, CDefaultAttributeEditor& editor);     // 33063
    BOOL SetDefaultFillGrey(CWnd* pView, CDefaultAttributeEditor& editor);      // 33066
    BOOL SetDefaultNoFill(CWnd* pView, CDefaultAttributeEditor& editor);        // 32932

    // Fields 1-33 and 35 with the six default attributes, or (run-time show) the screen size
    // in their place; the recent colours are never stored.
    void Serialize(CArchive& ar) override;

    // The fields the other parts of the program read and write directly (numbers as the
    // settings are known by).
    LONG m_nUndoLimit;              // 1
    LONG m_nDisplayUnit;            // 2
    LONG m_bThumbnailLayout;        // 3
    LONG m_bSorterToggle;           // 4
    LONG m_bDisplayFlag;            // 5
    LONG m_bProportionalInsert;     // 6
    LONG m_bEmbedFonts;             // 7
    LONG m_bEmbedMedia;             // 8
    LONG m_bAdvanceAutomatically;   // 9
    LONG m_bLoopShow;               // 10
    LONG m_bShowCursor;             // 11
    LONG m_nSpareValue;             // 12
    LONG m_bSpareFlag = 1;          // set at construction only
    LONG m_nPenWidth;               // 13
    COLORREF m_crPenColor;          // 14
    LONG m_nCurveTolerance[4];      // 15-18
    LONG m_nTabSpacing;             // 19
    LONG m_nTabSpacingUnit;         // 20
    LONG m_nParagraphMeasure;       // 21
    LONG m_nParagraphMeasureUnit;   // 22
    LONG m_nFrameRate;              // 26
    LONG m_nDefaultDurationA;       // 27
    LONG m_nDefaultDurationB;       // 28
    LONG m_nAnimationOption;        // 29
    short m_nPrinterValue1;         // 31
    short m_nPrinterValue2;         // 32
    LONG m_nPrinterValue3;          // 33
    DWORD m_dwOptionBits = 0x0B;    // set at construction only
    LONG m_nSpareCount;             // 35
    LONG m_nScreenWidth;            // 42
    LONG m_nScreenHeight;           // 43

private:
    CString m_strUserInfo1;    // 23
    CString m_strUserInfo2;    // 24
    CString m_strUserInfo3;    // 25
    CString m_strPrinterName;  // 30
    CString m_strRecentColors; // 34
    WOutlineHandle* m_pGraphicTextOutline = nullptr; // 36
    WFillHandle* m_pGraphicTextFill = nullptr;       // 37
    WOutlineHandle* m_pTextFrameOutline = nullptr;   // 38
    WFillHandle* m_pTextFrameFill = nullptr;         // 39
    WOutlineHandle* m_pShapeOutline = nullptr;       // 40
    WFillHandle* m_pShapeFill = nullptr;             // 41
};
