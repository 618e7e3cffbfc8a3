// COleDataSource and COleDataObject: the framework's two sides of a data transfer. A data
// source collects blocks of global memory under clipboard formats and hands them to the
// clipboard at once, or offers them to a drag (DoDragDrop, oledragdrop.cpp); a data object
// reads the formats that the clipboard or the source of a drag offers.
//
// Ownership: a block given to CacheGlobalData belongs to the source; SetClipboard hands every
// block to the clipboard. A source that is destroyed before SetClipboard frees its blocks.
// GetGlobalData answers a copy that the caller frees with GlobalFree. A format offered for
// delayed rendering is rendered by the source's OnRenderFileData the first time a reader asks
// for it, and kept. User-interface thread only.
#pragma once

#include "platform/system/globalmem.h"
#include "platform/window/clipboard.h"

#include <utility>
#include <vector>

typedef WORD CLIPFORMAT;
typedef DWORD DROPEFFECT;

class CFile;
class COleDropSource;

class COleDataSource {
public:
    COleDataSource() = default;
    virtual ~COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Takes the block under the format, replacing (and freeing) one cached before. A null block
    // or format 0 is ignored.
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal);
    // Offers the format without data; OnRenderFileData makes it when a reader asks. Format 0 and
    // a format already offered are ignored.
    void DelayRenderFileData(CLIPFORMAT cfFormat);
    BOOL HasFormat(CLIPFORMAT cfFormat) const;
    int GetFormatCount() const { return static_cast<int>(m_entries.size()); }
    CLIPFORMAT GetFormatAt(int nIndex) const;
    // A copy of the block under the format for a reader (the caller frees it), rendering a
    // delayed format first; null when the format is not offered or its rendering failed.
    HGLOBAL GetDataCopy(CLIPFORMAT cfFormat);
    // Empties the clipboard and places every cached block on it, in the order cached; the
    // blocks are the clipboard's afterwards, also on failure. FALSE when the clipboard could
    // not be opened (another window holds it) or a block was refused.
    BOOL SetClipboard();

    // Runs the framework's modal drag loop with this source's data (oledragdrop.cpp): the
    // effect the drop target took, or DROPEFFECT_NONE when the drag was cancelled, ended
    // before it started or found no target. lpRectStartDrag (screen coordinates) is where the
    // pointer may stay before the drag begins; null means a few pixels round the pointer, and
    // an empty rectangle begins at once. pDropSource (null: the framework's default) decides
    // when the drag ends and which cursor shows.
    DROPEFFECT DoDragDrop(DWORD dwEffects, const RECT* lpRectStartDrag = nullptr,
                          COleDropSource* pDropSource = nullptr);

protected:
    // Writes the data of a delayed format into the file; FALSE when it cannot. The base has
    // nothing to render.
    virtual BOOL OnRenderFileData(CLIPFORMAT cfFormat, CFile* pFile);

private:
    struct Entry {
        CLIPFORMAT cfFormat;
        HGLOBAL hGlobal; // null while a delayed format is not rendered
        BOOL bDelayed;
    };
    Entry* find(CLIPFORMAT cfFormat);
    std::vector<Entry> m_entries;
};

class COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject() { Release(); }
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Reads from the clipboard from now on. TRUE.
    BOOL AttachClipboard();
    // Reads from the data source of a drag from now on; the source stays its owner's and must
    // outlive the attachment. FALSE for a null source.
    BOOL Attach(COleDataSource* pSource);
    void Release();
    BOOL IsAttached() const { return (m_bClipboard || m_pSource) ? TRUE : FALSE; }

    BOOL IsDataAvailable(CLIPFORMAT cfFormat) const;
    // A copy of the block under the format (the caller frees it), or null when absent, when not
    // attached or when the clipboard cannot be opened.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat) const;
    // The formats in the order the clipboard offers them: BeginEnumFormats starts over and
    // GetNextFormat answers FALSE at the end.
    void BeginEnumFormats();
    BOOL GetNextFormat(CLIPFORMAT* pFormat);

private:
    BOOL m_bClipboard = FALSE;
    COleDataSource* m_pSource = nullptr;
    // The formats offered when the enumeration began.
    std::vector<CLIPFORMAT> m_enumFormats;
    size_t m_nEnumNext = 0;
};
