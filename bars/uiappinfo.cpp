#include "bars/uiappinfo.h"

namespace {

UiAppInfoRecord g_uiAppInfo;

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
    g_uiAppInfo.profileFile = appInfoText(block.profileFile);
    g_uiAppInfo.programDir = appInfoDir(block.programDir);
    g_uiAppInfo.secondDir = appInfoDir(block.secondDir);
    g_uiAppInfo.filePrefix = appInfoText(block.filePrefix);
    g_uiAppInfo.title = appInfoText(block.title);
    g_uiAppInfo.version = appInfoText(block.version);
    g_uiAppInfo.menuResourceId = block.menuResourceId;
    g_uiAppInfo.initialised = TRUE;
    return 1;
}

const UiAppInfoRecord* UiGetAppInfo() { return g_uiAppInfo.initialised ? &g_uiAppInfo : nullptr; }

void UiClearAppInfo() { g_uiAppInfo = UiAppInfoRecord(); }

std::string UiConfigFilePath(const char* tail)
{
    const UiAppInfoRecord* info = UiGetAppInfo();
    if (!info)
        return std::string();
    return info->programDir + info->filePrefix + tail;
}
