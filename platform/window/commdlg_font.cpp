// ChooseFont: a modal dialog with the installed faces (EnumFontFamilies on the screen or the
// record's printer DC), the four styles, the sizes in points, the effects and a sample drawn in
// the font chosen.
#include "platform/window/commdlg_internal.h"

#include "platform/gdi/gdi.h"
#include "platform/system/codepage.h"
#include "platform/window/window.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr const char* kStyles[] = {"Regular", "Italic", "Bold", "Bold Italic"};
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct Face {
    std::string name;
    BYTE charSet = DEFAULT_CHARSET;
    BYTE pitchAndFamily = 0;
    DWORD fontType = 0;
};

struct FontDialog {
    LPCHOOSEFONT cf = nullptr;
    std::vector<Face> faces;
    HFONT sample = nullptr; // the font of the sample, owned
};

int CALLBACK collectFace(const LOGFONTA* logFont, const TEXTMETRICA*, DWORD fontType, LPARAM lParam)
{
    auto* faces = reinterpret_cast<std::vector<Face>*>(lParam);
    faces->push_back(Face{logFont->lfFaceName, logFont->lfCharSet, logFont->lfPitchAndFamily, fontType});
    return 1;
}

// The DC the faces and point sizes come from: the record's printer DC or the screen's.
HDC fontDC(const CHOOSEFONT& cf, bool* release)
{
    *release = !(cf.Flags & CF_PRINTERFONTS) || !cf.hDC;
    return *release ? GetDC(nullptr) : cf.hDC;
}

int pixelsPerInch(const CHOOSEFONT& cf)
{
    bool release = false;
    HDC dc = fontDC(cf, &release);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    if (release)
        ReleaseDC(nullptr, dc);
    return dpi > 0 ? dpi : 96;
}

int styleIndex(bool bold, bool italic) { return (bold ? 2 : 0) + (italic ? 1 : 0); }

// The size typed or chosen, in points; 0 when it is not a whole positive number.
int typedSize(HWND dlg)
{
    std::string text = CdlgItemText(dlg, IDC_FONT_SIZE);
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    while (end && *end == ' ')
        ++end;
    return text.empty() || !end || *end != '\0' || value <= 0 || value > 1638 ? 0 : static_cast<int>(value);
}

// The LOGFONT the dialog's controls describe (size 0 leaves the height 0).
LOGFONT chosenFont(HWND dlg, const FontDialog& st, int points)
{
    LOGFONT lf{};
    if (st.cf->lpLogFont)
        lf = *st.cf->lpLogFont;
    std::string face = CdlgItemText(dlg, IDC_FONT_FACE);
    std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    for (const Face& f : st.faces) {
        if (f.name == face) {
            lf.lfCharSet = f.charSet;
            lf.lfPitchAndFamily = f.pitchAndFamily;
        }
    }
    LRESULT style = SendDlgItemMessage(dlg, IDC_FONT_STYLE, CB_GETCURSEL, 0, 0);
    if (style == CB_ERR)
        style = 0;
    lf.lfWeight = style >= 2 ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (style & 1) ? 1 : 0;
    lf.lfHeight = points > 0 ? -MulDiv(points, pixelsPerInch(*st.cf), 72) : 0;
    lf.lfWidth = 0;
    if (st.cf->Flags & CF_EFFECTS) {
        lf.lfUnderline = IsDlgButtonChecked(dlg, IDC_FONT_UNDERLINE) == BST_CHECKED;
        lf.lfStrikeOut = IsDlgButtonChecked(dlg, IDC_FONT_STRIKEOUT) == BST_CHECKED;
    }
    return lf;
}

void updateSample(HWND dlg, FontDialog& st)
{
    int points = typedSize(dlg);
    LOGFONT lf = chosenFont(dlg, st, points > 0 ? points : 10);
    HFONT font = CreateFontIndirect(&lf);
    SendDlgItemMessage(dlg, IDC_FONT_SAMPLE, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (st.sample)
        DeleteObject(st.sample);
    st.sample = font;
}

void selectText(HWND dlg, int id, const char* text)
{
    LRESULT i = SendDlgItemMessage(dlg, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    if (i != CB_ERR)
        SendDlgItemMessage(dlg, id, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    else if ((GetWindowLong(GetDlgItem(dlg, id), GWL_STYLE) & 3) == CBS_DROPDOWN)
        SetDlgItemText(dlg, id, text); // an editable combo box takes any text
}

void initDialog(HWND dlg, FontDialog& st)
{
    SetWindowLongPtr(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(&st));
    const CHOOSEFONT& cf = *st.cf;
    for (const Face& f : st.faces)
        SendDlgItemMessage(dlg, IDC_FONT_FACE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
    for (const char* style : kStyles)
        SendDlgItemMessage(dlg, IDC_FONT_STYLE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(style));
    for (int size : kSizes) {
        if ((cf.Flags & CF_LIMITSIZE) && (size < cf.nSizeMin || size > cf.nSizeMax))
            continue;
        std::string text = std::to_string(size);
        SendDlgItemMessage(dlg, IDC_FONT_SIZE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendDlgItemMessage(dlg, IDC_FONT_FACE, CB_SETCURSEL, 0, 0);
    SendDlgItemMessage(dlg, IDC_FONT_STYLE, CB_SETCURSEL, 0, 0);
    SetDlgItemText(dlg, IDC_FONT_SIZE, "10");
    if ((cf.Flags & CF_INITTOLOGFONTSTRUCT) && cf.lpLogFont) {
        const LOGFONT& lf = *cf.lpLogFont;
        selectText(dlg, IDC_FONT_FACE, lf.lfFaceName);
        SendDlgItemMessage(dlg, IDC_FONT_STYLE, CB_SETCURSEL, styleIndex(lf.lfWeight >= FW_BOLD, lf.lfItalic != 0), 0);
        if (lf.lfHeight != 0) {
            int height = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
            SetDlgItemText(dlg, IDC_FONT_SIZE, std::to_string(MulDiv(height, 72, pixelsPerInch(cf))).c_str());
        }
        CheckDlgButton(dlg, IDC_FONT_UNDERLINE, lf.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dlg, IDC_FONT_STRIKEOUT, lf.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
    }
    if ((cf.Flags & CF_USESTYLE) && cf.lpszStyle && *cf.lpszStyle)
        selectText(dlg, IDC_FONT_STYLE, cf.lpszStyle);
    bool effects = (cf.Flags & CF_EFFECTS) != 0;
    CdlgHideOrDisable(dlg, IDC_FONT_UNDERLINE, !effects, false);
    CdlgHideOrDisable(dlg, IDC_FONT_STRIKEOUT, !effects, false);
    CdlgHideOrDisable(dlg, IDC_FONT_EFFECTS, !effects, false);
    updateSample(dlg, st);
}

int message(HWND dlg, const std::string& text)
{
    return MessageBox(dlg, text.c_str(), "Font", MB_OK | MB_ICONEXCLAMATION);
}

void onOk(HWND dlg, FontDialog& st)
{
    LPCHOOSEFONT cf = st.cf;
    int points = typedSize(dlg);
    if (points == 0) {
        message(dlg, "Size must be a number.");
        SetFocus(GetDlgItem(dlg, IDC_FONT_SIZE));
        return;
    }
    if ((cf->Flags & CF_LIMITSIZE) && (points < cf->nSizeMin || points > cf->nSizeMax)) {
        message(dlg, "Size must be between " + std::to_string(cf->nSizeMin) + " and " + std::to_string(cf->nSizeMax) +
                         " points.");
        SetFocus(GetDlgItem(dlg, IDC_FONT_SIZE));
        return;
    }
    std::string face = CdlgItemText(dlg, IDC_FONT_FACE);
    DWORD faceType = 0;
    for (const Face& f : st.faces)
        if (f.name == face)
            faceType = f.fontType;
    LOGFONT lf = chosenFont(dlg, st, points);
    if (cf->lpLogFont)
        *cf->lpLogFont = lf;
    cf->iPointSize = points * 10;
    bool bold = lf.lfWeight >= FW_BOLD;
    bool italic = lf.lfItalic != 0;
    WORD type = static_cast<WORD>((bold ? BOLD_FONTTYPE : 0) | (italic ? ITALIC_FONTTYPE : 0) |
                                  (!bold && !italic ? REGULAR_FONTTYPE : 0) |
                                  ((cf->Flags & CF_PRINTERFONTS) && cf->hDC ? PRINTER_FONTTYPE : SCREEN_FONTTYPE));
    cf->nFontType = static_cast<WORD>(type | (faceType & 0xFF));
    if ((cf->Flags & CF_USESTYLE) && cf->lpszStyle) {
        const char* style = kStyles[styleIndex(bold, italic)];
        std::strncpy(cf->lpszStyle, style, LF_FACESIZE - 1);
        cf->lpszStyle[LF_FACESIZE - 1] = '\0';
    }
    EndDialog(dlg, IDOK);
}

INT_PTR CALLBACK fontDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) {
        initDialog(dlg, *reinterpret_cast<FontDialog*>(lParam));
        return TRUE;
    }
    auto* st = reinterpret_cast<FontDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
    if (!st || msg != WM_COMMAND)
        return FALSE;
    int id = LOWORD(wParam);
    int code = HIWORD(wParam);
    switch (id) {
    case IDOK: onOk(dlg, *st); return TRUE;
    case IDCANCEL: EndDialog(dlg, IDCANCEL); return TRUE;
    case IDC_FONT_FACE:
    case IDC_FONT_STYLE:
    case IDC_FONT_SIZE:
        if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) {
            // A choice from the list is the control's text only after the notification.
            if (code == CBN_SELCHANGE && id == IDC_FONT_SIZE) {
                LRESULT i = SendDlgItemMessage(dlg, id, CB_GETCURSEL, 0, 0);
                char text[16] = {};
                if (i != CB_ERR && SendDlgItemMessage(dlg, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < 16) {
                    SendDlgItemMessage(dlg, id, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
                    SetDlgItemText(dlg, id, text);
                }
            }
            updateSample(dlg, *st);
        }
        return TRUE;
    case IDC_FONT_UNDERLINE:
    case IDC_FONT_STRIKEOUT: updateSample(dlg, *st); return TRUE;
    default: return FALSE;
    }
}

DlgTemplateWriter fontTemplate()
{
    DlgTemplateWriter t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK, 13, 54, 264, 147, "Font",
                        "MS Sans Serif");
    t.Add("Static", "&Font:", 0, 6, 3, 94, 9, -1);
    t.Add("ComboBox", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 6, 13, 94, 76, IDC_FONT_FACE);
    t.Add("Static", "Font st&yle:", 0, 108, 3, 64, 9, -1);
    t.Add("ComboBox", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 108, 13, 64, 76, IDC_FONT_STYLE);
    t.Add("Static", "&Size:", 0, 179, 3, 30, 9, -1);
    t.Add("ComboBox", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, 179, 13, 32, 76, IDC_FONT_SIZE);
    t.Add("Button", "OK", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 218, 6, 40, 14, IDOK);
    t.Add("Button", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, 218, 23, 40, 14, IDCANCEL);
    t.Add("Button", "Effects", BS_GROUPBOX | WS_GROUP, 6, 72, 84, 34, IDC_FONT_EFFECTS);
    t.Add("Button", "Stri&keout", WS_TABSTOP | BS_AUTOCHECKBOX, 10, 82, 49, 10, IDC_FONT_STRIKEOUT);
    t.Add("Button", "&Underline", WS_TABSTOP | BS_AUTOCHECKBOX, 10, 94, 51, 10, IDC_FONT_UNDERLINE);
    t.Add("Button", "Sample", BS_GROUPBOX | WS_GROUP, 98, 72, 160, 49, -1);
    t.Add("Static", "AaBbYyZz", SS_CENTER | SS_NOPREFIX, 104, 81, 149, 37, IDC_FONT_SAMPLE);
    return t;
}

} // namespace

} // namespace platform

BOOL ChooseFont(LPCHOOSEFONT cf)
{
    using namespace platform;
    if (!CdlgCheckRecord(cf, cf ? cf->lStructSize : 0, sizeof(CHOOSEFONT), cf ? cf->Flags : 0, CF_ENABLEHOOK,
                         CF_ENABLETEMPLATE | CF_ENABLETEMPLATEHANDLE))
        return FALSE;
    FontDialog st;
    st.cf = cf;
    bool release = false;
    HDC dc = fontDC(*cf, &release);
    EnumFontFamilies(dc, nullptr, collectFace, reinterpret_cast<LPARAM>(&st.faces));
    if (release)
        ReleaseDC(nullptr, dc);
    if (st.faces.empty()) {
        CdlgSetError(CFERR_NOFONTS);
        return FALSE;
    }
    DlgTemplateWriter t = fontTemplate();
    INT_PTR result = DialogBoxIndirectParam(nullptr, t.Get(), cf->hwndOwner, fontDialogProc, reinterpret_cast<LPARAM>(&st));
    if (st.sample)
        DeleteObject(st.sample);
    if (result == -1)
        CdlgSetError(CDERR_INITIALIZATION);
    return result == IDOK;
}
