#include "bars/uiappinfo.h"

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

std::string UiConfigFilePath(const char* tail)
{
    const UiAppInfoRecord* info = UiGetAppInfo();
    if (!info)
        return std::string();
    return info->programDir + info->filePrefix + tail;
}
