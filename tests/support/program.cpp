#include "tests/support/program.h"

#include "tests/support/tempdir.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {

int RunProgram(const std::vector<std::string>& argv, std::string* output, bool withErrors)
{
    output->clear();
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    if (withErrors)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return -1;
    }
    char buffer[65536];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof(buffer))) > 0)
        output->append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// Reads a binary PPM (P6, maxval 255) as written by Ghostscript's ppmraw device, whose header
// carries a comment line.
bool readPpm(const std::string& bytes, RenderedPage* out)
{
    size_t at = 0;
    auto token = [&]() {
        for (;;) {
            while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at])))
                ++at;
            if (at < bytes.size() && bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n')
                    ++at;
                continue;
            }
            break;
        }
        size_t start = at;
        while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at])))
            ++at;
        return bytes.substr(start, at - start);
    };
    if (token() != "P6")
        return false;
    int width = std::atoi(token().c_str());
    int height = std::atoi(token().c_str());
    int maxval = std::atoi(token().c_str());
    if (maxval != 255 || width <= 0 || height <= 0)
        return false;
    size_t start = at + 1;
    size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    if (bytes.size() < start + size)
        return false;
    out->width = width;
    out->height = height;
    out->rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                    bytes.begin() + static_cast<std::ptrdiff_t>(start + size));
    return true;
}

} // namespace

bool RenderPostScript(const std::string& psFile, int dpi, int page, RenderedPage* out, std::string* messages,
                      const std::vector<std::string>& options)
{
    std::string ppm = psFile + ".page" + std::to_string(page) + ".ppm";
    std::string text;
    std::vector<std::string> argv = {"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw",
                                     "-r" + std::to_string(dpi), "-dFirstPage=" + std::to_string(page),
                                     "-dLastPage=" + std::to_string(page), "-sOutputFile=" + ppm};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(psFile);
    int rc = RunProgram(argv, &text, true);
    if (messages)
        *messages = text;
    bool ok = rc == 0 && text.empty() && readPpm(ReadHostFile(ppm), out);
    std::remove(ppm.c_str());
    return ok;
}

bool ProgramInstalled(const std::string& name)
{
    std::string output;
    return RunProgram({"/bin/sh", "-c", "command -v " + name}, &output) == 0;
}

bool ReadPngFile(const std::string& pngFile, RenderedPage* out)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, pngFile.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->rgb.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool WriteRgbaPngFile(const std::string& pngFile, int width, int height, const std::vector<unsigned>& argb)
{
    if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    std::vector<unsigned char> rgba;
    rgba.reserve(argb.size() * 4);
    for (unsigned p : argb)
        for (int shift : {16, 8, 0, 24})
            rgba.push_back(static_cast<unsigned char>(p >> shift));
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_file(&image, pngFile.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool RenderSvg(const std::string& svgFile, RenderedPage* out)
{
    std::string png = svgFile + ".png";
    std::string text;
    int rc = RunProgram({"/usr/bin/rsvg-convert", "-f", "png", "-o", png, svgFile}, &text, true);
    bool ok = rc == 0 && ReadPngFile(png, out);
    std::remove(png.c_str());
    return ok;
}

ColourBox FindColour(const RenderedPage& page, const std::string& colour)
{
    ColourBox box;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (ColourClass(page.pixel(x, y)) == colour)
                box = ColourBox{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                                std::max(box.bottom, y)};
    return box;
}

int CountPostScriptPages(const std::string& psFile)
{
    std::string text;
    int rc = RunProgram({"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", psFile}, &text, true);
    if (rc != 0)
        return -1;
    int pages = 0;
    for (size_t at = text.find("%%BoundingBox:"); at != std::string::npos; at = text.find("%%BoundingBox:", at + 1))
        ++pages;
    return pages;
}

std::string ColourClass(unsigned rgb)
{
    const int r = (rgb >> 16) & 0xFF;
    const int g = (rgb >> 8) & 0xFF;
    const int b = rgb & 0xFF;
    if (r > 200 && g > 200 && b > 200)
        return "white";
    if (r < 60 && g < 60 && b < 60)
        return "black";
    const auto high = [](int v) { return v >= 140; };
    const auto low = [](int v) { return v <= 100; };
    if (high(r) && low(g) && low(b))
        return "red";
    if (low(r) && high(g) && low(b))
        return "green";
    if (low(r) && low(g) && high(b))
        return "blue";
    if (high(r) && high(g) && low(b))
        return "yellow";
    if (low(r) && high(g) && high(b))
        return "cyan";
    if (high(r) && low(g) && high(b))
        return "magenta";
    char text[8];
    std::snprintf(text, sizeof text, "%06x", rgb & 0xFFFFFFu);
    return text;
}

} // namespace testing_support
