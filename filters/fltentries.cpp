#include "filters/fltmanager_internal.h"

#include <csetjmp>
#include <csignal>
#include <cstring>

// Faults inside a module (a bad read, a division by zero) arrive as signals. While a guarded
// operation runs, handlers for those signals jump back to the entry, which reports the fault
// as an error code in the request instead of ending the process.

namespace {

struct GuardState {
    sigjmp_buf jump;
    volatile sig_atomic_t active = 0;
    volatile sig_atomic_t code = 0;
};

GuardState& guardState()
{
    static GuardState state;
    return state;
}

LONG codeOfSignal(int signal, const siginfo_t* info)
{
    switch (signal) {
    case SIGSEGV:
    case SIGBUS:
        return FLT_ERR_ACCESS;
    case SIGILL:
        return FLT_ERR_PRIVILEGED;
    case SIGFPE:
        return info && info->si_code == FPE_FLTSUB ? FLT_ERR_FP_STACK : FLT_ERR_ARITHMETIC;
    default:
        return 0;
    }
}

void onFault(int signal, siginfo_t* info, void*)
{
    GuardState& guard = guardState();
    if (!guard.active) {
        // Not ours: take the default action.
        ::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    guard.code = codeOfSignal(signal, info);
    siglongjmp(guard.jump, 1);
}

const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};

// Runs op(request) with faults turned into error codes. A fault inside a nested guarded call
// (a module calling back into the manager) is caught by the outermost one.
template <typename Op> LONG guarded(FilterRequest* request, Op op)
{
    GuardState& guard = guardState();
    if (guard.active) return op(request);
    struct sigaction previous[4];
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &action, &previous[i]);
    LONG result = 0;
    if (sigsetjmp(guard.jump, 1) == 0) {
        guard.active = 1;
        result = op(request);
    } else if (request && guard.code != 0) {
        request->errorCode = guard.code;
    }
    guard.active = 0;
    for (int i = 0; i < 4; ++i) sigaction(kSignals[i], &previous[i], nullptr);
    return result;
}

CFilterManager& manager() { return CFilterManager::Get(); }

} // namespace

LONG FltMgrStartup(FilterStartup* block)
{
    if (!block || block->size != FILTER_STARTUP_SIZE) return 0;
    if (!manager().IsSetUp() && !manager().SetUp(block->productName, block->profileFile)) return 0;
    // FIXME: the query of the library lists (0x1000) and the remembered dialog settings are
    // not built yet.
    if (block->flags & FLT_START_FAIL_AFTER_SETUP) return 0;
    manager().ApplyCategories(block->flags);
    return 1;
}

LONG FltMgrShutdown()
{
    manager().ShutDown();
    return 1;
}

LONG FltMgrOpenSource(FilterRequest* request)
{
    return guarded(request, [](FilterRequest* r) { return manager().OpenSource(r); });
}

LONG FltMgrPrepare(FilterRequest* request)
{
    return guarded(request, [](FilterRequest* r) { return manager().PrepareConversion(r); });
}

LONG FltMgrConvert(FilterRequest* request)
{
    return guarded(request, [](FilterRequest* r) { return manager().Convert(r); });
}

LONG FltMgrCloseSource(FilterRequest* request)
{
    return guarded(request, [](FilterRequest* r) { return manager().CloseSource(r); });
}

LONG FltMgrGetDescriptor(LONG typeId, FilterDescriptor* destination)
{
    FilterRecord* filter = manager().FindFilter(typeId);
    if (!filter || !destination) return 0;
    *destination = filter->descriptor;
    return 1;
}

LONG FltMgrTypeIdByExtension(const char* fileName) { return manager().TypeIdByExtension(fileName); }

void FltMgrSetFolders(const char* configFolder, const char* filtersFolder)
{
    manager().m_configFolder = configFolder ? configFolder : "";
    manager().m_filtersFolder = filtersFolder ? filtersFolder : "";
}

int FltMgrListCount(int list) { return static_cast<int>(manager().m_lists[list == 1 ? 1 : 0].size()); }

int FltMgrLoadedLibraries()
{
    int count = 0;
    for (const LibrarySlot& slot : manager().m_slots) count += slot.inUse ? 1 : 0;
    return count;
}
