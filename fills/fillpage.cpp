#include "fills/fillpage.h"

#include "colour/palette.h"
#include "colourui/colourui.h"
#include "colourui/palettewnd.h"
#include "controls/mructrl.h"
#include "controls/popupgridpicker.h"
#include "fills/fillui.h"
#include "fills/fountaindialog.h"
#include "fills/fountainpreview.h"
#include "fills/fullcolordialog.h"
#include "fills/patterndialog.h"
#include "fills/patternimage.h"
#include "fills/texture_internal.h"
#include "fills/texturedialog.h"
#include "fills/texturepicker.h"
#include "fills/tileimage.h"
#include "fills/vecpat.h"
#include "fills/vectorpatterndialog.h"
#include "imaging/imgimage.h"
#include "platform/gdi/dcscope.h"
#include "foundation/look3d.h"
#include "foundation/uiutil.h"
#include "foundation/res.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/msgmap.h"
#include "platform/window/dialog.h"
#include "platform/window/menu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// The button bitmap whose 16 by 16 cells picture the fill types.
constexpr UINT kTypeBitmap = 21520;
// Title and help id of the uniform colour's dialog; title of the fountain pane's colour dialogs.
constexpr UINT kUniformColorTitle = 22572;
constexpr DWORD kUniformColorHelpId = 8585;
constexpr UINT kFountainColorTitle = 22571;
// Titles of the two-colour pattern pane's colour pickers.
constexpr UINT kPatternColour1Title = 22569;
constexpr UINT kPatternColour2Title = 22570;
// The texture pane's question before deleting a texture, and its caption.
constexpr UINT kTextureDeleteQuestion = 22540;
constexpr UINT kTextureCaption = 22536;
// The fountain pane's kind buttons: 28 by 23 pixel cells of this bitmap, linear to square.
constexpr UINT kKindBitmap = 22541;
constexpr int kKindCellWidth = 28;
constexpr int kKindCellHeight = 23;
// The uniform pane's palette grid: rows and columns.
constexpr int kPaletteHostRows = 6;
constexpr int kPaletteHostColumns = 7;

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
    return type == FillTypeNone || type == FillTypeUniform || type == FillTypeFountain ||
           type == FillTypeTwoColorPattern || type == FillTypeFullColorPattern || type == FillTypeVectorPattern ||
           type == FillTypeTexture;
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

// A new page's fountain: linear from CMYK black to CMYK white.
void defaultFountain(FillFountain* fountain)
{
    std::memset(fountain, 0, sizeof *fountain);
    fountain->header.type = FillTypeFountain;
    fountain->kind = FountainLinear;
    PSOptionsInit(&fountain->psOptions);
    fountain->midPointSwitch = 1;
    fountain->midPoint = 50;
    fountain->stopCount = 2;
    fountain->stops[0].color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 100}};
    fountain->stops[1].color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 0}};
    fountain->stops[1].position = 100;
}

// The tile part of a pattern or texture record the dialogs start from: no pattern object or
// image of another record, tiles of 1 inch, the picture filling them.
void patternTileDefaults(FillPatternTile* head, WORD type)
{
    std::memset(head, 0, sizeof *head);
    head->header.type = type;
    head->tile.tileWidth = head->tile.tileHeight = 254000;
    const LONG tileRect[4] = {0, 500000, 500000, 0};
    std::memcpy(head->tileRect, tileRect, sizeof tileRect);
}

// A new page's texture: the styles library's last used one, when the styles file is there.
void defaultTexture(FillTexture* texture)
{
    std::memset(texture, 0, sizeof *texture);
    patternTileDefaults(&texture->head, FillTypeTexture);
    auto* record = reinterpret_cast<TextureRecord*>(texture->texture);
    record->resolution = kTxrDefaultResolution;
    record->maxTileWidth = kTxrDefaultTileWidth;
    if (TxrBuildPaths())
        (void)TxrChooseLibrary(record, "");
}

ColorContext* coloursOf(const FillDialogContext* context)
{
    return context && context->attrContext ? context->attrContext->colorContext : nullptr;
}

// The pattern pickers' menu opens (wParam the menu, lParam the cell under the pointer or -1):
// only the pattern under the pointer can be deleted.
void enablePickerDelete(WPARAM menu, LPARAM cell)
{
    ::EnableMenuItem(reinterpret_cast<HMENU>(menu), IDC_PICKER_DELETE,
                     MF_BYCOMMAND | (static_cast<int>(cell) >= 0 ? MF_ENABLED : MF_GRAYED));
}

WFillPage* pageOfPane(HWND pane)
{
    return dynamic_cast<WFillPage*>(CWnd::FromHandlePermanent(::GetParent(pane)));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The dialog contexts
// ---------------------------------------------------------------------------------------------

FillDialogContext* FillDialogContextGet(FillAttrContext* attrContext, int which)
{
    if (attrContext) {
        if (FillDialogContext* stored = which ? attrContext->fillPageContext : attrContext->patternDialogContext)
            return stored;
    }
    auto* context = new (std::nothrow) FillDialogContext();
    if (!context)
        return nullptr;
    std::memset(context, 0, sizeof *context);
    context->attrContext = attrContext;
    defaultUniform(&context->lastUniform);
    defaultFountain(&context->lastFountain);
    PatternDefaultRecord(&context->lastTwoColor);
    defaultTexture(&context->lastTexture);
    // The dialogs remember patterns of 1-inch tiles, whatever size a new fill edited through an
    // attribute starts with.
    patternTileDefaults(&context->lastVector, FillTypeVectorPattern);
    patternTileDefaults(&context->lastFullColor, FillTypeFullColorPattern);
    FillDialogContextSelectType(context, FillTypeFountain, FALSE);
    return context;
}

void FillDialogContextFree(FillDialogContext* context)
{
    if (!context)
        return;
    // The vector records own their pattern objects and drawings; the remembered full-colour
    // record holds the reference of its image.
    if (context->record.header.type == FillTypeVectorPattern)
        VecPatFreeRecord(&context->record.vector);
    VecPatFreeRecord(&context->lastVector);
    FillTileImageRelease(context->lastFullColor.imageId);
    delete context;
}

BOOL FillPatternDialogContextEnsure(FillAttrContext* attrContext)
{
    if (!attrContext || attrContext->patternDialogContext)
        return TRUE;
    attrContext->patternDialogContext = FillDialogContextGet(attrContext, 0);
    return attrContext->patternDialogContext != nullptr;
}

void FillDialogContextSelectType(FillDialogContext* context, WORD type, BOOL force)
{
    if (!context || (type == context->record.header.type && !force))
        return;
    if (context->record.header.type == FillTypeVectorPattern)
        VecPatFreeRecord(&context->record.vector);
    std::memset(&context->record, 0, sizeof context->record);
    if (type == FillTypeUniform)
        context->record.uniform = context->lastUniform;
    else if (type == FillTypeFountain)
        context->record.fountain = context->lastFountain;
    else if (type == FillTypeTwoColorPattern || type == FillTypeTwoColorPatternAlt)
        context->record.twoColor = context->lastTwoColor;
    else if (type == FillTypeTexture)
        context->record.texture = context->lastTexture;
    else if (type == FillTypeVectorPattern)
        VecPatCopyRecord(&context->record.vector, &context->lastVector);
    else if (type == FillTypeFullColorPattern)
        context->record.fullColor = context->lastFullColor;
    context->record.header.type = type;
}

// ---------------------------------------------------------------------------------------------
// Panes
// ---------------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(WFillTypePane, WDialog)
IMPLEMENT_DYNAMIC(WNoFillPane, WFillTypePane)
IMPLEMENT_DYNAMIC(WUniformFillPane, WFillTypePane)
IMPLEMENT_DYNAMIC(WFountainFillPane, WFillTypePane)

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

BEGIN_MESSAGE_MAP(WFillPaletteHost, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_NCPAINT()
    ON_WM_PAINT()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

BOOL WFillPaletteHost::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void WFillPaletteHost::OnNcPaint() {}

void WFillPaletteHost::OnPaint()
{
    ::ValidateRect(m_hWnd, nullptr);
}

void WFillPaletteHost::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CWnd::OnShowWindow(bShow, nStatus);
    HWND pane = ::GetParent(m_hWnd);
    auto* context = reinterpret_cast<FillDialogContext*>(::GetWindowLongPtr(pane, GWLP_USERDATA));
    if (!context)
        return;
    // Never two grids: the old one goes before a new one is made.
    PalWndDestroy(context->paletteWindow);
    context->paletteWindow = nullptr;
    ColorContext* colours = coloursOf(context);
    if (!bShow || !colours)
        return;
    int type = FillPaletteType(colours);
    int selected = PalFindColor(colours, type, &context->record.uniform.color, nullptr, 0);
    RECT area = {};
    ::GetWindowRect(m_hWnd, &area);
    ::MapWindowPoints(nullptr, pane, reinterpret_cast<POINT*>(&area), 2);
    context->paletteWindow =
        PalWndCreate(colours, pane, &area, type, selected, kPaletteHostRows, kPaletteHostColumns, FALSE);
}

BEGIN_MESSAGE_MAP(WFillSwatchWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL WFillSwatchWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// The control draws nothing of its own; the pane paints the colour into it.
void WFillSwatchWnd::OnPaint()
{
    ::ValidateRect(m_hWnd, nullptr);
    if (m_pPane)
        m_pPane->PaintSwatch();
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

void WUniformFillPane::PaintSwatch()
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

BOOL WUniformFillPane::OnInitDialog()
{
    WFillTypePane::OnInitDialog();
    m_paletteHost.SubclassDlgItem(IDC_PALETTE, this);
    m_swatch.m_pPane = this;
    m_swatch.SubclassDlgItem(IDC_SWATCH, this);
    return TRUE;
}

LRESULT WUniformFillPane::OnRefresh(WPARAM, LPARAM)
{
    // Showing the host again makes a new grid with the record's colour selected.
    if (m_pContext && m_pContext->paneWindow && isCurrent()) {
        HWND host = ::GetDlgItem(m_hWnd, IDC_PALETTE);
        ::ShowWindow(host, SW_HIDE);
        ::ShowWindow(host, SW_SHOW);
        // Showing puts the host above its siblings; the grid has to lie above the host.
        if (m_pContext->paletteWindow)
            ::SetWindowPos(m_pContext->paletteWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::InvalidateRect(host, nullptr, FALSE);
    }
    PaintSwatch();
    return 0;
}

void WUniformFillPane::OnPaint()
{
    PAINTSTRUCT ps;
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
    PaintSwatch();
}

LRESULT WUniformFillPane::OnPalettePick(WPARAM wParam, LPARAM)
{
    if (!isCurrent() || !m_pContext->attrContext || !m_pContext->attrContext->colorContext)
        return 0;
    ColorContext* colours = m_pContext->attrContext->colorContext;
    ColorValue colour = {};
    if (!PalGetEntry(colours, FillPaletteType(colours), static_cast<int>(wParam), &colour, nullptr, 0))
        return 0;
    m_pContext->record.uniform.color = colour;
    m_pContext->lastUniform = m_pContext->record.uniform;
    PaintSwatch();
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
                   reinterpret_cast<BYTE*>(&edited.psOptions), kUniformColorHelpId)) {
            m_pContext->record.uniform = edited;
            m_pContext->lastUniform = edited;
            SendMessage(WM_FILL_REFRESH, 0, 0);
        }
    }
    return TRUE;
}

// The preview of a pane paints the pane's current fill; only the fountain has a preview here.
BEGIN_MESSAGE_MAP(WFillPreviewWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

FillDialogContext* WFillPreviewWnd::context() const
{
    return reinterpret_cast<FillDialogContext*>(::GetWindowLongPtr(::GetParent(m_hWnd), GWLP_USERDATA));
}

void WFillPreviewWnd::dragStart(POINT point, bool rightButton)
{
    FillDialogContext* c = context();
    if (!c || c->previewDragging || c->record.header.type != FillTypeFountain ||
        c->currentButton != static_cast<UINT>(WFillPage::IDC_FOUNTAIN))
        return;
    int mode = FountainDragMode(c->record.fountain.kind, rightButton, (::GetKeyState(VK_SHIFT) & 0x8000) != 0);
    if (mode < 0)
        return;
    c->previewDragging = TRUE;
    c->previewAngleMode = mode;
    ::SetCapture(m_hWnd);
    LONG step = c->attrContext ? c->attrContext->angleStep : 0;
    FountainDragApply(m_hWnd, &c->record.fountain, mode, point, step);
    FountainDrawDragGuide(m_hWnd, &c->record.fountain, mode);
}

void WFillPreviewWnd::dragEnd()
{
    FillDialogContext* c = context();
    if (!c || !c->previewDragging)
        return;
    FountainDrawDragGuide(m_hWnd, &c->record.fountain, c->previewAngleMode);
    c->previewDragging = FALSE;
    c->previewAngleMode = FALSE;
    ::ReleaseCapture();
    ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(IDC_PREVIEW, 0), reinterpret_cast<LPARAM>(m_hWnd));
}

void WFillPreviewWnd::OnLButtonDown(UINT, CPoint point)
{
    dragStart(point, false);
    // On a pattern or texture a click asks the pane for its picker.
    FillDialogContext* c = context();
    if (c && !c->previewDragging && c->record.header.type >= FillTypeTwoColorPattern)
        ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(IDC_PREVIEW, BN_CLICKED),
                      reinterpret_cast<LPARAM>(m_hWnd));
}

void WFillPreviewWnd::OnLButtonDblClk(UINT, CPoint point)
{
    dragStart(point, false);
}

void WFillPreviewWnd::OnRButtonDown(UINT, CPoint point)
{
    dragStart(point, true);
}

void WFillPreviewWnd::OnMouseMove(UINT, CPoint point)
{
    FillDialogContext* c = context();
    if (!c || !c->previewDragging)
        return;
    FountainDrawDragGuide(m_hWnd, &c->record.fountain, c->previewAngleMode);
    FountainDragApply(m_hWnd, &c->record.fountain, c->previewAngleMode, point,
                      c->attrContext ? c->attrContext->angleStep : 0);
    FountainDrawDragGuide(m_hWnd, &c->record.fountain, c->previewAngleMode);
}

void WFillPreviewWnd::OnLButtonUp(UINT, CPoint)
{
    dragEnd();
}

void WFillPreviewWnd::OnRButtonUp(UINT, CPoint)
{
    dragEnd();
}

BOOL WFillPreviewWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

LRESULT WFillPreviewWnd::OnNcHitTest(CPoint)
{
    return HTCLIENT;
}

void WFillPreviewWnd::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    const auto* context =
        reinterpret_cast<FillDialogContext*>(::GetWindowLongPtr(::GetParent(m_hWnd), GWLP_USERDATA));
    RECT rect = {};
    ::GetClientRect(m_hWnd, &rect);
    const WORD type = context ? context->record.header.type : FillTypeNone;
    if (type == FillTypeFountain && context->attrContext) {
        FillFountain shown = context->record.fountain;
        FountainPreviewLimited(dc, coloursOf(context), rect.left, rect.top, rect.right, rect.bottom,
                               context->attrContext->fountainPreviewSteps, FALSE, &shown);
    } else if (type == FillTypeTwoColorPattern || type == FillTypeTwoColorPatternAlt) {
        PatternPreviewDraw(dc, &rect, &context->record.twoColor, coloursOf(context));
    } else if (type == FillTypeVectorPattern) {
        VecPatDraw(dc, &rect, &context->record.vector, coloursOf(context), nullptr, TRUE);
    } else if (type == FillTypeTexture) {
        TxrDrawPreview(dc, rect, *reinterpret_cast<const TextureRecord*>(context->record.texture.texture), kTxrPreviewSize);
    } else if (type == FillTypeFullColorPattern) {
        TileDrawPreview(dc, &rect, FillTileImageGet(context->record.fullColor.imageId));
    } else {
        ::FillRect(dc, &rect, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    }
    // The previews that open a picker say so.
    if (context) {
        for (UINT button : {WFillPage::IDC_TWO_COLOR, WFillPage::IDC_VECTOR, WFillPage::IDC_TEXTURE,
                            WFillPage::IDC_UNIFORM, WFillPage::IDC_FULL_COLOR})
            if (context->currentButton == button)
                FillDrawMoreMarker(dc, &rect);
    }
    ::EndPaint(m_hWnd, &ps);
}

BEGIN_MESSAGE_MAP(WFountainFillPane, WFillTypePane)
    ON_MESSAGE(WM_FILL_REFRESH, OnRefresh)
    ON_WM_DRAWITEM()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL WFountainFillPane::OnInitDialog()
{
    WFillTypePane::OnInitDialog();
    m_preview.SubclassDlgItem(WFillPreviewWnd::IDC_PREVIEW, this);
    if (ColorContext* colours = coloursOf(m_pContext)) {
        // Set up as custom-colour cells, so that the colours put in later show.
        const FillFountain& last = m_pContext->lastFountain;
        const int lastStop = std::min<int>(std::max<int>(last.stopCount, 1), FILL_FOUNTAIN_MAX_STOPS) - 1;
        ClrSetupColorButton(colours, m_hWnd, IDC_FIRST_COLOR, &last.stops[0].color, 0, FALSE);
        ClrSetupColorButton(colours, m_hWnd, IDC_LAST_COLOR, &last.stops[lastStop].color, 0, FALSE);
    }
    return TRUE;
}

void WFountainFillPane::OnDestroy()
{
    if (coloursOf(m_pContext)) {
        ClrFreeColorButton(m_hWnd, IDC_FIRST_COLOR);
        ClrFreeColorButton(m_hWnd, IDC_LAST_COLOR);
    }
    WFillTypePane::OnDestroy();
}

bool WFountainFillPane::isCurrent() const
{
    return m_pContext && m_pContext->record.header.type == FillTypeFountain;
}

LRESULT WFountainFillPane::OnRefresh(WPARAM, LPARAM)
{
    if (!isCurrent())
        return 0;
    const FillFountain& fountain = m_pContext->record.fountain;
    if (fountain.stopCount >= 1 && fountain.stopCount <= FILL_FOUNTAIN_MAX_STOPS) {
        ClrSetColorButtonColor(m_hWnd, IDC_FIRST_COLOR, &fountain.stops[0].color);
        ClrSetColorButtonColor(m_hWnd, IDC_LAST_COLOR, &fountain.stops[fountain.stopCount - 1].color);
    }
    for (int id = IDC_KIND_LINEAR; id <= IDC_KIND_SQUARE; ++id)
        ::InvalidateRect(::GetDlgItem(m_hWnd, id), nullptr, FALSE);
    m_preview.Invalidate(FALSE);
    return 1;
}

void WFountainFillPane::changed()
{
    m_pContext->lastFountain = m_pContext->record.fountain;
    SendMessage(WM_FILL_REFRESH, 0, 0);
    markPageModified();
}

void WFountainFillPane::pickColour(int id, WORD code)
{
    FillFountain& fountain = m_pContext->record.fountain;
    ColorContext* colours = coloursOf(m_pContext);
    if (!colours || fountain.stopCount < 1 || fountain.stopCount > FILL_FOUNTAIN_MAX_STOPS)
        return;
    FillColorStop& stop = fountain.stops[id == IDC_FIRST_COLOR ? 0 : fountain.stopCount - 1];
    std::string title = ResLoadString(kFountainColorTitle);
    HWND pane = m_hWnd;
    BOOL picked = ClrColorButtonCommand(colours, pane, MAKELONG(id, code), 0, title.c_str(), &stop.color, nullptr, 0);
    if (picked && ::IsWindow(pane))
        changed();
}

BOOL WFountainFillPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    int id = LOWORD(wParam);
    if (!isCurrent())
        return WFillTypePane::OnCommand(wParam, lParam);
    if (id == IDC_EDIT) {
        // A cancelled dialog leaves the record; the page counts the Edit as a change anyway.
        HWND pane = m_hWnd;
        if (FountainDialogLaunch(pane, m_pContext->attrContext, &m_pContext->record.fountain) && ::IsWindow(pane))
            changed();
        return TRUE;
    }
    if (id == IDC_FIRST_COLOR || id == IDC_LAST_COLOR) {
        pickColour(id, HIWORD(wParam));
        return TRUE;
    }
    if (id == WFillPreviewWnd::IDC_PREVIEW) {
        // A drag on the preview changed the angle or the centre.
        changed();
        return TRUE;
    }
    if (id >= IDC_KIND_LINEAR && id <= IDC_KIND_SQUARE) {
        m_pContext->record.fountain.kind = static_cast<WORD>(FountainLinear + id - IDC_KIND_LINEAR);
        changed();
        return TRUE;
    }
    return WFillTypePane::OnCommand(wParam, lParam);
}

void WFountainFillPane::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT item)
{
    if (nIDCtl < IDC_KIND_LINEAR || nIDCtl > IDC_KIND_SQUARE || item->CtlType != ODT_BUTTON || !m_pContext ||
        !m_pContext->attrContext)
        return;
    int kind = FountainLinear + nIDCtl - IDC_KIND_LINEAR;
    UINT state = (isCurrent() && m_pContext->record.fountain.kind == kind) || (item->itemState & ODS_SELECTED)
                     ? UINT{BTN_PRESSED}
                     : 0u;
    BtnDrawBitmapButton(m_pContext->attrContext->buttonCache, item->hDC, &item->rcItem, kKindBitmap,
                        (kind - FountainLinear) * kKindCellWidth, 0, kKindCellWidth, kKindCellHeight, state);
}

IMPLEMENT_DYNAMIC(WTwoColorPatternPane, WFillTypePane)
IMPLEMENT_DYNAMIC(WTextureFillPane, WFillTypePane)

BEGIN_MESSAGE_MAP(WTwoColorPatternPane, WFillTypePane)
    ON_MESSAGE(WM_FILL_REFRESH, OnRefresh)
    ON_MESSAGE(WM_POPUPGRID_MENU, OnPickerMenu)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL WTwoColorPatternPane::OnInitDialog()
{
    WFillTypePane::OnInitDialog();
    m_preview.SubclassDlgItem(WFillPreviewWnd::IDC_PREVIEW, this);
    if (ColorContext* colours = coloursOf(m_pContext)) {
        ClrSetupColorButton(colours, m_hWnd, IDC_COLOR1, &m_pContext->lastTwoColor.foreground, 0, FALSE);
        ClrSetupColorButton(colours, m_hWnd, IDC_COLOR2, &m_pContext->lastTwoColor.background, 0, FALSE);
    }
    return TRUE;
}

void WTwoColorPatternPane::OnDestroy()
{
    if (coloursOf(m_pContext)) {
        ClrFreeColorButton(m_hWnd, IDC_COLOR1);
        ClrFreeColorButton(m_hWnd, IDC_COLOR2);
    }
    WFillTypePane::OnDestroy();
}

LRESULT WTwoColorPatternPane::OnPickerMenu(WPARAM wParam, LPARAM lParam)
{
    // The host's picker action is offered for vector patterns only.
    ::RemoveMenu(reinterpret_cast<HMENU>(wParam), IDC_PICKER_ACTION, MF_BYCOMMAND);
    enablePickerDelete(wParam, lParam);
    return 0;
}

bool WTwoColorPatternPane::isCurrent() const
{
    return m_pContext && (m_pContext->record.header.type == FillTypeTwoColorPattern ||
                          m_pContext->record.header.type == FillTypeTwoColorPatternAlt);
}

LRESULT WTwoColorPatternPane::OnRefresh(WPARAM, LPARAM)
{
    if (!isCurrent())
        return 0;
    ClrSetColorButtonColor(m_hWnd, IDC_COLOR1, &m_pContext->record.twoColor.foreground);
    ClrSetColorButtonColor(m_hWnd, IDC_COLOR2, &m_pContext->record.twoColor.background);
    m_preview.Invalidate(FALSE);
    return 1;
}

void WTwoColorPatternPane::changed()
{
    m_pContext->lastTwoColor = m_pContext->record.twoColor;
    SendMessage(WM_FILL_REFRESH, 0, 0);
    markPageModified();
}

BOOL WTwoColorPatternPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (!isCurrent())
        return WFillTypePane::OnCommand(wParam, lParam);
    HWND pane = m_hWnd;
    if (id == IDC_EDIT) {
        // The pattern and colours change in place even when the dialog is cancelled.
        (void)PatternDialog(pane, m_pContext->attrContext, &m_pContext->record.twoColor, TRUE);
        if (::IsWindow(pane))
            changed();
        return TRUE;
    }
    if (id == WFillPreviewWnd::IDC_PREVIEW) {
        // The picker of the pattern file's patterns, anchored at the preview, with its menu.
        RECT anchor = {};
        UiGetDlgItemRect(pane, WFillPreviewWnd::IDC_PREVIEW, &anchor);
        HMENU menu = ::LoadMenu(ResGetResourceInstance(), MAKEINTRESOURCE(IDM_PATTERN_PICKER));
        const int picked = PatternPickerChoose(pane, &anchor, &m_pContext->record.twoColor, coloursOf(m_pContext), menu);
        if (menu)
            ::DestroyMenu(menu);
        if (picked >= 0 && ::IsWindow(pane))
            changed();
        return TRUE;
    }
    if (id == IDC_PICKER_DELETE || id == IDC_PICKER_IMPORT) {
        // From the picker's menu: the cell in the high word.
        FillTwoColorPattern* record = &m_pContext->record.twoColor;
        const bool done = id == IDC_PICKER_DELETE
                              ? PatternDeleteEntry(pane, record, static_cast<int>(HIWORD(wParam))) != PatternNotDeleted
                              : PatImportImageFile(pane, record) >= 0;
        if (done && ::IsWindow(pane))
            changed();
        return TRUE;
    }
    if (id == IDC_COLOR1 || id == IDC_COLOR2) {
        ColorContext* colours = coloursOf(m_pContext);
        FillTwoColorPattern& pattern = m_pContext->record.twoColor;
        std::string title = ResLoadString(id == IDC_COLOR1 ? kPatternColour1Title : kPatternColour2Title);
        if (colours && ClrColorButtonCommand(colours, pane, MAKELONG(id, HIWORD(wParam)), 0, title.c_str(),
                                             id == IDC_COLOR1 ? &pattern.foreground : &pattern.background, nullptr,
                                             0) &&
            ::IsWindow(pane))
            changed();
        return TRUE;
    }
    return WFillTypePane::OnCommand(wParam, lParam);
}

BEGIN_MESSAGE_MAP(WTextureFillPane, WFillTypePane)
    ON_MESSAGE(WM_FILL_REFRESH, OnRefresh)
    ON_MESSAGE(WM_POPUPGRID_MENU, OnPickerMenu)
END_MESSAGE_MAP()

BOOL WTextureFillPane::OnInitDialog()
{
    WFillTypePane::OnInitDialog();
    m_preview.SubclassDlgItem(WFillPreviewWnd::IDC_PREVIEW, this);
    return TRUE;
}

TextureRecord* WTextureFillPane::texture() const
{
    if (!m_pContext || m_pContext->record.header.type != FillTypeTexture)
        return nullptr;
    return reinterpret_cast<TextureRecord*>(m_pContext->record.texture.texture);
}

void WTextureFillPane::showCurrent()
{
    const TextureRecord* current = texture();
    for (int id : {int{IDC_LIBRARY}, int{IDC_TEXTURES}}) {
        SendDlgItemMessage(id, CB_RESETCONTENT, 0, 0);
        if (!current)
            continue;
        // The styles library shows under its name.
        const std::string name = id == IDC_TEXTURES ? std::string(current->texture)
                                 : current->library[0] ? std::string(current->library)
                                                       : TxrStylesLibraryName();
        SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendDlgItemMessage(id, CB_SETCURSEL, 0, 0);
    }
}

void WTextureFillPane::fillCombo(int id)
{
    const TextureRecord* current = texture();
    if (!current || (TxrStylesFile().empty() && !TxrBuildPaths()))
        return;
    const std::vector<std::string> names = id == IDC_LIBRARY ? TxrLibraryNames() : TxrTextureNames(current->library);
    const std::string shown = id == IDC_TEXTURES ? std::string(current->texture)
                              : current->library[0] ? std::string(current->library)
                                                    : TxrStylesLibraryName();
    SendDlgItemMessage(id, CB_RESETCONTENT, 0, 0);
    for (const std::string& name : names)
        SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    const auto found = std::find(names.begin(), names.end(), shown);
    SendDlgItemMessage(id, CB_SETCURSEL, found == names.end() ? WPARAM(-1) : WPARAM(found - names.begin()), 0);
}

void WTextureFillPane::choose(int id)
{
    TextureRecord* current = texture();
    const int selected = static_cast<int>(SendDlgItemMessage(id, CB_GETCURSEL, 0, 0));
    if (!current || selected < 0)
        return;
    BOOL chosen = FALSE;
    if (id == IDC_LIBRARY) {
        const std::vector<std::string> libraries = TxrLibraryNames();
        if (selected < static_cast<int>(libraries.size()))
            chosen = TxrChooseLibrary(current, libraries[static_cast<size_t>(selected)].c_str());
    } else {
        chosen = TxrChooseTexture(current, selected);
    }
    if (!chosen)
        return;
    changed();
    if (id == IDC_LIBRARY)
        fillCombo(IDC_TEXTURES);
}

void WTextureFillPane::changed()
{
    m_pContext->lastTexture = m_pContext->record.texture;
    m_preview.Invalidate(FALSE);
    markPageModified();
}

LRESULT WTextureFillPane::OnPickerMenu(WPARAM wParam, LPARAM lParam)
{
    // Only a texture of a user library under the pointer can be deleted.
    const TextureRecord* current = texture();
    const bool deletable = current && current->library[0] && static_cast<int>(lParam) >= 0;
    ::EnableMenuItem(reinterpret_cast<HMENU>(wParam), IDC_TXR_DELETE_TEXTURE,
                     MF_BYCOMMAND | (deletable ? MF_ENABLED : MF_GRAYED));
    return 0;
}

void WTextureFillPane::deleteTexture(int index)
{
    TextureRecord* current = texture();
    const std::vector<std::string> names = current ? TxrTextureNames(current->library) : std::vector<std::string>();
    if (!current || !current->library[0] || index < 0 || index >= static_cast<int>(names.size()))
        return;
    const std::string name = names[static_cast<size_t>(index)];
    char question[256] = {};
    std::snprintf(question, sizeof question, ResLoadString(kTextureDeleteQuestion), name.c_str());
    const std::string caption = ResLoadString(kTextureCaption);
    if (::MessageBox(m_hWnd, question, caption.c_str(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK ||
        !TxrDeleteTexture(current->library, name.c_str()))
        return;
    // A record that showed the deleted texture takes its library's last used one, or the styles
    // library's when the library went with it.
    if (name == current->texture) {
        const std::string library = TxrTextureNames(current->library).empty() ? "" : current->library;
        (void)TxrChooseLibrary(current, library.c_str());
    }
    showCurrent();
    changed();
}

LRESULT WTextureFillPane::OnRefresh(WPARAM, LPARAM)
{
    showCurrent();
    m_preview.Invalidate(FALSE);
    return 1;
}

BOOL WTextureFillPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (id == IDC_LIBRARY || id == IDC_TEXTURES) {
        const WORD code = HIWORD(wParam);
        if (code == CBN_DROPDOWN)
            fillCombo(id);
        else if (code == CBN_SELCHANGE)
            choose(id);
        else if (code == CBN_KILLFOCUS)
            showCurrent();
        return TRUE;
    }
    HWND pane = m_hWnd;
    if (id == WFillPreviewWnd::IDC_PREVIEW && texture()) {
        // The picker of the library's textures, anchored at the preview.
        RECT anchor = {};
        UiGetDlgItemRect(pane, WFillPreviewWnd::IDC_PREVIEW, &anchor);
        if (TxrPickerChoose(pane, &anchor, texture()) >= 0 && ::IsWindow(pane)) {
            showCurrent();
            changed();
        }
        return TRUE;
    }
    if (id == IDC_TXR_DELETE_TEXTURE) {
        // From the picker's menu: the cell in the high word.
        deleteTexture(static_cast<int>(HIWORD(wParam)));
        return TRUE;
    }
    if ((id != IDC_EDIT && id != IDC_CHOOSE_LIBRARY) || !texture())
        return WFillTypePane::OnCommand(wParam, lParam);
    const bool edited = id == IDC_EDIT ? TxrTextureDialog(pane, m_pContext->attrContext, texture()) != 0
                                       : TxrLibraryChoiceDialog(pane, texture()) != 0;
    if (edited && ::IsWindow(pane)) {
        m_pContext->lastTexture = m_pContext->record.texture;
        SendMessage(WM_FILL_REFRESH, 0, 0);
        // The page counts Edit as a change itself.
        if (id == IDC_CHOOSE_LIBRARY)
            markPageModified();
    }
    return TRUE;
}

IMPLEMENT_DYNAMIC(WPickerFillPane, WFillTypePane)
IMPLEMENT_DYNAMIC(WVectorPatternPane, WPickerFillPane)

BEGIN_MESSAGE_MAP(WPickerFillPane, WFillTypePane)
    ON_MESSAGE(WM_FILL_REFRESH, OnRefresh)
END_MESSAGE_MAP()

BOOL WPickerFillPane::OnInitDialog()
{
    WFillTypePane::OnInitDialog();
    m_preview.SubclassDlgItem(WFillPreviewWnd::IDC_PREVIEW, this);
    return TRUE;
}

LRESULT WPickerFillPane::OnRefresh(WPARAM, LPARAM)
{
    m_preview.Invalidate(FALSE);
    return 1;
}

int WPickerFillPane::Edit()
{
    return -1;
}

BOOL WPickerFillPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (!m_pContext || m_pContext->record.header.type != PaneType() ||
        (id != IDC_EDIT && id != WFillPreviewWnd::IDC_PREVIEW))
        return WFillTypePane::OnCommand(wParam, lParam);
    HWND pane = m_hWnd;
    bool chosen = false;
    if (id == IDC_EDIT) {
        const int edited = Edit();
        if (edited < 0)
            return WFillTypePane::OnCommand(wParam, lParam);
        chosen = edited > 0;
    } else {
        RECT anchor = {};
        UiGetDlgItemRect(pane, WFillPreviewWnd::IDC_PREVIEW, &anchor);
        chosen = Pick(&anchor);
    }
    // The window may be gone once a modal picker or dialog returns.
    if (chosen && ::IsWindow(pane)) {
        Remember();
        SendMessage(WM_FILL_REFRESH, 0, 0);
        markPageModified();
    }
    return TRUE;
}

BEGIN_MESSAGE_MAP(WVectorPatternPane, WPickerFillPane)
    ON_MESSAGE(WM_POPUPGRID_MENU, OnPickerMenu)
END_MESSAGE_MAP()

// The picker of the pattern folder's files, with the menu of the pattern pickers.
bool WVectorPatternPane::Pick(const RECT* anchor)
{
    HMENU menu = ::LoadMenu(ResGetResourceInstance(), MAKEINTRESOURCE(IDM_PATTERN_PICKER));
    const int picked = VecPatPickerChoose(m_hWnd, anchor, &m_pContext->record.vector, menu);
    if (menu)
        ::DestroyMenu(menu);
    return picked >= 0;
}

int WVectorPatternPane::Edit()
{
    // The drawing changes in place even when the dialog is cancelled.
    const DWORD before = m_pContext->record.vector.imageId;
    const int edited = VectorPatternDialog(m_hWnd, m_pContext->attrContext, &m_pContext->record.vector, TRUE);
    return edited || m_pContext->record.vector.imageId != before ? 1 : 0;
}

LRESULT WVectorPatternPane::OnPickerMenu(WPARAM wParam, LPARAM lParam)
{
    ::EnableMenuItem(reinterpret_cast<HMENU>(wParam), IDC_PICKER_ACTION,
                     MF_BYCOMMAND | (m_pContext && m_pContext->pickerAction ? MF_ENABLED : MF_GRAYED));
    enablePickerDelete(wParam, lParam);
    return 0;
}

BOOL WVectorPatternPane::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (!m_pContext || m_pContext->record.header.type != FillTypeVectorPattern ||
        (id != IDC_PICKER_ACTION && id != IDC_PICKER_DELETE && id != IDC_PICKER_IMPORT))
        return WPickerFillPane::OnCommand(wParam, lParam);
    if (id == IDC_PICKER_ACTION) {
        // What the action does is the host's; the page only hands it the record.
        if (m_pContext->pickerAction)
            m_pContext->pickerAction(&m_pContext->record.header, 1);
        markPageModified();
        return TRUE;
    }
    // From the picker's menu: the cell in the high word.
    FillPatternTile* record = &m_pContext->record.vector;
    const bool changed = id == IDC_PICKER_DELETE
                             ? VecPatDeleteFolderFile(m_hWnd, record, static_cast<int>(HIWORD(wParam))) != VecPatNotDeleted
                             : VecPatImportChosenFile(m_hWnd, record) != FALSE;
    if (changed && ::IsWindow(m_hWnd)) {
        Remember();
        SendMessage(WM_FILL_REFRESH, 0, 0);
        markPageModified();
    }
    return TRUE;
}

void WVectorPatternPane::Remember()
{
    VecPatFreeRecord(&m_pContext->lastVector);
    VecPatCopyRecord(&m_pContext->lastVector, &m_pContext->record.vector);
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
    delete m_pFountain;
    delete m_pTwoColor;
    delete m_pTexture;
    delete m_pVector;
    delete m_pFullColor;
    if (m_pDialog && m_pAttr && m_pAttr->fillPageContext == m_pDialog)
        m_pAttr->fillPageContext = nullptr;
    FillDialogContextFree(m_pDialog);
}

void WFillPage::Init(CWnd* pOwner, FillAttrContext* pContext, FillPageApplyProc apply,
                     FillPagePickerProc pickerAction, BOOL bHideVectorButton)
{
    if (!m_pDialog) {
        // Every page frees the context it works on when it goes. The attribute context keeps
        // the context of the page that stored it first; a page opened while that one lives (a
        // modal sheet over the modeless object properties) works on a context of its own.
        const bool slotTaken = pContext && pContext->fillPageContext;
        m_pDialog = FillDialogContextGet(slotTaken ? nullptr : pContext, 1);
        if (!m_pDialog)
            AfxThrowMemoryException();
        if (pContext && !slotTaken)
            pContext->fillPageContext = m_pDialog;
    }
    m_pAttr = pContext;
    m_pDialog->attrContext = pContext;
    m_pDialog->ownerWindow = pOwner ? pOwner->m_hWnd : nullptr;
    m_pDialog->pickerAction = pickerAction;
    m_pDialog->hideVectorButton = bHideVectorButton;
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
    // The panes' colour buttons are recent-value controls.
    RegisterMruControlClass();
    m_pUniform = makePane(new WUniformFillPane, WUniformFillPane::IDD);
    m_pNoFill = makePane(new WNoFillPane, WNoFillPane::IDD);
    m_pFountain = makePane(new WFountainFillPane, WFountainFillPane::IDD);
    m_pTwoColor = makePane(new WTwoColorPatternPane, WTwoColorPatternPane::IDD);
    m_pTexture = makePane(new WTextureFillPane, WTextureFillPane::IDD);
    m_pVector = makePane(new WVectorPatternPane, WVectorPatternPane::IDD);
    m_pFullColor = makePane(new WFullColorPatternPane, WFullColorPatternPane::IDD);

    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_POSTSCRIPT), SW_HIDE);
    if (m_pDialog->hideVectorButton)
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_VECTOR), SW_HIDE);
    for (const TypeButton& b : kTypeButtons)
        ::EnableWindow(::GetDlgItem(m_hWnd, b.button), typeEditable(b.type));
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_APPLY), FALSE);
    m_pDialog->paneWindow = nullptr;
    SendMessage(WM_FILL_REFRESH, 0, 0);
    return TRUE;
}

void WFillPage::OnDestroy()
{
    if (m_pDialog)
        m_pDialog->paneWindow = nullptr;
    for (WFillTypePane* pane : {static_cast<WFillTypePane*>(m_pNoFill), static_cast<WFillTypePane*>(m_pUniform),
                                static_cast<WFillTypePane*>(m_pFountain), static_cast<WFillTypePane*>(m_pTwoColor),
                                static_cast<WFillTypePane*>(m_pTexture), static_cast<WFillTypePane*>(m_pVector),
                                static_cast<WFillTypePane*>(m_pFullColor)})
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
    if (type == FillTypeFountain)
        return m_pFountain;
    if (type == FillTypeTwoColorPattern || type == FillTypeTwoColorPatternAlt)
        return m_pTwoColor;
    if (type == FillTypeTexture)
        return m_pTexture;
    if (type == FillTypeVectorPattern)
        return m_pVector;
    if (type == FillTypeFullColorPattern)
        return m_pFullColor;
    return nullptr;
}

void WFillPage::rememberLast()
{
    if (m_pDialog->record.header.type == FillTypeUniform)
        m_pDialog->lastUniform = m_pDialog->record.uniform;
    else if (m_pDialog->record.header.type == FillTypeFountain)
        m_pDialog->lastFountain = m_pDialog->record.fountain;
    else if (m_pDialog->record.header.type == FillTypeTwoColorPattern ||
             m_pDialog->record.header.type == FillTypeTwoColorPatternAlt)
        m_pDialog->lastTwoColor = m_pDialog->record.twoColor;
    else if (m_pDialog->record.header.type == FillTypeTexture)
        m_pDialog->lastTexture = m_pDialog->record.texture;
    else if (m_pDialog->record.header.type == FillTypeVectorPattern) {
        VecPatFreeRecord(&m_pDialog->lastVector);
        VecPatCopyRecord(&m_pDialog->lastVector, &m_pDialog->record.vector);
    }
    else if (m_pDialog->record.header.type == FillTypeFullColorPattern)
        m_pDialog->lastFullColor = m_pDialog->record.fullColor;
}

void WFillPage::refresh()
{
    WORD type = m_pDialog->record.header.type;
    const TypeButton* button = buttonOfType(type);
    WFillTypePane* pane = paneOf(type);
    // Edit opens the full editor of a type that has a pane; no fill has nothing to edit.
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_EDIT), pane != nullptr && type != FillTypeNone);
    // Tiles are laid out interactively only over a host's object, which no host of the page
    // offers: the pattern types keep the tile button hidden, a texture shows it disabled.
    HWND tile = ::GetDlgItem(m_hWnd, IDC_TILE);
    ::ShowWindow(tile, type == FillTypeTexture ? SW_SHOW : SW_HIDE);
    ::EnableWindow(tile, FALSE);
    if (IsModified())
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_APPLY), applicable());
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
        if (m_pDialog->record.header.type == FillTypeVectorPattern)
            VecPatFreeRecord(&m_pDialog->record.vector);
        std::memset(&m_pDialog->record, 0, sizeof m_pDialog->record);
        std::memcpy(&m_pDialog->record, record, size);
        // The host's record keeps its pattern object and tile image; the page holds no
        // reference of a texture's, and its own copy of a vector pattern's.
        if (record->type == FillTypeTexture)
            patternTileDefaults(&m_pDialog->record.texture.head, FillTypeTexture);
        if (record->type == FillTypeVectorPattern)
            VecPatCopyRecord(&m_pDialog->record.vector, reinterpret_cast<const FillPatternTile*>(record));
        // The remembered full-colour record takes a reference of the host's image, which the
        // current record then shares.
        if (record->type == FillTypeFullColorPattern) {
            FillTileImageAddRef(m_pDialog->record.fullColor.imageId);
            FillTileImageRelease(m_pDialog->lastFullColor.imageId);
        }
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
    FillDialogContextSelectType(m_pDialog, type, FALSE);
    if (type == FillTypeUniform && m_pDialog->paletteWindow)
        PalWndSelectColor(m_pDialog->paletteWindow, &m_pDialog->record.uniform.color);
    refresh();
}

void WFillPage::MarkModified()
{
    SetModified(TRUE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_APPLY), applicable());
}

bool WFillPage::applicable() const
{
    // A vector pattern without a drawing would be stored without one, and such a record does
    // not load back; a full-colour pattern is nothing without its image.
    const WORD type = m_pDialog->record.header.type;
    if (type == FillTypeVectorPattern)
        return m_pDialog->record.vector.imageId != 0;
    if (type == FillTypeFullColorPattern)
        return m_pDialog->record.fullColor.imageId != 0;
    return true;
}

void WFillPage::Apply()
{
    if (!IsModified() || !handOver())
        return;
    SetModified(FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_APPLY), FALSE);
}

bool WFillPage::handOver()
{
    if (!m_pfnApply || !applicable())
        return false;
    FillPatternTile& tile = m_pDialog->record.texture.head;
    const bool bPreRender = tile.header.type == FillTypeTexture && m_pAttr && m_pAttr->preRender;
    if (bPreRender) {
        // The host's copy of the record takes its own reference of the rendered tile.
        tile.imageId = FillTileImageRenderTexture(reinterpret_cast<TextureRecord*>(m_pDialog->record.texture.texture),
                                                  FillTextureTilePixels, FillTextureTilePixels);
        if (!tile.imageId)
            return false;
    }
    m_pfnApply(&m_pDialog->record.header);
    if (bPreRender) {
        FillTileImageRelease(tile.imageId);
        tile.imageId = 0;
    }
    return true;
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
