// What the style sheet and default attribute tests share: the product's resource library for
// the default styles' names and the default face, and a font list of the test's own faces.
#pragma once

#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "fonts/fonts_internal.h"
#include "text/textstory.h"
#include "text/textstream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace texttest {

// Loads the resource library "VistIntl" for the scope.
class ResourceScope {
public:
    ResourceScope();
    ~ResourceScope();
    ResourceScope(const ResourceScope&) = delete;
    ResourceScope& operator=(const ResourceScope&) = delete;
    bool Loaded() const { return m_library != nullptr; }

private:
    HINSTANCE m_library = nullptr;
};

// A face of the test font list.
struct Face {
    std::string name;
    bool symbol = false;
    uint32_t styles = kFMStyleNormal;
    bool dbcs = false;
};

// Starts the font manager on a list of exactly these faces (in this order); stops it at the end.
class FontListScope {
public:
    explicit FontListScope(std::vector<Face> faces);
    ~FontListScope();
    FontListScope(const FontListScope&) = delete;
    FontListScope& operator=(const FontListScope&) = delete;
    bool Started() const { return m_started; }
    // The number of the face in the list, -1 when it is not there.
    static FontNumber NumberOf(const std::string& name);

private:
    bool m_started = false;
};

// Frame 1: a plain frame of one column 2540000 units wide and tall, untransformed.
TextFrameShape OneColumnFrame();

// Plain bytes in one buffer; handles kept aside in order, as the document archive would keep
// them as objects. failAfter bytes (when set) make further plain moves fail.
struct ParaStream {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
    std::vector<std::unique_ptr<WFillHandle>> fills;
    std::vector<std::unique_ptr<WOutlineHandle>> outlines;
    size_t fillPos = 0;
    size_t outlinePos = 0;
    size_t failAfter = SIZE_MAX;
};

// Stream callbacks over a ParaStream: writing appends, reading consumes from pos. The short
// layout's handle words are the handles' places in the kept lists, counted from 1.
BOOL WriteProc(void* context, void* data, LONG size, LONG kind);
BOOL ReadProc(void* context, void* data, LONG size, LONG kind);

// Stories of fixed-width characters for the layout and editing tests: the host resolves every
// style to `set` (one per scope); letters are kLetter wide and spaces kSpace, and every record
// has the stand-in metrics of size kSize (ascent 7/10, descent 3/10), since no font runs.
constexpr LONG kLetter = 100;
constexpr LONG kSpace = 50;
constexpr LONG kSize = 1000;

class StandInStories {
public:
    StandInStories();
    ~StandInStories();
    StandInStories(const StandInStories&) = delete;
    StandInStories& operator=(const StandInStories&) = delete;

    // A story of one frame of the shape holding the paragraphs (style 1), widths given.
    std::unique_ptr<CTextStory> Make(const TextFrameShape& shape,
                                     const std::vector<std::string>& texts, BOOL single) const;
    // Gives every cell its stand-in width and every record the stand-in metrics, as measuring
    // would; the lines are not touched.
    static void GiveWidths(CTextStory& story);

    TextAttrSet set{};
    CTextEnv* env = nullptr;
    // While set, the host will not let the engine draw into any frame.
    bool vetoDrawing = false;
};

// The text the clipboard holds as CF_TEXT; empty when it holds none.
std::string ClipboardText();

} // namespace texttest

// Selections compare and print in assertions; found by argument lookup, so in the global
// namespace.
inline bool operator==(const TextRange& a, const TextRange& b)
{
    return a.anchorPara == b.anchorPara && a.anchorOffset == b.anchorOffset &&
           a.caretPara == b.caretPara && a.caretOffset == b.caretOffset;
}

inline std::ostream& operator<<(std::ostream& os, const TextRange& r)
{
    return os << "{" << r.anchorPara << "," << r.anchorOffset << " -> " << r.caretPara << ","
              << r.caretOffset << "}";
}
