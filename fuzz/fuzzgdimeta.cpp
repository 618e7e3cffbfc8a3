// The reader of Windows and enhanced metafiles for fuzzing: the platform's own metafile code,
// in a file of its own so that a fuzzing build of the drawing layer alone can run it.
#include "fuzz/fuzzreaders.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"

bool FuzzPlayGdiMetafile(const uint8_t* data, size_t size)
{
    if (size < 1 || size - 1 > 0xFFFFFFFFu)
        return false;
    const bool bEnhanced = data[0] & 1;
    const UINT nSize = static_cast<UINT>(size - 1);
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = CreateBitmap(64, 48, 1, 32, nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hBitmap);
    bool bAccepted = false;
    // Enumeration alone touches every record as the players of the program see them.
    if (bEnhanced) {
        if (HENHMETAFILE hEmf = SetEnhMetaFileBits(nSize, data + 1)) {
            ENHMETAHEADER header;
            GetEnhMetaFileHeader(hEmf, sizeof header, &header);
            EnumEnhMetaFile(nullptr, hEmf,
                            [](HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM) -> int { return r->iType != 0; },
                            nullptr, nullptr);
            RECT rect = {0, 0, 64, 48};
            PlayEnhMetaFile(hdc, hEmf, &rect);
            DeleteEnhMetaFile(hEmf);
            bAccepted = true;
        }
    } else if (HMETAFILE hMf = SetMetaFileBitsEx(nSize, data + 1)) {
        EnumMetaFile(nullptr, hMf, [](HDC, HANDLETABLE*, METARECORD* r, int, LPARAM) -> int { return r->rdSize >= 3; },
                     0);
        PlayMetaFile(hdc, hMf);
        DeleteMetaFile(hMf);
        bAccepted = true;
    }
    SelectObject(hdc, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hdc);
    return bAccepted;
}
