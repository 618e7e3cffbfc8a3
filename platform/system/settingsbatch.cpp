#include "platform/system/settingsbatch.h"

#include "platform/system/settingsbatch_internal.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<int>& openBatches()
{
    static std::atomic<int> count{0};
    return count;
}

} // namespace

SettingsBatch::SettingsBatch()
{
    ++openBatches();
}

SettingsBatch::~SettingsBatch()
{
    Close();
}

BOOL SettingsBatch::Close()
{
    if (!m_open)
        return TRUE;
    m_open = false;
    if (--openBatches() > 0)
        return TRUE;
    // Both are written even when the first fails; the error of the first failure is kept.
    DWORD error = ERROR_SUCCESS;
    if (!ProfileWritePending())
        error = GetLastError();
    if (!RegistryWritePending() && error == ERROR_SUCCESS)
        error = GetLastError();
    if (error == ERROR_SUCCESS)
        return TRUE;
    SetLastError(error);
    return FALSE;
}

bool SettingsBatchIsOpen()
{
    return openBatches() > 0;
}

} // namespace platform
