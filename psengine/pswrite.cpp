// The engine's output primitives: formatted and raw writes with the job's error latch, point
// conversion, and the escapers that keep untrusted text from becoming PostScript code.
#include "psengine/psengine_internal.h"

#include "foundation/res.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// World units to points: 72/254000.
constexpr double kPointsPerWorld = 0.0002834645669291339;

bool isDelimiter(unsigned char c)
{
    return std::strchr("()<>[]{}/%", c) != nullptr;
}

} // namespace

std::string psText(UINT id)
{
    const char* text = ResLoadString(id);
    return text ? std::string(text) : std::string();
}

std::string psFormatName(UINT id, const std::string& name)
{
    // Only "%%" and the first "%s" are conversions, so a text cannot read further arguments.
    const std::string format = psText(id);
    std::string line;
    bool usedName = false;
    for (const char* f = format.c_str(); *f;) {
        if (f[0] == '%' && f[1] == '%') {
            line += '%';
            f += 2;
        } else if (f[0] == '%' && f[1] == 's' && !usedName) {
            line += name;
            usedName = true;
            f += 2;
        } else {
            line += *f++;
        }
    }
    return line;
}

void psWriteLine(PrnJob* job, UINT id)
{
    PSWrite(job, "%s\r\n", psText(id).c_str());
}

int PSWriteBytes(PrnJob* job, const void* bytes, DWORD count)
{
    if (!job || job->ErrorFlag)
        return 0;
    if (count == 0)
        return 1;
    if (!job->Output || job->Output(job->OutputData, bytes, count) != count) {
        job->ErrorFlag = 1;
        return 0;
    }
    return 1;
}

int PSWrite(PrnJob* job, const char* format, ...)
{
    if (!job || job->ErrorFlag)
        return 0;
    // Formatted into a buffer that grows to fit: titles, names and descriptions have no bound.
    char small[512];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        job->ErrorFlag = 1;
        return 0;
    }
    if (static_cast<size_t>(length) < sizeof small) {
        va_end(again);
        return PSWriteBytes(job, small, static_cast<DWORD>(length));
    }
    std::vector<char> large(static_cast<size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, again);
    va_end(again);
    return PSWriteBytes(job, large.data(), static_cast<DWORD>(length));
}

double PSPointX(LONG x, double scale, const PrnJob* job)
{
    return (x * scale + job->PageRight) * kPointsPerWorld;
}

double PSPointY(LONG y, double scale, const PrnJob* job)
{
    return (y * scale + job->PageTop) * kPointsPerWorld;
}

void PSWritePoint(PrnJob* job, const POINT* point, double scale)
{
    PSWrite(job, "%.5lf %.5lf ", PSPointX(point->x, scale, job), PSPointY(point->y, scale, job));
}

double PSWorldToPoints(double length)
{
    return length * (1.0 / 254.0) * 0.072;
}

void PSUnitVector256(POINT* vector)
{
    const double x = vector->x;
    const double y = vector->y;
    const long length = static_cast<long>(std::sqrt(x * x + y * y));
    if (length == 0)
        return;
    vector->x = static_cast<LONG>(y * 256.0 / length);
    vector->y = static_cast<LONG>(-x * 256.0 / length);
}

std::string PSEscapeString(const char* text)
{
    std::string out;
    if (!text)
        return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '(' || *p == ')' || *p == '\\') {
            out += '\\';
            out += static_cast<char>(*p);
        } else if (*p < 32 || *p > 126) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%.3o", *p);
            out += octal;
        } else {
            out += static_cast<char>(*p);
        }
    }
    return out;
}

std::string PSCommentValue(const char* text)
{
    std::string out;
    if (!text)
        return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        out += (*p < 32 || *p == 127) ? ' ' : static_cast<char>(*p);
    return out;
}

std::string PSNameToken(const char* text)
{
    std::string out;
    if (!text)
        return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p > 32 && *p < 127 && !isDelimiter(*p))
            out += static_cast<char>(*p);
    return out;
}

void PSWriteHex(PrnJob* job, const BYTE* bytes, int count)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(static_cast<size_t>(count) * 2 + static_cast<size_t>(count) / 30 + 2);
    for (int i = 0; i < count; ++i) {
        // 60 bytes (120 digits) make a line; a last, shorter line gets no line end.
        if (i > 0 && i % 60 == 0)
            out += "\r\n";
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    if (count > 0 && count % 60 == 0)
        out += "\r\n";
    PSWriteBytes(job, out.data(), static_cast<DWORD>(out.size()));
}
