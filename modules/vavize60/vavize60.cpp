// The PostScript import library shipped with the program: the system's PostScript interpreter
// library renders a texture fill's document at the device's resolution, and the picture is drawn
// into the pipeline over the document's bounding box. The caller has clipped the pipeline to the
// object's path.
#include "udx/udxutils/udxpsfill.h"

#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"
#include "imaging/imgrect.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "udx/udximage.h"

#include <ghostscript/gserrors.h>
#include <ghostscript/iapi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <string>
#include <vector>

namespace {

constexpr double kUnitsPerPoint = 254000.0 / 72.0;
// Pictures finer than this gain nothing on any printer and cost the interpreter's time.
constexpr double kFinestResolution = 600;
constexpr double kCoarsestResolution = 9;

// The document's box in points, from its first bounding box comment.
bool readBox(const std::string& document, double box[4])
{
    const std::string key = "%%BoundingBox:";
    const size_t at = document.find(key);
    return at != std::string::npos &&
           std::sscanf(document.c_str() + at + key.size(), "%lf %lf %lf %lf", &box[0], &box[1], &box[2], &box[3]) ==
               4 &&
           box[2] > box[0] && box[3] > box[1];
}

// The interpreter's console goes nowhere: what it prints is of no use to the user.
int GSDLLCALL quiet(void*, const char*, int length)
{
    return length;
}

int GSDLLCALL noInput(void*, char*, int)
{
    return 0;
}

// The interpreter (the system's PostScript library, in its safe mode) runs the document into a
// binary PPM picture of the document's box (points) at the resolution (dots per inch): a page of
// the box's size, the box's lower-left corner moved to the page's. True when it ended well.
bool render(const std::string& document, const double box[4], int resolution, const std::string& picture)
{
    const long width = std::max(1L, std::lround((box[2] - box[0]) * resolution / 72));
    const long height = std::max(1L, std::lround((box[3] - box[1]) * resolution / 72));
    // A "%" in the output name would be read as the page number's place.
    std::string output;
    for (char c : picture)
        output += c == '%' ? std::string("%%") : std::string(1, c);
    char move[64];
    std::snprintf(move, sizeof move, "%.3f %.3f translate", -box[0], -box[1]);
    std::vector<std::string> arguments = {"vavize60",
                                          "-q",
                                          "-dSAFER",
                                          "-dBATCH",
                                          "-dNOPAUSE",
                                          "-sDEVICE=ppmraw",
                                          "-r" + std::to_string(resolution),
                                          "-g" + std::to_string(width) + "x" + std::to_string(height),
                                          "-sOutputFile=" + output,
                                          "-c",
                                          move,
                                          "-f",
                                          document};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    void* instance = nullptr;
    if (gsapi_new_instance(&instance, nullptr) < 0 || !instance)
        return false;
    int code = gsapi_set_stdio(instance, noInput, quiet, quiet);
    if (code == 0)
        code = gsapi_set_arg_encoding(instance, GS_ARG_ENCODING_UTF8);
    if (code == 0) {
        code = gsapi_init_with_args(instance, static_cast<int>(argv.size()), argv.data());
        // The batch run ends by quitting, which is no error.
        if (code == gs_error_Quit)
            code = 0;
        const int exited = gsapi_exit(instance);
        if (code == 0)
            code = exited;
    }
    gsapi_delete_instance(instance);
    return code == 0;
}

// The next number of a PPM header, past blanks and "#" comment lines.
bool headerNumber(std::istream& in, long* value)
{
    int c;
    while ((c = in.peek()) != EOF && (std::isspace(c) || c == '#')) {
        if (c == '#')
            in.ignore(1 << 16, '\n');
        else
            in.get();
    }
    return static_cast<bool>(in >> *value);
}

// A binary PPM as an RGB image (rows bottom first, bytes blue, green, red); null when it is
// not one.
ImgImage* readPicture(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    char magic[2] = {};
    long width = 0, height = 0, maximum = 0;
    if (!in.read(magic, 2) || magic[0] != 'P' || magic[1] != '6' || !headerNumber(in, &width) ||
        !headerNumber(in, &height) || !headerNumber(in, &maximum) || maximum != 255 || width <= 0 || height <= 0 ||
        width > 30000 || height > 30000)
        return nullptr;
    in.get();
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    ImgImage* image = ImgCreate(IMG_TYPE_RGB, width, height, 0, 0);
    for (long y = 0; image && y < height; ++y) {
        if (!in.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(row.size()))) {
            ImgDestroy(image);
            return nullptr;
        }
        BYTE* pixels = ImgPixelAddress(image, 0, height - 1 - y);
        for (long x = 0; x < width; ++x) {
            pixels[3 * x] = row[3 * x + 2];
            pixels[3 * x + 1] = row[3 * x + 1];
            pixels[3 * x + 2] = row[3 * x];
        }
    }
    return image;
}

// The resolution at which the box covers as many pixels as it does on the device.
int resolutionFor(WUdxStage* pipeline, const WorldRect& box)
{
    POINT world[2] = {{box.left, box.bottom}, {box.right, box.top}};
    POINT device[2] = {};
    double resolution = 96;
    if (pipeline->WorldToDevice(2, world, device)) {
        const double pixels = std::max(std::fabs(double(device[1].x) - device[0].x),
                                       std::fabs(double(device[1].y) - device[0].y));
        const double inches = std::max(double(box.right) - box.left, double(box.top) - box.bottom) / 254000.0;
        if (inches > 0)
            resolution = pixels / inches;
    }
    return static_cast<int>(std::clamp(std::ceil(resolution), kCoarsestResolution, kFinestResolution));
}

// The pictures rendered last, so that a texture shown again (every repaint of a view shows it
// again) is not interpreted again: the document's text and the resolution name a picture.
struct Rendered {
    std::string document;
    int resolution;
    LONG width, height;
    std::vector<BYTE> rows; // the image's rows as the engine keeps them, bottom first
};
constexpr size_t kRememberedPictures = 16;
constexpr size_t kRememberedBytes = size_t(64) << 20;

std::list<Rendered>& rendered()
{
    static std::list<Rendered> pictures;
    return pictures;
}

// A copy of the remembered picture, which becomes the most recent; null when there is none.
ImgImage* recall(const std::string& document, int resolution)
{
    std::list<Rendered>& pictures = rendered();
    for (auto at = pictures.begin(); at != pictures.end(); ++at) {
        if (at->resolution != resolution || at->document != document)
            continue;
        pictures.splice(pictures.begin(), pictures, at);
        const Rendered& picture = pictures.front();
        ImgImage* image = ImgCreate(IMG_TYPE_RGB, picture.width, picture.height, 0, 0);
        const size_t row = static_cast<size_t>(picture.width) * 3;
        for (LONG y = 0; image && y < picture.height; ++y)
            std::memcpy(ImgPixelAddress(image, 0, y), picture.rows.data() + row * static_cast<size_t>(y), row);
        return image;
    }
    return nullptr;
}

void remember(const std::string& document, int resolution, ImgImage* image)
{
    ImgRect bounds;
    ImgGetRect(&bounds, image);
    Rendered picture{document, resolution, bounds.right - bounds.left + 1, bounds.top - bounds.bottom + 1, {}};
    const size_t row = static_cast<size_t>(picture.width) * 3;
    const size_t bytes = row * static_cast<size_t>(picture.height);
    if (bytes > kRememberedBytes / 4)
        return;
    picture.rows.resize(bytes);
    for (LONG y = 0; y < picture.height; ++y)
        std::memcpy(picture.rows.data() + row * static_cast<size_t>(y), ImgPixelAddress(image, 0, y), row);
    std::list<Rendered>& pictures = rendered();
    pictures.push_front(std::move(picture));
    size_t kept = 0, total = 0;
    for (auto at = pictures.begin(); at != pictures.end();) {
        total += at->rows.size();
        if (++kept > kRememberedPictures || total > kRememberedBytes)
            at = pictures.erase(at);
        else
            ++at;
    }
}

int importPostScript(UdxPostScriptImportRequest* request)
{
    if (!request || !request->pipeline || !request->fileName)
        return 1;
    const std::string document = platform::PathToHost(request->fileName);
    std::ifstream in(document, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    double box[4];
    if (text.empty() || !readBox(text, box))
        return 1;
    // Points on the page, whose middle is the world's origin.
    auto worldX = [&](double points) { return LONG(std::lround(points * kUnitsPerPoint - request->pageWidth / 2)); };
    auto worldY = [&](double points) { return LONG(std::lround(points * kUnitsPerPoint - request->pageHeight / 2)); };
    const WorldRect rect{worldX(box[0]), worldY(box[3]), worldX(box[2]), worldY(box[1])};
    const std::string picture = document + ".ppm";
    int result = 1;
    if (ImgStartup()) {
        const int resolution = resolutionFor(request->pipeline, rect);
        ImgImage* image = recall(text, resolution);
        if (!image && render(document, box, resolution, picture)) {
            image = readPicture(picture);
            if (image)
                remember(text, resolution, image);
        }
        if (image) {
            UdxImage* drawn = UdxCreateImageCopy(image);
            ImgDestroy(image);
            if (drawn) {
                result = request->pipeline->DrawBitmap(nullptr, drawn, 5, &rect, nullptr, nullptr, 0, 0);
                UdxReleaseImage(drawn);
            }
        }
        ImgShutdown();
    }
    std::remove(picture.c_str());
    return result == 0 ? 0 : 1;
}

const ModuleExport kExports[] = {
    {UDX_PS_IMPORT_ENTRY, 1, reinterpret_cast<FARPROC>(&importPostScript)},
    {nullptr, 0, nullptr},
};

} // namespace

void UdxPostScriptImportRegister()
{
    (void)platform::ModuleRegisterBuiltin(UDX_PS_IMPORT_LIBRARY, kExports);
}
