// PrintDlg's set-up form: a modal dialog with the printers of the printing layer, the paper
// sizes of the printer chosen and the orientation, which answers in a device mode and names.
#include "platform/window/commdlg_internal.h"

#include "platform/gdi/print.h"
#include "platform/system/globalmem.h"
#include "platform/window/window.h"

#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

struct SetupDialog {
    LPPRINTDLG pd = nullptr;
    std::string device; // the printer shown first
    DEVMODE mode{};     // its orientation and paper, when the caller gave them
    bool haveMode = false;
};

struct Printer {
    std::string name;
    std::string port;
};

std::vector<Printer> printers()
{
    std::vector<Printer> list;
    DWORD needed = 0, count = 0;
    EnumPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 5, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed + 1);
    if (needed == 0 || !EnumPrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 5, buffer.data(),
                                     needed, &needed, &count))
        return list;
    const auto* info = reinterpret_cast<const PRINTER_INFO_5*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        list.push_back(Printer{info[i].pPrinterName ? info[i].pPrinterName : "", info[i].pPortName ? info[i].pPortName : ""});
    return list;
}

std::string defaultPrinter()
{
    DWORD size = 0;
    GetDefaultPrinter(nullptr, &size);
    std::string name(size, '\0');
    if (size == 0 || !GetDefaultPrinter(name.data(), &size))
        return std::string();
    name.resize(size > 0 ? size - 1 : 0);
    return name;
}

// The printer's default device mode; false when the printing layer does not know it.
bool printerDefaults(const std::string& device, DEVMODE* mode)
{
    std::string name = device;
    return DocumentProperties(nullptr, nullptr, name.data(), mode, nullptr, DM_OUT_BUFFER) == IDOK;
}

std::string chosenPrinter(HWND dlg)
{
    return CdlgItemText(dlg, IDC_PRINT_NAME);
}

// Fills the paper list with the printer's sizes and selects `paper` (the first without it).
void fillPapers(HWND dlg, const std::string& device, short paper)
{
    SendDlgItemMessage(dlg, IDC_PRINT_PAPER, CB_RESETCONTENT, 0, 0);
    const int count = DeviceCapabilities(device.c_str(), nullptr, DC_PAPERS, nullptr, nullptr);
    if (count <= 0)
        return;
    std::vector<WORD> codes(static_cast<size_t>(count));
    std::vector<char> names(static_cast<size_t>(count) * 64 + 1, '\0');
    DeviceCapabilities(device.c_str(), nullptr, DC_PAPERS, reinterpret_cast<LPSTR>(codes.data()), nullptr);
    DeviceCapabilities(device.c_str(), nullptr, DC_PAPERNAMES, names.data(), nullptr);
    int selected = 0;
    for (int i = 0; i < count; ++i) {
        std::string name(&names[static_cast<size_t>(i) * 64], strnlen(&names[static_cast<size_t>(i) * 64], 64));
        const LRESULT at = SendDlgItemMessage(dlg, IDC_PRINT_PAPER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendDlgItemMessage(dlg, IDC_PRINT_PAPER, CB_SETITEMDATA, static_cast<WPARAM>(at), codes[static_cast<size_t>(i)]);
        if (codes[static_cast<size_t>(i)] == static_cast<WORD>(paper))
            selected = static_cast<int>(at);
    }
    SendDlgItemMessage(dlg, IDC_PRINT_PAPER, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// The paper and orientation of the printer: the caller's for the printer it named, else the
// printer's defaults.
void showPrinter(HWND dlg, const SetupDialog& st, const std::string& device)
{
    DEVMODE mode{};
    const bool known = printerDefaults(device, &mode);
    if (st.haveMode && device == st.device)
        mode = st.mode;
    fillPapers(dlg, device, known || st.haveMode ? mode.dmPaperSize : 0);
    const bool landscape = (known || st.haveMode) && mode.dmOrientation == DMORIENT_LANDSCAPE;
    CheckRadioButton(dlg, IDC_PRINT_PORTRAIT, IDC_PRINT_LANDSCAPE, landscape ? IDC_PRINT_LANDSCAPE : IDC_PRINT_PORTRAIT);
}

void initDialog(HWND dlg, SetupDialog& st)
{
    SetWindowLongPtr(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(&st));
    for (const Printer& printer : printers())
        SendDlgItemMessage(dlg, IDC_PRINT_NAME, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(printer.name.c_str()));
    LRESULT at = SendDlgItemMessage(dlg, IDC_PRINT_NAME, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(st.device.c_str()));
    SendDlgItemMessage(dlg, IDC_PRINT_NAME, CB_SETCURSEL, static_cast<WPARAM>(at == CB_ERR ? 0 : at), 0);
    showPrinter(dlg, st, chosenPrinter(dlg));
}

// A global block holding the bytes; null when memory runs out.
HGLOBAL globalCopy(const void* bytes, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    void* p = block ? GlobalLock(block) : nullptr;
    if (!p) {
        if (block)
            GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, bytes, size);
    GlobalUnlock(block);
    return block;
}

std::string portOf(const std::string& device)
{
    for (const Printer& printer : printers())
        if (printer.name == device)
            return printer.port;
    return std::string();
}

void onOk(HWND dlg, SetupDialog& st)
{
    const std::string device = chosenPrinter(dlg);
    DEVMODE mode{};
    if (device.empty() || !printerDefaults(device, &mode)) {
        EndDialog(dlg, IDCANCEL);
        return;
    }
    const LRESULT paper = SendDlgItemMessage(dlg, IDC_PRINT_PAPER, CB_GETCURSEL, 0, 0);
    if (paper != CB_ERR) {
        mode.dmPaperSize = static_cast<short>(SendDlgItemMessage(dlg, IDC_PRINT_PAPER, CB_GETITEMDATA, static_cast<WPARAM>(paper), 0));
        mode.dmFields |= DM_PAPERSIZE;
    }
    mode.dmOrientation = IsDlgButtonChecked(dlg, IDC_PRINT_LANDSCAPE) == BST_CHECKED ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    mode.dmFields |= DM_ORIENTATION;
    HGLOBAL hMode = globalCopy(&mode, sizeof mode);
    HGLOBAL hNames = PrintDlgNewDevNames(device.c_str(), portOf(device).c_str(), device == defaultPrinter());
    if (!hMode || !hNames) {
        if (hMode)
            GlobalFree(hMode);
        if (hNames)
            GlobalFree(hNames);
        EndDialog(dlg, IDCANCEL);
        return;
    }
    if (st.pd->hDevMode)
        GlobalFree(st.pd->hDevMode);
    if (st.pd->hDevNames)
        GlobalFree(st.pd->hDevNames);
    st.pd->hDevMode = hMode;
    st.pd->hDevNames = hNames;
    EndDialog(dlg, IDOK);
}

INT_PTR CALLBACK setupDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        initDialog(dlg, *reinterpret_cast<SetupDialog*>(lParam));
        return TRUE;
    }
    auto* st = reinterpret_cast<SetupDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    if (!st || msg != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: onOk(dlg, *st); return TRUE;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
    case IDC_PRINT_NAME:
        if (HIWORD(wParam) == CBN_SELCHANGE)
            showPrinter(dlg, *st, chosenPrinter(dlg));
        return TRUE;
    default: return FALSE;
    }
}

DlgTemplateWriter setupTemplate()
{
    DlgTemplateWriter t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK, 30, 23, 287, 122,
                        "Print Setup", "MS Sans Serif");
    t.Add("Button", "Printer", BS_GROUPBOX | WS_GROUP, 8, 4, 272, 36, -1);
    t.Add("Static", "&Name:", 0, 16, 20, 36, 9, -1);
    t.Add("ComboBox", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 54, 18, 218, 80, IDC_PRINT_NAME);
    t.Add("Button", "Paper", BS_GROUPBOX | WS_GROUP, 8, 46, 164, 50, -1);
    t.Add("Static", "Si&ze:", 0, 16, 64, 36, 9, -1);
    t.Add("ComboBox", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 54, 62, 110, 80, IDC_PRINT_PAPER);
    t.Add("Button", "Orientation", BS_GROUPBOX | WS_GROUP, 180, 46, 100, 50, -1);
    t.Add("Button", "P&ortrait", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 190, 60, 80, 12, IDC_PRINT_PORTRAIT);
    t.Add("Button", "L&andscape", BS_AUTORADIOBUTTON, 190, 76, 80, 12, IDC_PRINT_LANDSCAPE);
    t.Add("Button", "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 180, 102, 48, 14, IDOK);
    t.Add("Button", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, 232, 102, 48, 14, IDCANCEL);
    return t;
}

// The device and device mode the caller handed in, when it did.
void takeCallersChoice(const PRINTDLG& pd, SetupDialog* st)
{
    if (pd.hDevNames) {
        if (const auto* names = static_cast<const DEVNAMES*>(GlobalLock(pd.hDevNames))) {
            st->device = reinterpret_cast<const char*>(names) + names->wDeviceOffset;
            GlobalUnlock(pd.hDevNames);
        }
    }
    if (pd.hDevMode) {
        if (const auto* mode = static_cast<const DEVMODE*>(GlobalLock(pd.hDevMode))) {
            st->mode = *mode;
            st->haveMode = true;
            if (st->device.empty())
                st->device = reinterpret_cast<const char*>(mode->dmDeviceName);
            GlobalUnlock(pd.hDevMode);
        }
    }
}

} // namespace

} // namespace platform

BOOL PrintDlg(LPPRINTDLG pd)
{
    using namespace platform;
    if (!CdlgCheckRecord(pd, pd ? pd->lStructSize : 0, sizeof(PRINTDLG), pd ? pd->Flags : 0,
                         PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK,
                         PD_ENABLEPRINTTEMPLATE | PD_ENABLESETUPTEMPLATE | PD_ENABLEPRINTTEMPLATEHANDLE |
                             PD_ENABLESETUPTEMPLATEHANDLE))
        return FALSE;
    if (!(pd->Flags & PD_PRINTSETUP)) {
        CdlgSetError(CDERR_INITIALIZATION);
        return FALSE;
    }
    SetupDialog st;
    st.pd = pd;
    takeCallersChoice(*pd, &st);
    if (st.device.empty())
        st.device = defaultPrinter();
    if (st.device.empty()) {
        CdlgSetError(PDERR_NODEFAULTPRN);
        return FALSE;
    }
    DlgTemplateWriter t = setupTemplate();
    INT_PTR result = DialogBoxIndirectParam(nullptr, t.Get(), pd->hwndOwner, setupDialogProc, reinterpret_cast<LPARAM>(&st));
    if (result == -1)
        CdlgSetError(CDERR_INITIALIZATION);
    return result == IDOK;
}

HGLOBAL PrintDlgNewDevNames(LPCSTR device, LPCSTR port, BOOL isDefault)
{
    static const char kDriver[] = "winspool";
    std::vector<char> record(sizeof(DEVNAMES));
    auto offset = [&record](const char* text) {
        const auto at = static_cast<WORD>(record.size());
        record.insert(record.end(), text, text + std::strlen(text));
        record.push_back('\0');
        return at;
    };
    DEVNAMES names{};
    names.wDriverOffset = offset(kDriver);
    names.wDeviceOffset = offset(device ? device : "");
    names.wOutputOffset = offset(port ? port : "");
    names.wDefault = isDefault ? DN_DEFAULTPRN : 0;
    std::memcpy(record.data(), &names, sizeof names);
    return platform::globalCopy(record.data(), record.size());
}
