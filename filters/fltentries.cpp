#include "filters/fltmanager_internal.h"

#include "foundation/res.h"
#include "platform/system/globalmem.h"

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
    LONG faults = 0; // faults caught so far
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

// A breakpoint (SIGTRAP) is caught too: it has no error code of its own and leaves the
// request's as the module left it.
const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// Runs op(request) with faults turned into error codes. A fault inside a nested guarded call
// (a module calling back into the manager) is caught by the outermost one.
template <typename Op> LONG guarded(FilterRequest* request, Op op)
{
    GuardState& guard = guardState();
    if (guard.active) return op(request);
    struct sigaction previous[kSignalCount];
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &action, &previous[i]);
    LONG result = 0;
    if (sigsetjmp(guard.jump, 1) == 0) {
        guard.active = 1;
        result = op(request);
    } else {
        ++guard.faults;
        if (request && guard.code != 0) request->errorCode = guard.code;
    }
    guard.active = 0;
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &previous[i], nullptr);
    return result;
}

CFilterManager& manager() { return CFilterManager::Get(); }

constexpr size_t kErrorTextBytes = 1024;

// The text of the request's error code from the resource library, in a locked block of global
// memory that the caller frees (FltMgrFreeErrorText); null when the code has no text.
void loadErrorText(FilterRequest* request)
{
    request->errorText = nullptr;
    const char* text = request->errorCode > 0 ? ResLoadString(static_cast<UINT>(request->errorCode)) : nullptr;
    if (!text || !*text) return;
    const size_t length = strnlen(text, kErrorTextBytes - 1);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length + 1);
    auto* copy = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!copy) {
        if (block) GlobalFree(block);
        return;
    }
    memcpy(copy, text, length);
    request->errorText = copy;
}

// Runs a manager operation as a guarded entry. A failure leaves the text of its code, unless a
// fault ended it or wantsText refuses the code.
template <LONG (CFilterManager::*Operation)(FilterRequest*)>
LONG entry(FilterRequest* request, bool (*wantsText)(LONG code))
{
    if (!request) return 0;
    const LONG faultsBefore = guardState().faults;
    LONG result = guarded(request, [](FilterRequest* r) { return (manager().*Operation)(r); });
    if (!result && guardState().faults == faultsBefore && wantsText(request->errorCode)) {
        FltMgrFreeErrorText(request);
        loadErrorText(request);
    }
    return result;
}

bool everyCode(LONG) { return true; }

// Opening loads no text for codes the filter itself wrote above the manager's range.
bool managerCode(LONG code) { return code != 0 && code < 0x8000; }

} // namespace

LONG FltMgrStartup(FilterStartup* block)
{
    if (!block || block->size != FILTER_STARTUP_SIZE) return 0;
    if (!manager().IsSetUp() && !manager().SetUp(block->productName, block->profileFile)) return 0;
    // The fill and pattern module starts the manager without one; the application gives its own.
    manager().KeepColourContext(static_cast<ColorContext*>(block->colourContext));
    if (block->flags & FLT_START_QUERY) {
        manager().BuildLibraryLists();
        block->queryWord = kStartQueryWord;
        block->folderList = const_cast<char*>(manager().FolderList().data());
        block->libraryList = const_cast<char*>(manager().LibraryList().data());
        return 1;
    }
    if (block->flags & FLT_START_FAIL_AFTER_SETUP) return 0;
    if (block->clientHandle && !manager().DialogSettings(kImportSettings).read && !manager().ReadDialogSettings())
        return 0;
    manager().ApplyCategories(block->flags);
    return 1;
}

LONG FltMgrShutdown()
{
    manager().ShutDown();
    return 1;
}

LONG FltMgrOpenSource(FilterRequest* request) { return entry<&CFilterManager::OpenSource>(request, managerCode); }

LONG FltMgrPrepare(FilterRequest* request) { return entry<&CFilterManager::PrepareConversion>(request, everyCode); }

LONG FltMgrConvert(FilterRequest* request) { return entry<&CFilterManager::Convert>(request, everyCode); }

LONG FltMgrCloseSource(FilterRequest* request) { return entry<&CFilterManager::CloseSource>(request, everyCode); }

LONG FltMgrExport(FilterRequest* request) { return entry<&CFilterManager::ExportFile>(request, everyCode); }

LONG FltMgrEndExport(FilterRequest* request) { return entry<&CFilterManager::EndExport>(request, everyCode); }

LONG FltMgrQueryPages(FilterRequest* request) { return entry<&CFilterManager::QueryPages>(request, everyCode); }

void FltMgrFreeErrorText(FilterRequest* request)
{
    if (!request || !request->errorText) return;
    if (HGLOBAL block = GlobalHandle(request->errorText)) {
        GlobalUnlock(block);
        GlobalFree(block);
    }
    request->errorText = nullptr;
}

const char* FltMgrGetProfileFile()
{
    return manager().IsSetUp() ? manager().ProfileFile().c_str() : nullptr;
}

LONG FltMgrGetDescriptor(LONG typeId, FilterDescriptor* destination)
{
    FilterRecord* filter = manager().FindFilter(typeId);
    if (!filter || !destination) return 0;
    *destination = filter->descriptor;
    return 1;
}

LONG FltMgrTypeIdByExtension(const char* fileName) { return manager().TypeIdByExtension(fileName); }

void FltMgrSetRasterizeDialog(FilterRasterizeDialogProc proc) { manager().m_rasterizeDialog = proc; }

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
