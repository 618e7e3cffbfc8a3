#include "fuzz/fuzzfilterimport.h"

#include "filters/fltmanager.h"
#include "filters/fltservices.h"
#include "foundation/res.h"
#include "platform/system/files.h"
#include "platform/system/globalmem.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "platform/window/winuser.h"
#include "players/rtfplyr/rtfparse.h"
#include "udx/udx.h"
#include "udx/udxcallbacksink.h"

#include <cstring>
#include <string>

bool FuzzPrepareFilters()
{
    static const bool bStarted = [] {
        std::string bin = VISTELLE_BIN_DIR;
        // The readers' preparation (FuzzPrepare) moves drive C to a private folder: the program
        // directory then lies on no drive and gets one of its own.
        if (platform::PathFromHost(bin).empty())
            platform::PathSetDriveRoot('P', bin);
        // The manager reads its configuration's key names from the resource library, which
        // the program loads at start.
        if (!ResGetResourceInstance())
            ResSetResourceInstance(LoadLibrary(platform::PathFromHost(bin + "/VistIntl").c_str()));
        FltMgrSetFolders((platform::PathFromHost(bin + "/config") + "\\").c_str(),
                         (platform::PathFromHost(bin + "/modules") + "\\").c_str());
        // Nobody answers a message box here: the font mapper the rich text replay reaches asks
        // for the shared configuration through one.
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
        FilterStartup block{};
        block.size = FILTER_STARTUP_SIZE;
        block.flags = FLT_PROGRAM_START_FLAGS;
        block.productName = FLT_PROGRAM_PRODUCT_NAME;
        block.profileFile = FLT_PROGRAM_PROFILE_FILE;
        return FltMgrStartup(&block) != 0;
    }();
    return bStarted;
}

namespace {

// The rich text a filter left is read as the import command reads it, into a pipeline that
// takes every drawing and keeps nothing, and the intermediate file is then deleted.
void replayRichText(LPCSTR fileName)
{
    if (!fileName)
        return;
    static UdxCallbackTable callbacks = [] {
        UdxCallbackTable c{};
        c.queryCapability = [](void*, int, const void*) -> LONG { return 1; };
        return c;
    }();
    HANDLE file = CreateFile(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        if (WUdxHead* pipeline = UdxOpen(UdxDeviceCallbacks, &callbacks)) {
            UdxPlayRtfFile(pipeline, file, [](int, void*) { return 1; });
            UdxClose(pipeline);
        }
        CloseHandle(file);
    }
    DeleteFile(fileName);
}

} // namespace

bool FuzzImportWithFilter(LONG typeId, const uint8_t* data, size_t size)
{
    static FilterDrawingTable table = [] {
        FilterDrawingTable t{};
        t.DrawBitmap = [](void*, const UdxAttributePair*, UdxImage*, int, const WorldRect*, const AffineMatrix*,
                          const WorldRect*, LONG, LONG) -> LONG { return 0; };
        // Text and sounds are taken and dropped as well.
        t.DrawTextW = [](void*, const UdxAttributePair*, LONG, LONG, LONG, int32_t, const AffineMatrix*, const POINT*,
                         const WORD*, int, const WorldRect*) -> LONG { return 0; };
        t.DrawTextA = [](void*, const UdxAttributePair*, LONG, LONG, LONG, int32_t, const AffineMatrix*, const POINT*,
                         const char*, int, const WorldRect*) -> LONG { return 0; };
        t.BeginTextDefinition = [](void*, const void*) -> LONG { return 0; };
        t.EndTextDefinition = [](void*) -> LONG { return 0; };
        t.BeginParagraph = [](void*, const void*) -> LONG { return 0; };
        t.EndParagraph = [](void*) -> LONG { return 0; };
        t.AddCharacters = [](void*, int, const WORD*, const void*) -> LONG { return 0; };
        t.BeginDocument = [](void*, const void*) -> LONG { return 0; };
        t.EndDocument = [](void*) -> LONG { return 0; };
        t.AddSound = [](void*, const void*) -> LONG { return 0; };
        return t;
    }();
    HGLOBAL source = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!source)
        return false;
    if (size)
        memcpy(GlobalLock(source), data, size);
    else
        GlobalLock(source);
    GlobalUnlock(source);
    FilterRequest request{};
    request.size = FILTER_REQUEST_SIZE;
    request.flags = FLT_IMPORT_COMMAND_FLAGS;
    request.sourceHandle = source;
    request.typeId = typeId;
    request.drawTable = &table;
    const bool bConverted = FltMgrOpenSource(&request) && FltMgrPrepare(&request) && FltMgrConvert(&request);
    if (bConverted && request.flags & FLT_REQ_RICH_TEXT_OUTPUT)
        replayRichText(request.tempFileName);
    (void)FltMgrCloseSource(&request);
    FltMgrFreeErrorText(&request);
    GlobalFree(source);
    return bConverted;
}
