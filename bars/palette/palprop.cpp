// The on-screen palette's page of the customisation sheet.
#include "bars/palette/palprop.h"

#include "bars/palette/celpalette.h"
#include "controls/nbx.h"
#include "platform/framework/ddx.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"
#include "platform/window/dialog.h"

namespace {

// Number box style of the rows box: no labels of its own.
constexpr DWORD kRowsBoxStyle = 128;
// The box shows plain integers.
constexpr UnitType kPlainNumber = 22;
constexpr int kMinRows = 1;
constexpr int kMaxRows = 7;
// What the page writes when the profile holds no palette section yet.
constexpr int kDefaultOrientation = 4;

PaletteSettings PageDefaults()
{
    PaletteSettings settings;
    settings.dockPosition = AFX_IDW_DOCKBAR_BOTTOM;
    settings.floatRows = 1;
    settings.floatColumns = 1;
    settings.wells = 1;
    settings.rowsDocked = 1;
    settings.show = 1;
    settings.orientation = kDefaultOrientation;
    return settings;
}

} // namespace

IMPLEMENT_DYNCREATE(WPalProp, WProdPage)

BEGIN_MESSAGE_MAP(WPalProp, WProdPage)
END_MESSAGE_MAP()

WPalProp::WPalProp(WCelPalette* palette) : WProdPage(IDD, 0, nullptr, 0, 0), m_palette(palette) {}

WPalProp::~WPalProp() = default;

void WPalProp::DoDataExchange(CDataExchange* pDX)
{
    WProdPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LARGE, m_large);
    DDX_Control(pDX, IDC_NULL_FILL, m_nullFill);
    DDX_Control(pDX, IDC_WELLS, m_wells);
}

BOOL WPalProp::OnInitDialog()
{
    WProdPage::OnInitDialog();
    if (!NbxSetup(m_hWnd, IDC_ROWS, kRowsBoxStyle, 0, 0, 0, nullptr) ||
        !NbxSetRange(m_hWnd, IDC_ROWS, kMinRows, kMaxRows, kMinRows, nullptr, kPlainNumber, 0, 0, kPlainNumber))
        return FALSE;
    // Made only now: a page without its rows box has no record, so its OK stores nothing.
    m_settings = std::make_unique<PaletteSettings>();
    // Written first, so that closing with Cancel still leaves a complete section.
    if (!PalSettingsExist(m_path)) {
        *m_settings = PageDefaults();
        PalSettingsWrite(m_path, *m_settings);
    }
    PalSettingsRead(m_path, m_settings.get());
    if (m_palette != nullptr) {
        const int wells = m_palette->GetWellsState();
        if (wells != -1)
            m_settings->wells = wells;
    }
    m_wells.SetCheck(m_settings->wells ? BST_CHECKED : BST_UNCHECKED);
    m_nullFill.SetCheck(m_settings->showNullFill ? BST_CHECKED : BST_UNCHECKED);
    m_large.SetCheck(m_settings->largeSwatches ? BST_CHECKED : BST_UNCHECKED);
    NbxSetValue(m_hWnd, IDC_ROWS, m_settings->rowsDocked, kPlainNumber);
    if (m_settings->popupMenu) {
        ::CheckRadioButton(m_hWnd, IDC_POPUP_MENU, IDC_SET_OUTLINE, IDC_POPUP_MENU);
        if (CWnd* hint = GetDlgItem(IDC_POPUP_HINT))
            hint->ShowWindow(SW_HIDE);
    } else {
        ::CheckRadioButton(m_hWnd, IDC_POPUP_MENU, IDC_SET_OUTLINE, IDC_SET_OUTLINE);
    }
    return TRUE;
}

int WPalProp::rowsFromBox() const
{
    return static_cast<int>(NbxGetValue(m_hWnd, IDC_ROWS, NbxGetUnit(m_hWnd, IDC_ROWS)));
}

BOOL WPalProp::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (m_settings != nullptr && id == IDC_ROWS && HIWORD(wParam) == NBXN_COMMIT)
        m_settings->rowsDocked = rowsFromBox();
    if ((id == IDC_POPUP_MENU || id == IDC_SET_OUTLINE) && HIWORD(wParam) == BN_CLICKED) {
        if (CWnd* hint = GetDlgItem(IDC_POPUP_HINT))
            hint->ShowWindow(id == IDC_POPUP_MENU ? SW_HIDE : SW_SHOW);
    }
    return WProdPage::OnCommand(wParam, lParam);
}

void WPalProp::OnOK()
{
    if (m_settings == nullptr)
        return;
    m_settings->showNullFill = m_nullFill.GetCheck() == BST_CHECKED;
    m_settings->wells = m_wells.GetCheck() == BST_CHECKED;
    m_settings->largeSwatches = m_large.GetCheck() == BST_CHECKED;
    m_settings->rowsDocked = rowsFromBox();
    m_settings->popupMenu = IsDlgButtonChecked(IDC_POPUP_MENU) == BST_CHECKED;
    if (m_palette != nullptr)
        m_palette->ApplySettings(*m_settings);
    PalSettingsWrite(m_path, *m_settings);
}
