// Rendering a texture: the style's engine calls run one after another on a 24-bit bitmap, which
// then becomes an image of the image engine.
#include "fills/texture.h"

#include "fills/texture_internal.h"
#include "fills/txrengine.h"
#include "foundation/dib.h"
#include "foundation/uiutil.h"
#include "imaging/imgimage.h"
#include "platform/system/globalmem.h"
#include "platform/system/modules.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The longest engine library name an F line may give.
constexpr size_t kMaxLibraryName = 12;

// The values a parameter reference "P" + index adds to the block.
int referencedIndex(const std::string& item, int count)
{
    if (item.size() < 2 || (item[0] != 'P' && item[0] != 'p'))
        return -1;
    char* end = nullptr;
    long index = std::strtol(item.c_str() + 1, &end, 10);
    if (*end || index < 0)
        return -1;
    // A reference past the last parameter means the last one.
    return static_cast<int>(std::min<long>(index, count - 1));
}

// Runs one engine call of an F line on the bitmap. FALSE when the line or the call fails.
BOOL runEngineCall(const std::string& line, const TextureRecord& record, HGLOBAL* dib)
{
    size_t position = 0;
    std::string library, procedure, item;
    TxrNextToken(line.c_str(), &position, &library);
    TxrNextToken(line.c_str(), &position, &procedure);
    if (library.empty())
        library = TXR_ENGINE_DEFAULT_LIBRARY;
    char* end = nullptr;
    long number = std::strtol(procedure.c_str(), &end, 10);
    if (procedure.empty() || *end || library.size() > kMaxLibraryName)
        return FALSE;
    TxrEngineParams params = {};
    params.procedure = static_cast<LONG>(number);
    const TxrParamDef* defs = TxrParamDefs();
    int filled = 0;
    while (record.paramCount > 0 && TxrNextToken(line.c_str(), &position, &item)) {
        int index = referencedIndex(item, record.paramCount);
        if (index < 0)
            continue;
        // A line whose references need more room than the block has is refused whole.
        if (filled + defs[index].valueCount > kTxrEngineMaxValues)
            return FALSE;
        for (int i = 0; i < defs[index].valueCount; ++i)
            params.values[filled++] = record.params[index][i];
    }
    HMODULE module = LoadLibrary(library.c_str());
    if (!module) {
        TxrMessage(nullptr, kTxrNoLibrary);
        return FALSE;
    }
    auto engine = reinterpret_cast<TxrEngineProc>(GetProcAddress(module, TXR_ENGINE_PROC_NAME));
    BOOL painted = FALSE;
    if (!engine) {
        TxrMessage(nullptr, kTxrNoEntry);
    } else {
        painted = engine(dib, &params);
        if (!painted)
            TxrMessage(nullptr, kTxrBitmapFailed);
    }
    FreeLibrary(module);
    return painted;
}

// Every F line of the style, each run even after a failure; TRUE when all succeeded.
BOOL runEngineCalls(const TextureRecord& record, HGLOBAL* dib)
{
    const TxrState& s = TxrModuleState();
    std::string section = std::string(".") + record.style;
    BOOL all = TRUE;
    for (int n = 0; n < kTxrMaxListed; ++n) {
        std::string line;
        if (!TxrReadValue(section, "F" + std::to_string(n), s.stylesFile, &line))
            break;
        all = runEngineCall(line, record, dib) && all;
    }
    return all;
}

// The painted bitmap's rows copied into a new 24-bit image.
ImgImage* imageOf(HGLOBAL dib, LONG width, LONG height)
{
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    if (!header)
        return nullptr;
    ImgImage* image = ImgCreate(IMG_TYPE_RGB, width, height, 0, 0);
    if (image) {
        const LONG rowBytes = ImgRowBytes(width, 24);
        for (LONG y = 0; y < height; ++y)
            std::memcpy(ImgPixelAddress(image, 0, y), DibGetBits(header) + static_cast<size_t>(y) * rowBytes,
                        static_cast<size_t>(rowBytes));
    }
    GlobalUnlock(dib);
    return image;
}

void normalise(TextureRecord* record)
{
    if (record->resolution == 0 || record->resolution > 10000)
        record->resolution = kTxrDefaultResolution;
    if (record->maxTileWidth <= 32)
        record->maxTileWidth = kTxrDefaultTileWidth;
}

} // namespace

ImgImage* TxrRender(TextureRecord* record, LONG width, LONG height)
{
    if (!record)
        return nullptr;
    width = std::max<LONG>(width, 1);
    height = std::max<LONG>(height, 1);
    TxrEngineRegister();
    UiBeginBusyCursor();
    ImgImage* image = nullptr;
    TxrResolveNames(record);
    if (TxrLoadParams(record, FALSE)) {
        HGLOBAL dib = DibCreate(width, height, 24);
        if (!dib) {
            TxrMessage(nullptr, kTxrBitmapFailed);
        } else {
            if (runEngineCalls(*record, &dib))
                image = imageOf(dib, width, height);
            GlobalFree(dib);
        }
    }
    UiEndBusyCursor();
    return image;
}

ImgImage* TxrRenderImage(TextureRecord* record, LONG width, LONG height)
{
    return TxrRender(record, width, height);
}

ImgImage* TxrRenderTile(TextureRecord* record, LONG width, LONG height)
{
    if (!record)
        return nullptr;
    normalise(record);
    width = width < 2 ? 1 : width;
    height = height < 2 ? 1 : height;
    const LONG limit = record->maxTileWidth;
    if (limit < width || limit < height) {
        if (width >= height) {
            height = static_cast<LONG>(static_cast<double>(height) * limit / width);
            width = limit;
        } else {
            width = static_cast<LONG>(static_cast<double>(width) * limit / height);
            height = limit;
        }
    }
    return TxrRender(record, width, height);
}
