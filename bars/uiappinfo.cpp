#include "bars/uiappinfo.h"

#include "platform/system/files.h"
#include "platform/window/window.h"

namespace {

UiAppInfoRecord& appInfo()
{
    static UiAppInfoRecord record;
    return record;
}

std::string appInfoText(const char* text) { return text ? std::string(text) : std::string(); }

std::string appInfoDir(const char* text)
{
    std::string dir = appInfoText(text);
    if (!dir.empty() && dir.back() != '\\')
        dir += '\\';
    return dir;
}

}  // namespace

BOOL UiSetAppInfo(const AppInfoBlock& block)
{
    UiAppInfoRecord& info = appInfo();
    info.profileFile = appInfoText(block.profileFile);
    info.programDir = appInfoDir(block.programDir);
    info.secondDir = appInfoDir(block.secondDir);
    info.filePrefix = appInfoText(block.filePrefix);
    info.title = appInfoText(block.title);
    info.version = appInfoText(block.version);
    info.menuResourceId = block.menuResourceId;
    info.initialised = TRUE;
    return 1;
}

const UiAppInfoRecord* UiGetAppInfo() { return appInfo().initialised ? &appInfo() : nullptr; }

void UiClearAppInfo() { appInfo() = UiAppInfoRecord(); }

void UiSetUserDir(const char* dir) { appInfo().userDir = appInfoDir(dir); }

std::string UiConfigFilePath(const char* tail, UiConfigUse use)
{
    const UiAppInfoRecord* info = UiGetAppInfo();
    if (!info)
        return std::string();
    const std::string shared = info->programDir + info->filePrefix + tail;
    if (info->userDir.empty())
        return shared;
    const std::string own = info->userDir + info->filePrefix + tail;
    if (use == UiConfigUse::Read && GetFileAttributes(own.c_str()) == INVALID_FILE_ATTRIBUTES)
        return shared;
    return own;
}

void UiEnableDlgItem(HWND hDialog, int nId, BOOL bEnable)
{
    if (HWND hItem = GetDlgItem(hDialog, nId))
        EnableWindow(hItem, bEnable);
}

DWORD UiLayerOption() { return UiOptionToolTips; }
