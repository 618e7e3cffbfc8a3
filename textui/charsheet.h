// CPSheetChar: the character formatting sheet. It edits a working copy of a text attribute set
// on its font page (CDlgFontTab) and alignment page (CDlgAlgTab) and keeps which attributes
// had one value over the selection when it opened. On the way in a set mark says the attribute
// is uniform; on the way out it says the user changed it, so the caller applies only the marked
// attributes. TxtRunCharacterSheet runs it for the views and the text object.
#pragma once

#include "controls/wpropertysheet.h"
#include "platform/framework/cstring.h"
#include "text/textattrset.h"

#include <memory>

class CDlgAlgTab;
class CDlgFontTab;

class CPSheetChar : public WPropertySheet {
    DECLARE_DYNAMIC(CPSheetChar)
public:
    // Strings of the resource library: the caption, the message and its caption when no font
    // serves text, and the preview's sample.
    enum : UINT { IDS_CAPTION = 23844, IDS_NO_TEXT_FONT = 23664, IDS_NO_FONT_CAPTION = 23553, IDS_SAMPLE = 23645 };
    // The unit that stands for anything outside 1 to 13: points.
    enum : BYTE { DefaultUnit = 4 };
    // At most this many characters of the sample are shown.
    enum : int { MaxSample = 41 };

    // Bits of the uniform mask: which attributes had one value on entry.
    enum : DWORD {
        UniformFont = 1u << 0,
        UniformSize = 1u << 1,
        UniformStyle = 1u << 2,
        UniformLine1 = 1u << 3,
        UniformLine2 = 1u << 4,
        UniformLine3 = 1u << 5,
        UniformPosition = 1u << 6,
        UniformCapitals = 1u << 7,
        UniformStyleBit31 = 1u << 8,
        UniformScale = 1u << 9,
        UniformAngle = 1u << 10,
        UniformShift1 = 1u << 11,
        UniformShift2 = 1u << 12,
        UniformAlignment = 1u << 13,
        UniformLetterSpacing = 1u << 14,
        UniformWordSpacing = 1u << 15,
        UniformLineSpacing = 1u << 16,
        UniformWideSpacing = 1u << 17,
        UniformSpacingUnit = 1u << 18,
    };

    // The font page always, the alignment page unless fontOnly; buttons OK, Cancel and Help.
    CPSheetChar(LPCSTR pszCaption, CWnd* pParentWnd, BOOL bFontOnly, UINT iSelectPage);
    ~CPSheetChar() override;

    // Takes a copy of the set (shifts and angle cleared with bNoShifts, the scale value with
    // bNoScale), records its uniform attributes and clears its marks; pUnit (null for none)
    // gives the unit of the size box. The sample (zero-terminated, may be null) is kept.
    void Init(const TextAttrSet& set, const BYTE* pUnit, BOOL bNoShifts, BOOL bNoScale, const WORD* pSample,
              BOOL bDisableMixed);

    TextAttrSet& Attrs() { return m_attrs; }
    const TextAttrSet& Attrs() const { return m_attrs; }
    BOOL IsUniform(DWORD dwBit) const { return (m_dwUniform & dwBit) != 0; }
    DWORD GetUniformMask() const { return m_dwUniform; }
    BOOL DisablesMixed() const { return m_bDisableMixed; }
    BOOL HasNoShifts() const { return m_bNoShifts; }
    BOOL HasNoScale() const { return m_bNoScale; }
    BYTE GetGivenUnit() const { return m_nGivenUnit; }
    BYTE GetShownUnit() const { return m_nShownUnit; }
    // The size box's unit: given and shown unit both.
    void SetUnit(BYTE nUnit) { m_nGivenUnit = m_nShownUnit = nUnit; }
    void SetShownUnit(BYTE nUnit) { m_nShownUnit = nUnit; }
    void SetGivenUnit(BYTE nUnit) { m_nGivenUnit = nUnit; }
    LPCSTR GetHelpFile() const { return m_szHelpFile; }
    // The sample as the preview shows it: the caller's text with tabs and returns as spaces
    // and other control characters left out, at most MaxSample characters; string IDS_SAMPLE
    // when nothing is left.
    CString GetSampleText() const;

    CDlgFontTab* GetFontPage() const { return m_pFontPage.get(); }
    CDlgAlgTab* GetAlgPage() const { return m_pAlgPage.get(); }

protected:
    // Help shows the active page's topic.
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CDlgFontTab> m_pFontPage;
    std::unique_ptr<CDlgAlgTab> m_pAlgPage;
    BOOL m_bDisableMixed = FALSE;
    const WORD* m_pSample = nullptr;
    BYTE m_nShownUnit = 0;
    BYTE m_nGivenUnit = DefaultUnit;
    TextAttrSet m_attrs{};
    DWORD m_dwUniform = 0;
    BOOL m_bNoShifts = FALSE;
    BOOL m_bNoScale = FALSE;
    char m_szHelpFile[260] = {};
};

// Runs the sheet on the set (changed only on OK: the edited copy whose marks say what the user
// changed). pUnit (may be null) gives the size box's unit and receives the one chosen on OK.
// With bNoShifts the shifts and angle are hidden and returned as 0, with bNoScale the scale
// value; pSample (zero-terminated, may be null) is the preview's text; bFontOnly leaves out the
// alignment page; bDisableMixed disables the controls of mixed attributes. Without a font for
// text a message tells so and nothing runs. TRUE on OK.
// FIXME: the preview paints the sample with the font manager; painting it as a small story of
// the text environment, with the set's lines and spacing, waits for a way to render a story
// onto a dialog's device context (stories draw through the output pipeline only).
BOOL TxtRunCharacterSheet(TextAttrSet* pSet, BYTE* pUnit, BOOL bNoShifts, const WORD* pSample, HWND hParent,
                          BOOL bFontOnly, BOOL bDisableMixed, BOOL bNoScale);
