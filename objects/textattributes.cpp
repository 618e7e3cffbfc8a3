#include "objects/textattributes.h"

#include "fills/fillhandle.h"
#include "fonts/fontmanager.h"
#include "platform/framework/archive.h"
#include "text/textattrset.h"

#include <memory>

IMPLEMENT_SERIAL(CTextAttributes, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBulletAttributes, CTextAttributes, VERSIONABLE_SCHEMA | 1)

namespace {

// The text engine's change mark of a bullet part and the second-word mark of an underline set
// through the bullet.
constexpr DWORD kBulletChange = kTxtMarkBullet;
constexpr DWORD kBulletUnderlineMark2 = 1u << 1;

// The four common faces by (bold, italic).
constexpr DWORD kCommonFaces[2][2] = {{kTxtFaceRegular, kTxtFaceItalic},
                                      {kTxtFaceBold, kTxtFaceBoldItalic}};
enum FaceAxis { AxisBold = 0, AxisItalic = 1 };

// The face with its weight (AxisBold) or slant (AxisItalic) switched on or off. The engine's
// code 0 counts as the normal face; any other face (a light weight, say) stays as it is.
DWORD switchFace(DWORD nFace, FaceAxis axis, bool bOn)
{
    const DWORD nLookup = nFace == 0 ? kTxtFaceRegular : nFace;
    for (int nBold = 0; nBold < 2; ++nBold) {
        for (int nItalic = 0; nItalic < 2; ++nItalic) {
            if (kCommonFaces[nBold][nItalic] != nLookup)
                continue;
            int axes[2] = {nBold, nItalic};
            if (axes[axis] == (bOn ? 1 : 0))
                return nFace;
            axes[axis] = bOn ? 1 : 0;
            return kCommonFaces[axes[0]][axes[1]];
        }
    }
    return nFace;
}

DWORD withFace(DWORD dwStyleWord, DWORD nFace)
{
    return (dwStyleWord & ~kTxtStyleFace) | (nFace & kTxtStyleFace);
}

DWORD withUnderline(DWORD dwStyleWord, bool bUnderline)
{
    return (dwStyleWord & ~kTxtStyleUnderline) | (bUnderline ? 1u << 18 : 0u);
}

// The face name of a font record, which need not end in a NUL when it fills its field.
CString faceNameOf(const FMFontInfo& info)
{
    int nLength = 0;
    while (nLength < static_cast<int>(sizeof info.faceName) && info.faceName[nLength])
        ++nLength;
    return CString(info.faceName, nLength);
}

// The first font of the list with that face name, letters compared without case; -1 when none.
int32_t fontNumberOfName(const CString& strName)
{
    FMFontInfo info;
    for (int32_t nFont = 0; FMGetFontInfo(nFont, &info); ++nFont) {
        if (strName.CompareNoCase(faceNameOf(info)) == 0)
            return nFont;
    }
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CTextAttributes

CTextAttributes::CTextAttributes()
{
    SetAllMarks(0);
}

CTextAttributes::CTextAttributes(const CTextAttributes& other) : CObject()
{
    Assign(other);
}

CTextAttributes::CTextAttributes(const TextAttrSet& set)
{
    TakeFontPart(set.styleWord, set.size, set.font, set.fill, set.outline);
    m_nAlignment = AlignmentOfEngine(set.alignment);
    SetAllMarks(0);
}

CTextAttributes::~CTextAttributes()
{
    delete m_pFill;
    delete m_pOutline;
}

void CTextAttributes::TakeFontPart(DWORD dwStyleWord, LONG nHeight, LONG nFont,
                                   WFillHandle* pFill, WOutlineHandle* pOutline)
{
    DWORD nFace = dwStyleWord & kTxtStyleFace;
    m_bBold = nFace == kTxtFaceBold || nFace == kTxtFaceBoldItalic;
    m_bItalic = nFace == kTxtFaceItalic || nFace == kTxtFaceBoldItalic;
    m_bUnderline = (dwStyleWord & kTxtStyleUnderline) != 0;
    m_nSize = HeightToPoints(nHeight);
    m_nFont = nFont;
    SetFill(pFill);
    SetOutline(pOutline);
}

void CTextAttributes::Assign(const CTextAttributes& other)
{
    if (&other == this)
        return;
    m_dwMarks = other.m_dwMarks;
    m_bFillMark = other.m_bFillMark;
    m_bOutlineMark = other.m_bOutlineMark;
    m_bBold = other.m_bBold;
    m_bItalic = other.m_bItalic;
    m_bUnderline = other.m_bUnderline;
    m_nFont = other.m_nFont;
    m_strFontName = other.m_strFontName;
    m_nSize = other.m_nSize;
    m_nAlignment = other.m_nAlignment;
    SetFill(other.m_pFill);
    SetOutline(other.m_pOutline);
}

BOOL CTextAttributes::SetAllMarks(int nValue)
{
    m_dwMarks = (nValue & 1) ? static_cast<DWORD>(MarksAll) : 0u;
    m_bFillMark = nValue;
    m_bOutlineMark = nValue;
    return TRUE;
}

BOOL CTextAttributes::MergeFrom(const CTextAttributes& other)
{
    if (other.m_dwMarks & MarkBold)
        m_bBold = other.m_bBold;
    if (other.m_dwMarks & MarkItalic)
        m_bItalic = other.m_bItalic;
    if (other.m_dwMarks & MarkUnderline)
        m_bUnderline = other.m_bUnderline;
    if (other.m_dwMarks & MarkFont) {
        m_nFont = other.m_nFont;
        m_strFontName = other.m_strFontName;
    }
    if (other.m_dwMarks & MarkSize)
        m_nSize = other.m_nSize;
    if (other.m_dwMarks & MarkAlignment)
        m_nAlignment = other.m_nAlignment;
    if (other.m_bFillMark)
        SetFill(other.m_pFill);
    if (other.m_bOutlineMark)
        SetOutline(other.m_pOutline);
    return TRUE;
}

BOOL CTextAttributes::SetFill(const WFillHandle* pFill)
{
    // The copy comes first: the given handle may be this set's own.
    WFillHandle* pCopy = pFill ? WFillHandle::WFillHandleCopy(*pFill) : nullptr;
    delete m_pFill;
    m_pFill = pCopy;
    return TRUE;
}

BOOL CTextAttributes::SetOutline(const WOutlineHandle* pOutline)
{
    WOutlineHandle* pCopy = pOutline ? WOutlineHandle::WOutlineHandleCopy(*pOutline) : nullptr;
    delete m_pOutline;
    m_pOutline = pCopy;
    return TRUE;
}

DWORD CTextAttributes::EngineAlignment(LONG nAlignment)
{
    switch (nAlignment) {
    case 1:
        return 3;
    case 2:
        return 2;
    case 3:
        return 4;
    case 4:
        return 5;
    case 5:
        return 0;
    default:
        return 1;
    }
}

LONG CTextAttributes::AlignmentOfEngine(DWORD nEngineAlignment)
{
    switch (nEngineAlignment) {
    case 0:
        return 5;
    case 2:
        return 2;
    case 3:
        return 1;
    case 4:
        return 3;
    case 5:
        return 4;
    default:
        return 0;
    }
}

LONG CTextAttributes::PointsToHeight(LONG nPoints)
{
    return static_cast<LONG>(nPoints * 254000.0 * (1.0 / 72.0) + 0.5);
}

LONG CTextAttributes::HeightToPoints(LONG nHeight)
{
    return static_cast<LONG>(nHeight / 254000.0 * 72.0 + 0.5);
}

DWORD CTextAttributes::MarkedFace(DWORD nFace) const
{
    if (m_dwMarks & MarkBold)
        nFace = switchFace(nFace, AxisBold, m_bBold != 0);
    if (m_dwMarks & MarkItalic)
        nFace = switchFace(nFace, AxisItalic, m_bItalic != 0);
    return nFace;
}

BOOL CTextAttributes::ApplyToCharStyle(TextAttrSet& set) const
{
    const DWORD dwBefore = set.marks;
    const DWORD nFace = set.styleWord & kTxtStyleFace;
    const DWORD nNewFace = MarkedFace(nFace);
    if (nNewFace != nFace) {
        set.styleWord = withFace(set.styleWord, nNewFace);
        set.marks |= kTxtMarkFace;
    }
    if (m_dwMarks & MarkUnderline) {
        set.styleWord = withUnderline(set.styleWord, m_bUnderline != 0);
        set.marks |= kTxtMarkUnderline;
    }
    if (m_dwMarks & MarkAlignment) {
        set.alignment = EngineAlignment(m_nAlignment);
        set.marks |= kTxtMarkAlignment;
    }
    if ((m_dwMarks & MarkFont) && set.font != m_nFont) {
        set.font = m_nFont;
        set.marks |= kTxtMarkFont;
    }
    if (m_bFillMark && m_pFill) {
        set.fill = m_pFill;
        set.marks |= kTxtMarkFill;
    }
    if (m_bOutlineMark && m_pOutline) {
        set.outline = m_pOutline;
        set.marks |= kTxtMarkOutline;
    }
    if (m_dwMarks & MarkSize) {
        LONG nHeight = PointsToHeight(m_nSize);
        if (nHeight != set.size) {
            set.size = nHeight;
            set.marks |= kTxtMarkSize;
        }
    }
    return set.marks != dwBefore;
}

BOOL CTextAttributes::ApplyToBulletStyle(TextAttrSet& set, int bAlsoCharacters) const
{
    const DWORD dwBefore = set.marks;
    const DWORD dwBefore2 = set.marks2;
    TextFontBlock& bullet = set.bulletFont;
    const DWORD nFace = bullet.styleWord & kTxtStyleFace;
    const DWORD nNewFace = MarkedFace(nFace);
    if (nNewFace != nFace) {
        bullet.styleWord = withFace(bullet.styleWord, nNewFace);
        set.marks |= kBulletChange;
        if (bAlsoCharacters) {
            set.styleWord = withFace(set.styleWord, nNewFace);
            set.marks |= kTxtMarkFace;
        }
    }
    if (m_dwMarks & MarkUnderline) {
        bullet.styleWord = withUnderline(bullet.styleWord, m_bUnderline != 0);
        set.marks |= kBulletChange;
        if (bAlsoCharacters) {
            set.styleWord = withUnderline(set.styleWord, m_bUnderline != 0);
            set.marks2 |= kBulletUnderlineMark2;
        }
    }
    if ((m_dwMarks & MarkFont) && bullet.font != m_nFont) {
        bullet.font = m_nFont;
        set.marks |= kBulletChange;
        if (bAlsoCharacters) {
            set.font = m_nFont;
            set.marks |= kTxtMarkFont;
        }
    }
    if (m_dwMarks & MarkSize) {
        LONG nHeight = PointsToHeight(m_nSize);
        if (nHeight != bullet.size) {
            bullet.size = nHeight;
            set.marks |= kBulletChange;
            if (bAlsoCharacters) {
                set.size = nHeight;
                set.marks |= kTxtMarkSize;
            }
        }
    }
    if (m_bFillMark && m_pFill) {
        set.bulletFill = m_pFill;
        set.fill = m_pFill;
        set.marks |= kBulletChange | kTxtMarkFill;
    }
    if (m_bOutlineMark && m_pOutline) {
        set.bulletOutline = m_pOutline;
        set.outline = m_pOutline;
        set.marks |= kBulletChange | kTxtMarkOutline;
    }
    BOOL bBulletFields = ApplyBulletFields(set);
    return bBulletFields || set.marks != dwBefore || set.marks2 != dwBefore2;
}

BOOL CTextAttributes::ApplyBulletFields(TextAttrSet& /*set*/) const
{
    return FALSE;
}

BOOL CTextAttributes::GetFontBoldAndNormalStyles(int32_t nFont, DWORD* pBold, DWORD* pNormal)
{
    uint32_t nMask = 0;
    if (!FMGetFontFlags(nFont, &nMask)) {
        *pBold = kTxtFaceRegular;
        *pNormal = kTxtFaceRegular;
        return FALSE;
    }
    // Upright weights are the even bits 0x1, 0x4 ... 0x10000.
    if ((nMask & 0x15555) == 0)
        return FALSE;
    for (DWORD nStyle = 0x10000; nStyle; nStyle >>= 2) {
        if (nMask & nStyle) {
            *pBold = nStyle;
            break;
        }
    }
    for (DWORD nStyle : {64u, 16u, 4u, 1u, 256u, 1024u, 4096u, 16384u, 65536u}) {
        if (nMask & nStyle) {
            *pNormal = nStyle;
            break;
        }
    }
    return TRUE;
}

void CTextAttributes::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        FMFontInfo info;
        if (FMGetFontInfo(m_nFont, &info))
            m_strFontName = faceNameOf(info);
        ar << m_bBold << m_bItalic << m_bUnderline << static_cast<LONG>(m_nFont);
        ar << m_strFontName;
        ar << m_nSize << m_nAlignment;
        ar << static_cast<const CObject*>(m_pFill) << static_cast<const CObject*>(m_pOutline);
        return;
    }
    LONG nBold, nItalic, nUnderline, nFont, nSize, nAlignment;
    CString strName;
    ar >> nBold >> nItalic >> nUnderline >> nFont;
    ar >> strName;
    ar >> nSize >> nAlignment;
    // The set owns its handles: a reference back to a handle read before (another set's) is
    // refused rather than owned twice.
    std::unique_ptr<WFillHandle> pFill(
        static_cast<WFillHandle*>(ar.ReadNewObject(RUNTIME_CLASS(WFillHandle))));
    std::unique_ptr<WOutlineHandle> pOutline(static_cast<WOutlineHandle*>(
        ar.ReadNewObject(RUNTIME_CLASS(WOutlineHandle))));

    m_bBold = nBold;
    m_bItalic = nItalic;
    m_bUnderline = nUnderline;
    m_nFont = nFont;
    m_strFontName = strName;
    m_nSize = nSize;
    m_nAlignment = nAlignment;
    delete m_pFill;
    m_pFill = pFill.release();
    delete m_pOutline;
    m_pOutline = pOutline.release();

    // The font list may have changed since the set was stored: the name decides.
    if (m_strFontName.IsEmpty())
        return;
    FMFontInfo info;
    if (FMGetFontInfo(m_nFont, &info) && m_strFontName == faceNameOf(info))
        return;
    int32_t nFound = fontNumberOfName(m_strFontName);
    if (nFound < 0) {
        // Without a default font (no font list) the stored number stays, so that the set
        // stores again as it was read.
        FontNumber nDefault = -1;
        FMGetDefaultFont(&nDefault, nullptr);
        nFound = nDefault >= 0 ? nDefault : m_nFont;
    }
    m_nFont = nFound;
}

// ---------------------------------------------------------------------------------------------
// CBulletAttributes

CBulletAttributes::CBulletAttributes(const CBulletAttributes& other) : CTextAttributes()
{
    Assign(other);
}

CBulletAttributes::CBulletAttributes(const TextAttrSet& set)
{
    TakeFontPart(set.bulletFont.styleWord, set.bulletFont.size, set.bulletFont.font,
                 set.bulletFill, set.bulletOutline);
    m_nBulletValue = static_cast<LONG>(set.bulletOn);
    m_nBulletChar = set.bulletChar;
    SetAllMarks(0);
}

void CBulletAttributes::Assign(const CBulletAttributes& other)
{
    if (&other == this)
        return;
    CTextAttributes::Assign(other);
    m_dwBulletMark = (m_dwBulletMark & ~1u) | (other.m_dwBulletMark & 1u);
    m_dwBulletCharMark = (m_dwBulletCharMark & ~1u) | (other.m_dwBulletCharMark & 1u);
    m_nBulletValue = other.m_nBulletValue;
    m_nBulletChar = other.m_nBulletChar;
}

BOOL CBulletAttributes::SetAllMarks(int nValue)
{
    CTextAttributes::SetAllMarks(nValue);
    m_dwBulletMark = (m_dwBulletMark & ~1u) | (nValue & 1u);
    m_dwBulletCharMark = (m_dwBulletCharMark & ~1u) | (nValue & 1u);
    return TRUE;
}

BOOL CBulletAttributes::MergeBulletFrom(const CBulletAttributes& other)
{
    MergeFrom(other);
    if (other.m_dwBulletMark & 1u)
        m_nBulletValue = other.m_nBulletValue;
    if (other.m_dwBulletCharMark & 1u)
        m_nBulletChar = other.m_nBulletChar;
    return TRUE;
}

BOOL CBulletAttributes::ApplyBulletFields(TextAttrSet& set) const
{
    BOOL bChanged = FALSE;
    if ((m_dwBulletMark & 1u) && set.bulletOn != static_cast<DWORD>(m_nBulletValue)) {
        set.bulletOn = static_cast<DWORD>(m_nBulletValue);
        set.marks |= kBulletChange;
        bChanged = TRUE;
    }
    WORD nChar = static_cast<WORD>(m_nBulletChar);
    if ((m_dwBulletCharMark & 1u) && set.bulletChar != nChar) {
        set.bulletChar = nChar;
        set.marks |= kBulletChange;
        bChanged = TRUE;
    }
    return bChanged;
}

void CBulletAttributes::Serialize(CArchive& ar)
{
    CTextAttributes::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nBulletValue << m_nBulletChar;
        return;
    }
    ar >> m_nBulletValue >> m_nBulletChar;
}
