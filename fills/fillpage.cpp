#include "fills/fillpage.h"

#include "colour/palette.h"
#include "colour/ui/colourui.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "platform/framework/msgmap.h"
#include "platform/window/dialog.h"

#include <cstring>

namespace {

// The button bitmap whose 16 by 16 cells picture the fill types.
constexpr UINT kTypeBitmap = 21520;
// Title of the uniform colour's dialog.
constexpr UINT kUniformColorTitle = 22572;

struct TypeButton {
    WORD type;
    int button;
    int cellColumn;
    int cellRow;
};

// Fill types by button. Only the types whose editors exist are enabled; type 8 shares the
// two-colour button with type 7.
constexpr TypeButton kTypeButtons[] = {
    {FillTypeNone, WFillPage::IDC_NONE, 2, 3},
    {FillTypeUniform, WFillPage::IDC_UNIFORM, 1, 3},
    {FillTypeFountain, WFillPage::IDC_FOUNTAIN, 1, 11},
    {FillTypePostScript, WFillPage::IDC_POSTSCRIPT, 5, 11},
    {FillTypeTwoColorPattern, WFillPage::IDC_TWO_COLOR, 2, 11},
    {FillTypeFullColorPattern, WFillPage::IDC_FULL_COLOR, 6, 18},
    {FillTypeVectorPattern, WFillPage::IDC_VECTOR, 3, 11},
    {FillTypeTexture, WFillPage::IDC_TEXTURE, 4, 11},
};

bool typeEditable(WORD type)
{
    return type == FillTypeNone || type == FillTypeUniform;
}

const TypeButton* buttonOfType(WORD type)
{
    if (type == FillTypeTwoColorPatternAlt)
        type = FillTypeTwoColorPattern;
    for (const TypeButton& b : kTypeButtons)
        if (b.type == type)
            return &b;
    return nullptr;
}

const TypeButton* buttonOfId(int id)
{
    for (const TypeButton& b : kTypeButtons)
        if (b.button == id)
            return &b;
    return nullptr;
}

void defaultUniform(FillUniform* uniform)
{
    std::memset(uniform, 0, sizeof *uniform);
    uniform->header.type = FillTypeUniform;
    uniform->color.model = ClrModelCMYK;
    uniform->color.paletteType = ClrPaletteUser;
    uniform->color.comp[3] = 100;
    PSOptionsInit(&uniform->psOptions);
}

WFillPage* pageOfPane(HWND pane)
{
    return dynamic_cast<WFillPage*>(CWnd::FromHandlePermanent(::GetParent(pane)));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Panes
// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(WFillTypePane, WDialog)
IMPLEMENT_DYNAMIC(WNoFillPane, WFillTypePane)
IMPLEMENT_DYNAMIC(WUniformFillPane, WFillTypePane)

BOOL WFillTypePane::OnInitDialog()
{
    WDialog::OnInitDialog();
    if (WFillPage* page = pageOfPane(m_hWnd))
        m_pContext = page->Context();
    ::SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m_pContext));
    return TRUE;
}

void WFillTypePane::markPageModified()
{
    if (WFillPage* page = pageOfPane(m_hWnd))
        page->MarkModified();
}

BEGIN_MESSAGE_MAP(WUniformFillPane, WFillTypePane)
    ON_MESSAGE(WM_FILL_REFRESH, OnRefresh)
    ON_MESSAGE(WM_PALETTE_PICK, OnPalettePick)
    ON_MESSAGE(WM_PALETTE_CHANGED, OnPaletteChanged)
    ON_MESSAGE(WM_PALETTE_RELOADED, OnPaletteChanged)
    ON_WM_PAINT()
END_MESSAGE_MAP()

bool WUniformFillPane::isCurrent() const
{
    return m_pContext && m_pContext->record.header.type == FillTypeUniform;
}

void WUniformFillPane::paintSwatch()
{
    HWND swatch = ::GetDlgItem(m_hWnd, IDC_SWATCH);
    if (!swatch || !isCurrent())
        return;
    RECT rect = {};
    ::GetClientRect(swatch, &rect);
    HDC dc = ::GetDC(swatch);
    ColorContext* colours = m_pContext->attrContext ? m_pContext->attrContext->colorContext : nullptr;
    ::FillRect(dc, &rect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (colours)
        ClrDrawCustomCell(dc, &rect, &m_pContext->record.uniform.color, 0, colours);
    ::ReleaseDC(swatch, dc);
}

LRESULT WUniformFillPane::OnRefresh(WPARAM, LPARAM)
{
    if (m_pContext && m_pContext->paneWindow)
        ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_PALETTE), nullptr, FALSE);
    paintSwatch();
    return 0;
}

void WUniformFillPane::OnPaint()
{
    PAINTSTRUCT ps;
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
    paintSwatch();
}

LRESULT WUniformFillPane::OnPalettePick(WPARAM wParam, LPARAM)
{
    if (!isCurrent() || !m_pContext->attrContext || !m_pContext->attrContext->colorContext)
        return 0;
    ColorContext* colours = m_pContext->attrContext->colorContext;
    ColorValue colour = {};
    if (!PalGetEntry(colours, PalGetType(colours), static_cast<int>(wParam), &colour, nullptr, 0))
        return 0;
    m_pContext->record.uniform.color = colour;
    m_pContext->lastUniform = m_pContext->record.uniform;
    paintSwatch();
    markPageModified();
    return 1;
}

LRESULT WUniformFillPane::OnPaletteChanged(WPARAM wParam, LPARAM lParam)
{
    if (!isCurrent())
        return 0;
    SendMessage(WM_FILL_REFRESH, wParam, lParam);
    markPageModified();
    return 1;
}

BOOL WUniformFillPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) != IDC_EDIT)
        return WFillTypePane::OnCommand(wParam, lParam);
    // A cancelled colour dialog changes nothing; the page counts the Edit as a change anyway.
    ClrColorDialogProc dialog = ClrGetColorDialogProc();
    if (dialog && isCurrent() && m_pContext->attrContext) {
        FillUniform edited = m_pContext->record.uniform;
        if (dialog(m_pContext->attrContext->colorContext, m_hWnd, ResLoadString(kUniformColorTitle), &edited.color,
                   reinterpret_cast<BYTE*>(&edited.psOptions), 0)) {
            m_pContext->record.uniform = edited;
            m_pContext->lastUniform = edited;
            SendMessage(WM_FILL_REFRESH, 0, 0);
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(WFillPage, WPropertyPage)

BEGIN_MESSAGE_MAP(WFillPage, WPropertyPage)
    ON_MESSAGE(WM_FILL_REFRESH, OnRefresh)
    ON_WM_DRAWITEM()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

WFillPage::WFillPage() : WPropertyPage(IDD, 0) {}

WFillPage::~WFillPage()
{
    delete m_pNoFill;
    delete m_pUniform;
    if (m_pDialog && m_pAttr && m_pAttr->fillPageContext == m_pDialog)
        m_pAttr->fillPageContext = nullptr;
    delete m_pDialog;
}

void WFillPage::Init(CWnd* pOwner, FillAttrContext* pContext, FillPageApplyProc apply,
                     FillPagePickerProc pickerAction, BOOL bHideVectorButton)
{
    m_pAttr = pContext;
    if (!m_pDialog) {
        m_pDialog = new FillDialogContext();
        std::memset(m_pDialog, 0, sizeof *m_pDialog);
        defaultUniform(&m_pDialog->lastUniform);
    }
    m_pDialog->attrContext = pContext;
    m_pDialog->ownerWindow = pOwner ? pOwner->m_hWnd : nullptr;
    m_pDialog->pickerAction = pickerAction;
    m_pDialog->hideVectorButton = bHideVectorButton;
    if (pContext)
        pContext->fillPageContext = m_pDialog;
    m_pfnApply = apply;
}

const FillRecord* WFillPage::GetFillRecord()
{
    return m_pDialog ? &m_pDialog->record.header : nullptr;
}

BOOL WFillPage::OnInitDialog()
{
    WPropertyPage::OnInitDialog();
    if (!m_pDialog)
        Init(nullptr, nullptr, nullptr, nullptr, FALSE);
    POINT corner = {10, 30};
    if (HWND place = ::GetDlgItem(m_hWnd, IDC_PANE_PLACE)) {
        RECT rect = {};
        ::GetWindowRect(place, &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        corner = {rect.left, rect.top};
    }
    // A pane that cannot be made is missing: its type then shows no pane.
    auto makePane = [&](auto* pane, UINT templateId) -> decltype(pane) {
        if (!pane->Create(templateId, this)) {
            delete pane;
            return nullptr;
        }
        pane->SetWindowPos(nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        pane->ShowWindow(SW_HIDE);
        return pane;
    };
    m_pUniform = makePane(new WUniformFillPane, WUniformFillPane::IDD);
    m_pNoFill = makePane(new WNoFillPane, WNoFillPane::IDD);

    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_POSTSCRIPT), SW_HIDE);
    if (m_pDialog->hideVectorButton)
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_VECTOR), SW_HIDE);
    for (const TypeButton& b : kTypeButtons)
        ::EnableWindow(::GetDlgItem(m_hWnd, b.button), typeEditable(b.type));
    // Interactive tiling applies to pattern types only, which the page does not edit yet.
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_TILE), SW_HIDE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_APPLY), FALSE);
    m_pDialog->paneWindow = nullptr;
    SendMessage(WM_FILL_REFRESH, 0, 0);
    return TRUE;
}

void WFillPage::OnDestroy()
{
    if (m_pDialog)
        m_pDialog->paneWindow = nullptr;
    for (WFillTypePane* pane : {static_cast<WFillTypePane*>(m_pNoFill), static_cast<WFillTypePane*>(m_pUniform)})
        if (pane && pane->m_hWnd)
            pane->DestroyWindow();
    WPropertyPage::OnDestroy();
}

WFillTypePane* WFillPage::paneOf(WORD type) const
{
    if (type == FillTypeNone)
        return m_pNoFill;
    if (type == FillTypeUniform)
        return m_pUniform;
    return nullptr;
}

void WFillPage::rememberLast()
{
    if (m_pDialog->record.header.type == FillTypeUniform)
        m_pDialog->lastUniform = m_pDialog->record.uniform;
}

void WFillPage::refresh()
{
    WORD type = m_pDialog->record.header.type;
    const TypeButton* button = buttonOfType(type);
    WFillTypePane* pane = paneOf(type);
    // Edit opens the full editor of a type that has a pane; no fill has nothing to edit.
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EDIT), pane != nullptr && type != FillTypeNone);
    UINT previous = m_pDialog->currentButton;
    m_pDialog->currentButton = button ? static_cast<UINT>(button->button) : 0;
    if (previous && previous != m_pDialog->currentButton)
        ::InvalidateRect(::GetDlgItem(m_hWnd, static_cast<int>(previous)), nullptr, FALSE);
    if (m_pDialog->currentButton)
        ::InvalidateRect(::GetDlgItem(m_hWnd, static_cast<int>(m_pDialog->currentButton)), nullptr, FALSE);

    WFillTypePane* shown = paneOf(m_nShownType);
    if (shown && shown != pane)
        shown->ShowWindow(SW_HIDE);
    m_nShownType = type;
    m_pDialog->paneWindow = pane ? pane->m_hWnd : nullptr;
    if (pane) {
        ::SetWindowPos(pane->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        pane->ShowWindow(SW_SHOW);
        pane->Invalidate(FALSE);
        pane->SendMessage(WFillTypePane::WM_FILL_REFRESH, 0, 0);
    }
}

LRESULT WFillPage::OnRefresh(WPARAM wParam, LPARAM)
{
    if (wParam == kHideApply)
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_APPLY), SW_HIDE);
    rememberLast();
    const FillRecord* record = GetFillRecord();
    if (!record)
        return 0;
    if (record != &m_pDialog->record.header) {
        DWORD size = FillRecordStoredSize(record);
        if (size > sizeof m_pDialog->record)
            return 0;
        std::memset(&m_pDialog->record, 0, sizeof m_pDialog->record);
        std::memcpy(&m_pDialog->record, record, size);
    }
    rememberLast();
    refresh();
    return 1;
}

void WFillPage::switchType(WORD type)
{
    if (type == m_pDialog->record.header.type || !typeEditable(type))
        return;
    MarkModified();
    rememberLast();
    std::memset(&m_pDialog->record, 0, sizeof m_pDialog->record);
    if (type == FillTypeUniform)
        m_pDialog->record.uniform = m_pDialog->lastUniform;
    m_pDialog->record.header.type = type;
    refresh();
}

void WFillPage::MarkModified()
{
    SetModified(TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_APPLY), TRUE);
}

void WFillPage::Apply()
{
    if (!m_pfnApply || !IsModified())
        return;
    m_pfnApply(&m_pDialog->record.header);
    SetModified(FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_APPLY), FALSE);
}

void WFillPage::OnOK()
{
    Apply();
}

BOOL WFillPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    int id = LOWORD(wParam);
    if (const TypeButton* button = buttonOfId(id)) {
        switchType(button->type);
        return TRUE;
    }
    switch (id) {
    case IDC_APPLY:
    case IDC_APPLY_NOW:
        Apply();
        return TRUE;
    case IDC_EDIT:
        if (m_pDialog->paneWindow) {
            ::SendMessage(m_pDialog->paneWindow, WM_COMMAND, MAKEWPARAM(IDC_EDIT, BN_CLICKED), 0);
            MarkModified();
        }
        return TRUE;
    default:
        return WPropertyPage::OnCommand(wParam, lParam);
    }
}

void WFillPage::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT item)
{
    const TypeButton* button = buttonOfId(nIDCtl);
    if (!button || item->CtlType != ODT_BUTTON || !m_pAttr)
        return;
    bool pressed = static_cast<UINT>(nIDCtl) == m_pDialog->currentButton || (item->itemState & ODS_SELECTED);
    UINT state = pressed ? UINT{BTN_PRESSED} : 0u;
    if (item->itemState & ODS_DISABLED)
        state |= BTN_DISABLED;
    BtnDrawBitmapButton(m_pAttr->buttonCache, item->hDC, &item->rcItem, kTypeBitmap, button->cellColumn * 16,
                        button->cellRow * 16, 16, 16, state);
}
