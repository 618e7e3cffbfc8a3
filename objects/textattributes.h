// CTextAttributes and CBulletAttributes: partial sets of character attributes, each field with
// a set-mark that says whether it is meant to change anything, and the same plus the bullet of
// a paragraph. The document keeps one default pair, text objects embed pairs, the text tools
// build temporary sets from their commands. A set becomes a change of the text engine's
// TextAttrSet through ApplyToCharStyle / ApplyToBulletStyle and is built back from one by the
// constructors that take a TextAttrSet.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/object.h"
#include "platform/system/types.h"

#include <cstdint>

struct TextAttrSet;
class WFillHandle;
class WOutlineHandle;

class CTextAttributes : public CObject {
    DECLARE_SERIAL(CTextAttributes)
public:
    // Bits of m_dwMarks.
    enum : DWORD {
        MarkBold = 0x01,
        MarkItalic = 0x02,
        MarkUnderline = 0x04,
        MarkFont = 0x08, // font number together with its name
        MarkSize = 0x10,
        MarkAlignment = 0x20,
        MarksAll = 0x3F,
    };
    // Alignment codes of m_nAlignment (3 and 4 are the engine's alignments 4 and 5, 5 its 0).
    enum : LONG { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };
    // Size in points of a new set.
    enum : LONG { DefaultSize = 25 };

    // Nothing marked, plain, font number 0 without a name, 25 points, left, no fill or outline.
    CTextAttributes();
    CTextAttributes(const CTextAttributes& other);
    // The character part of a resolved set: bold, italic, underline, size, font number, fill,
    // outline and alignment; no font name, nothing marked.
    explicit CTextAttributes(const TextAttrSet& set);
    CTextAttributes& operator=(const CTextAttributes&) = delete;
    // Deletes both handles.
    ~CTextAttributes() override;

    // Copies every field and mark of the other set (handles as new handles sharing the other's
    // attributes); nothing for the set itself.
    void Assign(const CTextAttributes& other);

    // Each of the six marks becomes bit 0 of the value, the fill and outline marks the value.
    virtual BOOL SetAllMarks(int nValue);
    // Takes every field the other set marks (font number with its name; the fill and outline
    // also when the other's handle is null). This set's marks do not change. Returns TRUE.
    virtual BOOL MergeFrom(const CTextAttributes& other);
    // Replaces the handle by a new one sharing the given handle's attribute (null for none);
    // the given handle stays the caller's. Returns TRUE.
    virtual BOOL SetFill(const WFillHandle* pFill);
    // The owned handle (not a copy), or null.
    virtual WFillHandle* GetFill() const { return m_pFill; }
    virtual BOOL SetOutline(const WOutlineHandle* pOutline);
    virtual WOutlineHandle* GetOutline() const { return m_pOutline; }

    // Applies the marked fields to the character attributes of the set, raising the set's marks
    // of what changed. TRUE when anything changed. The set borrows this set's handles.
    BOOL ApplyToCharStyle(TextAttrSet& set) const;
    // The same on the set's bullet part (bullet mark 0x4000000 for every change); with
    // bAlsoCharacters the style, underline, font and size go to the characters too. The fill
    // and outline always go to both.
    BOOL ApplyToBulletStyle(TextAttrSet& set, int bAlsoCharacters) const;

    // The heaviest upright weight of the font as its bold style and the usual upright weight as
    // its normal style. An unknown font gives 64 for both and FALSE; a font without any upright
    // weight leaves both unchanged and gives FALSE.
    static BOOL GetFontBoldAndNormalStyles(int32_t nFont, DWORD* pBold, DWORD* pNormal);

    // Bold, italic, underline, font number, font name (refreshed from the font list when
    // storing), size, alignment, the fill and outline handles as objects. Marks are not stored.
    // Loading finds a font whose number no longer carries the stored name by that name, else
    // takes the default font.
    void Serialize(CArchive& ar) override;

    // Alignment code of the set and the text engine's paragraph alignment, both ways.
    static DWORD EngineAlignment(LONG nAlignment);
    static LONG AlignmentOfEngine(DWORD nEngineAlignment);
    // Points to world units (254000 per inch) rounded to nearest, and back.
    static LONG PointsToHeight(LONG nPoints);
    static LONG HeightToPoints(LONG nHeight);

    DWORD m_dwMarks = 0;
    LONG m_bFillMark = 0;
    LONG m_bOutlineMark = 0;
    LONG m_bBold = 0;
    LONG m_bItalic = 0;
    LONG m_bUnderline = 0;
    int32_t m_nFont = 0; // FontNumber: index in the font manager's list
    CString m_strFontName;
    LONG m_nSize = DefaultSize;
    LONG m_nAlignment = AlignLeft;

protected:
    // The font part of a resolved set (bold, italic, underline, size, font, fill, outline).
    void TakeFontPart(DWORD dwStyleWord, LONG nHeight, LONG nFont, WFillHandle* pFill,
                      WOutlineHandle* pOutline);
    // The bullet value and character of a bullet set; nothing for a plain set. TRUE when the
    // set changed.
    virtual BOOL ApplyBulletFields(TextAttrSet& set) const;

private:
    // The style code with the marked bold and italic applied.
    DWORD MarkedFace(DWORD nFace) const;

    WFillHandle* m_pFill = nullptr;
    WOutlineHandle* m_pOutline = nullptr;
};

class CBulletAttributes : public CTextAttributes {
    DECLARE_SERIAL(CBulletAttributes)
public:
    enum : LONG { DefaultBulletChar = 33 };

    // As a text set, with no bullet (value 0) and the character 33, neither marked.
    CBulletAttributes() = default;
    CBulletAttributes(const CBulletAttributes& other);
    // The bullet part of a resolved set: its style, size, font, fill and outline, the bullet
    // value and character; nothing marked.
    explicit CBulletAttributes(const TextAttrSet& set);

    // The text part, both bullet marks, the bullet value and character.
    void Assign(const CBulletAttributes& other);

    // Also both bullet marks.
    BOOL SetAllMarks(int nValue) override;
    // MergeFrom, then the bullet value and character when the other marks them.
    virtual BOOL MergeBulletFrom(const CBulletAttributes& other);

    // The text part, then the bullet value and character (32-bit each).
    void Serialize(CArchive& ar) override;

    DWORD m_dwBulletMark = 0;
    LONG m_nBulletValue = 0;
    DWORD m_dwBulletCharMark = 0;
    LONG m_nBulletChar = DefaultBulletChar; // a 16-bit character code

protected:
    BOOL ApplyBulletFields(TextAttrSet& set) const override;
};
