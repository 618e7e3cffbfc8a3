// Stock objects, created on first use and never deleted.
#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/pen.h"

#include <cstring>
#include <mutex>

namespace platform {
namespace {

constexpr int kStockCount = DC_PEN + 1;

std::shared_ptr<GdiObject> solidBrush(COLORREF colour)
{
    return std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, colour, 0});
}

std::shared_ptr<GdiObject> cosmeticPen(int style, COLORREF colour)
{
    return std::make_shared<PenObject>(static_cast<DWORD>(style), 0, LOGBRUSH{BS_SOLID, colour, 0},
                                       std::vector<DWORD>(), false);
}

// The twenty static colours of the default palette.
std::shared_ptr<GdiObject> defaultPalette()
{
    static const BYTE colours[20][3] = {
        {0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}, {255, 251, 240},
        {160, 160, 164}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 0, 255},
        {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    std::vector<PALETTEENTRY> entries;
    for (const auto& c : colours)
        entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
    return std::make_shared<PaletteObject>(std::move(entries));
}

std::shared_ptr<GdiObject> createStock(int index)
{
    switch (index) {
    case WHITE_BRUSH: return solidBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH: return solidBrush(RGB(192, 192, 192));
    case GRAY_BRUSH: return solidBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH: return solidBrush(RGB(64, 64, 64));
    case BLACK_BRUSH: return solidBrush(RGB(0, 0, 0));
    case NULL_BRUSH: return std::make_shared<BrushObject>(LOGBRUSH{BS_NULL, 0, 0});
    case WHITE_PEN: return cosmeticPen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return cosmeticPen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return cosmeticPen(PS_NULL, RGB(0, 0, 0));
    case DEFAULT_PALETTE: return defaultPalette();
    case DC_BRUSH: {
        auto brush = std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, RGB(255, 255, 255), 0});
        brush->setUsesDcColour();
        return brush;
    }
    case DC_PEN: {
        auto pen = std::make_shared<PenObject>(PS_SOLID, 0, LOGBRUSH{BS_SOLID, 0, 0},
                                               std::vector<DWORD>(), false);
        pen->setUsesDcColour();
        return pen;
    }
    case OEM_FIXED_FONT: case ANSI_FIXED_FONT: case ANSI_VAR_FONT: case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: case SYSTEM_FIXED_FONT: case DEFAULT_GUI_FONT:
        return GdiCreateStockFont(index);
    default:
        return nullptr;
    }
}

struct StockTable {
    std::mutex lock;
    GdiSlot slots[kStockCount];
    GdiSlot defaultBitmap;
};

StockTable& stockTable()
{
    static StockTable table;
    return table;
}

GdiSlot makeSlot(std::shared_ptr<GdiObject> object)
{
    GdiSlot slot;
    if (!object)
        return slot;
    object->markStock();
    slot.handle = GdiHandleAdd(object);
    slot.object = std::move(object);
    return slot;
}

} // namespace

GdiSlot StockSlot(int index)
{
    if (index < 0 || index >= kStockCount)
        return GdiSlot();
    StockTable& table = stockTable();
    std::lock_guard<std::mutex> guard(table.lock);
    GdiSlot& slot = table.slots[index];
    if (!slot.object)
        slot = makeSlot(createStock(index));
    return slot;
}

GdiSlot DefaultBitmapSlot()
{
    StockTable& table = stockTable();
    std::lock_guard<std::mutex> guard(table.lock);
    if (!table.defaultBitmap.object)
        table.defaultBitmap = makeSlot(std::make_shared<BitmapObject>(1, 1, 1));
    return table.defaultBitmap;
}

HGDIOBJ SwapSlot(GdiSlot& slot, HGDIOBJ handle, const std::shared_ptr<GdiObject>& object)
{
    HGDIOBJ old = slot.handle;
    slot.handle = handle;
    slot.object = object;
    return old;
}

int CopyObjectData(const void* record, int recordSize, int size, void* buffer)
{
    if (!buffer)
        return recordSize;
    int count = size < recordSize ? size : recordSize;
    std::memcpy(buffer, record, static_cast<size_t>(count));
    return count;
}

} // namespace platform

HGDIOBJ GetStockObject(int index)
{
    return platform::StockSlot(index).handle;
}
