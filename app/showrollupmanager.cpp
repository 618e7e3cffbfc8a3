#include "app/showrollupmanager.h"

#include "app/nodeeditrollup.h"
#include "bars/rollups/wgroup.h"
#include "bars/rollups/wrollup.h"
#include "bars/uiappinfo.h"
#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/docsave.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/file.h"
#include "platform/framework/frame.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"

namespace {

// The tail of the layout file's name after the program directory and the file prefix.
constexpr char kLayoutTail[] = "rollups.cfg";
// Told when a layout file exists but cannot be used: "%s" is its path.
constexpr UINT IDP_ROLLUP_LAYOUT_DAMAGED = 27460;
// The group of the node-editing roll-up.
constexpr int kFirstGroup = 1;

// The identity strings every configuration file of the layer starts with.
void identity(CString& title, CString& version)
{
    const UiAppInfoRecord* info = UiGetAppInfo();
    title = info != nullptr ? info->title.c_str() : "";
    version = info != nullptr ? info->version.c_str() : "";
}

} // namespace

CShowRollupManager::CShowRollupManager(CFrameWnd* frame, BtnCache cache) : WRollupManager(frame), m_cache(cache) {}

std::string CShowRollupManager::LayoutFilePath(UiConfigUse use)
{
    return UiConfigFilePath(kLayoutTail, use);
}

BOOL CShowRollupManager::Initialise(int value1, int value2)
{
    WRollupManager::Initialise(value1, value2);
    m_bLoaded = loadLayout();
    if (!m_bLoaded)
        createDefaults();
    // The values this start was given count, not the saved ones.
    m_appValue1 = value1;
    m_appValue2 = value2;
    return TRUE;
}

void CShowRollupManager::createDefaults()
{
    auto* group = new WGroup(this, GetFrame(), kFirstGroup, 0, 1, 1, 0, 1, WGroup::SideLeft);
    AddGroup(group, -1);
    auto* rollup = new WNodeEditRollup(m_cache);
    if (!AttachRollup(rollup, kFirstGroup))
        delete rollup;
}

BOOL CShowRollupManager::isSoundLayout() const
{
    auto* rollup = dynamic_cast<WNodeEditRollup*>(FindRollup(WNodeEditRollup::kRollupId));
    if (rollup == nullptr || rollup->m_templateId != WNodeEditRollup::kTemplateId)
        return FALSE;
    // Every roll-up id may stand only once: the program finds roll-ups by id.
    for (int i = 0; i < GetGroupCount(); ++i) {
        WGroup* group = GetGroupAt(i);
        for (int m = 0; m < group->GetMemberCount(); ++m)
            if (FindRollup(group->GetMember(m)->m_rollupId) != group->GetMember(m))
                return FALSE;
    }
    return TRUE;
}

BOOL CShowRollupManager::loadLayout()
{
    const std::string path = LayoutFilePath(UiConfigUse::Read);
    if (path.empty() || ::GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    bool sound = false;
    try {
        CFile file;
        if (file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) {
            CArchive ar(&file, CArchive::load);
            CString title;
            CString version;
            ar >> title >> version;
            CString ownTitle;
            CString ownVersion;
            identity(ownTitle, ownVersion);
            if (title == ownTitle && version == ownVersion) {
                Serialize(ar);
                sound = isSoundLayout() != FALSE;
            }
            ar.Close();
        }
    } catch (CException&) {
        sound = false;
    }
    if (sound) {
        for (int i = 0; i < GetGroupCount(); ++i) {
            WGroup* group = GetGroupAt(i);
            for (int m = 0; m < group->GetMemberCount(); ++m)
                if (auto* rollup = dynamic_cast<WNodeEditRollup*>(group->GetMember(m)))
                    rollup->SetButtonCache(m_cache);
        }
        return TRUE;
    }
    // What was read is dropped; the file stays as it is until the next exit saves a layout.
    DeleteAllGroups();
    CString format;
    AfxLoadString(IDP_ROLLUP_LAYOUT_DAMAGED, format);
    CString text;
    text.Format(format, platform::PathForUser(path).c_str());
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    return FALSE;
}

void CShowRollupManager::ReopenSavedGroups()
{
    if (!m_bLoaded)
        return;
    m_bLoaded = FALSE;
    for (int i = 0; i < GetGroupCount(); ++i) {
        WGroup* group = GetGroupAt(i);
        if (group->m_windowOpen == 0 || group->HasWindow())
            continue;
        // The saved flag tells how the group was left; it has no window yet.
        group->m_windowOpen = 0;
        const RECT saved = group->m_savedRect;
        if (!group->EnsureWindow())
            continue;
        if (group->m_rolledUp != 0) {
            group->SetWindowPos(nullptr, 0, 0, saved.right - saved.left, saved.bottom - saved.top,
                                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            ShowRollupInGroup(group, group->m_pCurrent, FALSE, nullptr);
        } else {
            // Shown again as it was: the rolled-down group lays itself out around its roll-up.
            group->m_rolledUp = 1;
            ShowRollupInGroup(group, group->m_pCurrent, TRUE, nullptr);
        }
    }
}

BOOL CShowRollupManager::SaveLayout()
{
    const std::string path = LayoutFilePath(UiConfigUse::Write);
    if (path.empty())
        return FALSE;
    CString tempName;
    if (!AfxCreateTempFileBeside(path.c_str(), tempName, nullptr))
        return FALSE;
    try {
        {
            CFile file;
            if (!file.Open(tempName, CFile::modeWrite | CFile::typeBinary))
                AfxThrowFileException(CFileException::generic);
            CArchive ar(&file, CArchive::store);
            CString title;
            CString version;
            identity(title, version);
            ar << title << version;
            Serialize(ar);
            ar.Close();
            file.Close();
        }
        AfxReplaceFile(tempName, path.c_str());
    } catch (CException&) {
        ::DeleteFile(tempName);
        return FALSE;
    }
    return TRUE;
}
