#include "filters/filterconnection.h"

#include "filters/fltmanager.h"
#include "filters/fltrasterize.h"
#include "filters/importids.h"
#include "filters/importsink.h"
#include "filters/ui/fltdialogs.h"
#include "filters/ui/rasterizedialog.h"

#include "foundation/res.h"
#include "objects/rendercontext.h"
#include "players/rtfplyr/rtfparse.h"
#include "udx/udxhead.h"
#include "platform/system/files.h"
#include "platform/framework/app.h"
#include "platform/system/kernelobject.h"
#include "platform/system/globalmem.h"
#include "platform/window/winuser.h"
#include "views/showview.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// File type ids the command treats in a special way.
enum : LONG {
    TYPE_PAGE_DESCRIPTION_A = 1289,
    TYPE_PAGE_DESCRIPTION_B = 1290,
    TYPE_VIDEO = 1536,
    TYPE_MULTI_FRAME = 1539,
};

// Closes the source without losing the error code and text of the step that failed.
void closeSource(FilterRequest& request)
{
    const LONG errorCode = request.errorCode;
    char* errorText = request.errorText;
    request.errorText = nullptr;
    (void)FltMgrCloseSource(&request);
    if (errorCode) {
        FltMgrFreeErrorText(&request);
        request.errorCode = errorCode;
        request.errorText = errorText;
    } else {
        char* closeText = request.errorText;
        request.errorText = errorText;
        FltMgrFreeErrorText(&request);
        request.errorText = closeText;
    }
}

// Frees the request's error text when the import ends.
struct ErrorTextRelease {
    FilterRequest& request;
    ~ErrorTextRelease() { FltMgrFreeErrorText(&request); }
};

// The files the dialog returns in a block of `size` bytes: one full name, or a folder followed
// by several names, each ended by a NUL, the list by an empty name.
std::vector<std::string> chosenNames(const char* block, size_t size)
{
    std::vector<std::string> parts;
    size_t at = 0;
    while (at < size && block[at]) {
        const size_t length = strnlen(block + at, size - at);
        parts.emplace_back(block + at, length);
        at += length + 1;
    }
    if (parts.size() <= 1) return parts;
    std::string folder = parts.front();
    if (folder.back() != '\\') folder += '\\';
    std::vector<std::string> names;
    for (size_t i = 1; i < parts.size(); ++i) names.push_back(folder + parts[i]);
    return names;
}

std::string loadString(UINT id)
{
    LPCSTR text = ResLoadString(id);
    return text ? text : "";
}

} // namespace

LONG CFilterConnection::Start()
{
    if (m_started) return m_started;
    FilterStartup block{};
    block.size = FILTER_STARTUP_SIZE;
    block.flags = FLT_PROGRAM_START_FLAGS;
    block.clientHandle = m_clientHandle;
    block.productName = FLT_PROGRAM_PRODUCT_NAME;
    // The filters' remembered settings live in the program's own profile.
    const CWinApp* pApp = AfxGetApp();
    block.profileFile = pApp && pApp->m_pszProfileName ? pApp->m_pszProfileName : FLT_PROGRAM_PROFILE_FILE;
    // The manager hands the record of its palette to every filter request.
    block.colourContext = CRenderContext::GetApplicationColorContext();
    m_started = FltMgrStartup(&block);
    if (m_started) FltMgrSetRasterizeDialog(&FltRunRasterizeDialog);
    return m_started;
}

void CFilterConnection::Close()
{
    if (m_clientHandle) {
        CloseHandle(m_clientHandle);
        m_clientHandle = nullptr;
    }
    if (m_started) FltMgrShutdown();
    m_started = 0;
}

LONG CFilterConnection::convertIntoView(CShowView* pView, FilterRequest& request, char* fileName, int nPlacement)
{
    CImportSink sink;
    FilterDescriptor descriptor{};
    (void)FltMgrGetDescriptor(request.typeId, &descriptor);
    DWORD categories = descriptor.categories;
    int bMultiLayer = 0;
    if (request.typeId == TYPE_MULTI_FRAME) {
        categories |= IMPORT_CAT_SEPARATE_FRAMES;
        size_t length = strlen(fileName);
        for (size_t i = 0; i < length; ++i) fileName[i] = static_cast<char>(toupper(static_cast<unsigned char>(fileName[i])));
        bMultiLayer = length >= 3 && strcmp(fileName + length - 3, "MLB") == 0;
    }
    FilterDrawingTable* pTable = sink.Begin(pView, nPlacement, categories, bMultiLayer);
    sink.GetPageBounds(request.pageBounds);
    if (!pTable) {
        request.errorText = nullptr;
        closeSource(request);
        return 0;
    }
    request.drawTarget = pTable->receiver;
    request.drawTable = pTable;
    LONG result = FltMgrConvert(&request);
    if (request.flags & FLT_REQ_RASTERISE && request.outputView) {
        // A vector picture turned into a bitmap comes in as that bitmap.
        request.drawTable = pTable;
        if (!FltMgrDrawRasterised(&request)) result = 0;
    }
    if (result && request.flags & FLT_REQ_RICH_TEXT_OUTPUT) {
        result = ReplayRichText(sink, request.tempFileName);
        // The intermediate file is the caller's to dispose of once it has been replayed.
        if (request.tempFileName) DeleteFile(request.tempFileName);
    }
    closeSource(request);
    // What the filter drew before a failure is placed as well; a conversion that failed
    // before drawing anything remains a failure, so that its error is reported.
    const bool bDrawn = sink.HasFrames();
    int bPlaced = sink.PlaceFrames(0);
    return bPlaced && (result || bDrawn) ? 1 : 0;
}

LONG CFilterConnection::ReplayRichText(CImportSink& sink, LPCSTR lpszFileName)
{
    HANDLE file = lpszFileName ? CreateFile(lpszFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)
                               : INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) return 0;
    const FilterCallbackTable* table = sink.GetCallbackTable();
    if (WUdxHead* pipeline = UdxOpen(UdxDeviceCallbacks, const_cast<UdxCallbackTable*>(table->pipeline))) {
        // The replay runs to the end of the text.
        UdxPlayRtfFile(pipeline, file, [](int, void*) { return 1; });
        UdxClose(pipeline);
    }
    CloseHandle(file);
    return 1;
}

int CFilterConnection::Import(CShowView* pView, LPCSTR lpszFileName)
{
    if (!m_started) Start();
    if (!m_started) return 0;
    FilterRequest request{};
    request.size = FILTER_REQUEST_SIZE;
    request.clientHandle = m_clientHandle;
    request.parentWindow = pView ? pView->GetSafeHwnd() : nullptr;
    request.flags = FLT_IMPORT_COMMAND_FLAGS;
    request.typeId = 0;
    if (lpszFileName) {
        // A dropped file goes onto the current slide, and its failure is the caller's to
        // report.
        char fileName[MAX_PATH] = {};
        strncpy(fileName, lpszFileName, sizeof fileName - 1);
        request.fileName = fileName;
        ErrorTextRelease release{request};
        LONG result = FltMgrOpenSource(&request);
        return importChosen(pView, request, fileName, IMPORT_PLACE_CURRENT_SLIDE, FilterDialogState{}, result);
    }
    FilterDialogState state{};
    state.options = FILTER_DLG_IMPORT_OPTIONS;
    LONG result = FltMgrSelectFile(&request, request.parentWindow, &state);
    std::vector<std::string> names;
    if (const char* chosen = request.fileName) {
        HGLOBAL block = GlobalHandle(chosen);
        names = chosenNames(chosen, block ? GlobalSize(block) : strlen(chosen) + 1);
        if (block) {
            GlobalUnlock(block);
            GlobalFree(block);
        }
        request.fileName = nullptr;
    }
    if (names.empty()) {
        ErrorTextRelease release{request};
        return report(request, 0);
    }
    // Each chosen file is imported in turn, as the dialog left the request (several files
    // come without a page, a crop or a resampling), each as an undo step of its own; each
    // failure is reported.
    int imported = 1;
    for (std::string& name : names) {
        FilterRequest one = request;
        one.errorText = nullptr;
        ErrorTextRelease release{one};
        std::vector<char> fileName(name.begin(), name.end());
        fileName.push_back('\0');
        one.fileName = fileName.data();
        const LONG done = importChosen(pView, one, fileName.data(), state.placement, state, result);
        if (!done) imported = 0;
        report(one, done);
        if (one.errorCode == FLT_ERR_CANCELLED) break;
    }
    FltMgrFreeErrorText(&request);
    return imported;
}

LONG CFilterConnection::importChosen(CShowView* pView, FilterRequest& request, char* fileName, int nPlacement,
                                     const FilterDialogState& state, LONG result)
{
    if (!result) {
        closeSource(request);
        return 0;
    }
    if (request.typeId == TYPE_PAGE_DESCRIPTION_A) request.typeId = TYPE_PAGE_DESCRIPTION_B;
    if (request.typeId == TYPE_VIDEO && request.pageNumber == 0) {
        const std::string text = loadString(IDS_IMPORT_VIDEO_PAGES);
        const std::string caption = loadString(IDS_IMPORT_QUESTION_CAPTION);
        if (MessageBox(request.parentWindow, text.c_str(), caption.c_str(), MB_ICONQUESTION | MB_YESNO) != IDYES) {
            request.errorCode = FLT_ERR_CANCELLED;
            closeSource(request);
            return 0;
        }
    }
    // A resampled import carries the resolutions chosen in the dialog, which the filter
    // would replace by the file's when it opens the source.
    const bool bResampled = (request.flags & FLT_REQ_BOUNDS_AS_GIVEN) != 0;
    const LONG xResolution = request.xResolution, yResolution = request.yResolution;
    // A vector picture cropped in its rasterised form: the crop counts the pixels of the
    // bitmap, so it is kept aside while opening puts the picture's own bounds in its place,
    // and then narrows them.
    const bool bCropRasterised = state.modeDone == FILTER_MODE_CROP && request.flags & FLT_REQ_RASTERISE;
    LONG crop[4];
    memcpy(crop, request.bounds, sizeof crop);
    result = FltMgrOpenSource(&request);
    if (result && bResampled) {
        request.xResolution = xResolution;
        request.yResolution = yResolution;
    }
    if (result) result = FltMgrPrepare(&request);
    if (result && bCropRasterised) FilterRasterCrop(&request, crop);
    if (!result) {
        closeSource(request);
        return 0;
    }
    return convertIntoView(pView, request, fileName, nPlacement);
}

int CFilterConnection::report(const FilterRequest& request, LONG result)
{
    if (result || request.errorCode == 0 || request.errorCode == FLT_ERR_CANCELLED) return result;
    const std::string caption = loadString(IDS_IMPORT_ERROR_CAPTION);
    const std::string text = request.errorText ? request.errorText : loadString(IDS_IMPORT_ERROR);
    MessageBox(request.parentWindow, text.c_str(), caption.c_str(), MB_ICONERROR | MB_OK);
    return result;
}
