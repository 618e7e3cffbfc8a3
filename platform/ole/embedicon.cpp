// Objects shown as icons: the picture of an icon with its label, and what it shows kept beside it.
#include "platform/ole/embedding.h"

#include "platform/ole/embed_internal.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/text.h"
#include "platform/window/resload.h"
#include "platform/window/window.h"

#include <algorithm>

namespace {

constexpr char kIconSourceStream[] = "\3IconSource";
// The pixels between the icon and its label, and round the whole picture.
constexpr int kLabelGap = 2;
constexpr int kMargin = 2;
// The label's character height in the picture's pixels.
constexpr int kLabelHeight = 11;
// A picture's pixels at 96 to the inch in hundredths of a millimetre.
constexpr LONG kPixelsPerInch = 96;
constexpr LONG kHundredthsPerInch = 2540;
// The longest label kept.
constexpr DWORD kMaxLabel = 1024;

} // namespace

const std::vector<WORD>& OleStandardIcons()
{
    static const std::vector<WORD> icons = {32512, 32516, 32514, 32515, 32513, 32517};
    return icons;
}

HRESULT OleMakeIconPicture(WORD nIcon, LPCSTR lpszLabel, std::vector<BYTE>* pMetafile, SIZEL* pExtent)
{
    if (!pMetafile || !pExtent)
        return E_INVALIDARG;
    pMetafile->clear();
    *pExtent = SIZEL{0, 0};
    const std::vector<WORD>& icons = OleStandardIcons();
    if (std::find(icons.begin(), icons.end(), nIcon) == icons.end())
        return E_INVALIDARG;
    HICON hIcon = LoadIcon(nullptr, MAKEINTRESOURCE(nIcon));
    if (!hIcon)
        return E_FAIL;
    const std::string label = lpszLabel ? lpszLabel : "";
    const int nLength = static_cast<int>(label.size());
    // The label is measured in the font the picture draws it in: a font of its own, which the
    // metafile records at its height, so that the label scales with the picture.
    HFONT hFont = CreateFont(-kLabelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
    if (!hFont)
        return E_OUTOFMEMORY;
    SIZE text = {0, 0};
    if (HDC hScreen = GetDC(nullptr)) {
        HGDIOBJ hOld = SelectObject(hScreen, hFont);
        if (nLength > 0)
            GetTextExtentPoint32(hScreen, label.c_str(), nLength, &text);
        SelectObject(hScreen, hOld);
        ReleaseDC(nullptr, hScreen);
    }
    const int nIconSize = GetSystemMetrics(SM_CXICON);
    const int nWidth = std::max<int>(nIconSize, text.cx) + 2 * kMargin;
    const int nHeight = nIconSize + (nLength > 0 ? kLabelGap + text.cy : 0) + 2 * kMargin;
    HDC hdc = CreateMetaFile(nullptr);
    if (!hdc) {
        DeleteObject(hFont);
        return E_OUTOFMEMORY;
    }
    SetWindowOrgEx(hdc, 0, 0, nullptr);
    SetWindowExtEx(hdc, nWidth, nHeight, nullptr);
    DrawIcon(hdc, (nWidth - nIconSize) / 2, kMargin, hIcon);
    if (nLength > 0) {
        HGDIOBJ hOld = SelectObject(hdc, hFont);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, RGB(0, 0, 0));
        TextOut(hdc, (nWidth - text.cx) / 2, kMargin + nIconSize + kLabelGap, label.c_str(), nLength);
        SelectObject(hdc, hOld);
    }
    HMETAFILE hMeta = CloseMetaFile(hdc);
    DeleteObject(hFont);
    const UINT size = hMeta ? GetMetaFileBitsEx(hMeta, 0, nullptr) : 0;
    if (size > 0) {
        pMetafile->resize(size);
        GetMetaFileBitsEx(hMeta, size, pMetafile->data());
    }
    if (hMeta)
        DeleteMetaFile(hMeta);
    if (pMetafile->empty())
        return E_FAIL;
    *pExtent = SIZEL{nWidth * kHundredthsPerInch / kPixelsPerInch, nHeight * kHundredthsPerInch / kPixelsPerInch};
    return S_OK;
}

HRESULT OleWriteIconSource(IStorage* pStg, WORD nIcon, const std::string& label)
{
    if (!pStg || label.size() > kMaxLabel)
        return E_INVALIDARG;
    std::vector<BYTE> bytes;
    EmbedPutDword(bytes, nIcon);
    EmbedPutDword(bytes, static_cast<DWORD>(label.size()));
    bytes.insert(bytes.end(), label.begin(), label.end());
    return EmbedWriteStream(pStg, kIconSourceStream, bytes);
}

BOOL OleReadIconSource(IStorage* pStg, WORD* pIcon, std::string* pLabel)
{
    if (!pStg || !pIcon || !pLabel)
        return FALSE;
    IStream* pStream = nullptr;
    if (FAILED(pStg->OpenStream(kIconSourceStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &pStream)))
        return FALSE;
    BYTE head[8] = {};
    ULONG nRead = 0;
    bool bOk = SUCCEEDED(pStream->Read(head, sizeof head, &nRead)) && nRead == sizeof head;
    const DWORD nIcon = bOk ? head[0] | head[1] << 8 | head[2] << 16 | static_cast<DWORD>(head[3]) << 24 : 0;
    const DWORD nLength = bOk ? head[4] | head[5] << 8 | head[6] << 16 | static_cast<DWORD>(head[7]) << 24 : 0;
    const std::vector<WORD>& icons = OleStandardIcons();
    bOk = bOk && nLength <= kMaxLabel && std::find(icons.begin(), icons.end(), nIcon) != icons.end();
    std::string label(bOk ? nLength : 0, '\0');
    if (bOk && nLength > 0)
        bOk = SUCCEEDED(pStream->Read(&label[0], nLength, &nRead)) && nRead == nLength;
    pStream->Release();
    if (!bOk)
        return FALSE;
    *pIcon = static_cast<WORD>(nIcon);
    *pLabel = label;
    return TRUE;
}
