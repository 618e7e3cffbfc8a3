// The blend grid of the colour control (mode 13): a square grid whose four corners hold chosen
// colours and whose other cells blend between them row by row and column by column.
#include "colourui/colorctrl.h"

#include "colour/cms.h"
#include "colour/colourfx.h"
#include "foundation/look3d.h"
#include "foundation/uiutil.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The colour-management override of ClrCtrlConvertColor for the life of a build.
class ConvertBracket {
public:
    explicit ConvertBracket(const ColorContext* context)
        : m_open(context != nullptr && context->savedOption != 0)
    {
        if (m_open)
            CmsOverrideIfUnset(context->dialogSwitchOff ? 1 : 2);
    }
    ~ConvertBracket()
    {
        if (m_open)
            CmsRestoreOverride();
    }
    ConvertBracket(const ConvertBracket&) = delete;
    ConvertBracket& operator=(const ConvertBracket&) = delete;

private:
    bool m_open;
};

void putWord(BYTE* at, int value)
{
    at[0] = static_cast<BYTE>(value & 0xFF);
    at[1] = static_cast<BYTE>((value >> 8) & 0xFF);
}

// The `steps` step colours from `first` to `last` into out (room for steps colours).
bool blend(const ColorCtrlState* s, const ColorValue& first, const ColorValue& last, int steps, ColorValue* out)
{
    BYTE fountain[CLR_FOUNTAIN_STOPS + 2 * CLR_FOUNTAIN_STOP_SIZE] = {};
    putWord(fountain + CLR_FOUNTAIN_STEPS, steps);
    putWord(fountain + CLR_FOUNTAIN_BLEND, s->blendModel == 6 ? 2 : 0); // hue rising, else direct
    putWord(fountain + CLR_FOUNTAIN_STOP_COUNT, 2);
    BYTE* stop = fountain + CLR_FOUNTAIN_STOPS;
    ClrWriteColorValue(&first, stop);
    ClrWriteColorValue(&last, stop + CLR_FOUNTAIN_STOP_SIZE);
    putWord(stop + CLR_FOUNTAIN_STOP_SIZE + 12, 100);
    MemHandle handle = 0;
    const BOOL made = s->blendModel == 2 ? ClrGetFountainStepColorsCMYK(FALSE, fountain, steps, &handle)
                                         : ClrGetFountainStepColors(FALSE, fountain, steps, &handle);
    const auto* colours = made ? static_cast<const ColorValue*>(MemLock(handle, 0)) : nullptr;
    if (colours != nullptr)
        std::memcpy(out, colours, sizeof(ColorValue) * static_cast<size_t>(steps));
    MemUnlock(handle);
    MemFree(handle);
    return colours != nullptr;
}

} // namespace

BOOL ClrCtrlBuildGrid(ColorCtrlState* s)
{
    ConvertBracket bracket(s->colorContext);
    const int size = ClrCtrlGridSize(s->gridSizeIndex);
    if (size == 0)
        return FALSE;
    s->gridRows = s->gridColumns = size;
    s->gridCells = size * size;
    s->gridCellHeight = s->picHeight / size;
    s->gridCellWidth = s->picWidth / size;

    std::free(s->gridColors);
    s->gridColors = static_cast<ColorValue*>(std::calloc(static_cast<size_t>(s->gridCells), sizeof(ColorValue)));
    if (s->gridColors == nullptr)
        return FALSE;
    ColorValue* grid = s->gridColors;
    ColorValue* bottomRow = grid + (size - 1) * size;
    bool made = blend(s, s->gridCorner1, s->gridCorner2, size, grid) &&
                blend(s, s->gridCorner3, s->gridCorner4, size, bottomRow);
    ColorValue* column = static_cast<ColorValue*>(std::calloc(static_cast<size_t>(size), sizeof(ColorValue)));
    for (int j = 0; made && j < size; ++j) {
        made = column != nullptr && blend(s, grid[j], bottomRow[j], size, column);
        for (int i = 1; made && i < size - 1; ++i)
            grid[i * size + j] = column[i];
    }
    std::free(column);
    if (!made) {
        std::free(s->gridColors);
        s->gridColors = nullptr;
        return FALSE;
    }
    s->gridSelection = std::min(s->gridSelection, s->gridCells - 1);
    ClrCtrlApplyColor(s, &grid[s->gridSelection], TRUE, 0, TRUE, FALSE);
    ::InvalidateRect(s->hwnd, nullptr, TRUE);
    return TRUE;
}

void ClrCtrlDrawGrid(ColorCtrlState* s, HDC dc, const RECT*)
{
    if (s->gridColors == nullptr && !ClrCtrlBuildGrid(s))
        return;
    if (!ClrCtrlMakeCellImages(s, s->gridCellWidth, s->gridCellHeight))
        return;
    RECT client{};
    ::GetClientRect(s->hwnd, &client);
    const int left = client.left + 1;
    const int top = client.top + 1;
    {
        DcSelect font(dc, UiGetDialogFont());
        PalSelectPalette(s->colorContext, dc);
        for (int i = 0; i < s->gridRows; ++i) {
            for (int j = 0; j < s->gridColumns; ++j) {
                const RECT cell = {left + j * s->gridCellWidth, top + i * s->gridCellHeight,
                                   left + (j + 1) * s->gridCellWidth, top + (i + 1) * s->gridCellHeight};
                if (!::RectVisible(dc, &cell))
                    continue;
                const int index = i * s->gridColumns + j;
                ClrCtrlDrawCell(s, dc, &cell, &s->gridColors[index], index == s->gridSelection, nullptr, FALSE);
            }
        }
    }
    UiPen black(dc, RGB(0, 0, 0));
    DcSelect noBrush(dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, client.left, client.top, client.left + s->gridColumns * s->gridCellWidth + 2,
                client.top + s->gridRows * s->gridCellHeight + 2);
}

int ClrCtrlGridHitTest(const ColorCtrlState* s, int x, int y)
{
    RECT client{};
    ::GetClientRect(s->hwnd, &client);
    const int dy = y - (client.top + 1);
    if (dy < 0 || s->gridCellHeight <= 0)
        return -1;
    const int row = dy / s->gridCellHeight;
    if (row >= s->gridRows)
        return s->gridCells - 1; // below the grid: the last cell
    if (x <= client.left || s->gridCellWidth <= 0)
        return -1;
    const int col = (x - client.left - 1) / s->gridCellWidth;
    if (col >= s->gridColumns)
        return -1;
    const int index = row * s->gridColumns + col;
    return index < s->gridCells ? index : -1;
}

void ClrCtrlSelectGridCell(ColorCtrlState* s, int index)
{
    if (index < 0 || index >= s->gridCells || s->gridColors == nullptr)
        return;
    if (index == s->gridSelection && index != 0)
        return;
    s->gridSelection = index;
    if (s->convertColors)
        ClrCtrlConvertColor(s->colorContext, &s->curColor, s->curColor.model, &s->gridColors[index]);
    else
        s->curColor = s->gridColors[index];
}

int ClrCtrlFindGridColor(const ColorCtrlState* s, const ColorValue* colour)
{
    if (s->gridColors == nullptr || colour == nullptr)
        return -1;
    for (int i = 0; i < s->gridCells; ++i)
        if (std::memcmp(&s->gridColors[i], colour, sizeof(ColorValue)) == 0)
            return i;
    return -1;
}
