// Printer's marks around a cell of a sheet on the PostScript printer route: registration marks,
// file information, densitometer strips, the calibration bar, crop marks and page numbers.
#include "psengine/psengine_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

enum : UINT {
    IdColourOff = 12300,
    IdMarksFont = 13129,
    IdPlateOf = 13131,
    IdProfile = 13133,
    IdScreen = 13134,
    IdDefaultScreen = 13136,
    IdComposite = 13137,
};

constexpr LONG k005 = 12700;
constexpr LONG k01 = 25400;
constexpr LONG k015 = 38100;
constexpr LONG k02 = 50800;
constexpr LONG k028 = 71120;
constexpr LONG k03 = 76200;
constexpr LONG k04 = 101600;
constexpr LONG kStripNear = 121412;
constexpr LONG kBarOffset = 545084;
constexpr LONG kStripFar = 595884;


void writeAt(PrnJob* job, const char* format, LONG x, LONG y)
{
    PSWrite(job, format, PSPointX(x, 1.0, job), PSPointY(y, 1.0, job));
}

const char* registrationStyle(const PrnJob* job)
{
    switch (job->PSOptions & PSOptRegistrationStyle) {
    case 1:
        return "@reg_inv";
    case 2:
        return "@reg_sqr";
    case 3:
        return "@reg_lng";
    case 4:
        return "@reg_cor";
    default:
        return "@reg_std";
    }
}

void openMarks(PrnJob* job, const char* colourLine, bool withFont)
{
    PSWrite(job, "@rs\r\n");
    if (psInArray(job))
        PSWrite(job, "@sax [{");
    PSWrite(job, " @gs\r\n");
    PSWrite(job, "@unscale\r\n%s\r\n0.3 setlinewidth\r\n", colourLine);
    if (withFont)
        PSWrite(job, "/%s 6 z\r\n", PSNameToken(psText(IdMarksFont).c_str()).c_str());
    PSWrite(job, "0 J 0 j [] 0 d 0 R 0 @G\r\n");
}

void closeMarks(PrnJob* job, const char* restore)
{
    PSWrite(job, "%s\r\n", restore);
    PSWrite(job, "@sv\r\n");
    if (psInArray(job))
        PSWrite(job, "}] @eax");
}

void writeRegistrationMarks(PrnJob* job)
{
    const PrnCellFrame& f = job->Cell;
    const char* style = registrationStyle(job);
    PSWrite(job, "%%Registration marks\r\n");
    if ((job->PSOptions & PSOptRegistrationStyle) == 3) {
        const LONG midX = f.left + (f.right - f.left) / 2;
        const LONG midY = f.bottom + (f.top - f.bottom) / 2;
        const std::string horizontal = std::string("%.5lf %.5lf 0 ") + style + "\r\n";
        const std::string vertical = std::string("%.5lf %.5lf 1 ") + style + "\r\n";
        writeAt(job, horizontal.c_str(), midX, f.top + k02);
        writeAt(job, horizontal.c_str(), midX, f.bottom - k02);
        writeAt(job, vertical.c_str(), f.left - k02, midY);
        writeAt(job, vertical.c_str(), f.right + k02, midY);
    } else {
        const std::string format = std::string("%.5lf %.5lf ") + style + "\r\n";
        writeAt(job, format.c_str(), f.left - k02, f.bottom - k02);
        writeAt(job, format.c_str(), f.left - k02, f.top + k02);
        writeAt(job, format.c_str(), f.right + k02, f.top + k02);
        writeAt(job, format.c_str(), f.right + k02, f.bottom - k02);
        PSWrite(job, "%%Negative registration marks\r\n1 @smc\r\n");
        writeAt(job, format.c_str(), f.left - k02, f.bottom + k02);
        writeAt(job, format.c_str(), f.left - k02, f.top - k02);
        writeAt(job, format.c_str(), f.right + k02, f.top - k02);
        writeAt(job, format.c_str(), f.right + k02, f.bottom + k02);
    }
    PSWrite(job, "0 @smc\r\n");
}

void writeDensitometer(PrnJob* job, int position)
{
    const PrnCellFrame& f = job->Cell;
    const char* format = "%.5lf %.5lf @colormeter\r\n";
    switch (position) {
    case 0:
        writeAt(job, format, f.left - k02, f.bottom + k04);
        break;
    case 1:
        writeAt(job, format, f.left - k02, f.top - kStripFar);
        break;
    case 2:
        writeAt(job, format, f.right + kStripNear, f.top - kStripFar);
        break;
    default:
        writeAt(job, format, f.right + kStripNear, f.bottom + k04);
        break;
    }
}

void writeTextLine(PrnJob* job, LONG x, LONG y, const std::string& text)
{
    PSWrite(job, "%lf %lf moveto ", PSPointX(x, 1.0, job), PSPointY(y, 1.0, job));
    PSWrite(job, "(%s) show\r\n", PSEscapeString(text.c_str()).c_str());
}

void writeFileInfo(PrnJob* job, int position)
{
    const PrnCellFrame& f = job->Cell;
    char label[64] = {};
    ScreenSpec screen = {};
    if (psIsSeparating(job)) {
        const ColorValue& plate = job->State->CurPlate;
        SepGetPlateLabel(&plate, label, sizeof label);
        SepGetPlateScreen(job, &plate, &screen);
    } else {
        std::strncpy(label, psText(IdComposite).c_str(), sizeof label - 1);
    }
    const LONG printableLeft = job->PrintableX - static_cast<LONG>(job->PaperWidth * 0.5);
    const LONG printableTop = static_cast<LONG>(job->PaperHeight * 0.5) - job->PrintableY;
    const LONG printableBottom = printableTop - job->PrintableHeight;
    const bool inside = (job->Options & PrnOptMarksInside) != 0;
    LONG x = f.left + k015;
    LONG y = f.bottom - k028;
    if (inside) {
        if (x < printableLeft)
            x = printableLeft + k015;
        y = std::max(f.bottom, printableBottom) + k03;
    }
    std::string name = job->CellName ? job->CellName : job->Title;
    if (name.size() > 35)
        name = "..." + name.substr(name.size() - 32);
    writeTextLine(job, x, y, name);
    writeTextLine(job, x, y - k01, PSAscTime());
    if (psIsSeparating(job)) {
        // The plate line's format takes two integers and nothing else.
        char line[128];
        std::snprintf(line, sizeof line, "Plate %d of %d", position + 1, static_cast<int>(job->PlateCount));
        const std::string format = psText(IdPlateOf);
        if (format.find("%d") != std::string::npos && format.find("%s") == std::string::npos &&
            std::count(format.begin(), format.end(), '%') == 2)
            std::snprintf(line, sizeof line, format.c_str(), position + 1, static_cast<int>(job->PlateCount));
        writeTextLine(job, x, y - k02, line);
    }
    const LONG t = inside ? std::min(f.top, printableTop) - k03 : f.top + k02;
    const std::string profile = psColourProfileName();
    if (!profile.empty()) {
        const BOOL transform = ClrSetTransformFlag(job->Color, TRUE);
        ClrSetTransformFlag(job->Color, transform);
        writeTextLine(job, x, t + k02, psText(IdProfile) + " " + (transform ? profile : psText(IdColourOff)));
    }
    LONG px = x;
    LONG py = t;
    switch (position) {
    case 0:
        py = t + k01;
        break;
    case 1:
        break;
    case 2:
        px = x + (f.right - f.left) / 2;
        py = t + k01;
        break;
    default:
        px = x + (f.right - f.left) / 2;
        break;
    }
    char screenText[128];
    const std::string screenFormat = psText(IdScreen);
    const bool formatOk = std::count(screenFormat.begin(), screenFormat.end(), '%') == 2 &&
                          screenFormat.find('s') == std::string::npos;
    if (psIsSeparating(job) && formatOk)
        std::snprintf(screenText, sizeof screenText, screenFormat.c_str(), screen.frequency, screen.angle);
    else if (job->ScreenFrequency != 0 && formatOk)
        std::snprintf(screenText, sizeof screenText, screenFormat.c_str(), static_cast<double>(job->ScreenFrequency), 45.0);
    else
        std::snprintf(screenText, sizeof screenText, "%s", psText(IdDefaultScreen).c_str());
    writeTextLine(job, px, py, std::string(label) + "  " + screenText);
}

} // namespace

void PSWriteMarks(PrnJob* job, int platePosition)
{
    const PrnCellFrame& f = job->Cell;
    PSWrite(job, "@rs\r\n");
    if (job->Options & PrnOptCalibrationBar)
        writeAt(job, "%.5lf %.5lf @calbar\r\n", f.right - kBarOffset, f.bottom - kStripNear);
    if (psInArray(job))
        PSWrite(job, "@sax [{");
    PSWrite(job, " @gs\r\n");
    PSWrite(job, "@unscale\r\n0 @smc\r\n0.3 setlinewidth\r\n");
    PSWrite(job, "/%s 6 z\r\n", PSNameToken(psText(IdMarksFont).c_str()).c_str());
    PSWrite(job, "0 J 0 j [] 0 d 0 R 0 @G\r\n");
    if (job->Options & PrnOptRegistration)
        writeRegistrationMarks(job);
    if (job->Options & PrnOptFileInfo)
        writeFileInfo(job, platePosition);
    if (job->Options & PrnOptDensitometer) {
        if (psIsSeparating(job)) {
            int ink = 3;
            const ColorValue& plate = job->State->CurPlate;
            if ((job->Flags & PrnFlagColorSeparations) && plate.model == ClrModelCMYK)
                for (int i = 0; i < 3; ++i)
                    if (plate.comp[i] == 100) {
                        ink = i;
                        break;
                    }
            PSWrite(job, "/$dcol %d def\r\n", ink);
            writeDensitometer(job, platePosition);
        } else {
            for (int i = 0; i < 4; ++i) {
                PSWrite(job, "/$dcol %d def\r\n", i);
                writeDensitometer(job, i);
            }
        }
    }
    closeMarks(job, "@gr ");
}

void PSWriteCropMarks(PrnJob* job)
{
    const PrnCellFrame& f = job->Cell;
    const bool repeated = job->LayoutAcross > 1 || job->LayoutDown > 1;
    const LONG c = repeated ? k005 : k015;
    const int n = repeated ? 80 : 240;
    openMarks(job, "0 SetGry", false);
    const auto mark = [&](int angle, LONG x, LONG y) {
        PSWrite(job, "%d %.5lf %.5lf %d @crop\r\n", angle, PSPointX(x, 1.0, job), PSPointY(y, 1.0, job), n);
    };
    if (job->CropOuterSidesOnly) {
        const DWORD sides = job->OuterSides;
        if (sides & 0x200) {
            mark(0, f.left, f.bottom - c);
            mark(0, f.right, f.bottom - c);
        }
        if (sides & 0x400) {
            mark(270, f.left - c, f.bottom);
            mark(270, f.left - c, f.top);
        }
        if (sides & 0x100) {
            mark(90, f.right + c, f.top);
            mark(90, f.right + c, f.bottom);
        }
        if (sides & 0x80) {
            mark(180, f.left, f.top + c);
            mark(180, f.right, f.top + c);
        }
    } else {
        mark(0, f.left, f.bottom - c);
        mark(270, f.left - c, f.bottom);
        mark(180, f.left, f.top + c);
        mark(270, f.left - c, f.top);
        mark(180, f.right, f.top + c);
        mark(90, f.right + c, f.top);
        mark(0, f.right, f.bottom - c);
        mark(90, f.right + c, f.bottom);
    }
    closeMarks(job, "@gr");
}

void PSWritePageNumber(PrnJob* job)
{
    const PrnCellFrame& f = job->Cell;
    openMarks(job, "0 SetGry", true);
    PSWrite(job, "%lf %lf moveto ", PSPointX((f.left + f.right) / 2, 1.0, job),
            PSPointY(std::min(f.bottom, f.top) - k01, 1.0, job));
    const LONG index = f.pageIndex;
    const int number = job->PageNumbers && index >= 0 && index < job->PageCount ? job->PageNumbers[index] : index + 1;
    PSWrite(job, "(%d) show\r\n", number);
    closeMarks(job, "@gr ");
}
