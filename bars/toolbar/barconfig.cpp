#include "bars/toolbar/barconfig.h"

#include "bars/toolbar/bararrange.h"
#include "bars/toolbar/barframe.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/toolbar/toolbaritem.h"
#include "bars/uiappinfo.h"
#include "foundation/res.h"
#include "platform/framework/archive.h"
#include "platform/framework/dockbar.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/file.h"
#include "platform/system/files.h"
#include "platform/window/window.h"

#include <vector>

namespace {

enum : UINT {
    IDS_CFG_INTRO = 21662,
    IDS_CFG_CANNOT_OPEN = 21663,
    IDS_CFG_DAMAGED = 21664,
    IDS_CFG_READ_ONLY = 21665,
    IDS_CFG_DEFAULTS_USED = 21666,
    IDS_CFG_USED_READ_ONLY = 21667,
    IDS_CFG_NOT_SAVED = 21668,
    IDS_CFG_CAPTION_LOAD = 21669,
    IDS_CFG_CAPTION_SAVE = 21670,
    IDS_CFG_OTHER_VERSION = 21671,
};

constexpr int kArchiveBuffer = 512;
constexpr int kReservedFields = 5;

// A damaged record: the reading stops as at the end of the file.
[[noreturn]] void throwDamaged() { AfxThrowArchiveException(CArchiveException::badIndex, nullptr); }

LONG readLong(CArchive& ar)
{
    LONG value = 0;
    ar >> value;
    return value;
}

} // namespace

class BarCfgFile {
public:
    BarCfgFile(std::string path, std::string writePath)
        : m_path(std::move(path)), m_writePath(std::move(writePath))
    {
    }
    ~BarCfgFile()
    {
        if (m_archive != nullptr) {
            m_archive->Abort();
            m_archive.reset();
        }
        m_file.Abort();
        if (m_writePath != m_path)
            ::DeleteFile(m_writePath.c_str());
    }

    std::string m_path;
    // Where the file is written: a temporary file beside it (the path itself when loading).
    std::string m_writePath;
    CFile m_file;
    std::unique_ptr<CArchive> m_archive;
};

std::string BarCfgPath(BOOL load) { return UiConfigFilePath(kBarCfgTail, load ? UiConfigUse::Read : UiConfigUse::Write); }

void BarCfgReport(const std::string& path, BOOL loading, int kind)
{
    UINT middle = IDS_CFG_CANNOT_OPEN;
    switch (kind) {
    case kBarCfgDamaged:
        middle = IDS_CFG_DAMAGED;
        break;
    case kBarCfgReadOnly:
        middle = IDS_CFG_READ_ONLY;
        break;
    case kBarCfgWrongVersion:
        middle = loading ? IDS_CFG_OTHER_VERSION : IDS_CFG_READ_ONLY;
        break;
    default:
        break;
    }
    const UINT ending = !loading ? IDS_CFG_NOT_SAVED : kind == kBarCfgReadOnly ? IDS_CFG_USED_READ_ONLY
                                                                               : IDS_CFG_DEFAULTS_USED;
    std::string text = ResLoadString(IDS_CFG_INTRO);
    text += path;
    text += ResLoadString(middle);
    text += ResLoadString(ending);
    const std::string caption = ResLoadString(loading ? IDS_CFG_CAPTION_LOAD : IDS_CFG_CAPTION_SAVE);
    ::MessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

CArchive& BarCfgArchiveOf(BarCfgFile& file) { return *file.m_archive; }

std::unique_ptr<BarCfgFile> BarCfgOpenArchive(BOOL load)
{
    const UiAppInfoRecord* info = UiGetAppInfo();
    if (info == nullptr)
        return nullptr;
    const std::string path = BarCfgPath(load);
    const DWORD attributes = ::GetFileAttributes(path.c_str());
    if (load) {
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return nullptr;
        if (attributes & FILE_ATTRIBUTE_READONLY)
            BarCfgReport(path, TRUE, kBarCfgReadOnly);
        auto file = std::make_unique<BarCfgFile>(path, path);
        if (!file->m_file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite)) {
            BarCfgReport(path, TRUE, kBarCfgCannotOpen);
            return nullptr;
        }
        file->m_archive = std::make_unique<CArchive>(&file->m_file, CArchive::load, kArchiveBuffer);
        int kind = 0;
        try {
            CArchive& ar = *file->m_archive;
            CString title, version, fileTitle;
            DWORD magic = 0;
            WORD fileVersion = 0;
            ar >> title >> version >> fileTitle >> magic >> fileVersion;
            if (fileVersion != kBarCfgVersion)
                kind = kBarCfgWrongVersion;
            else if (title != info->title.c_str() || version != info->version.c_str() || fileTitle != kBarCfgFileTitle ||
                     magic != kBarCfgMagic)
                kind = kBarCfgDamaged;
        } catch (CException&) {
            kind = kBarCfgDamaged;
        }
        if (kind != 0) {
            BarCfgReport(path, TRUE, kind);
            BarModule().keepRefusedFile = true;
            return nullptr;
        }
        return file;
    }

    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        BarCfgReport(path, FALSE, kBarCfgReadOnly);
        return nullptr;
    }
    auto file = std::make_unique<BarCfgFile>(path, path + "~");
    ::DeleteFile(file->m_writePath.c_str());
    if (!file->m_file.Open(file->m_writePath.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) {
        BarCfgReport(path, FALSE, kBarCfgCannotOpen);
        return nullptr;
    }
    file->m_archive = std::make_unique<CArchive>(&file->m_file, CArchive::store, kArchiveBuffer);
    try {
        CArchive& ar = *file->m_archive;
        ar << CString(info->title.c_str()) << CString(info->version.c_str()) << CString(kBarCfgFileTitle)
           << static_cast<DWORD>(kBarCfgMagic) << static_cast<WORD>(kBarCfgVersion);
    } catch (CException&) {
        BarCfgReport(path, FALSE, kBarCfgCannotOpen);
        return nullptr;
    }
    return file;
}

BOOL BarCfgCloseArchive(std::unique_ptr<BarCfgFile> file)
{
    if (file == nullptr)
        return TRUE;
    const BOOL storing = file->m_archive->IsStoring();
    try {
        file->m_archive->Close();
        file->m_archive.reset();
        file->m_file.Close();
    } catch (CException&) {
        if (storing) {
            BarCfgReport(file->m_path, FALSE, kBarCfgCannotOpen);
            return FALSE;
        }
        return TRUE;
    }
    if (!storing)
        return TRUE;
    if (!::MoveFileEx(file->m_writePath.c_str(), file->m_path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        BarCfgReport(file->m_path, FALSE, kBarCfgCannotOpen);
        return FALSE;
    }
    file->m_writePath = file->m_path;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Loading

namespace {

// Fields 3 to 14 of a bar record, applied to the bar.
void readRecord(CArchive& ar, WOrvexToolBar* bar)
{
    const LONG floatWidth = readLong(ar);
    const LONG sizeMode = readLong(ar);
    CString caption;
    ar >> caption;
    if (caption.GetLength() > kBarCfgMaxCaption || sizeMode < 0 || sizeMode > 2)
        throwDamaged();
    const LONG prevDockState = readLong(ar);
    const LONG dockState = readLong(ar);
    CRect docked;
    docked.left = readLong(ar);
    docked.top = readLong(ar);
    docked.right = readLong(ar);
    docked.bottom = readLong(ar);
    CPoint floatPos;
    floatPos.x = readLong(ar);
    floatPos.y = readLong(ar);
    const LONG builtIn = readLong(ar);
    const LONG sourceOnly = readLong(ar);
    const LONG flyoutMode = readLong(ar);
    const LONG listedWhenVisible = readLong(ar);
    for (int i = 0; i < kReservedFields; ++i)
        readLong(ar);

    bar->SetFloatWidth(floatWidth);
    bar->SetSizeMode(sizeMode);
    bar->SetWindowText(caption);
    bar->m_savedPrevDockState = prevDockState;
    bar->m_savedDockBarId = BarDockBarId(dockState);
    bar->m_savedDockedRect = docked;
    bar->m_savedFloatPos = floatPos;
    bar->m_builtIn = builtIn ? 1 : 0;
    bar->m_sourceOnly = sourceOnly ? 1 : 0;
    bar->m_flyoutMode = flyoutMode ? 1 : 0;
    bar->m_listedWhenVisible = listedWhenVisible ? 1 : 0;
}

void applyDefinition(const BarDefinition& def, WOrvexToolBar* bar)
{
    bar->SetFloatWidth(def.floatWidth);
    bar->SetSizeMode(def.sizeMode);
    bar->SetWindowText(def.caption);
    bar->m_savedDockBarId = def.dockBarId;
    bar->m_savedPrevDockState = def.dockBarId == AFX_IDW_DOCKBAR_FLOAT ? BAR_STATE_TOP : BAR_STATE_FLOATING;
    bar->m_savedDockedRect = def.dockedRect;
    bar->m_savedFloatPos = def.floatPos;
    bar->m_builtIn = 1;
    bar->m_sourceOnly = def.sourceOnly;
    bar->m_flyoutMode = def.flyoutMode;
    bar->m_listedWhenVisible = def.listedWhenVisible;
}

// Deletes the bars of the frame's list (a damaged file's partial set).
void dropBars(CFrameWnd* frame)
{
    BarList* list = BarListOf(frame);
    if (list == nullptr)
        return;
    std::vector<WOrvexToolBar*> bars = std::move(list->bars);
    list->bars.clear();
    for (WOrvexToolBar* bar : bars)
        delete bar;
}

// Makes one bar: created hidden in the frame, docking on every side. Null when its window
// cannot be made.
WOrvexToolBar* makeBar(CFrameWnd* frame, int barId, int visible)
{
    auto* bar = new WOrvexToolBar;
    bar->m_visibleMemo = visible ? 1 : 0;
    if (!bar->Create(frame, barId, WOrvexToolBar::kStyleHidden, kBarWindowId)) {
        delete bar;
        return nullptr;
    }
    bar->EnableDocking(CBRS_ALIGN_ANY);
    return bar;
}

void showIfDocked(WOrvexToolBar* bar)
{
    if (bar->m_visibleMemo && bar->m_savedDockBarId != AFX_IDW_DOCKBAR_FLOAT)
        bar->ShowWindow(SW_SHOWNA);
}

// The bars of the file; FALSE when a window could not be made. A damaged record throws.
BOOL loadFromFile(CFrameWnd* frame, CArchive& ar)
{
    DWORD count = 0;
    ar >> count;
    if (count > kBarCfgMaxBars)
        throwDamaged();
    for (DWORD i = 0; i < count; ++i) {
        const LONG visible = readLong(ar);
        const LONG barId = readLong(ar);
        WOrvexToolBar* bar = makeBar(frame, barId, visible);
        if (bar == nullptr)
            return FALSE;
        readRecord(ar, bar);
        showIfDocked(bar);
        const LONG items = readLong(ar);
        if (items < 0 || items > kBarCfgMaxItems)
            throwDamaged();
        bar->LoadItems(ar, items);
    }
    return TRUE;
}

BOOL loadDefaults(CFrameWnd* frame)
{
    for (const BarDefinition& def : BarModule().definitions) {
        WOrvexToolBar* bar = makeBar(frame, def.barId, def.visible);
        if (bar == nullptr)
            return FALSE;
        applyDefinition(def, bar);
        showIfDocked(bar);
        bar->SetItems(def.itemIds.data(), static_cast<int>(def.itemIds.size()));
    }
    return TRUE;
}

} // namespace

BOOL BarLoadBars(CFrameWnd* frame, CWnd* owner)
{
    if (frame == nullptr)
        return FALSE;
    BarModule().keepRefusedFile = false;
    std::unique_ptr<BarCfgFile> file = BarCfgOpenArchive(TRUE);
    BarSetList(frame, owner != nullptr ? owner->m_hWnd : frame->m_hWnd);
    BOOL made = TRUE;
    if (file != nullptr) {
        try {
            made = loadFromFile(frame, BarCfgArchiveOf(*file));
        } catch (CException&) {
            // A cut-off or damaged body would leave a partial set of bars that the next save
            // makes permanent: the file is refused as a whole and the built-in bars are used.
            BarCfgReport(file->m_path, TRUE, kBarCfgDamaged);
            BarModule().keepRefusedFile = true;
            dropBars(frame);
            file.reset();
            made = loadDefaults(frame);
        }
    } else {
        made = loadDefaults(frame);
    }
    if (!made)
        return FALSE;
    BarModule().arranging = 1;
    BarApplySavedLayout(frame);
    BarModule().arranging = 0;
    BarCfgCloseArchive(std::move(file));
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Saving

void WOrvexToolBar::OverrideVisibility(const int* visibleIds, const int* hiddenIds, int& visible) const
{
    for (const int* id = visibleIds; id != nullptr && *id != 0; ++id) {
        if (*id == m_barId)
            visible = 1;
    }
    for (const int* id = hiddenIds; id != nullptr && *id != 0; ++id) {
        if (*id == m_barId)
            visible = 0;
    }
}

void BarUserSavedLayout() { BarModule().keepRefusedFile = false; }

BOOL BarSaveBars(const int* visibleIds, const int* hiddenIds, CFrameWnd* frame)
{
    if (BarModule().keepRefusedFile)
        return FALSE;
    if (frame == nullptr)
        frame = BarGetMainFrame();
    std::unique_ptr<BarCfgFile> file = BarCfgOpenArchive(FALSE);
    if (file == nullptr)
        return FALSE;
    BarList* list = BarListOf(frame);
    const std::vector<WOrvexToolBar*> bars = list != nullptr ? list->bars : std::vector<WOrvexToolBar*>();
    try {
        CArchive& ar = BarCfgArchiveOf(*file);
        ar << static_cast<DWORD>(bars.size());
        for (WOrvexToolBar* bar : bars) {
            int visible = bar->IsWindowVisible() ? 1 : 0;
            bar->OverrideVisibility(visibleIds, hiddenIds, visible);
            CString caption;
            bar->GetWindowText(caption);
            ar << static_cast<LONG>(visible) << static_cast<LONG>(bar->m_barId)
               << static_cast<LONG>(bar->m_floatWrapWidth) << static_cast<LONG>(bar->m_sizeMode) << caption
               << static_cast<LONG>(bar->m_prevDockState) << static_cast<LONG>(bar->m_dockState);
            CRect docked = bar->m_dockedRect;
            CPoint floatPos = bar->m_floatPos;
            if (bar->m_dockState != BAR_STATE_FLOATING) {
                bar->GetWindowRect(&docked);
                if (CControlBar* dockBar = BarGetDockBar(bar->m_frame, bar->m_dockState))
                    dockBar->ScreenToClient(&docked);
            } else if (bar->IsFloating()) {
                CRect frameRect;
                bar->m_pDockBar->GetParent()->GetWindowRect(&frameRect);
                floatPos = frameRect.TopLeft();
            }
            ar << static_cast<LONG>(docked.left) << static_cast<LONG>(docked.top) << static_cast<LONG>(docked.right)
               << static_cast<LONG>(docked.bottom) << static_cast<LONG>(floatPos.x) << static_cast<LONG>(floatPos.y);
            ar << static_cast<LONG>(bar->m_builtIn) << static_cast<LONG>(bar->m_sourceOnly)
               << static_cast<LONG>(bar->m_flyoutMode) << static_cast<LONG>(bar->m_listedWhenVisible);
            for (int i = 0; i < kReservedFields; ++i)
                ar << static_cast<LONG>(0);
            ar << static_cast<LONG>(bar->GetItemCount());
            for (WToolBarItem* item : bar->Items()) {
                ar << static_cast<LONG>(item->HorizontalId());
                item->Serialize(ar);
            }
        }
    } catch (CException&) {
        // The temporary file goes with the file object; the earlier file stays as it was.
        BarCfgReport(file->m_path, FALSE, kBarCfgCannotOpen);
        return FALSE;
    }
    return BarCfgCloseArchive(std::move(file));
}
