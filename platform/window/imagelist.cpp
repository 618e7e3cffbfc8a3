// Image lists: images of one size kept as 32-bit bitmaps with monochrome masks, drawn through a
// mask (AND) and an image whose transparent pixels are black (OR), and the one drag image that
// follows the pointer over a window, saving and restoring what lies under it.
#include "platform/window/commctrl.h"

#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/window/resload.h"
#include "platform/window/window.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

// The ternary raster operation D AND NOT S, which clears the destination where the source is
// white.
constexpr DWORD kRopDSna = 0x00220326;

// A memory DC for the time of a scope, with one bitmap selected into it.
class MemDc {
public:
    explicit MemDc(HBITMAP bitmap) : m_dc(CreateCompatibleDC(nullptr)), m_old(SelectObject(m_dc, bitmap)) {}
    ~MemDc()
    {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
    }
    MemDc(const MemDc&) = delete;
    MemDc& operator=(const MemDc&) = delete;
    operator HDC() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// Pairs the text and background colours that mono-to-colour blits use with their restoring.
class MonoColours {
public:
    MonoColours(HDC dc, COLORREF text, COLORREF back)
        : m_dc(dc), m_text(SetTextColor(dc, text)), m_back(SetBkColor(dc, back))
    {
    }
    ~MonoColours()
    {
        SetTextColor(m_dc, m_text);
        SetBkColor(m_dc, m_back);
    }
    MonoColours(const MonoColours&) = delete;
    MonoColours& operator=(const MonoColours&) = delete;

private:
    HDC m_dc;
    COLORREF m_text;
    COLORREF m_back;
};

struct Image {
    HBITMAP colour = nullptr;
    HBITMAP mask = nullptr; // null when the list has no masks

    void free()
    {
        if (colour)
            DeleteObject(colour);
        if (mask)
            DeleteObject(mask);
        colour = mask = nullptr;
    }
};

struct List {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    int grow = 0;
    COLORREF background = CLR_NONE;
    std::vector<Image> images;

    ~List()
    {
        for (Image& image : images)
            image.free();
    }
    bool masked() const { return (flags & ILC_MASK) != 0; }
    bool valid(int i) const { return i >= 0 && i < static_cast<int>(images.size()); }
};

// The drag in progress: a private copy of the dragged image, where it shows and what it hides.
struct Drag {
    std::unique_ptr<List> image;
    POINT hotspot{0, 0};
    HWND lock = nullptr;
    bool entered = false;
    bool shown = false;
    POINT at{0, 0};              // the pointer, relative to the lock window's top left corner
    HBITMAP saved = nullptr;     // what lay under the image while it shows
    POINT savedAt{0, 0};
};

struct ImageListState {
    std::map<UINT_PTR, std::unique_ptr<List>> lists;
    UINT_PTR nextId = 1;
    Drag drag;
};

ImageListState& state()
{
    static ImageListState s;
    return s;
}

List* lookUp(HIMAGELIST handle)
{
    auto& lists = state().lists;
    auto it = lists.find(reinterpret_cast<UINT_PTR>(handle));
    return it == lists.end() ? nullptr : it->second.get();
}

HIMAGELIST adopt(std::unique_ptr<List> list)
{
    ImageListState& s = state();
    UINT_PTR id = s.nextId++;
    s.lists[id] = std::move(list);
    return reinterpret_cast<HIMAGELIST>(id);
}

SIZE bitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || GetObject(bitmap, sizeof(info), &info) != sizeof(info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// Image `column` of a strip as a fresh image of the list's size; with `maskColour` other than
// CLR_NONE the mask is made of that colour, else copied from `maskStrip` (null: all opaque).
Image cut(const List& list, HBITMAP strip, HBITMAP maskStrip, COLORREF maskColour, int column)
{
    Image image;
    image.colour = CreateBitmap(list.cx, list.cy, 1, 32, nullptr);
    if (!image.colour)
        return image;
    int sx = column * list.cx;
    MemDc dst(image.colour);
    {
        MemDc src(strip);
        BitBlt(dst, 0, 0, list.cx, list.cy, src, sx, 0, SRCCOPY);
    }
    if (!list.masked())
        return image;
    image.mask = CreateBitmap(list.cx, list.cy, 1, 1, nullptr);
    if (!image.mask) {
        image.free();
        return image;
    }
    MemDc mask(image.mask);
    if (maskColour != CLR_NONE) {
        // Colour to monochrome: the source's background colour becomes 1 (transparent).
        MemDc src(strip);
        COLORREF old = SetBkColor(src, maskColour);
        BitBlt(mask, 0, 0, list.cx, list.cy, src, sx, 0, SRCCOPY);
        SetBkColor(src, old);
    } else if (maskStrip) {
        MemDc src(maskStrip);
        BitBlt(mask, 0, 0, list.cx, list.cy, src, sx, 0, SRCCOPY);
    } else {
        PatBlt(mask, 0, 0, list.cx, list.cy, BLACKNESS);
    }
    // The transparent pixels turn black so that OR-ing the image keeps the background.
    MonoColours colours(dst, RGB(0, 0, 0), RGB(255, 255, 255));
    BitBlt(dst, 0, 0, list.cx, list.cy, mask, 0, 0, kRopDSna);
    return image;
}

int addStrip(List& list, HBITMAP strip, HBITMAP maskStrip, COLORREF maskColour)
{
    SIZE size = bitmapSize(strip);
    if (size.cx <= 0 || size.cy <= 0)
        return -1;
    int count = std::max(1, static_cast<int>(size.cx / list.cx));
    int first = static_cast<int>(list.images.size());
    for (int i = 0; i < count; ++i) {
        Image image = cut(list, strip, maskStrip, maskColour, i);
        if (!image.colour)
            return -1;
        list.images.push_back(image);
    }
    return first;
}

// Every other pixel of the image's opaque part in the highlight colour.
void blend(const List& list, const Image& image, HDC dc, int x, int y)
{
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    if (!image.mask) {
        for (int row = 0; row < list.cy; ++row)
            for (int col = (row & 1); col < list.cx; col += 2)
                SetPixelV(dc, x + col, y + row, highlight);
        return;
    }
    MemDc mask(image.mask);
    for (int row = 0; row < list.cy; ++row)
        for (int col = (row & 1); col < list.cx; col += 2)
            if (GetPixel(mask, col, row) == RGB(0, 0, 0))
                SetPixelV(dc, x + col, y + row, highlight);
}

BOOL draw(const List& list, int index, HDC dc, int x, int y, UINT style)
{
    if (!list.valid(index) || !dc)
        return FALSE;
    const Image& image = list.images[static_cast<size_t>(index)];
    if (style & ILD_MASK) {
        if (!image.mask)
            return PatBlt(dc, x, y, list.cx, list.cy, BLACKNESS);
        MonoColours colours(dc, RGB(0, 0, 0), RGB(255, 255, 255));
        MemDc mask(image.mask);
        return BitBlt(dc, x, y, list.cx, list.cy, mask, 0, 0, SRCCOPY);
    }
    MemDc colour(image.colour);
    bool transparent = image.mask && ((style & ILD_TRANSPARENT) || list.background == CLR_NONE);
    if (!image.mask) {
        BitBlt(dc, x, y, list.cx, list.cy, colour, 0, 0, SRCCOPY);
    } else if (transparent) {
        MonoColours colours(dc, RGB(0, 0, 0), RGB(255, 255, 255));
        MemDc mask(image.mask);
        BitBlt(dc, x, y, list.cx, list.cy, mask, 0, 0, SRCAND);
        BitBlt(dc, x, y, list.cx, list.cy, colour, 0, 0, SRCPAINT);
    } else {
        // The background colour shows through the transparent pixels.
        RECT r{x, y, x + list.cx, y + list.cy};
        HBRUSH brush = CreateSolidBrush(list.background);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        MonoColours colours(dc, RGB(0, 0, 0), RGB(255, 255, 255));
        MemDc mask(image.mask);
        BitBlt(dc, x, y, list.cx, list.cy, mask, 0, 0, SRCAND);
        BitBlt(dc, x, y, list.cx, list.cy, colour, 0, 0, SRCPAINT);
    }
    if (style & (ILD_BLEND25 | ILD_BLEND50))
        blend(list, image, dc, x, y);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// The drag image

HDC dragDc(HWND lock)
{
    return lock ? GetWindowDC(lock) : GetDC(nullptr);
}

void hideDrag(Drag& drag)
{
    if (!drag.shown)
        return;
    drag.shown = false;
    if (!drag.saved)
        return;
    HDC dc = dragDc(drag.lock);
    if (dc) {
        MemDc saved(drag.saved);
        BitBlt(dc, drag.savedAt.x, drag.savedAt.y, drag.image->cx, drag.image->cy, saved, 0, 0, SRCCOPY);
        ReleaseDC(drag.lock, dc);
    }
    DeleteObject(drag.saved);
    drag.saved = nullptr;
}

void showDrag(Drag& drag)
{
    if (drag.shown || !drag.image)
        return;
    HDC dc = dragDc(drag.lock);
    if (!dc)
        return;
    const List& image = *drag.image;
    drag.savedAt = POINT{drag.at.x - drag.hotspot.x, drag.at.y - drag.hotspot.y};
    drag.saved = CreateBitmap(image.cx, image.cy, 1, 32, nullptr);
    if (drag.saved) {
        MemDc saved(drag.saved);
        BitBlt(saved, 0, 0, image.cx, image.cy, dc, drag.savedAt.x, drag.savedAt.y, SRCCOPY);
    }
    draw(image, 0, dc, drag.savedAt.x, drag.savedAt.y, ILD_TRANSPARENT);
    ReleaseDC(drag.lock, dc);
    drag.shown = true;
}

} // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    auto list = std::make_unique<List>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    list->grow = std::max(grow, 0);
    list->images.reserve(static_cast<size_t>(std::clamp(initial, 0, 4096)));
    return adopt(std::move(list));
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    return state().lists.erase(reinterpret_cast<UINT_PTR>(list)) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST handle)
{
    List* list = lookUp(handle);
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy)
{
    List* list = lookUp(handle);
    if (!list || !cx || !cy)
        return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask)
{
    List* list = lookUp(handle);
    return list ? addStrip(*list, image, mask, CLR_NONE) : -1;
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF maskColour)
{
    List* list = lookUp(handle);
    if (!list)
        return -1;
    // A list without masks keeps its images as they are.
    return addStrip(*list, image, nullptr, list->masked() ? maskColour : CLR_NONE);
}

BOOL ImageList_Replace(HIMAGELIST handle, int index, HBITMAP image, HBITMAP mask)
{
    List* list = lookUp(handle);
    if (!list || !list->valid(index) || bitmapSize(image).cx <= 0)
        return FALSE;
    Image fresh = cut(*list, image, mask, CLR_NONE, 0);
    if (!fresh.colour)
        return FALSE;
    list->images[static_cast<size_t>(index)].free();
    list->images[static_cast<size_t>(index)] = fresh;
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index)
{
    List* list = lookUp(handle);
    if (!list)
        return FALSE;
    if (index == -1) {
        for (Image& image : list->images)
            image.free();
        list->images.clear();
        return TRUE;
    }
    if (!list->valid(index))
        return FALSE;
    list->images[static_cast<size_t>(index)].free();
    list->images.erase(list->images.begin() + index);
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF colour)
{
    List* list = lookUp(handle);
    if (!list)
        return CLR_NONE;
    COLORREF old = list->background;
    list->background = colour;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle)
{
    List* list = lookUp(handle);
    return list ? list->background : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dc, int x, int y, UINT style)
{
    List* list = lookUp(handle);
    return list ? draw(*list, index, dc, x, y, style) : FALSE;
}

HIMAGELIST ImageList_LoadImage(HINSTANCE instance, LPCSTR name, int cx, int grow, COLORREF maskColour,
                               UINT type, UINT flags)
{
    if (type != IMAGE_BITMAP || cx <= 0)
        return nullptr;
    auto bitmap = static_cast<HBITMAP>(LoadImage(instance, name, IMAGE_BITMAP, 0, 0, flags & ~LR_SHARED));
    SIZE size = bitmapSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0) {
        if (bitmap)
            DeleteObject(bitmap);
        return nullptr;
    }
    if (maskColour == CLR_DEFAULT) {
        MemDc dc(bitmap);
        maskColour = GetPixel(dc, 0, 0);
    }
    UINT listFlags = maskColour == CLR_NONE ? ILC_COLOR : ILC_MASK;
    HIMAGELIST list = ImageList_Create(cx, size.cy, listFlags, size.cx / cx, grow);
    if (list && ImageList_AddMasked(list, bitmap, maskColour) < 0) {
        ImageList_Destroy(list);
        list = nullptr;
    }
    DeleteObject(bitmap);
    return list;
}

BOOL ImageList_BeginDrag(HIMAGELIST handle, int index, int xHotspot, int yHotspot)
{
    List* list = lookUp(handle);
    if (!list || !list->valid(index))
        return FALSE;
    ImageList_EndDrag();
    Drag& drag = state().drag;
    auto copy = std::make_unique<List>();
    copy->cx = list->cx;
    copy->cy = list->cy;
    copy->flags = list->flags;
    const Image& source = list->images[static_cast<size_t>(index)];
    Image image = cut(*copy, source.colour, source.mask, CLR_NONE, 0);
    if (!image.colour)
        return FALSE;
    copy->images.push_back(image);
    drag.image = std::move(copy);
    drag.hotspot = POINT{xHotspot, yHotspot};
    return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y)
{
    Drag& drag = state().drag;
    if (!drag.image || (lock && !IsWindow(lock)))
        return FALSE;
    hideDrag(drag);
    drag.lock = lock;
    drag.at = POINT{x, y};
    drag.entered = true;
    showDrag(drag);
    return TRUE;
}

BOOL ImageList_DragMove(int x, int y)
{
    Drag& drag = state().drag;
    if (!drag.image || !drag.entered)
        return FALSE;
    bool wasShown = drag.shown;
    hideDrag(drag);
    drag.at = POINT{x, y};
    if (wasShown)
        showDrag(drag);
    return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show)
{
    Drag& drag = state().drag;
    if (!drag.image || !drag.entered)
        return FALSE;
    if (show)
        showDrag(drag);
    else
        hideDrag(drag);
    return TRUE;
}

BOOL ImageList_DragLeave(HWND)
{
    Drag& drag = state().drag;
    if (!drag.image)
        return FALSE;
    hideDrag(drag);
    drag.entered = false;
    return TRUE;
}

void ImageList_EndDrag()
{
    Drag& drag = state().drag;
    hideDrag(drag);
    drag.entered = false;
    drag.lock = nullptr;
    drag.image.reset();
}
