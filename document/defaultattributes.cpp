// The default-attribute commands: operations of CPreferences that change the default outlines
// and fills of the kinds of new object the user chooses.
//
// Orders: a result is applied to the chosen kinds as shape, graphic text, text frame; an
// editor starts from the first chosen default that exists in the order graphic text, text
// frame, shape. A chosen kind whose default is null is skipped.
#include "document/defaultattributes.h"

#include "colour/colour.h"
#include "document/preferences.h"
#include "fills/fillhandle.h"
#include "platform/framework/wnd.h"

#include <memory>

namespace {

// One kind of new object: whether it is chosen and its pair of defaults.
struct DefaultKind {
    int ColorPrefChoice::*pChosen;
    WOutlineHandle* (CPreferences::*pfnGetOutline)() const;
    BOOL (CPreferences::*pfnSetOutline)(const WOutlineHandle*);
    WFillHandle* (CPreferences::*pfnGetFill)() const;
    BOOL (CPreferences::*pfnSetFill)(const WFillHandle*);
};

constexpr DefaultKind kShape = {&ColorPrefChoice::m_bShapes, &CPreferences::GetShapeOutline,
                                &CPreferences::SetShapeOutline, &CPreferences::GetShapeFill,
                                &CPreferences::SetShapeFill};
constexpr DefaultKind kGraphicText = {&ColorPrefChoice::m_bGraphicText, &CPreferences::GetGraphicTextOutline,
                                      &CPreferences::SetGraphicTextOutline, &CPreferences::GetGraphicTextFill,
                                      &CPreferences::SetGraphicTextFill};
constexpr DefaultKind kTextFrame = {&ColorPrefChoice::m_bTextFrames, &CPreferences::GetTextFrameOutline,
                                    &CPreferences::SetTextFrameOutline, &CPreferences::GetTextFrameFill,
                                    &CPreferences::SetTextFrameFill};

const DefaultKind* const kApplyOrder[] = {&kShape, &kGraphicText, &kTextFrame};
const DefaultKind* const kStartOrder[] = {&kGraphicText, &kTextFrame, &kShape};

// Outline or fill side of a kind.
struct OutlineSide {
    using Handle = WOutlineHandle;
    static Handle* Get(const CPreferences& prefs, const DefaultKind& kind) { return (prefs.*kind.pfnGetOutline)(); }
    static BOOL Set(CPreferences& prefs, const DefaultKind& kind, const Handle* p) { return (prefs.*kind.pfnSetOutline)(p); }
    static Handle* Copy(const Handle& h) { return WOutlineHandle::WOutlineHandleCopy(h); }
};

struct FillSide {
    using Handle = WFillHandle;
    static Handle* Get(const CPreferences& prefs, const DefaultKind& kind) { return (prefs.*kind.pfnGetFill)(); }
    static BOOL Set(CPreferences& prefs, const DefaultKind& kind, const Handle* p) { return (prefs.*kind.pfnSetFill)(p); }
    static Handle* Copy(const Handle& h) { return WFillHandle::WFillHandleCopy(h); }
};

// Asks for the kinds, starting from the remembered choice; on OK the answer is remembered.
BOOL dfaAskKinds(CWnd* pView, CDefaultAttributeEditor& editor, ColorPrefChoice& choice)
{
    choice = RememberedDefaultKinds();
    if (!editor.ChooseKinds(choice, pView))
        return FALSE;
    RememberedDefaultKinds() = choice;
    return TRUE;
}

// The first chosen default that exists, in the given order; null when none does.
template <class Side, size_t N>
typename Side::Handle* dfaFirstChosen(const CPreferences& prefs, const ColorPrefChoice& choice,
                                     const DefaultKind* const (&order)[N])
{
    for (const DefaultKind* pKind : order) {
        if (choice.*(pKind->pChosen))
            if (typename Side::Handle* pHandle = Side::Get(prefs, *pKind))
                return pHandle;
    }
    return nullptr;
}

// Each chosen default that exists gets its own copy of the result. TRUE when one was replaced.
template <class Side>
BOOL dfaReplaceChosen(CPreferences& prefs, const ColorPrefChoice& choice, const typename Side::Handle& result)
{
    BOOL bChanged = FALSE;
    for (const DefaultKind* pKind : kApplyOrder) {
        if (choice.*(pKind->pChosen) && Side::Get(prefs, *pKind) != nullptr && Side::Set(prefs, *pKind, &result))
            bChanged = TRUE;
    }
    return bChanged;
}

// The operation on each chosen default's own handle. With bStopAtNoChange the first default the
// operation leaves as it was ends the command, and the later kinds stay as they are. TRUE
// when one changed.
template <class Side, class Operation>
BOOL dfaChangeChosen(CPreferences& prefs, const ColorPrefChoice& choice, Operation operation, bool bStopAtNoChange)
{
    BOOL bChanged = FALSE;
    for (const DefaultKind* pKind : kApplyOrder) {
        typename Side::Handle* pHandle = choice.*(pKind->pChosen) ? Side::Get(prefs, *pKind) : nullptr;
        if (pHandle == nullptr)
            continue;
        if (operation(*pHandle))
            bChanged = TRUE;
        else if (bStopAtNoChange)
            break;
    }
    return bChanged;
}

// Asks for the kinds, runs the editor on a copy of the first existing chosen default (a fresh
// handle when there is none) and, when confirmed, gives the result to each chosen default.
template <class Side, class Edit>
BOOL dfaEditChosen(CPreferences& prefs, CWnd* pView, CDefaultAttributeEditor& editor, Edit edit)
{
    ColorPrefChoice choice;
    if (!dfaAskKinds(pView, editor, choice))
        return FALSE;
    const typename Side::Handle* pStart = dfaFirstChosen<Side>(prefs, choice, kStartOrder);
    std::unique_ptr<typename Side::Handle> pWork(pStart != nullptr ? Side::Copy(*pStart)
                                                                   : new typename Side::Handle(FALSE));
    if (!pWork || !edit(*pWork))
        return FALSE;
    return dfaReplaceChosen<Side>(prefs, choice, *pWork);
}

// The white, black and grey of the commands: model 5, palette type 5, word 0, the three
// components at the level.
ColorValue dfaGrey(BYTE level)
{
    return ColorValue{ClrModelRGB, 5, 0, {level, level, level, 0}};
}

// A copy of each chosen default outline gets the colour; the copy replaces the default only
// when the colour changed.
BOOL dfaSetOutlineColor(CPreferences& prefs, CWnd* pView, CDefaultAttributeEditor& editor, const ColorValue& color)
{
    ColorPrefChoice choice;
    if (!dfaAskKinds(pView, editor, choice))
        return FALSE;
    BOOL bChanged = FALSE;
    for (const DefaultKind* pKind : kApplyOrder) {
        WOutlineHandle* pDefault = choice.*(pKind->pChosen) ? OutlineSide::Get(prefs, *pKind) : nullptr;
        if (pDefault == nullptr)
            continue;
        std::unique_ptr<WOutlineHandle> pCopy(WOutlineHandle::WOutlineHandleCopy(*pDefault));
        if (pCopy && pCopy->SetColor(&color) && OutlineSide::Set(prefs, *pKind, pCopy.get()))
            bChanged = TRUE;
    }
    return bChanged;
}

// A fresh fill made by the operation replaces each chosen default fill.
template <class Make>
BOOL dfaReplaceFill(CPreferences& prefs, CWnd* pView, CDefaultAttributeEditor& editor, Make make)
{
    ColorPrefChoice choice;
    if (!dfaAskKinds(pView, editor, choice))
        return FALSE;
    WFillHandle fill(FALSE);
    make(fill);
    return dfaReplaceChosen<FillSide>(prefs, choice, fill);
}

BOOL dfaReplaceUniformFill(CPreferences& prefs, CWnd* pView, CDefaultAttributeEditor& editor, BYTE level)
{
    ColorValue color = dfaGrey(level);
    return dfaReplaceFill(prefs, pView, editor, [&](WFillHandle& fill) { fill.SetUniformColor(&color); });
}

// Runs the fill editor of the type on the first existing chosen fill.
BOOL dfaEditFill(CPreferences& prefs, CWnd* pView, CDefaultAttributeEditor& editor, int nFillType, SIZE tile = {0, 0})
{
    return dfaEditChosen<FillSide>(prefs, pView, editor, [&](WFillHandle& fill) {
        return editor.EditFill(fill, nFillType, tile, pView);
    });
}

} // namespace

namespace {

// What the commands keep for the program run.
struct DefaultAttributeState {
    ColorPrefChoice remembered;
    CDefaultAttributeEditor* pEditor = nullptr;
};

DefaultAttributeState& dfaState()
{
    static DefaultAttributeState state;
    return state;
}

} // namespace

ColorPrefChoice& RememberedDefaultKinds()
{
    return dfaState().remembered;
}

CDefaultAttributeEditor* DefaultAttributeEditor()
{
    return dfaState().pEditor;
}

void SetDefaultAttributeEditor(CDefaultAttributeEditor* pEditor)
{
    dfaState().pEditor = pEditor;
}

BOOL CPreferences::EditDefaultOutlinePen(CWnd* pView, CDefaultAttributeEditor& editor)
{
    return dfaEditChosen<OutlineSide>(*this, pView, editor, [&](WOutlineHandle& outline) {
        return editor.EditOutlinePen(outline, pView);
    });
}

BOOL CPreferences::EditDefaultOutlineColor(CWnd* pView, CDefaultAttributeEditor& editor)
{
    ColorPrefChoice choice;
    if (!dfaAskKinds(pView, editor, choice))
        return FALSE;
    // The dialog shows the colour of the first chosen outline that exists, in applying order.
    WOutlineHandle work(FALSE);
    if (const WOutlineHandle* pFirst = dfaFirstChosen<OutlineSide>(*this, choice, kApplyOrder))
        if (const ColorValue* pColor = pFirst->GetColor())
            work.SetColor(pColor);
    if (!editor.EditOutlineColor(work, pView) || work.GetColor() == nullptr)
        return FALSE;
    const ColorValue color = *work.GetColor();
    return dfaChangeChosen<OutlineSide>(*this, choice, [&](WOutlineHandle& outline) {
        return outline.SetColor(&color);
    }, false);
}

BOOL CPreferences::SetDefaultOutlineWhite(CWnd* pView, CDefaultAttributeEditor& editor)
{
    return dfaSetOutlineColor(*this, pView, editor, dfaGrey(255));
}

BOOL CPreferences::SetDefaultOutlineBlack(CWnd* pView, CDefaultAttributeEditor& editor)
{
    return dfaSetOutlineColor(*this, pView, editor, dfaGrey(0));
}

BOOL CPreferences::SetDefaultNoOutline(CWnd* pView, CDefaultAttributeEditor& editor)
{
    ColorPrefChoice choice;
    if (!dfaAskKinds(pView, editor, choice))
        return FALSE;
    return dfaChangeChosen<OutlineSide>(*this, choice, [](WOutlineHandle& outline) {
        return outline.SetKind(1);
    }, true);
}

BOOL CPreferences::SetDefaultOutlineWidth(CWnd* pView, LONG nWidth, CDefaultAttributeEditor& editor)
{
    ColorPrefChoice choice;
    if (!dfaAskKinds(pView, editor, choice))
        return FALSE;
    return dfaChangeChosen<OutlineSide>(*this, choice, [nWidth](WOutlineHandle& outline) {
        return outline.SetWidth(nWidth);
    }, true);
}

BOOL CPreferences::EditDefaultUniformFill(CWnd* pView, CDefaultAttributeEditor& editor)
{
    return dfaEditFill(*this, pView, editor, 1);
}

BOOL CPreferences::EditDefaultFountainFill(CWnd* pView, CDefaultAttributeEditor& editor)
{
    return dfaEditFill(*this, pView, editor, 2);
}

BOOL CPreferences::EditDefaultFillType7(CWnd* pView, CDefaultAttributeEditor& editor)
{
    return dfaEditFill(*this, pView, editor, 7);
}

BOOL CPreferences::EditDefaultFillType9(CWnd* pView, CDefaultAttributeEditor& editor)
{
    return dfaEditFill(*this, pView, editor, 9);
}

BOOL CPreferences::EditDefaultFillType10(CWnd* pView, CDefaultAttributeEditor& editor)
{
    return dfaEditFill(*this, pView, editor, 10);
}

BOOL CPreferences::EditDefaultFillType11(CWnd* pView, CDefaultAttributeEditor& editor)
{
    return dfaEditFill(*this, pView, editor, 11, SIZE{256, 256});
}

BOOL CPreferences::SetDefaultFillWhite(CWnd* pView, CDefaultAttributeEditor& editor)
{
    return dfaReplaceUniformFill(*this, pView, editor, 255);
}

BOOL CPreferences::SetDefaultFillBlack(CWnd* pView, CDefaultAttributeEditor& editor)
{
    return dfaReplaceUniformFill(*this, pView, editor, 0);
}

BOOL CPreferences::SetDefaultFillGrey(CWnd* pView, CDefaultAttributeEditor& editor)
{
    return dfaReplaceUniformFill(*this, pView, editor, 127);
}

BOOL CPreferences::SetDefaultNoFill(CWnd* pView, CDefaultAttributeEditor& editor)
{
    return dfaReplaceFill(*this, pView, editor, [](WFillHandle& fill) { fill.SetNone(); });
}
