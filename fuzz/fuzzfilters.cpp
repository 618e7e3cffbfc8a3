// A libFuzzer target per filter module: every input is a source in a global memory block,
// opened, prepared, converted and closed through the filter manager with the type of the
// module named by VISTELLE_FUZZ_FILTER_TYPE, as the import command does, and drawn into a
// drawing table that takes the bitmap, text and sounds and does nothing with them (drawing
// converts the mask page a source names). The manager reads the program's own filter configuration from the program
// directory.
#include "filters/fltmanager.h"
#include "filters/fltservices.h"
#include "platform/system/globalmem.h"
#include "platform/system/paths.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::string bin = VISTELLE_BIN_DIR;
    FltMgrSetFolders((platform::PathFromHost(bin + "/config") + "\\").c_str(),
                     (platform::PathFromHost(bin + "/modules") + "\\").c_str());
    FilterStartup block{};
    block.size = FILTER_STARTUP_SIZE;
    block.flags = FLT_PROGRAM_START_FLAGS;
    block.productName = FLT_PROGRAM_PRODUCT_NAME;
    block.profileFile = FLT_PROGRAM_PROFILE_FILE;
    return FltMgrStartup(&block) ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FilterDrawingTable table = [] {
        FilterDrawingTable t{};
        t.DrawBitmap = [](void*, const UdxAttributePair*, UdxImage*, int, const WorldRect*, const AffineMatrix*,
                          const WorldRect*, LONG, LONG) -> LONG { return 0; };
        // Text and sounds are taken and dropped as well.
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
    if (!source) return 0;
    memcpy(GlobalLock(source), data, size);
    GlobalUnlock(source);
    FilterRequest request{};
    request.size = FILTER_REQUEST_SIZE;
    request.flags = FLT_IMPORT_COMMAND_FLAGS;
    request.sourceHandle = source;
    request.typeId = VISTELLE_FUZZ_FILTER_TYPE;
    request.drawTable = &table;
    if (FltMgrOpenSource(&request) && FltMgrPrepare(&request)) (void)FltMgrConvert(&request);
    (void)FltMgrCloseSource(&request);
    FltMgrFreeErrorText(&request);
    GlobalFree(source);
    return 0;
}
