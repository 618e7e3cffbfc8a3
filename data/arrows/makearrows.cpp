// Writes the arrowhead library of the program directory's custom folder with the program's own
// arrowhead library code: the arrowheads the outline dialogs offer when the user has made none.
// It runs at build time over a private configuration whose custom folder is a private folder,
// reads the library's file name from the program directory's resource library, and copies the
// file made there to the output:
//
//     makearrows <program directory> <output file>
//
// Every shape points along +x from the origin, where the outline's line stops, and its line end
// offset reaches its tip, so the tip lies on the end of the path. The sizes suit a pen 127000
// world units wide; the outline scales them by its width.
#include "data/customfiletool.h"
#include "fills/arrowlib.h"

#include <cstdio>
#include <vector>

namespace {

// The resource string naming the library file.
constexpr UINT kLibraryFileName = 22553;

// Node types of a closed polygon: a closed move, lines, a closing line.
constexpr BYTE kMoveClosed = 0x08;
constexpr BYTE kLine = 0x40;
constexpr BYTE kLineClosed = 0x48;

struct Shape {
    LONG lineEnd;
    std::vector<POINT> points; // one closed polygon
};

// The shipped arrowheads, in the order the pickers show them.
const Shape kShapes[] = {
    {500000, {{0, 250000}, {500000, 0}, {0, -250000}}},                               // triangle
    {600000, {{0, 150000}, {600000, 0}, {0, -150000}}},                               // slim triangle
    {350000, {{-150000, 250000}, {350000, 0}, {-150000, -250000}, {0, 0}}},           // barbed
    {400000, {{0, 0}, {200000, 200000}, {400000, 0}, {200000, -200000}}},             // diamond
    {300000, {{0, 150000}, {300000, 150000}, {300000, -150000}, {0, -150000}}},       // square
    {60000, {{0, 250000}, {60000, 250000}, {60000, -250000}, {0, -250000}}},          // bar
};

MemHandle makeShape(const Shape& shape)
{
    std::vector<BYTE> types(shape.points.size(), kLine);
    types.front() = kMoveClosed;
    types.back() = kLineClosed;
    return ArrowShapeCreate(shape.lineEnd, static_cast<WORD>(shape.points.size()), types.data(), shape.points.data());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: makearrows <program directory> <output file>\n");
        return 2;
    }
    CustomFileTool tool("makearrows");
    if (!tool.Start(argv[1]))
        return 1;
    // No library exists yet: the start finds no file and the appends write it.
    (void)ArrowLibStart();
    int nFailures = 0;
    for (const Shape& shape : kShapes) {
        MemHandle block = makeShape(shape);
        nFailures += block && ArrowLibAppend(block) == 1 ? 0 : 1;
        MemFree(block);
    }
    ArrowLibStop();
    return tool.Finish(ResLoadString(kLibraryFileName), argv[2], nFailures == 0) ? 0 : 1;
}
