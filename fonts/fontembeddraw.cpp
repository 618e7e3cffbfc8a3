// Drawing text with embedded fonts straight onto a device context: the workspace's player
// renders each character's pixel runs into an image of the character, which is combined into an
// off-screen copy of the target in the text colour (white through a mask by OR, then the ink by
// AND); what the string drew is copied back to the target at the end.

#include "fonts/fontembed.h"
#include "fonts/fontembed_internal.h"

#include "fonts/fontcapture.h"
#include "fonts/fontplayer.h"
#include "platform/gdi/gdi.h"
#include "platform/system/codepage.h"
#include "platform/gdi/text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kWorkMargin = 100;   // the work bitmap's origin lies this far above and left of the pen
constexpr int kOpaqueArea = 1024;  // the background filled for an opaque string
constexpr int32_t kOne = 0x10000;
constexpr size_t kMaxDerived = 32;
constexpr int kBoldWeight = 500;      // heavier asks for emboldening of a lighter face
constexpr int16_t kBoldThickness = 50; // outline units
constexpr int32_t kSlantPercent = 18;  // the shear of a slanted upright face

// The character image the player's runs and grey pixels are being gathered into (a colour table
// index a pixel), and the colour tables of the string being drawn (one text call at a time).
struct DrawState {
    std::vector<uint8_t> image;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 1;
    std::vector<uint8_t> ink;
    std::vector<uint8_t> mask;
};

DrawState& drawState()
{
    static DrawState state;
    return state;
}

MemHandle workspaceOf(void* user)
{
    return static_cast<MemHandle>(reinterpret_cast<uintptr_t>(user));
}

int32_t scaled(const FontEmbedWorkspace* ws, int32_t v)
{
    return ws->fontResolution ? (ws->pixelSize * v + ws->fontResolution / 2) / ws->fontResolution : 0;
}

// Extends the drawn bounds of the text call by a rectangle in target pixels.
void extendBounds(FontEmbedWorkspace* ws, int x, int y, int width, int height)
{
    const int left = x - ws->originX;
    const int top = y - ws->originY;
    ws->drawnLeft = static_cast<int16_t>(std::min<int>(ws->drawnLeft, left));
    ws->drawnRight = static_cast<int16_t>(std::max<int>(ws->drawnRight, left + width));
    ws->drawnTop = static_cast<int16_t>(std::min<int>(ws->drawnTop, top));
    ws->drawnBottom = static_cast<int16_t>(std::max<int>(ws->drawnBottom, top + height));
}

// A device-independent bitmap header of the depth with its colour table of c = 2^depth entries.
std::vector<uint8_t> header(int bitsPerPixel, const std::vector<COLORREF>& colours)
{
    std::vector<uint8_t> bytes(sizeof(BITMAPINFOHEADER) + colours.size() * sizeof(RGBQUAD), 0);
    auto* info = reinterpret_cast<BITMAPINFO*>(bytes.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info->bmiHeader.biClrUsed = static_cast<DWORD>(colours.size());
    auto* table = reinterpret_cast<RGBQUAD*>(bytes.data() + sizeof(BITMAPINFOHEADER));
    for (size_t i = 0; i < colours.size(); ++i)
        table[i] = {GetBValue(colours[i]), GetGValue(colours[i]), GetRValue(colours[i]), 0};
    return bytes;
}

// The mask's table: entry 0 black, every other white. The ink's: entry 0 white, the last the
// text colour, those between the background moving towards the text colour.
std::vector<COLORREF> maskColours(int count)
{
    std::vector<COLORREF> colours(static_cast<size_t>(count), RGB(255, 255, 255));
    colours[0] = RGB(0, 0, 0);
    return colours;
}

std::vector<COLORREF> inkColours(int count, COLORREF text, COLORREF background)
{
    std::vector<COLORREF> colours(static_cast<size_t>(count), RGB(255, 255, 255));
    auto blend = [count](int b, int t, int i) { return static_cast<BYTE>(b + (t - b) * i / count); };
    for (int i = 1; i < count - 1; ++i)
        colours[static_cast<size_t>(i)] = RGB(blend(GetRValue(background), GetRValue(text), i),
                                              blend(GetGValue(background), GetGValue(text), i),
                                              blend(GetBValue(background), GetBValue(text), i));
    colours[static_cast<size_t>(count - 1)] = text;
    return colours;
}

// Rows of bytesPerRow (32-bit aligned) of the image's indexes packed at the depth.
std::vector<uint8_t> packed(const DrawState& state, int* bytesPerRow)
{
    const int bits = state.bitsPerPixel;
    *bytesPerRow = (state.width * bits + 31) / 32 * 4;
    std::vector<uint8_t> rows(static_cast<size_t>(*bytesPerRow) * static_cast<size_t>(state.height), 0);
    for (int y = 0; y < state.height; ++y)
        for (int x = 0; x < state.width; ++x) {
            const uint8_t v = state.image[static_cast<size_t>(y * state.width + x)];
            const int bit = x * bits;
            rows[static_cast<size_t>(y * *bytesPerRow + bit / 8)] |= static_cast<uint8_t>(v << (8 - bits - bit % 8));
        }
    return rows;
}

// Combines an image of one bit per pixel through a header into the work bitmap.
void combine(FontEmbedWorkspace* ws, BITMAPINFO* info, const uint8_t* rows, int x, int y, int width, int height,
             DWORD rop)
{
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = -height;
    HBITMAP bitmap = CreateDIBitmap(ws->workDC, &info->bmiHeader, CBM_INIT, rows, info, DIB_RGB_COLORS);
    if (!bitmap)
        return;
    HGDIOBJ old = SelectObject(ws->maskDC, bitmap);
    BitBlt(ws->workDC, x, y, width, height, ws->maskDC, 0, 0, rop);
    SelectObject(ws->maskDC, old);
    DeleteObject(bitmap);
}

} // namespace

// A character image (rows of the workspace's depth, 32-bit aligned) at a target position: where
// it has ink the work bitmap turns white through the mask, then takes the ink's colour.
void FontEmbedPutBitmap(uint32_t position, uint32_t size, const uint8_t* rows, void* user)
{
    FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspaceOf(user));
    if (!ws || !ws->inkHeader || !ws->maskHeader)
        return;
    const int x = static_cast<int16_t>(position & 0xFFFF);
    const int y = static_cast<int16_t>(position >> 16);
    const int width = static_cast<int>(size & 0xFFFF);
    const int height = static_cast<int>(size >> 16);
    ws->drewSomething = 1;
    extendBounds(ws, x, y, width, height);
    combine(ws, ws->maskHeader, rows, x - ws->originX, y - ws->originY, width, height, SRCPAINT);
    combine(ws, ws->inkHeader, rows, x - ws->originX, y - ws->originY, width, height, SRCAND);
}

// The player starts a character's pixels: its box extends the drawn bounds and an empty image
// of that size takes its runs.
void FontEmbedTrackBounds(uint32_t position, uint32_t size, void* user)
{
    FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspaceOf(user));
    if (!ws)
        return;
    DrawState& state = drawState();
    state.left = static_cast<int16_t>(position & 0xFFFF);
    state.top = static_cast<int16_t>(position >> 16);
    state.width = static_cast<int>(size & 0xFFFF);
    state.height = static_cast<int>(size >> 16);
    state.bitsPerPixel = ws->bitsPerPixel;
    state.image.assign(static_cast<size_t>(state.width) * static_cast<size_t>(std::max(state.height, 0)), 0);
    extendBounds(ws, state.left, state.top, state.width, state.height);
}

namespace {

// Pixels of a character's row into its image.
void setPixels(int32_t row, int32_t first, int32_t count, const uint8_t* values, uint8_t full)
{
    DrawState& state = drawState();
    const int y = row - state.top;
    if (y < 0 || y >= state.height)
        return;
    uint8_t* line = state.image.data() + static_cast<size_t>(y) * static_cast<size_t>(state.width);
    for (int i = 0; i < count; ++i) {
        const int x = first - state.left + i;
        if (x >= 0 && x < state.width)
            line[x] = values ? values[i] : full;
    }
}

} // namespace

// One run of a character's full pixels, row and columns in target pixels, into its image.
void FontEmbedDrawRun(int32_t row, int32_t first, int32_t end, void*)
{
    setPixels(row, first, end - first, nullptr, static_cast<uint8_t>((1 << drawState().bitsPerPixel) - 1));
}

// Partly covered pixels of a character's row, their levels at the workspace's depth.
void FontEmbedPutGreyRow(int32_t row, int32_t first, int32_t count, const uint8_t* values, void*)
{
    setPixels(row, first, count, values, 0);
}

// The character's pixels are complete: its image goes onto the work bitmap.
void FontEmbedCloseBitmap(void* user)
{
    DrawState& state = drawState();
    if (state.width <= 0 || state.height <= 0)
        return;
    int bytesPerRow = 0;
    const std::vector<uint8_t> rows = packed(state, &bytesPerRow);
    FontEmbedPutBitmap(static_cast<uint32_t>(state.left & 0xFFFF) | static_cast<uint32_t>(state.top) << 16,
                       static_cast<uint32_t>(state.width) | static_cast<uint32_t>(state.height) << 16, rows.data(),
                       user);
}

namespace {

// The player's output settings for the workspace's bit depth. A player result.
int giveOutputSpec(FontEmbedWorkspace* ws, int bitsPerPixel)
{
    FontPlayerOutputSpec spec = {};
    spec.kind = bitsPerPixel == 1 ? kFpOutputBitmap : kFpOutputGrey;
    spec.bitsPerPixel = static_cast<uint16_t>(bitsPerPixel);
    spec.matrix[0] = spec.matrix[3] = kOne;
    spec.openBitmap = FontEmbedTrackBounds;
    spec.setRun = FontEmbedDrawRun;
    spec.closeBitmap = FontEmbedCloseBitmap;
    spec.setGreyPixels = FontEmbedPutGreyRow;
    // Characters the player draws again from its cache come as whole images.
    spec.putCachedBitmap = FontEmbedPutBitmap;
    return FontPlayerSetOutputSpec(ws->player, &spec);
}

// Runs an operation with the resources held in place and the player open: kFeBadWorkspace, the
// player's result when it cannot be opened, else the operation's.
template <typename Operation>
int withPlayer(MemHandle workspace, Operation operation)
{
    FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspace);
    if (!ws)
        return kFeBadWorkspace;
    FontEmbedLockAll(ws);
    int result = FontEmbedOpenPlayer(workspace);
    if (result == kFpOk)
        result = operation(ws);
    FontEmbedUnlockAll(ws);
    return result;
}

// The player shared with the installer, which sets its own font and output: the font chosen last
// and the target's output settings are made current again before measuring or drawing.
int restoreDrawing(FontEmbedWorkspace* ws)
{
    int result = ws->lastFontNumber != 0 ? FontPlayerSetFont(ws->player, ws->lastFontNumber) : kFpOk;
    if (result == kFpOk && ws->targetDC)
        result = giveOutputSpec(ws, ws->bitsPerPixel);
    return result;
}

// The player's codes of 8-bit text, by the current font's character set.
std::vector<uint16_t> codesOf(const FontEmbedWorkspace* ws, const char* text, int length)
{
    std::vector<uint16_t> codes;
    for (int i = 0; text && i < length; ++i)
        codes.push_back(FontCaptureUnicodeOf(ws->fontInfo.charSet, static_cast<uint8_t>(text[i])));
    return codes;
}

bool sameStyle(const FontStyleRecord& a, const FontStyleRecord& b)
{
    return std::equal(a.matrix, a.matrix + 4, b.matrix) && a.style == b.style &&
           (a.style == 0 || a.thickness == b.thickness);
}

// Makes a derived font of the style current: one that exists, else a new one (when 32 exist,
// the last chosen, or the first, makes room). A player result.
int selectDerived(FontEmbedWorkspace* ws, const char* fontId, uint16_t resolution, const FontStyleRecord& wanted)
{
    FontPlayer* player = ws->player;
    const FontEmbedFontInfo base = ws->fontInfo;
    for (int i = 0; i < FontPlayerGetDerivedFontCount(player); ++i) {
        const int number = FontPlayerGetDerivedFont(player, i);
        FontStyleRecord style = {};
        FontEmbedFontInfo info = {};
        if (FontPlayerSetFont(player, number) == kFpOk &&
            FontPlayerGetFontSpecs(player, nullptr, nullptr, &style) == kFpOk &&
            FontEmbedGetFontInfo(player, &info) == kFpOk && lstrcmpi(info.face, base.face) == 0 &&
            sameStyle(style, wanted)) {
            ws->lastFontNumber = static_cast<uint16_t>(number);
            return kFpOk;
        }
    }
    if (static_cast<size_t>(FontPlayerGetDerivedFontCount(player)) >= kMaxDerived &&
        (ws->lastFontNumber == 0 || FontPlayerDeleteDerivedFont(player, ws->lastFontNumber) != kFpOk))
        (void)FontPlayerDeleteDerivedFont(player, FontPlayerGetDerivedFont(player, 0));
    int number = -1;
    int result = FontPlayerCreateDerivedFont(player, fontId, resolution, &wanted, &number);
    if (result == kFpOk)
        result = FontPlayerSetFont(player, number);
    if (result == kFpOk)
        ws->lastFontNumber = static_cast<uint16_t>(number);
    return result;
}

} // namespace

int FontEmbedSetTarget(MemHandle workspace, HDC dc, const RECT* clip)
{
    return withPlayer(workspace, [&](FontEmbedWorkspace* ws) {
        ws->clip[0] = clip ? clip->left : 0;
        ws->clip[1] = clip ? clip->top : 0;
        ws->clip[2] = clip ? clip->right : 0;
        ws->clip[3] = clip ? clip->bottom : 0;
        ws->targetDC = dc;
        ws->deviceWidth = static_cast<uint16_t>(GetDeviceCaps(dc, HORZRES));
        ws->deviceHeight = static_cast<uint16_t>(GetDeviceCaps(dc, VERTRES));
        if (ws->workDC)
            DeleteDC(ws->workDC);
        if (ws->maskDC)
            DeleteDC(ws->maskDC);
        ws->workDC = CreateCompatibleDC(dc);
        ws->maskDC = CreateCompatibleDC(dc);
        ws->error = giveOutputSpec(ws, ws->bitsPerPixel);
        return ws->error;
    });
}

int FontEmbedSetBitsPerPixel(MemHandle workspace, int bitsPerPixel)
{
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8)
        return FontEmbedLockWorkspace(workspace) ? kFeOk : kFeBadWorkspace;
    return withPlayer(workspace, [&](FontEmbedWorkspace* ws) {
        if (bitsPerPixel == ws->bitsPerPixel)
            return static_cast<int>(kFpOk);
        // A depth the player refuses is not taken: the strings keep drawing at the old one.
        const int result = giveOutputSpec(ws, bitsPerPixel);
        if (result != kFpOk) {
            ws->error = result;
            (void)giveOutputSpec(ws, ws->bitsPerPixel);
            return result;
        }
        ws->bitsPerPixel = bitsPerPixel;
        return result;
    });
}

int FontEmbedSelectFont(MemHandle workspace, const LOGFONTA* description)
{
    if (!description)
        return FontEmbedLockWorkspace(workspace) ? static_cast<int>(kFpBadState) : static_cast<int>(kFeBadWorkspace);
    return withPlayer(workspace, [&](FontEmbedWorkspace* ws) {
        FontPlayer* player = ws->player;
        int result = FontPlayerSelectResource(player, -1);
        const int count = FontPlayerGetFontCount(player);
        int chosen = -1;
        bool exact = false;
        FontEmbedFontInfo info = {};
        FontEmbedFontInfo chosenInfo = {};
        for (int i = 0; result == kFpOk && i < count && !exact; ++i) {
            result = FontPlayerSetFont(player, i);
            if (result == kFpOk)
                result = FontEmbedGetFontInfo(player, &info);
            if (result != kFpOk || lstrcmpi(info.face, description->lfFaceName) != 0)
                continue;
            chosen = i;
            chosenInfo = info;
            exact = info.weight == description->lfWeight && info.italic == description->lfItalic;
        }
        if (chosen < 0) {
            // The current font stays: the one chosen last, made current again after the search.
            if (ws->lastFontNumber != 0)
                (void)FontPlayerSetFont(player, ws->lastFontNumber);
            return result != kFpOk ? result : static_cast<int>(kFpNoFontName);
        }
        if (result != kFpOk)
            return result;
        FontSpecs specs = {};
        result = FontPlayerSetFont(player, chosen);
        if (result == kFpOk)
            result = FontPlayerGetFontSpecs(player, nullptr, &specs, nullptr);
        if (result != kFpOk || !specs.fontId)
            return result != kFpOk ? result : static_cast<int>(kFpBadFont);
        const int32_t height = chosenInfo.height;
        const int32_t em = description->lfHeight < 0 ? -description->lfHeight
                           : height > 0 ? (height - chosenInfo.internalLeading) * description->lfHeight / height
                                        : description->lfHeight;
        // The player's glyphs grow upwards with a positive upright scale.
        FontStyleRecord wanted = {{em * kOne, 0, 0, em * kOne}, 0, 0, 0, 0};
        if (!exact && description->lfItalic && !chosenInfo.italic)
            wanted.matrix[2] = static_cast<int32_t>(int64_t{em} * kSlantPercent * kOne / 100);
        if (!exact && chosenInfo.weight <= kBoldWeight && description->lfWeight > kBoldWeight) {
            wanted.style = 2;
            wanted.thickness = kBoldThickness;
        }
        ws->fontInfo = chosenInfo;
        const std::string fontId = specs.fontId;
        result = selectDerived(ws, fontId.c_str(), specs.outlineResolution, wanted);
        if (result != kFpOk)
            return result;
        ws->pixelSize = static_cast<int16_t>(em);
        ws->fontResolution = static_cast<int16_t>(specs.outlineResolution);
        return static_cast<int>(kFpOk);
    });
}

int FontEmbedGetTextMetrics(MemHandle workspace, FontEmbedFontInfo* metrics)
{
    const FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspace);
    if (!ws)
        return kFeBadWorkspace;
    if (!metrics)
        return kFpBadState;
    *metrics = ws->fontInfo;
    for (int32_t* length : {&metrics->height, &metrics->ascent, &metrics->descent, &metrics->maximumWidth,
                            &metrics->averageWidth, &metrics->internalLeading, &metrics->externalLeading})
        *length = scaled(ws, *length);
    metrics->overhang = static_cast<int16_t>(scaled(ws, metrics->overhang));
    return kFpOk;
}

int FontEmbedGetTextExtent(MemHandle workspace, const char* text, int length, int* width, int* height)
{
    return withPlayer(workspace, [&](FontEmbedWorkspace* ws) {
        const std::vector<uint16_t> codes = codesOf(ws, text, length);
        int32_t x = 0, y = 0;
        int result = restoreDrawing(ws);
        if (result == kFpOk && !codes.empty())
            result = FontPlayerGetStringAdvance(ws->player, kFpString16, codes.data(), static_cast<int>(codes.size()),
                                                &x, &y);
        if (width)
            *width = x >> 16;
        if (height)
            *height = scaled(ws, ws->fontInfo.height);
        return result;
    });
}

int FontEmbedGetCharWidths(MemHandle workspace, int first, int last, int* widths)
{
    return withPlayer(workspace, [&](FontEmbedWorkspace* ws) {
        int result = widths ? restoreDrawing(ws) : static_cast<int>(kFpBadState);
        for (int code = first; result == kFpOk && code <= last; ++code) {
            int32_t x = 0, y = 0;
            result = FontPlayerGetCharAdvance(ws->player, FontCaptureUnicodeOf(ws->fontInfo.charSet,
                                                                               static_cast<uint16_t>(code & 0xFF)),
                                              &x, &y);
            widths[code - first] = (x + 0x8000) >> 16;
        }
        return result;
    });
}

int FontEmbedExtTextOut(MemHandle workspace, int x, int y, UINT options, const RECT* clip, const char* text, int length,
                        const int* spacing)
{
    return withPlayer(workspace, [&](FontEmbedWorkspace* ws) {
        HDC target = ws->targetDC;
        if (!target || !ws->workDC)
            return static_cast<int>(kFpBadState);
        const int restored = restoreDrawing(ws);
        if (restored != kFpOk)
            return restored;
        ws->drewSomething = 0;
        const UINT align = GetTextAlign(target);
        int reference = 0;
        if ((align & TA_BASELINE) == TA_BASELINE)
            reference = 0;
        else if (align & TA_BOTTOM)
            reference = -scaled(ws, ws->fontInfo.descent);
        else
            reference = scaled(ws, ws->fontInfo.ascent);

        DrawState& state = drawState();
        const int colours = 1 << ws->bitsPerPixel;
        state.mask = header(ws->bitsPerPixel, maskColours(colours));
        state.ink = header(ws->bitsPerPixel, inkColours(colours, GetTextColor(target), GetBkColor(target)));
        ws->maskHeader = reinterpret_cast<BITMAPINFO*>(state.mask.data());
        ws->inkHeader = reinterpret_cast<BITMAPINFO*>(state.ink.data());

        const std::vector<uint16_t> codes = codesOf(ws, text, length);
        int32_t penX = x * kOne;
        int32_t penY = (y + reference) * kOne;
        ws->originX = static_cast<int16_t>(x - kWorkMargin);
        ws->originY = static_cast<int16_t>(y - kWorkMargin);

        ws->workBitmap = CreateCompatibleBitmap(target, ws->deviceWidth, ws->deviceHeight);
        HGDIOBJ old = SelectObject(ws->workDC, ws->workBitmap);
        if (options & ETO_OPAQUE) {
            HBRUSH background = CreateSolidBrush(GetBkColor(target));
            const RECT area = {0, 0, kOpaqueArea, kOpaqueArea};
            FillRect(ws->workDC, &area, background);
            DeleteObject(background);
        } else {
            BitBlt(ws->workDC, 0, 0, ws->deviceWidth, ws->deviceHeight, target, ws->originX, ws->originY, SRCCOPY);
        }
        ws->drawnLeft = 0x7FFF;
        ws->drawnRight = 0;
        ws->drawnTop = static_cast<int16_t>(reference - scaled(ws, ws->fontInfo.ascent) + kWorkMargin);
        ws->drawnBottom = static_cast<int16_t>(ws->drawnTop + scaled(ws, ws->fontInfo.height));

        int result = kFpOk;
        if (spacing) {
            for (size_t i = 0; result == kFpOk && i < codes.size(); ++i) {
                int32_t cx = penX, cy = penY;
                result = FontPlayerRenderChar(ws->player, codes[i], &cx, &cy);
                penX += spacing[i] * kOne;
            }
        } else if (!codes.empty()) {
            result = FontPlayerRenderString(ws->player, kFpString16, codes.data(), static_cast<int>(codes.size()),
                                            &penX, &penY);
        }

        if (ws->drewSomething) {
            const int drawnWidth = ws->drawnRight - ws->drawnLeft;
            const int shift = (align & TA_CENTER) == TA_CENTER ? drawnWidth / 2 : (align & TA_RIGHT) ? drawnWidth : 0;
            // The clip in work coordinates; an empty one (none given) limits nothing.
            const int32_t* limit = ws->clip;
            int32_t given[4] = {};
            if ((options & ETO_CLIPPED) && clip) {
                given[0] = clip->left;
                given[1] = clip->top;
                given[2] = clip->right;
                given[3] = clip->bottom;
                limit = given;
            }
            int left = ws->drawnLeft, top = ws->drawnTop, right = ws->drawnRight, bottom = ws->drawnBottom;
            if (limit[2] > limit[0] && limit[3] > limit[1]) {
                left = std::max<int>(left, limit[0] - ws->originX);
                top = std::max<int>(top, limit[1] - ws->originY);
                right = std::min<int>(right, limit[2] - ws->originX);
                bottom = std::min<int>(bottom, limit[3] - ws->originY);
            }
            if (right > left && bottom > top)
                BitBlt(target, left + ws->originX - shift, top + ws->originY, right - left, bottom - top, ws->workDC,
                       left, top, SRCCOPY);
        }
        SelectObject(ws->workDC, old);
        DeleteObject(ws->workBitmap);
        ws->workBitmap = nullptr;
        ws->inkHeader = ws->maskHeader = nullptr;
        state.ink.clear();
        state.mask.clear();
        return result;
    });
}

int FontEmbedTextOut(MemHandle workspace, int x, int y, const char* text, int length)
{
    const FontEmbedWorkspace* ws = FontEmbedLockWorkspace(workspace);
    if (!ws)
        return kFeBadWorkspace;
    const UINT options = ws->targetDC && GetBkMode(ws->targetDC) == OPAQUE ? ETO_OPAQUE : 0;
    return FontEmbedExtTextOut(workspace, x, y, options, nullptr, text, length, nullptr);
}
