// A libFuzzer target per filter module: every input is a source in a global memory block,
// opened, prepared, converted and closed through the filter manager with the type of the
// module named by VISTELLE_FUZZ_FILTER_TYPE, as the import command does. The manager reads the
// program's own filter configuration from the program directory.
#include "filters/fltmanager.h"
#include "udx/udximage.h"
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
    HGLOBAL source = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1);
    if (!source) return 0;
    memcpy(GlobalLock(source), data, size);
    GlobalUnlock(source);
    FilterRequest request{};
    request.size = FILTER_REQUEST_SIZE;
    // The shared image stays in the request instead of being drawn.
    request.flags = FLT_IMPORT_COMMAND_FLAGS & ~FLT_REQ_DRAW_RASTER;
    request.sourceHandle = source;
    request.typeId = VISTELLE_FUZZ_FILTER_TYPE;
    if (FltMgrOpenSource(&request) && FltMgrPrepare(&request) && FltMgrConvert(&request))
        UdxReleaseImage(static_cast<UdxImage*>(request.resultObject));
    (void)FltMgrCloseSource(&request);
    FltMgrFreeErrorText(&request);
    GlobalFree(source);
    return 0;
}
