// COleDataSource and COleDataObject: the framework's two sides of a data transfer. A data
// source collects blocks of global memory under clipboard formats and hands them to the
// clipboard at once; a data object reads the formats that the clipboard offers.
//
// Ownership: a block given to CacheGlobalData belongs to the source; SetClipboard hands every
// block to the clipboard. A source that is destroyed before SetClipboard frees its blocks.
// GetGlobalData answers a copy that the caller frees with GlobalFree. User-interface thread
// only.
#pragma once

#include "platform/system/globalmem.h"
#include "platform/window/clipboard.h"

#include <utility>
#include <vector>

typedef WORD CLIPFORMAT;

class COleDataSource {
public:
    COleDataSource() = default;
    ~COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Takes the block under the format, replacing (and freeing) one cached before. A null block
    // or format 0 is ignored.
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal);
    BOOL HasFormat(CLIPFORMAT cfFormat) const;
    int GetFormatCount() const { return static_cast<int>(m_entries.size()); }
    // Empties the clipboard and places every cached block on it, in the order cached; the
    // blocks are the clipboard's afterwards, also on failure. FALSE when the clipboard could
    // not be opened (another window holds it) or a block was refused.
    BOOL SetClipboard();

private:
    std::vector<std::pair<CLIPFORMAT, HGLOBAL>> m_entries;
};

class COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject() { Release(); }
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Reads from the clipboard from now on. TRUE.
    BOOL AttachClipboard();
    void Release();
    BOOL IsAttached() const { return m_bClipboard; }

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
    // The formats offered when the enumeration began.
    std::vector<CLIPFORMAT> m_enumFormats;
    size_t m_nEnumNext = 0;
};
