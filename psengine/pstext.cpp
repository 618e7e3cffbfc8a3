// Text runs: the run header, font changes, strings of characters at their positions, character
// rotation, and characters drawn as filled outlines when the device lacks the font.
#include "psengine/psengine_internal.h"

#include "fonts/fontmanager.h"
#include "foundation/mem.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

enum : UINT { IdOutlineComment = 13073 };

// Strings are closed after this many elements so that a printer's input stays short.
constexpr DWORD kElementsPerArray = 100;

bool isSymbolFont(LONG font)
{
    FMFontInfo info = {};
    return FMGetFontInfo(font, &info) && (info.flags & kFMInfoSymbol);
}

void closeString(PrnJob* job)
{
    PSJobState* state = job->State;
    if (state->StringOpen != 1)
        return;
    PSWrite(job, ") @t\r\n");
    psCloseBrace(job);
    state->StringOpen = 0;
    ++state->ElementCount;
}

void addCharToString(PrnJob* job, FontHandle font, WORD c, LONG x, LONG y, Angle angle)
{
    PSJobState* state = job->State;
    if (state->StringOpen) {
        // On a printer every character of a described font stands in a string of its own; in a
        // file such characters join strings as any others do.
        const bool describedOnPrinter = (job->Flags & PrnRouteMask) != PrnRouteFile && FMIsDescribedFont(font);
        bool close = c == 39 || c == 145 || c == 146 || describedOnPrinter || std::labs(y - state->StringY) > 1 ||
                     angle != state->CurCharAngle || state->CurCharAngle != 0;
        if (!close) {
            const LONG d = x - state->StringX;
            if (std::labs(d) <= 1) {
                // joins the string
            } else if (d > 0 && state->SpaceAdvance != 0 && d % state->SpaceAdvance == 0) {
                for (LONG i = d / state->SpaceAdvance; i > 0; --i)
                    PSWrite(job, " ");
                state->StringX = x;
            } else {
                close = true;
            }
        }
        if (close)
            closeString(job);
    }
    if (angle != state->CurCharAngle) {
        psOpenBrace(job);
        PSWrite(job, "%.2f @n ", angle * 0.000001);
        psCloseBrace(job);
        state->CurCharAngle = angle;
    }
    if (!state->StringOpen) {
        psOpenBrace(job);
        PSWrite(job, "%d %d (", static_cast<int>(x), static_cast<int>(y));
        state->StringOpen = 1;
        state->StringX = x;
        state->StringY = y;
    }
    const unsigned low = c & 0xFF;
    if (c >= 32 && c <= 122 && c != '(' && c != ')' && c != '[' && c != '\\' && c != ']')
        PSWrite(job, "%c", static_cast<char>(c));
    else
        PSWrite(job, "\\%.3o", low);
    int32_t width = 0;
    const uint16_t code = c;
    if (FMGetCharWidths(font, &code, 1, &width))
        state->StringX += width;
}

int drawCharOutline(PrnJob* job, FontHandle font, const FillRecord* fill, const OutlineRecord* outline, WORD c,
                    const POINT* position, Angle angle)
{
    MemHandle block = 0;
    void* address = nullptr;
    if (!FMGetGlyphPath(font, c, &block, &address) || !address)
        return 0;
    const DWORD size = MemSize(block);
    const BYTE* bytes = static_cast<const BYTE*>(address);
    uint16_t count = 0;
    if (size >= 4)
        std::memcpy(&count, bytes, 2);
    // The block holds the count, a word, the points and the node bytes; check before reading.
    if (size < 4 + static_cast<DWORD>(count) * 9) {
        MemUnlock(block);
        MemFree(block);
        return 0;
    }
    std::vector<POINT> points(count);
    std::memcpy(points.data(), bytes + 4, static_cast<size_t>(count) * sizeof(POINT));
    std::vector<BYTE> types(bytes + 4 + count * sizeof(POINT), bytes + 4 + count * sizeof(POINT) + count);
    MemUnlock(block);
    MemFree(block);
    int n = count;
    if (n > 0 && (types[static_cast<size_t>(n - 1)] & 0xC0) == 0)
        --n;
    AffineMatrix matrix;
    MatSetIdentity(&matrix);
    if (angle != 0)
        MatRotate(&matrix, angle);
    MatTranslate(&matrix, position->x, position->y);
    MatTransformPoints(points.data(), &matrix, n);
    psOpenBrace(job);
    if (fill && fill->type == FillTypeTexture) {
        PSWriteClipPath(job, n, points.data(), types.data(), TRUE);
        PSWrite(job, "@sv eoclip $ctm setmatrix\r\n");
        job->State->TextFlags |= PSTextInClip;
        if (job->DrawCallback)
            job->DrawCallback(job, reinterpret_cast<const FillPatternTile*>(fill)->patternObject, job->CallbackData);
        job->State->TextFlags &= ~PSTextInClip;
        PSWrite(job, " @rs n\r\n");
    } else {
        const int closed = PSWritePathNodes(job, n, points.data(), types.data(), TRUE, FALSE, fill, outline);
        PSWrite(job, "%s\r\n", PSPaintOperator(fill, outline, closed, FALSE));
    }
    psCloseBrace(job);
    ++job->State->ElementCount;
    return 1;
}

void selectFontByName(PrnJob* job, FontHandle font, const PSFontResource* entry)
{
    psOpenBrace(job);
    const bool plainName = !entry->describedFont && !isSymbolFont(entry->fontNumber) &&
                           std::strncmp(entry->psName, "MSTT", 4) != 0;
    int32_t size = 0;
    FMGetScaledSize(font, &size);
    PSWrite(job, "/%s%s %.5lf z\r\n", plainName ? "_" : "", PSNameToken(entry->psName).c_str(),
            static_cast<double>(size));
    psCloseBrace(job);
}

DWORD changeFont(PrnJob* job, FontHandle font, const PSFontRecord* record, const FillRecord* fill,
                 const OutlineRecord* outline)
{
    PSJobState* state = job->State;
    closeString(job);
    const PSFontResource* entry = nullptr;
    int index = 0;
    if (state->FontResources &&
        PSFindFontResource(state->FontResources, record->size, record->fontNumber, record->style & kFMStyleMask, &index))
        entry = &state->FontResources->entries[index];
    DWORD kind = entry ? (entry->flags & 0xFF) : PSFontKindOutlines;
    if (kind == PSFontKindBitmap &&
        !(fill && fill->type == FillTypeUniform && !psHasOutline(outline) && !(state->TextFlags & PSTextScaledRun)))
        kind = PSFontKindOutlines;
    if (kind == PSFontKindByName && fill && fill->type == FillTypeTexture)
        kind = PSFontKindOutlines;
    if (record->fontNumber == state->CurFontNumber && record->size == state->CurFontSize &&
        (record->style & kFMStyleMask) == state->CurFontStyle && kind == state->CurFontKind)
        return kind;
    if (kind == PSFontKindOutlines || !entry) {
        // The selection of a font the device lacks is only noted, on its own comment line.
        if (entry)
            PSWrite(job, "\r\n%% FontChange: /%s\r\n", PSNameToken(entry->psName).c_str());
        state->SpaceAdvance = 0;
    } else if (kind == PSFontKindBitmap) {
        // The size rounded to whole device pixels.
        const LONG pixels = PSWorldToDevicePixels(job, entry->size);
        psOpenBrace(job);
        PSWrite(job, "/%s %.5lf z\r\n", PSNameToken(entry->psName).c_str(),
                std::trunc(double(pixels) / (job->ResolutionY > 0 ? job->ResolutionY : 1) * 254000));
        psCloseBrace(job);
        state->SpaceAdvance = 0;
    } else if (kind == PSFontKindByName) {
        selectFontByName(job, font, entry);
        int32_t space = 0;
        const uint16_t blank = 32;
        state->SpaceAdvance = FMGetCharWidths(font, &blank, 1, &space) ? space : 0;
    }
    return kind;
}

} // namespace

int PSBeginTextRun(PrnJob* job, const AffineMatrix* matrix, const FillRecord* fill, const OutlineRecord* outline,
                   const WorldRect* bounds)
{
    PSJobState* state = job->State;
    PSWrite(job, "@rax ");
    if (psInArray(job))
        PSWrite(job, "@sax [{");
    const POINT lowerLeft{bounds->left, bounds->bottom};
    const POINT upperRight{bounds->right, bounds->top};
    PSWritePoint(job, &lowerLeft, 1.0);
    PSWritePoint(job, &upperRight, 1.0);
    PSWrite(job, "@E\r\n");
    AffineMatrix copy = *matrix;
    if (MatIsScaledOrRotated(&copy))
        state->TextFlags |= PSTextScaledRun;
    else
        state->TextFlags &= ~PSTextScaledRun;
    MatTranslate(&copy, job->PageRight, job->PageTop);
    PSWriteMatrix(job, &copy, TRUE);
    PSWrite(job, "@tm\r\n");
    psCloseBrace(job);
    PSSetFill(job, fill);
    PSSetOutline(job, outline);
    psOpenBrace(job);
    PSWrite(job, "%s\r\n", PSPaintOperator(fill, outline, TRUE, TRUE));
    if (psInArray(job))
        PSWrite(job, "} @sax [");
    if (state->FontResources) {
        state->CurFontKind = PSFontKindOutlines;
        state->TextFlags |= PSTextRecheckFont;
        state->CurFontSize = -1;
        state->StringOpen = 0;
        state->ElementCount = 0;
        state->CurCharAngle = 0;
    }
    return 1;
}

void PSRecheckFont(PrnJob* job)
{
    job->State->TextFlags |= PSTextRecheckFont;
}

int PSDrawChar(PrnJob* job, int32_t font, const PSFontRecord* record, const FillRecord* fill,
               const OutlineRecord* outline, WORD code, const POINT* position, Angle angle)
{
    PSJobState* state = job->State;
    if (code <= 32)
        return 1;
    if (state->ElementCount > kElementsPerArray) {
        closeString(job);
        if (psInArray(job))
            PSWrite(job, "] @eax @sax [\r\n");
        state->ElementCount = 0;
    }
    POINT at = *position;
    int32_t dx = 0;
    int32_t dy = 0;
    if (FMGetBaselineOffset(font, &dx, &dy)) {
        at.x += dx;
        at.y += dy;
    }
    DWORD kind;
    if (record->fontNumber != state->CurFontNumber || record->size != state->CurFontSize ||
        (record->style & kFMStyleMask) != state->CurFontStyle || (state->TextFlags & PSTextRecheckFont)) {
        kind = changeFont(job, font, record, fill, outline);
        state->TextFlags &= ~PSTextRecheckFont;
        state->CurFontNumber = record->fontNumber;
        state->CurFontSize = record->size;
        state->CurFontStyle = record->style & kFMStyleMask;
        state->CurFontKind = kind;
    } else {
        kind = state->CurFontKind;
    }
    if (kind == PSFontKindOutlines) {
        // The character as a comment line of its own, so that no brace of an array-mode string
        // stands inside the comment; the outline below draws it.
        closeString(job);
        const char text[2] = {static_cast<char>(code & 0xFF), '\0'};
        PSWrite(job, "%s %d %d (%s) @t\r\n", psText(IdOutlineComment).c_str(), static_cast<int>(at.x),
                static_cast<int>(at.y), PSEscapeString(text).c_str());
        ++state->ElementCount;
        return drawCharOutline(job, font, fill, outline, code, position, angle);
    }
    if (kind == PSFontKindBitmap || kind == PSFontKindByName)
        addCharToString(job, font, code, at.x, at.y, angle);
    return 1;
}

void PSEndTextRun(PrnJob* job)
{
    closeString(job);
    if (psInArray(job))
        PSWrite(job, "] @eax {");
    PSWrite(job, "T\r\n");
    if (psInArray(job))
        PSWrite(job, "}] @eax\r\n");
}

LONG PSDescribedFontKey(const char* faceName)
{
    long sum = 0;
    for (int i = 0; faceName && faceName[i]; ++i)
        sum += static_cast<signed char>(faceName[i]) * (i + 1);
    return static_cast<LONG>(-std::labs(sum));
}
