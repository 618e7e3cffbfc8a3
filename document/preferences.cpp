#include "document/preferences.h"

#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "platform/framework/archive.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"
#include "text/textattrset.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

IMPLEMENT_SERIAL(CPreferences, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

template <class THandle>
BOOL replaceHandle(THandle*& rHandle, const THandle* pOther, THandle* (*pfnCopy)(const THandle&))
{
    delete rHandle;
    rHandle = pOther ? pfnCopy(*pOther) : nullptr;
    return rHandle != nullptr;
}

template <class THandle>
void freeHandle(THandle*& rHandle)
{
    delete rHandle;
    rHandle = nullptr;
}

} // namespace

CPreferences::CPreferences()
{
    SetDefaults();
    // No outline: a zeroed record of kind none with an identity pen matrix.
    OutlineRecord noOutline = {};
    noOutline.flags = OutlineKindNone;
    noOutline.penMatrix.a = 1.0;
    noOutline.penMatrix.d = 1.0;
    const ColorValue black = {ClrModelRGB, ClrPaletteUser, 0, {0, 0, 0, 0}};
    const ColorValue shapeColor = {ClrModelRGB, ClrPaletteUser, 0, {255, 0, 0, 0}};
    m_pGraphicTextOutline = WOutlineHandle::WOutlineHandleFromRecord(&noOutline, FALSE);
    m_pGraphicTextFill = WFillHandle::WFillHandleFromColor(&black);
    m_pTextFrameOutline = WOutlineHandle::WOutlineHandleFromRecord(&noOutline, FALSE);
    m_pTextFrameFill = WFillHandle::WFillHandleFromColor(&black);
    m_pShapeOutline = new WOutlineHandle(TRUE);
    m_pShapeFill = WFillHandle::WFillHandleFromColor(&shapeColor);
}

CPreferences::CPreferences(const CPreferences& other) : CObject()
{
    SetDefaults();
    CopyFrom(other);
}

CPreferences::~CPreferences() { FreeDefaultAttributes(); }

void CPreferences::SetDefaults()
{
    m_nUndoLimit = 5;
    m_nDisplayUnit = 0;
    m_bThumbnailLayout = 1;
    m_bSorterToggle = 1;
    m_bDisplayFlag = 0;
    m_bProportionalInsert = 1;
    m_bEmbedFonts = 0;
    m_bEmbedMedia = 0;
    m_bAdvanceAutomatically = 0;
    m_bLoopShow = 0;
    m_bShowCursor = 1;
    m_nSpareValue = 0;
    m_nPenWidth = 1;
    m_crPenColor = 255;
    for (LONG& nTolerance : m_nCurveTolerance)
        nTolerance = 5;
    // Half an inch, as the text's own default stops. A spacing of a few world units would
    // put every default stop before the first word, so that no tab ever moves the text.
    m_nTabSpacing = kDefaultTabSpacing;
    m_nTabSpacingUnit = 0;
    m_nParagraphMeasure = 2;
    m_nParagraphMeasureUnit = 0;
    m_strUserInfo1.Empty();
    m_strUserInfo2.Empty();
    m_strUserInfo3.Empty();
    m_nFrameRate = 1;
    m_nDefaultDurationA = 1;
    m_nDefaultDurationB = 1;
    m_nAnimationOption = 1;
    m_strPrinterName.Empty();
    m_nPrinterValue1 = 0;
    m_nPrinterValue2 = 0;
    m_nPrinterValue3 = 0;
    m_strRecentColors.Empty();
    m_nSpareCount = 20;
    m_pGraphicTextOutline = nullptr;
    m_pGraphicTextFill = nullptr;
    m_pTextFrameOutline = nullptr;
    m_pTextFrameFill = nullptr;
    m_pShapeOutline = nullptr;
    m_pShapeFill = nullptr;
    m_nScreenWidth = GetSystemMetrics(SM_CXSCREEN);
    m_nScreenHeight = GetSystemMetrics(SM_CYSCREEN);
}

CPreferences& CPreferences::CopyFrom(const CPreferences& other)
{
    if (&other == this)
        return *this;
    m_nUndoLimit = other.m_nUndoLimit;
    m_nDisplayUnit = other.m_nDisplayUnit;
    m_bThumbnailLayout = other.m_bThumbnailLayout;
    m_bSorterToggle = other.m_bSorterToggle;
    m_bDisplayFlag = other.m_bDisplayFlag;
    m_bProportionalInsert = other.m_bProportionalInsert;
    m_bEmbedFonts = other.m_bEmbedFonts;
    m_bEmbedMedia = other.m_bEmbedMedia;
    m_bAdvanceAutomatically = other.m_bAdvanceAutomatically;
    m_bLoopShow = other.m_bLoopShow;
    m_bShowCursor = other.m_bShowCursor;
    m_nSpareValue = other.m_nSpareValue;
    m_nPenWidth = other.m_nPenWidth;
    m_crPenColor = other.m_crPenColor;
    for (int i = 0; i < 4; ++i)
        m_nCurveTolerance[i] = other.m_nCurveTolerance[i];
    m_nTabSpacing = other.m_nTabSpacing;
    m_nTabSpacingUnit = other.m_nTabSpacingUnit;
    m_nParagraphMeasure = other.m_nParagraphMeasure;
    m_nParagraphMeasureUnit = other.m_nParagraphMeasureUnit;
    m_strUserInfo1 = other.m_strUserInfo1;
    m_strUserInfo2 = other.m_strUserInfo2;
    m_strUserInfo3 = other.m_strUserInfo3;
    m_nFrameRate = other.m_nFrameRate;
    m_nDefaultDurationA = other.m_nDefaultDurationA;
    m_nDefaultDurationB = other.m_nDefaultDurationB;
    m_nAnimationOption = other.m_nAnimationOption;
    m_strPrinterName = other.m_strPrinterName;
    m_nPrinterValue1 = other.m_nPrinterValue1;
    m_nPrinterValue2 = other.m_nPrinterValue2;
    m_nPrinterValue3 = other.m_nPrinterValue3;
    m_strRecentColors = other.m_strRecentColors;
    m_nSpareCount = other.m_nSpareCount;
    m_nScreenWidth = other.m_nScreenWidth;
    m_nScreenHeight = other.m_nScreenHeight;
    if (other.m_pGraphicTextOutline)
        SetGraphicTextOutline(other.m_pGraphicTextOutline);
    if (other.m_pGraphicTextFill)
        SetGraphicTextFill(other.m_pGraphicTextFill);
    if (other.m_pTextFrameOutline)
        SetTextFrameOutline(other.m_pTextFrameOutline);
    if (other.m_pTextFrameFill)
        SetTextFrameFill(other.m_pTextFrameFill);
    if (other.m_pShapeOutline)
        SetShapeOutline(other.m_pShapeOutline);
    if (other.m_pShapeFill)
        SetShapeFill(other.m_pShapeFill);
    return *this;
}

BOOL CPreferences::FreeDefaultAttributes()
{
    freeHandle(m_pGraphicTextOutline);
    freeHandle(m_pGraphicTextFill);
    freeHandle(m_pTextFrameOutline);
    freeHandle(m_pTextFrameFill);
    freeHandle(m_pShapeOutline);
    freeHandle(m_pShapeFill);
    return TRUE;
}

BOOL CPreferences::SetGraphicTextOutline(const WOutlineHandle* pOutline)
{
    return replaceHandle(m_pGraphicTextOutline, pOutline, &WOutlineHandle::WOutlineHandleCopy);
}

BOOL CPreferences::SetGraphicTextFill(const WFillHandle* pFill)
{
    return replaceHandle(m_pGraphicTextFill, pFill, &WFillHandle::WFillHandleCopy);
}

BOOL CPreferences::SetTextFrameOutline(const WOutlineHandle* pOutline)
{
    return replaceHandle(m_pTextFrameOutline, pOutline, &WOutlineHandle::WOutlineHandleCopy);
}

BOOL CPreferences::SetTextFrameFill(const WFillHandle* pFill)
{
    return replaceHandle(m_pTextFrameFill, pFill, &WFillHandle::WFillHandleCopy);
}

BOOL CPreferences::SetShapeOutline(const WOutlineHandle* pOutline)
{
    return replaceHandle(m_pShapeOutline, pOutline, &WOutlineHandle::WOutlineHandleCopy);
}

BOOL CPreferences::SetShapeFill(const WFillHandle* pFill)
{
    return replaceHandle(m_pShapeFill, pFill, &WFillHandle::WFillHandleCopy);
}

void CPreferences::Serialize(CArchive& ar)
{
    LONG* const pInts1[] = {&m_nUndoLimit,          &m_nDisplayUnit,
                            &m_bThumbnailLayout,    &m_bSorterToggle,
                            &m_bDisplayFlag,        &m_bProportionalInsert,
                            &m_bEmbedFonts,         &m_bEmbedMedia,
                            &m_bAdvanceAutomatically, &m_bLoopShow,
                            &m_bShowCursor,         &m_nSpareValue,
                            &m_nPenWidth,           reinterpret_cast<LONG*>(&m_crPenColor),
                            &m_nCurveTolerance[0],  &m_nCurveTolerance[1],
                            &m_nCurveTolerance[2],  &m_nCurveTolerance[3],
                            &m_nTabSpacing,         &m_nTabSpacingUnit,
                            &m_nParagraphMeasure,   &m_nParagraphMeasureUnit};
    CString* const pStrings[] = {&m_strUserInfo1, &m_strUserInfo2, &m_strUserInfo3};
    LONG* const pInts2[] = {&m_nFrameRate, &m_nDefaultDurationA, &m_nDefaultDurationB,
                            &m_nAnimationOption};
    // A run-time show stores the screen size in place of the default attributes.
    const bool bRunTimeShow = CShowDoc::IsRunTimeArchive(ar);
    if (ar.IsStoring()) {
        for (LONG* pValue : pInts1)
            ar << *pValue;
        for (CString* pString : pStrings)
            ar << *pString;
        for (LONG* pValue : pInts2)
            ar << *pValue;
        ar << m_strPrinterName;
        ar << static_cast<LONG>(m_nPrinterValue1) << static_cast<LONG>(m_nPrinterValue2);
        ar << m_nPrinterValue3;
        if (bRunTimeShow) {
            ar << m_nScreenWidth << m_nScreenHeight;
        } else {
            ar << m_nSpareCount;
            ar << m_pGraphicTextOutline << m_pGraphicTextFill << m_pTextFrameOutline << m_pTextFrameFill
               << m_pShapeOutline << m_pShapeFill;
        }
        return;
    }
    for (LONG* pValue : pInts1)
        ar >> *pValue;
    for (CString* pString : pStrings)
        ar >> *pString;
    for (LONG* pValue : pInts2)
        ar >> *pValue;
    ar >> m_strPrinterName;
    LONG nValue1 = 0, nValue2 = 0;
    ar >> nValue1 >> nValue2 >> m_nPrinterValue3;
    // The printer values are 16-bit: the low half of each int is kept.
    m_nPrinterValue1 = static_cast<short>(static_cast<WORD>(nValue1 & 0xFFFF));
    m_nPrinterValue2 = static_cast<short>(static_cast<WORD>(nValue2 & 0xFFFF));
    FreeDefaultAttributes();
    if (bRunTimeShow) {
        ar >> m_nScreenWidth >> m_nScreenHeight;
        return;
    }
    ar >> m_nSpareCount;
    // Each reference must be a handle of its kind (or null); another class fails the load.
    // Each handle is owned by these settings alone, so a back-reference is refused too.
    WOutlineHandle** const pOutlines[] = {&m_pGraphicTextOutline, &m_pTextFrameOutline, &m_pShapeOutline};
    WFillHandle** const pFills[] = {&m_pGraphicTextFill, &m_pTextFrameFill, &m_pShapeFill};
    for (int i = 0; i < 3; ++i) {
        *pOutlines[i] = static_cast<WOutlineHandle*>(ar.ReadNewObject(RUNTIME_CLASS(WOutlineHandle)));
        *pFills[i] = static_cast<WFillHandle*>(ar.ReadNewObject(RUNTIME_CLASS(WFillHandle)));
    }
}

namespace {

constexpr UnitType kSettingsUnits[] = {UNIT_INCH,       UNIT_MILLIMETRE, UNIT_PICA,   UNIT_POINT,
                                       UNIT_CENTIMETRE, UNIT_PIXEL,      UNIT_CICERO, UNIT_DIDOT_POINT};

} // namespace

UnitType CPreferences::UnitOfIndex(LONG nIndex)
{
    return nIndex >= 0 && nIndex < static_cast<LONG>(std::size(kSettingsUnits)) ? kSettingsUnits[nIndex] : UNIT_INCH;
}

LONG CPreferences::IndexOfUnit(UnitType nUnit)
{
    const auto* pFound = std::find(std::begin(kSettingsUnits), std::end(kSettingsUnits), nUnit);
    return pFound != std::end(kSettingsUnits) ? static_cast<LONG>(pFound - std::begin(kSettingsUnits)) : -1;
}

void CPreferences::FillDefaultTabStops(TextAttrSet& set) const
{
    set.marks |= kTxtMarkTabs;
    std::fill(std::begin(set.tabStops), std::end(set.tabStops), TextTabStop{});
    set.tabCount = 0;
    if (m_nTabSpacing <= 0)
        return;
    set.tabCount = kDefaultTabStopCount;
    for (int i = 0; i < kDefaultTabStopCount; ++i)
        set.tabStops[i].position =
            static_cast<LONG>(std::min<int64_t>(static_cast<int64_t>(m_nTabSpacing) * (i + 1), LONG_MAX));
}
