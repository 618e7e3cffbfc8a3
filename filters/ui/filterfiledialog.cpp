#include "filters/ui/filterfiledialog.h"

#include "filters/fltmanager.h"
#include "filters/fltmanager_internal.h"
#include "filters/ui/fltdlgids.h"
#include "filters/ui/importcropdialog.h"
#include "filters/ui/importresampledialog.h"
#include "filters/ui/ui_internal.h"

#include "controls/nbx.h"
#include "foundation/res.h"
#include "foundation/util.h"
#include "imaging/imgmapped.h"
#include "imaging/imgscreen.h"
#include "platform/framework/msgmap.h"
#include "platform/system/files.h"
#include "platform/system/globalmem.h"
#include "platform/system/profile.h"
#include "platform/window/commctrl.h"
#include "udx/udximage.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Request flags the dialog uses beyond the shared ones.
constexpr DWORD kQueryFlags = FLT_REQ_NO_RASTER_DIALOG;
constexpr DWORD kLinkOptionFlag = 0x1000000; // the filter allows attaching the file name
constexpr DWORD kTypeListCategories = FLT_CAT_IMPORT_LIST | FLT_CAT_EXPORT;
// The crop dialog's own request: no rasterise dialog, a raster rendering.
constexpr DWORD kCropFlags = FLT_REQ_NO_RASTER_DIALOG | FLT_REQ_RASTERISE;

constexpr int kPreviewSize = 96;
constexpr size_t kPathBytes = MAX_PATH;
constexpr size_t kSeveralPathBytes = 5200;
constexpr int kTitleBytes = 256;

// A control shows when the dialog does: its own visible style, whatever its parents' state (the
// dialog is laid out before it is first shown).
bool shown(HWND hControl)
{
    return hControl && (::GetWindowLongPtr(hControl, GWL_STYLE) & WS_VISIBLE) != 0;
}

std::string loadString(UINT id)
{
    LPCSTR text = ResLoadString(id);
    return text ? text : "";
}

// The colour text of the size line.
std::string colourText(const FilterRequest& query)
{
    switch (query.sourceBitsPerPixel) {
    case 1: return loadString(IDS_FLT_COLOURS_1);
    case 4: return loadString(IDS_FLT_COLOURS_4);
    case 8:
        if (!query.palette || query.paletteCount <= 0) return "";
        return loadString(FltMgrIsGreyPalette(&query) ? IDS_FLT_COLOURS_GREY : IDS_FLT_COLOURS_8);
    case 16:
    case 24: return loadString(IDS_FLT_COLOURS_24);
    case 32: return loadString(IDS_FLT_COLOURS_32);
    default: return loadString(IDS_FLT_COLOURS_OTHER);
    }
}

// The outer dialog's procedure while ours runs: the Escape that stopped a preview must not
// close the dialog, so the IDCANCEL that follows it is swallowed.
LRESULT CALLBACK outerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
WNDPROC g_outerProc = nullptr;

LRESULT CALLBACK outerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    FilterDialogGlobals& g = FilterFileDialogShared();
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && g.bCancelled) {
        g.bCancelled = false;
        return 0;
    }
    return CallWindowProc(g_outerProc, hWnd, message, wParam, lParam);
}

} // namespace

FilterDialogGlobals& FilterFileDialogShared()
{
    static FilterDialogGlobals state;
    return state;
}

bool FilterNamesFile(const std::string& path)
{
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributes(path.c_str());
    return attributes != FILE_ATTRIBUTE_DIRECTORY && attributes != FILE_ATTRIBUTE_SYSTEM;
}

void FilterCloseQuiet(FilterRequest& request)
{
    // A failing close leaves a text of its own in place of the one the request holds.
    FltMgrFreeErrorText(&request);
    (void)FltMgrCloseSource(&request);
    FltMgrFreeErrorText(&request);
}

bool FilterReopen(FilterRequest& request)
{
    FilterCloseQuiet(request);
    if (FltMgrOpenSource(&request)) return true;
    FilterCloseQuiet(request);
    return false;
}

BEGIN_MESSAGE_MAP(CFilterFileDialog, CFileDialog)
    ON_BN_CLICKED(IDC_FLT_DETAILS, OnDetails)
    ON_BN_CLICKED(IDC_FLT_PREVIEW_CHECK, OnPreviewCheck)
    ON_BN_CLICKED(IDC_FLT_INFO_BUTTON, OnFilterInfo)
    ON_BN_CLICKED(IDC_FLT_OK, OnOwnOK)
    ON_BN_CLICKED(IDC_FLT_CANCEL, OnOwnCancel)
    ON_BN_CLICKED(IDC_FLT_LENGTH, OnLengthOption)
    ON_WM_HSCROLL()
    ON_WM_DRAWITEM()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CFilterFileDialog::CFilterFileDialog(FilterDialogState* pState, FilterRequest* pRequest, UINT nIDTemplate,
                                     CWnd* pParentWnd)
    : CFileDialog(TRUE, nullptr, nullptr, 0x46, nullptr, pParentWnd),
      m_pState(pState),
      m_pRequest(pRequest),
      m_nTemplate(nIDTemplate)
{
    FilterFileDialogShared().bCancelled = false;
    m_pRequest->services = FltMgrGetServiceTable();
    const DWORD options = m_pState->options;
    m_nModeCount = options & FILTER_DLG_FOUR_MODES ? 4 : 3;
    if (m_pRequest->iniFileName && *m_pRequest->iniFileName) m_strSection = loadString(IDS_FLT_SECTION);

    m_ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_PATHMUSTEXIST |
                  OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_LONGNAMES;
    if (options & FILTER_DLG_SEVERAL_FILES) m_ofn.Flags |= OFN_ALLOWMULTISELECT;
    if (m_pState->title[0] == '\0') {
        const std::string title = loadString(IDS_FLT_TITLE);
        strncpy(m_pState->title, title.c_str(), kTitleBytes);
    }
    m_strTitle = m_pState->title;
    m_ofn.lpstrTitle = m_strTitle.c_str();
    // The list's texts end in NULs and the list in one more.
    const char* list = FltMgrImportTypeList(nullptr, nullptr);
    size_t length = 0;
    while (list[length] != '\0') length += strlen(list + length) + 1;
    m_strFilterList.assign(list, length + 1);
    m_ofn.lpstrFilter = m_strFilterList.c_str();
    m_ofn.nFilterIndex = FltMgrGetImportTypeIndex();
    m_strPathBuffer.assign(options & FILTER_DLG_SEVERAL_FILES ? kSeveralPathBytes : kPathBytes, '\0');
    m_ofn.lpstrFile = m_strPathBuffer.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_strPathBuffer.size());
    m_ofn.lpstrFileTitle = nullptr;
    m_ofn.nMaxFileTitle = 0;

    // The initial folder: the caller's, else the one remembered in the profile, else the
    // folder of the last import of this run.
    const char* lastSlash = strrchr(m_pState->folder + (m_pState->folder[0] ? 1 : 0), '\\');
    if (m_pState->folder[0] && lastSlash) {
        m_strInitialFolder.assign(m_pState->folder, static_cast<size_t>(lastSlash - m_pState->folder) + 1);
    } else if (!m_strSection.empty()) {
        char folder[kPathBytes] = {};
        GetPrivateProfileString(m_strSection.c_str(), loadString(IDS_FLT_KEY_FOLDER).c_str(), "\\", folder,
                                sizeof folder, m_pRequest->iniFileName);
        m_strInitialFolder = folder;
    } else {
        m_strInitialFolder = FltMgrGetImportFolder();
    }
    m_ofn.lpstrInitialDir = m_strInitialFolder.empty() ? nullptr : m_strInitialFolder.c_str();
}

CFilterFileDialog::~CFilterFileDialog()
{
    destroyPreview();
    if (FilterFileDialogShared().pDialog == this) FilterFileDialogShared().pDialog = nullptr;
}

INT_PTR CFilterFileDialog::DoModal()
{
    FilterDialogGlobals& g = FilterFileDialogShared();
    g.pDialog = this;
    m_ofn.hwndOwner = m_pRequest->parentWindow;
    if (m_pParentWnd) m_ofn.hwndOwner = m_pParentWnd->GetSafeHwnd();
    m_ofn.hInstance = ResGetResourceInstance();
    m_ofn.lpTemplateName = MAKEINTRESOURCE(m_nTemplate);
    m_ofn.lpfnHook = HookProc;
    const BOOL bChosen = ::GetOpenFileName(&m_ofn);
    if (!bChosen) m_nResult = 0;
    closing();
    g.pDialog = nullptr;
    return m_nResult ? IDOK : IDCANCEL;
}

UINT_PTR CALLBACK CFilterFileDialog::HookProc(HWND hChild, UINT message, WPARAM wParam, LPARAM lParam)
{
    FilterDialogGlobals& g = FilterFileDialogShared();
    CFilterFileDialog* pDialog = g.pDialog;
    if (!pDialog) return FALSE;
    if (message == WM_INITDIALOG) {
        g.hTemplateChild = hChild;
        pDialog->Attach(hChild);
        // The focus stays with the file dialog, which gives it to the name field.
        pDialog->OnInitDialog();
        return FALSE;
    }
    if (hChild != pDialog->m_hWnd) return FALSE;
    if (message == WM_NCDESTROY) {
        pDialog->Detach();
        g.hTemplateChild = nullptr;
        return FALSE;
    }
    LRESULT result = 0;
    if (!pDialog->OnWndMsg(message, wParam, lParam, &result)) return FALSE;
    if (::IsWindow(hChild)) ::SetWindowLongPtr(hChild, DWLP_MSGRESULT, result);
    return TRUE;
}

// ---- controls of the child dialog ------------------------------------------------------------

HWND CFilterFileDialog::item(int nID) const { return m_hWnd ? ::GetDlgItem(m_hWnd, nID) : nullptr; }

void CFilterFileDialog::show(int nID, bool bShow) const
{
    if (HWND h = item(nID)) ::ShowWindow(h, bShow ? SW_SHOWNA : SW_HIDE);
}

void CFilterFileDialog::enable(int nID, bool bEnable) const
{
    if (HWND h = item(nID)) ::EnableWindow(h, bEnable);
}

void CFilterFileDialog::setText(int nID, const char* text) const
{
    if (HWND h = item(nID)) ::SetWindowText(h, text);
}

bool CFilterFileDialog::checked(int nID) const
{
    return item(nID) && ::IsDlgButtonChecked(m_hWnd, nID) == BST_CHECKED;
}

void CFilterFileDialog::selectMode(int nMode) const
{
    if (HWND h = item(IDC_FLT_MODE)) ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(nMode), 0);
}

LONG CFilterFileDialog::profileInt(UINT nKey, LONG nDefault) const
{
    if (m_strSection.empty()) return nDefault;
    return static_cast<LONG>(GetPrivateProfileInt(m_strSection.c_str(), loadString(nKey).c_str(), nDefault,
                                                  m_pRequest->iniFileName));
}

void CFilterFileDialog::writeProfileInt(UINT nKey, LONG nValue) const
{
    if (m_strSection.empty()) return;
    char text[16];
    snprintf(text, sizeof text, "%d", static_cast<int>(nValue));
    WritePrivateProfileString(m_strSection.c_str(), loadString(nKey).c_str(), text, m_pRequest->iniFileName);
}

// ---- set-up ----------------------------------------------------------------------------------

BOOL CFilterFileDialog::OnInitDialog()
{
    CFileDialog::OnInitDialog();
    m_pState->built = 1;
    FilterDialogGlobals& g = FilterFileDialogShared();
    m_hOuter = ::GetParent(m_hWnd);
    g.hOuter = m_hOuter;
    g_outerProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(m_hOuter, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(outerProc)));
    m_pfnOuterProc = g_outerProc;

    if (HWND hMode = item(IDC_FLT_MODE)) {
        for (LONG i = 0; i < m_nModeCount; ++i)
            ::SendMessage(hMode, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(loadString(IDS_FLT_MODE_FIRST + i).c_str()));
        m_nMode = profileInt(IDS_FLT_KEY_MODE, 0);
        if (m_nMode < 0 || m_nMode >= m_nModeCount) m_nMode = FILTER_MODE_WHOLE;
        selectMode(m_nMode);
    }
    for (int nID : {IDC_FLT_THIS_PAGE, IDC_FLT_RECENT}) show(nID, false);
    for (int nID : {IDOK, IDCANCEL}) ::ShowWindow(::GetDlgItem(m_hOuter, nID), SW_HIDE);
    show(IDC_FLT_PROGRESS_PLACE, false);

    m_bPreviewWanted = profileInt(IDS_FLT_KEY_PREVIEW, item(IDC_FLT_MODE) ? m_nMode : 0) != 0;
    ::CheckDlgButton(m_hWnd, IDC_FLT_PREVIEW_CHECK, m_bPreviewWanted ? BST_CHECKED : BST_UNCHECKED);
    m_bDetailsShown = profileInt(IDS_FLT_KEY_DETAILS, 1) != 0;
    ::CheckDlgButton(m_hWnd, IDC_FLT_NO_OPTIONS, profileInt(IDS_FLT_KEY_NO_OPTIONS, 0) ? BST_CHECKED : BST_UNCHECKED);

    show(IDC_FLT_PAGE_BAR, false);
    // The preview area: a square of kPreviewSize pixels at the child's top left corner, one
    // frame width in.
    if (HWND hPreview = item(IDC_FLT_PREVIEW)) {
        RECT rc{0, 0, kPreviewSize, kPreviewSize};
        ::AdjustWindowRectEx(&rc, static_cast<DWORD>(::GetWindowLongPtr(hPreview, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(::GetWindowLongPtr(hPreview, GWL_EXSTYLE)));
        const int x = ::GetSystemMetrics(SM_CXFRAME), y = ::GetSystemMetrics(SM_CYFRAME);
        ::MoveWindow(hPreview, x, y, rc.right - rc.left, rc.bottom - rc.top, FALSE);
    }

    const DWORD options = m_pState->options;
    if (options & FILTER_DLG_NO_MODES) {
        selectMode(FILTER_MODE_WHOLE);
        m_nMode = FILTER_MODE_WHOLE;
        show(IDC_FLT_MODE, false);
    }
    if (options & FILTER_DLG_IMPORT_CAPTION) setText(IDC_FLT_OK, loadString(IDS_FLT_OK_CAPTION).c_str());
    if (options & FILTER_DLG_LINK_OPTION)
        enable(IDC_FLT_LINK, (m_pRequest->flags & kLinkOptionFlag) != 0);
    else
        show(IDC_FLT_LINK, false);
    if (options & FILTER_DLG_LENGTH) {
        static const UnitType kLengthUnits[] = {UNIT_INCH, UNIT_MILLIMETRE, UNIT_NONE};
        (void)NbxSetup(m_hWnd, IDC_FLT_LENGTH_BOX, 0, 0, 0, IDC_FLT_LENGTH_UNITS, nullptr);
        (void)NbxSetRange(m_hWnd, IDC_FLT_LENGTH_BOX, 0.0, 1.0, 0.0, kLengthUnits, UNIT_INCH, 0.0, 0.01, UNIT_INCH);
        NbxSetPrecision(m_hWnd, IDC_FLT_LENGTH_BOX, 3);
        NbxEnable(m_hWnd, IDC_FLT_LENGTH_BOX, FALSE);
        enable(IDC_FLT_LENGTH, false);
        enable(IDC_FLT_LENGTH_UNITS, false);
    } else {
        for (int nID : {IDC_FLT_LENGTH, IDC_FLT_LENGTH_UNITS, IDC_FLT_LENGTH_BOX}) show(nID, false);
    }
    if (options & FILTER_DLG_PLACEMENT) {
        const LONG placement = profileInt(IDS_FLT_KEY_PLACEMENT, 1);
        const int nChecked = placement == 0 ? IDC_FLT_PLACE_NEW : placement == 2 ? IDC_FLT_PLACE_PAGE : IDC_FLT_PLACE_SLIDE;
        ::CheckRadioButton(m_hWnd, IDC_FLT_PLACE_NEW, IDC_FLT_PLACE_PAGE, nChecked);
    } else {
        for (int nID : {IDC_FLT_PLACE_GROUP, IDC_FLT_PLACE_NEW, IDC_FLT_PLACE_SLIDE, IDC_FLT_PLACE_PAGE})
            show(nID, false);
    }
    return TRUE;
}

// Lays the dialog out in the remembered details state (two toggles leave it as it was), puts
// the focus into the name field and centres the dialog.
void CFilterFileDialog::firstShow()
{
    if (!m_bFirstShow) return;
    toggleDetails();
    toggleDetails();
    ::SetFocus(::GetDlgItem(m_hOuter, IDC_FILE_NAME));
    m_nDetectedType = typeFromList();
    CWnd::FromHandle(m_hOuter)->CenterWindow();
    m_bFirstShow = FALSE;
}

void CFilterFileDialog::OnDetails() { toggleDetails(); }

void CFilterFileDialog::toggleDetails()
{
    static const int kDetailControls[] = {IDC_FLT_SIZE_LINE, IDC_FLT_SIZE_LABEL, IDC_FLT_FORMAT_LINE,
                                          IDC_FLT_FORMAT_LABEL};
    RECT rcWindow{};
    ::GetWindowRect(m_hOuter, &rcWindow);
    ::SetFocus(::GetDlgItem(m_hOuter, IDC_FILE_LIST));
    LONG bottom = rcWindow.bottom;
    // The button's caption tells the state the toggle leaves.
    if (m_bDetailsShown) {
        setText(IDC_FLT_DETAILS, loadString(IDS_FLT_DETAILS_HIDDEN).c_str());
        for (int nID : kDetailControls) show(nID, false);
        RECT rc{};
        if (HWND h = item(IDC_FLT_DETAILS)) {
            ::GetWindowRect(h, &rc);
            bottom = rc.bottom + 10;
        }
    } else {
        for (int nID : kDetailControls) show(nID, true);
        // Every child that shows counts: the lowest bottom edge of them ends the dialog.
        LONG lowest = 0;
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            const bool bVisible = shown(h);
            ::ShowWindow(h, SW_SHOWNA);
            RECT rc{};
            ::GetWindowRect(h, &rc);
            if (!bVisible)
                ::ShowWindow(h, SW_HIDE);
            else if (rc.bottom > lowest)
                lowest = rc.bottom;
        }
        if (lowest) bottom = lowest + 10;
        setText(IDC_FLT_DETAILS, loadString(IDS_FLT_DETAILS_SHOWN).c_str());
    }
    m_bDetailsShown = !m_bDetailsShown;
    ::SetWindowPos(m_hOuter, nullptr, 0, 0, rcWindow.right - rcWindow.left, bottom - rcWindow.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- notifications of the file dialog --------------------------------------------------------

BOOL CFilterFileDialog::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    const auto* pNotify = reinterpret_cast<const OFNOTIFY*>(lParam);
    m_nResult = 0;
    *pResult = 0;
    switch (pNotify->hdr.code) {
    case CDN_INITDONE: firstShow(); break;
    case CDN_SELCHANGE: onSelectionChange(); break;
    case CDN_FOLDERCHANGE: onFolderChange(); break;
    case CDN_TYPECHANGE: m_nDetectedType = typeFromList(); break;
    case CDN_FILEOK: onFileOK(); break;
    default: break;
    }
    return TRUE;
}

LONG CFilterFileDialog::typeFromList() const
{
    const DWORD index = m_ofn.nFilterIndex ? m_ofn.nFilterIndex : 1;
    const char* text = m_strFilterList.c_str();
    const char* end = text + m_strFilterList.size();
    for (DWORD i = 0; i < 2 * (index - 1) && text < end && *text; ++i) text += strlen(text) + 1;
    LONG typeId = 0;
    if (text < end && *text) (void)FltMgrTypeIdByName("", text, &typeId, kTypeListCategories);
    return typeId;
}

void CFilterFileDialog::onSelectionChange()
{
    char path[kPathBytes] = {};
    const LRESULT length = ::SendMessage(m_hOuter, CDM_GETFILEPATH, sizeof path, reinterpret_cast<LPARAM>(path));
    if (length <= 0 || length > static_cast<LRESULT>(sizeof path)) path[0] = '\0';
    if (m_strCurrentPath == path) return;
    setText(IDC_FLT_INFO_TEXT, "");
    if (HWND h = item(IDC_FLT_PREVIEW)) ::InvalidateRect(h, nullptr, TRUE);
    if (strchr(path, '"')) {
        // Several files: nothing to describe or preview, and no import mode.
        m_strCurrentPath.clear();
        ::CheckDlgButton(m_hWnd, IDC_FLT_PREVIEW_CHECK, BST_UNCHECKED);
        enable(IDC_FLT_PREVIEW_CHECK, false);
        m_bPreviewWanted = FALSE;
        selectMode(FILTER_MODE_WHOLE);
        enable(IDC_FLT_MODE, false);
        ::SetFocus(::GetDlgItem(m_hOuter, IDC_FILE_LIST));
        fillInformation();
    } else {
        m_strCurrentPath = path;
        enable(IDC_FLT_PREVIEW_CHECK, true);
        enable(IDC_FLT_MODE, true);
        if (FilterNamesFile(m_strCurrentPath)) {
            m_nDetectedType = typeFromList();
            fillInformation();
        }
    }
    FilterUpdatePreview();
}

void CFilterFileDialog::onFolderChange()
{
    setText(IDC_FLT_INFO_TEXT, "");
    m_strCurrentPath.clear();
    FilterUpdatePreview();
    if (HWND h = item(IDC_FLT_PREVIEW)) ::InvalidateRect(h, nullptr, TRUE);
}

void CFilterFileDialog::fillInformation()
{
    setText(IDC_FLT_SIZE_LINE, "");
    setText(IDC_FLT_FORMAT_LINE, "");
    show(IDC_FLT_THIS_PAGE, false);
    if (HWND hBar = item(IDC_FLT_PAGE_BAR)) {
        ::SetScrollPos(hBar, SB_CTL, 0, TRUE);
        ::ShowWindow(hBar, SW_HIDE);
    }
    if (m_strCurrentPath.empty()) return;
    FilterRequest query{};
    query.size = FILTER_REQUEST_SIZE;
    query.flags = kQueryFlags;
    query.typeId = m_nDetectedType;
    query.fileName = m_strCurrentPath.c_str();
    if (!FltMgrOpenSource(&query)) {
        FilterCloseQuiet(query);
        enable(IDC_FLT_PREVIEW_CHECK, false);
        selectMode(FILTER_MODE_WHOLE);
        enable(IDC_FLT_MODE, false);
        return;
    }
    m_nDetectedType = query.typeId;
    enable(IDC_FLT_MODE, true);
    enable(IDC_FLT_PREVIEW_CHECK, true);
    if (query.typeId == FLT_TYPE_PAGE_DESCRIPTION) {
        selectMode(FILTER_MODE_WHOLE);
        enable(IDC_FLT_MODE, false);
    }
    enable(IDC_FLT_LINK, (query.flags & kLinkOptionFlag) != 0);
    FilterDescriptor descriptor{};
    (void)FltMgrGetDescriptor(query.typeId, &descriptor);
    if (query.typeId == FLT_TYPE_VIDEO) {
        show(IDC_FLT_THIS_PAGE, true);
        if (query.pageCount > 1) FilterSetUpPageBar(query.pageCount);
    }
    if (query.pageCount < 2) {
        show(IDC_FLT_PAGE_BAR, false);
    } else if (descriptor.categories & FLT_CAT_RASTER && FltMgrQueryPages(&query) &&
               query.reportFlags & FLT_REPORT_PAGES) {
        FilterSetUpPageBar(query.pageCount);
    }
    if (m_pState->options & FILTER_DLG_LENGTH) {
        enable(IDC_FLT_LENGTH, (descriptor.categories & FLT_CAT_VECTOR) != 0);
        NbxEnable(m_hWnd, IDC_FLT_LENGTH_BOX, FALSE);
        enable(IDC_FLT_LENGTH_UNITS, false);
    }
    if (descriptor.categories & FLT_CAT_VECTOR) {
        // A vector picture chosen in the list comes in whole, as shapes: the mode list stays at
        // Whole, greyed, until a picture of another kind is chosen.
        memcpy(m_pRequest->bounds, query.bounds, sizeof query.bounds);
        selectMode(FILTER_MODE_WHOLE);
        enable(IDC_FLT_MODE, false);
        const LONG t = query.typeId;
        if (t != FLT_TYPE_MULTI_FRAME && t != FLT_TYPE_OWN_EXCHANGE && t != FLT_TYPE_OWN_DRAWING_A && t != FLT_TYPE_OWN_DRAWING_B)
            enable(IDC_FLT_PREVIEW_CHECK, false);
    }
    setText(IDC_FLT_INFO_TEXT, query.infoText ? query.infoText : "");
    std::string line = std::string(descriptor.filterName ? descriptor.filterName : "") + " " +
                       (query.formatText ? query.formatText : "");
    setText(IDC_FLT_FORMAT_LINE, line.c_str());
    if (query.width != 0 && query.height != 0) {
        char size[64];
        snprintf(size, sizeof size, "%d X %d ", static_cast<int>(query.width), static_cast<int>(query.height));
        line = size + colourText(query);
        setText(IDC_FLT_SIZE_LINE, line.c_str());
    }
    FilterCloseQuiet(query);
}

void CFilterFileDialog::onFileOK()
{
    writeProfileInt(IDS_FLT_KEY_DETAILS, m_bDetailsShown);
    const bool bNoOptions = checked(IDC_FLT_NO_OPTIONS);
    if (bNoOptions) m_pRequest->flags |= FLT_REQ_NO_RASTER_DIALOG;
    writeProfileInt(IDS_FLT_KEY_NO_OPTIONS, bNoOptions);
    writeProfileInt(IDS_FLT_KEY_PREVIEW, checked(IDC_FLT_PREVIEW_CHECK));
    char folder[kPathBytes] = {};
    const LRESULT length = ::SendMessage(m_hOuter, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
    if (length > 0 && length <= static_cast<LRESULT>(sizeof folder)) {
        m_strInitialFolder = folder;
        if (!m_strSection.empty())
            WritePrivateProfileString(m_strSection.c_str(), loadString(IDS_FLT_KEY_FOLDER).c_str(), folder,
                                      m_pRequest->iniFileName);
    }
    const LRESULT mode = item(IDC_FLT_MODE) ? ::SendMessage(item(IDC_FLT_MODE), CB_GETCURSEL, 0, 0) : CB_ERR;
    m_nMode = mode == CB_ERR ? FILTER_MODE_WHOLE : static_cast<LONG>(mode);
    writeProfileInt(IDS_FLT_KEY_MODE, m_nMode);
    if (HWND h = item(IDC_FLT_LINK); h && ::IsWindowEnabled(h) && checked(IDC_FLT_LINK))
        m_pRequest->flags |= FLT_REQ_ATTACH_NAME;
    if (item(IDC_FLT_PLACE_GROUP)) {
        m_pState->placement = checked(IDC_FLT_PLACE_NEW) ? 0 : checked(IDC_FLT_PLACE_PAGE) ? 2 : 1;
        writeProfileInt(IDS_FLT_KEY_PLACEMENT, m_pState->placement);
    }
    HWND hBar = item(IDC_FLT_PAGE_BAR);
    const LONG position = hBar ? ::GetScrollPos(hBar, SB_CTL) : 0;
    if (shown(hBar)) m_pRequest->pageNumber = position + 1;
    if (HWND h = item(IDC_FLT_THIS_PAGE); shown(h))
        m_pRequest->pageNumber = checked(IDC_FLT_THIS_PAGE) ? position + 1 : 0;
    if (HWND h = item(IDC_FLT_LENGTH)) {
        m_pState->length = 0.0;
        m_pState->lengthUnit = 0;
        if (::IsWindowEnabled(h) && checked(IDC_FLT_LENGTH)) {
            const LRESULT unit = ::SendMessage(item(IDC_FLT_LENGTH_UNITS), CB_GETCURSEL, 0, 0);
            m_pState->lengthUnit = unit == 0 ? 1 : 2;
            m_pState->length =
                NbxGetValue(m_hWnd, IDC_FLT_LENGTH_BOX, m_pState->lengthUnit == 1 ? UNIT_INCH : UNIT_MILLIMETRE);
        }
    }
    m_nResult = 1;
}

// ---- own buttons -----------------------------------------------------------------------------

void CFilterFileDialog::OnOwnOK()
{
    m_nResult = 1;
    ::SendMessage(m_hOuter, WM_COMMAND, IDOK, 0);
}

void CFilterFileDialog::OnOwnCancel()
{
    m_nResult = 0;
    ::SendMessage(m_hOuter, WM_COMMAND, IDCANCEL, 0);
}

void CFilterFileDialog::OnLengthOption()
{
    const bool bOn = checked(IDC_FLT_LENGTH);
    NbxEnable(m_hWnd, IDC_FLT_LENGTH_BOX, bOn);
    enable(IDC_FLT_LENGTH_UNITS, bOn);
}

void CFilterFileDialog::OnFilterInfo()
{
    LONG typeId = typeFromList();
    if (typeId == 0 && FilterNamesFile(m_strCurrentPath)) {
        FilterRequest query{};
        query.size = FILTER_REQUEST_SIZE;
        query.flags = kQueryFlags;
        query.fileName = m_strCurrentPath.c_str();
        if (FltMgrOpenSource(&query)) typeId = query.typeId;
        FilterCloseQuiet(query);
    }
    CFilterInfoDialog dialog(typeId, this);
    dialog.DoModal();
}

// ---- closing ---------------------------------------------------------------------------------

void CFilterFileDialog::OnDestroy()
{
    FilterDialogGlobals& g = FilterFileDialogShared();
    g.bCancelled = false;
    g.hOuter = nullptr;
    destroyProgress();
    destroyPreview();
    if (m_pfnOuterProc && ::IsWindow(m_hOuter))
        ::SetWindowLongPtr(m_hOuter, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnOuterProc));
    m_pfnOuterProc = nullptr;
    CFileDialog::OnDestroy();
}

void CFilterFileDialog::closing()
{
    if (!m_nResult) {
        m_pRequest->errorCode = FLT_ERR_CANCELLED;
        return;
    }
    m_pState->fileOffset = m_ofn.nFileOffset;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, m_strPathBuffer.size());
    auto* name = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!name) {
        if (block) GlobalFree(block);
        m_nResult = 0;
        m_pRequest->errorCode = FLT_ERR_MEMORY;
        return;
    }
    memcpy(name, m_strPathBuffer.data(), m_strPathBuffer.size());
    m_pRequest->fileName = name;
    m_pRequest->typeId = m_nDetectedType;
    FltMgrSetImportTypeIndex(m_ofn.nFilterIndex);
    const size_t folderLength = m_ofn.nFileOffset > 0 ? m_ofn.nFileOffset - 1u : 0u;
    FltMgrSetImportFolder(std::string(m_strPathBuffer.c_str(), std::min(folderLength, strlen(m_strPathBuffer.c_str()))).c_str());
    FilterDescriptor descriptor{};
    const bool bVector = FltMgrGetDescriptor(m_nDetectedType, &descriptor) && descriptor.categories & FLT_CAT_VECTOR;
    if (m_nMode == FILTER_MODE_CROP) {
        // A vector picture is marked in the bitmap it becomes (the crop dialog rasterises it).
        cropAfterClosing();
    } else if (bVector) {
        // Resample rasterises at the import's opening.
        if (m_nMode == FILTER_MODE_RESAMPLE) {
            m_pRequest->flags |= FLT_REQ_RASTERISE;
            m_pState->modeDone = FILTER_MODE_RESAMPLE;
        }
    } else if (m_nMode == FILTER_MODE_RESAMPLE) {
        resampleAfterClosing();
    }
    else if (m_nMode == FILTER_MODE_THREE) m_pState->modeDone = FILTER_MODE_THREE;
}

// The crop dialog on a request of its own for the chosen file; OK gives the request the crop
// in bounds. A vector picture, which the crop dialog shows rasterised, is imported rasterised
// too (at the size the rasterise dialog gave the crop dialog, which it remembers), and the crop
// counts that bitmap's pixels.
void CFilterFileDialog::cropAfterClosing()
{
    FilterRequest crop{};
    crop.size = FILTER_REQUEST_SIZE;
    crop.fileName = m_pRequest->fileName;
    crop.typeId = m_pRequest->typeId;
    crop.iniFileName = m_pRequest->iniFileName;
    crop.flags = kCropFlags;
    crop.pageCount = m_pRequest->pageCount;
    crop.pageNumber = m_pRequest->pageNumber;
    crop.services = m_pRequest->services;
    crop.parentWindow = m_pRequest->parentWindow;
    HWND hBar = item(IDC_FLT_PAGE_BAR);
    if (crop.typeId == FLT_TYPE_VIDEO && hBar) crop.pageNumber = ::GetScrollPos(hBar, SB_CTL) + 1;
    CImportCropDialog dialog(&crop, m_pParentWnd);
    if (dialog.DoModal() == IDOK) {
        memcpy(m_pRequest->bounds, crop.bounds, sizeof crop.bounds);
        m_pRequest->flags |= FLT_REQ_NO_RASTER_DIALOG;
        FilterDescriptor descriptor{};
        if (FltMgrGetDescriptor(crop.typeId, &descriptor) && descriptor.categories & FLT_CAT_VECTOR)
            m_pRequest->flags |= FLT_REQ_RASTERISE;
    } else {
        m_nResult = 0;
        m_pRequest->errorCode = FLT_ERR_CANCELLED;
    }
    FltMgrFreeErrorText(&crop);
    m_pState->modeDone = FILTER_MODE_CROP;
}

// The resample dialog on the chosen file opened as a query; the request receives the new size
// in bounds and the new resolutions, to be taken as given.
void CFilterFileDialog::resampleAfterClosing()
{
    FilterRequest query{};
    query.size = FILTER_REQUEST_SIZE;
    query.fileName = m_pRequest->fileName;
    query.typeId = m_pRequest->typeId;
    query.parentWindow = m_pRequest->parentWindow;
    if (!FltMgrOpenSource(&query)) {
        m_pRequest->errorCode = query.errorCode;
        m_pRequest->flags |= FLT_REQ_NO_RASTER_DIALOG;
        FilterCloseQuiet(query);
        m_nResult = 0;
        return;
    }
    query.flags = FLT_REQ_NO_RASTER_DIALOG;
    m_pRequest->flags |= FLT_REQ_NO_RASTER_DIALOG;
    CImportResampleDialog dialog(&query, m_pParentWnd);
    if (dialog.DoModal() != IDOK) {
        m_nResult = 0;
        m_pRequest->errorCode = FLT_ERR_CANCELLED;
    }
    memcpy(m_pRequest->bounds, query.bounds, sizeof query.bounds);
    m_pRequest->xResolution = query.xResolution;
    m_pRequest->yResolution = query.yResolution;
    m_pRequest->flags |= FLT_REQ_BOUNDS_AS_GIVEN;
    FilterCloseQuiet(query);
    m_pState->modeDone = FILTER_MODE_RESAMPLE;
}

// ---- the information dialog ------------------------------------------------------------------

CFilterInfoDialog::CFilterInfoDialog(LONG nTypeId, CWnd* pParentWnd)
    : CDialog(IDD_FILTER_INFO, pParentWnd), m_nTypeId(nTypeId)
{
}

BOOL CFilterInfoDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    FilterDescriptor descriptor{};
    if (m_nTypeId != 0 && FltMgrGetDescriptor(m_nTypeId, &descriptor)) {
        SetDlgItemText(IDC_FLT_DETAIL1, descriptor.detailText1);
        SetDlgItemText(IDC_FLT_DETAIL2, descriptor.detailText2);
        SetDlgItemText(IDC_FLT_DETAIL3, descriptor.detailText3);
        SetDlgItemText(IDC_FLT_DETAIL4, descriptor.detailText4);
    }
    return TRUE;
}

// ---- the entry -------------------------------------------------------------------------------

LONG FltMgrSelectFile(FilterRequest* request, HWND owner, FilterDialogState* state)
{
    if (!request || !state) return 0;
    if (!request->iniFileName) request->iniFileName = FltMgrGetProfileFile();
    HWND hOwner = owner ? owner : request->parentWindow;
    const UINT nTemplate = UtlIsWindows4() ? IDD_FILTER_FILE : IDD_FILTER_FILE_OLD;
    auto dialog = std::make_unique<CFilterFileDialog>(state, request, nTemplate, hOwner ? CWnd::FromHandle(hOwner) : nullptr);
    dialog->DoModal();
    return dialog->GetResult();
}
