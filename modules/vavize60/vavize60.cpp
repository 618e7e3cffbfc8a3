// The PostScript import library shipped with the program: it has the system's PostScript
// interpreter (Ghostscript) render a texture fill's document at the device's resolution and
// draws the picture into the pipeline over the document's bounding box. The caller has clipped
// the pipeline to the object's path.
#include "udx/udxutils/udxpsfill.h"

#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "udx/udximage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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

// The interpreter in one of the absolute folders of PATH (a relative folder could hold a
// program planted beside the user's files).
std::string interpreter()
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && folder[0] == '/') {
            const std::string program = folder + "/gs";
            if (access(program.c_str(), X_OK) == 0)
                return program;
        }
        start = end + 1;
    }
    return std::string();
}

// Runs the interpreter on the document, in its safe mode, into a binary PPM picture of the
// document's box (points) at the resolution (dots per inch): a page of the box's size, the box's
// lower-left corner moved to the page's. True when it ended well.
bool render(const std::string& document, const double box[4], int resolution, const std::string& picture)
{
    const std::string program = interpreter();
    if (program.empty())
        return false;
    const long width = std::max(1L, std::lround((box[2] - box[0]) * resolution / 72));
    const long height = std::max(1L, std::lround((box[3] - box[1]) * resolution / 72));
    // A "%" in the output name would be read as the page number's place.
    std::string output;
    for (char c : picture)
        output += c == '%' ? std::string("%%") : std::string(1, c);
    char move[64];
    std::snprintf(move, sizeof move, "%.3f %.3f translate", -box[0], -box[1]);
    std::vector<std::string> arguments = {"gs",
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
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
        if (render(document, box, resolutionFor(request->pipeline, rect), picture)) {
            if (ImgImage* image = readPicture(picture)) {
                UdxImage* drawn = UdxCreateImageCopy(image);
                ImgDestroy(image);
                if (drawn) {
                    result = request->pipeline->DrawBitmap(nullptr, drawn, 5, &rect, nullptr, nullptr, 0, 0);
                    UdxReleaseImage(drawn);
                }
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
