#include "dialogs/directionpictures.h"

#include "platform/framework/app.h"
#include "platform/window/resload.h"

#include <cstdio>

namespace {

// The mixed look's bitmaps.
constexpr UINT kMixedNormal = 556;
constexpr UINT kMixedPressed = 554;
constexpr UINT kMixedFocused = 555;

// Per text-animation direction: its picker cell and its pictures for kinds 0 and 1.
struct TextDirection {
    int nCell;
    UINT nPicture[2];
};
constexpr TextDirection kTextDirections[TextDirCount] = {
    {0, {4, 7}}, {2, {6, 5}}, {6, {5, 6}}, {8, {7, 4}}, {1, {3, 1}},
    {3, {2, 0}}, {5, {0, 2}}, {7, {1, 3}}, {4, {18, 19}}, {-1, {20, 20}},
};

// The exit picture of each transition direction.
constexpr UINT kExitPictures[TransDirCount] = {2, 3, 0, 1, 7, 6, 5, 4, 11, 10, 9, 8, 13, 12, 14, 15, 16, 17, 18, 19, 20};

CString pictureName(const char* pszLook, UINT nPicture)
{
    char name[32];
    std::snprintf(name, sizeof name, "IDB_%s_%u", pszLook, nPicture);
    return CString(name);
}

} // namespace

UINT DirTransitionPicture(int nDirection, int nKind)
{
    if (nDirection < 0 || nDirection >= TransDirCount)
        nDirection = TransDirDefault;
    return nKind ? kExitPictures[nDirection] : static_cast<UINT>(nDirection);
}

UINT DirTextPicture(int nDirection, int nKind)
{
    if (nDirection < 0 || nDirection >= TextDirCount)
        nDirection = TextDirNone;
    return kTextDirections[nDirection].nPicture[nKind ? 1 : 0];
}

int DirTextCell(int nDirection)
{
    return nDirection >= 0 && nDirection < TextDirCount ? kTextDirections[nDirection].nCell : -1;
}

int DirTextOfCell(int nCell)
{
    for (int d = 0; d < TextDirCount; ++d)
        if (kTextDirections[d].nCell == nCell)
            return d;
    return TextDirNone;
}

BOOL DirLoadButtonLook(CBitmapButton* pButton, UINT nPicture)
{
    return pButton->LoadBitmaps(pictureName("BU", nPicture), pictureName("BD", nPicture), pictureName("BF", nPicture),
                                pictureName("BX", nPicture));
}

BOOL DirLoadMixedLook(CBitmapButton* pButton)
{
    return pButton->LoadBitmaps(kMixedNormal, kMixedPressed, kMixedFocused);
}

HBITMAP DirLoadPicture(UINT nPicture)
{
    return ::LoadBitmap(AfxGetResourceHandle(), pictureName("F", nPicture));
}

void DirRedrawNow(CWnd* pButton)
{
    if (pButton->GetSafeHwnd())
        pButton->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void DirNotifyChosen(CWnd* pParent, int nId, CWnd* pButton)
{
    if (pParent && pParent->GetSafeHwnd())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(nId, DBN_DIRECTIONCHOSEN), reinterpret_cast<LPARAM>(pButton->GetSafeHwnd()));
}
