// PostScript texture fills drawn through the PostScript import library.
#include "udx/udxutils/udxpsfill.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "foundation/tmp.h"
#include "platform/system/modules.h"
#include "platform/window/window.h"
#include "psengine/psengine.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

enum : UINT { IdLibraryMissing = 12879 };

constexpr double kPointsPerUnit = 0.0002834645669291339;
// The world origin lies at the middle of the document's 8.5 x 11 inch page.
constexpr LONG kPageWidth = 2159000;
constexpr LONG kPageHeight = 2794000;

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...)
{
    char line[256];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(line, sizeof line, pattern, arguments);
    va_end(arguments);
    return line;
}

// The document's resource: the procedures that place the fill's procedure over the box in
// thousandths of an inch and call it with its parameters.
const char* const kHeader[] = {
    "%!PS-Adobe-3.0\r",
    "%%Creator: Orvex UDX complex object filter\r",
    "%%Title: PostScript fill\r",
    nullptr, // the bounding box
    "%%BeginResource: procset PSFillDict\r",
    "/PSFillDict 50 dict def PSFillDict begin\r",
    "/@E {/Bbury exch def /Bburx exch def /Bblly exch def /Bbllx exch def} bind def\r",
    "/@P {/$Psn exch def array astore /$Prm exch def} bind def\r",
    "/@MN {2 copy le {pop} {exch pop} ifelse} bind def\r",
    "/@MX {2 copy ge {pop} {exch pop} ifelse} bind def\r",
    "/InRange {3 -1 roll @MN @MX} bind def\r",
    "/wDstChck {2 1 roll dup 3 -1 roll eq {1 add} if} bind def\r",
    "/DoPSFill {save 72 1000 div dup matrix scale dup concat dup Bburx exch\r",
    "           Bbury exch itransform ceiling cvi /Bbury exch def ceiling cvi\r",
    "\t\t\t\t\t /Bburx exch def Bbllx exch Bblly exch itransform floor cvi\r",
    "\t\t\t\t\t /Bblly exch def floor cvi /Bbllx exch def $Prm aload pop\r",
    "           $Psn load exec restore newpath} bind def\r",
    "end\r",
    "%%EndResource\r",
    "%%BeginPage\r",
    "PSFillDict begin save\r",
    "0 setgray 0 setlinecap 0 setlinejoin 1 setlinewidth\r\n",
    "[] 0 setdash 10 setmiterlimit newpath\r\n",
};

const char* const kTrailer[] = {"DoPSFill\r", "showpage\r", "restore\r", "end\r", "%%EndPage\r", "%%Trailer\r"};

// The procedure's text, its parameters and its call; empty when the library lacks the entry.
std::string procedureCall(const FillPostScript* fill)
{
    const std::string text = PSLoadLibraryEntry(fill->texture);
    char name[160] = {};
    if (text.empty() || PSGetLibraryEntryName(fill->texture, name, sizeof name) < 2)
        return std::string();
    SHORT defaults[PSLibraryMaxParams] = {};
    char names[PSLibraryMaxParams][21] = {};
    PSGetLibraryEntryParams(fill->texture, defaults, names);
    std::string out = text + "\r\n";
    const int count = std::min<int>(fill->paramCount, PSLibraryMaxParams);
    for (int i = 0; i < count; ++i) {
        // Lines of the texture thicker than a hair are drawn a little wider than asked. The
        // index keeps parameter names without their blanks: this is the "Line width".
        const bool lineWidth = std::strcmp(names[i], "Linewidth") == 0;
        const int value = fill->params[i] + (lineWidth && fill->params[i] >= 2 ? 8 : 0);
        out += format("%d ", value);
    }
    out += format("%d /%s @P\r", count, name + 2);
    return out;
}

bool writeAll(HMMIO file, const std::string& text)
{
    return TmpWrite(file, text.data(), static_cast<LONG>(text.size())) == static_cast<LONG>(text.size());
}

} // namespace

UdxPostScriptBox UdxPostScriptFillBox(const WorldRect& bounds)
{
    auto x = [](LONG v) { return static_cast<LONG>((double(v) + kPageWidth / 2) * kPointsPerUnit); };
    auto y = [](LONG v) { return static_cast<LONG>((double(v) + kPageHeight / 2) * kPointsPerUnit); };
    return UdxPostScriptBox{x(bounds.left) - 1, y(bounds.bottom) - 1, x(bounds.right) + 1, y(bounds.top) + 1};
}

std::string UdxPostScriptFillDocument(const FillPostScript* fill, const WorldRect& bounds)
{
    const UdxPostScriptBox box = UdxPostScriptFillBox(bounds);
    std::string out;
    for (const char* line : kHeader)
        out += line ? line
                    : format("%%%%BoundingBox: %ld %ld %ld %ld\r", long(box.left), long(box.bottom), long(box.right),
                             long(box.top));
    out += format("%ld %ld %ld %ld @E\r", long(box.left), long(box.bottom), long(box.right), long(box.top));
    out += procedureCall(fill);
    out += format("%ld %ld moveto\r", long(box.left), long(box.top));
    const POINT corners[] = {
        {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}, {box.left, box.top}};
    for (const POINT& p : corners)
        out += format("%ld %ld lineto\r", long(p.x), long(p.y));
    out += "closepath\r";
    for (const char* line : kTrailer)
        out += line;
    return out;
}

int UdxDrawPostScriptFill(WUdxStage* head, const FillPostScript* fill, const WorldRect* bounds)
{
    if (!head || !fill || !bounds || !TmpStartup())
        return 0;
    int id = 0;
    HMMIO file = TmpCreateFile(&id, 0);
    if (!file) {
        TmpShutdown();
        return 0;
    }
    const bool written = writeAll(file, UdxPostScriptFillDocument(fill, *bounds));
    const bool closed = TmpClose(file) != 0;
    int drawn = 0;
    char fileName[MAX_PATH] = {};
    if (written && closed && TmpGetFileName(id, fileName, sizeof fileName)) {
        UdxPostScriptImportRegister();
        if (HMODULE library = LoadLibrary(UDX_PS_IMPORT_LIBRARY)) {
            auto entry = reinterpret_cast<UdxPostScriptImportProc>(GetProcAddress(library, UDX_PS_IMPORT_ENTRY));
            if (entry) {
                char dataDir[MAX_PATH] = {};
                CfgGetDataDir(dataDir, sizeof dataDir);
                UdxPostScriptImportRequest request = {};
                request.pipeline = head;
                request.fileName = fileName;
                request.dataDir = dataDir;
                request.one = 1;
                request.pageWidth = kPageWidth;
                request.pageHeight = kPageHeight;
                drawn = entry(&request) == 0 ? 1 : 0;
            }
            FreeLibrary(library);
        } else {
            // The text is the user's replaceable resource library's: only "%s" is put in.
            const std::string name = UDX_PS_IMPORT_LIBRARY;
            std::string message;
            if (ResFormatStrings(ResLoadString(IdLibraryMissing), &name, 1, &message) < 0)
                message = name;
            MessageBox(nullptr, message.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
        }
    }
    TmpRelease(id);
    TmpShutdown();
    return drawn;
}
