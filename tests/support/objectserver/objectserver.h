// The tests' own object server: a module ("testobjsrv") that the embedding layer loads by name
// for the classes it registers. It is built for the tests only; the program ships no server.
//
// Its objects are coloured pictures: a filled rectangle of the object's colour with an
// ellipse inside, at the object's extent (hundredths of a millimetre). Stored in the stream
// "TestData" of the item's storage as three little-endian int32: colour index, width,
// height. A file of the class (extension ".tpic") is a text "colour width height".
//
// Verbs: 0 (primary) and -1 (show) activate in place when the container's site allows it,
// else open in a window of the object's own; -2 opens that window; -3 hides (leaves the
// in-place state); -4 and -5 activate in place; 1 "Grow" doubles the width; 2 "Recolour"
// moves to the next colour; 10 is accepted and does nothing (a verb a chart's container
// runs after loading). Others: OLEOBJ_S_INVALIDVERB.
//
// In place the object's window shows the picture; keys: 'C' next colour, 'G' grow, Escape
// leaves the in-place state. Its menu group is one popup, "&Picture", with the commands
// kCmdRecolour and kCmdGrow; it asks the frame for a tool strip of kToolHeight pixels at the
// top of the area the frame offers (GetBorder), having told the site of its UI first. A grown object tells its site its new position (its width doubled) while in place,
// and its container's sinks of the new picture.
//
// Automation (IDispatch), by class: the note class answers method 1 (a verb number; answers
// it), 2 (state: 1) and 3 (resize: width, height; answers 1); the chart class method 1
// (two numbers, counted), 2 (dropped text, kept) and 3 (chart text: true unless empty); the
// chart's IDataObject takes "CF_CHARTINFO" blocks. The picture and the chart give their
// picture as a metafile picture (GetData); the picture also gives its three numbers in the
// exchange format kExchangeFormat, which it registers under its class ("DataFormats\GetSet"),
// kept by the object (the medium names it for release). Every object counts the calls it got
// (TestServerStats), for tests.
#pragma once

#include "platform/ole/embedding.h"

namespace test_server {

constexpr char kModuleName[] = "testobjsrv";
// {5C3B2A10-7E4D-4F61-9A0B-1C2D3E4F5061} "Test Picture", "TestServer.Picture", ".tpic".
constexpr CLSID kPictureClass = {0x5C3B2A10, 0x7E4D, 0x4F61, {0x9A, 0x0B, 0x1C, 0x2D, 0x3E, 0x4F, 0x50, 0x61}};
// The note class of the program's note manager.
constexpr CLSID kNoteClass = {0x2694DEE0, 0x44D0, 0x11CE, {0x86, 0xE7, 0x00, 0xC0, 0xF0, 0x02, 0xD3, 0x52}};
// {5C3B2A11-...} "Test Chart"; {5C3B2A12-...} "Test Map".
constexpr CLSID kChartClass = {0x5C3B2A11, 0x7E4D, 0x4F61, {0x9A, 0x0B, 0x1C, 0x2D, 0x3E, 0x4F, 0x50, 0x61}};
constexpr CLSID kMapClass = {0x5C3B2A12, 0x7E4D, 0x4F61, {0x9A, 0x0B, 0x1C, 0x2D, 0x3E, 0x4F, 0x50, 0x61}};
constexpr char kPictureProgId[] = "TestServer.Picture";
// The program identifiers the program looks for the chart and map programs by.
constexpr char kChartProgId[] = "Chart.Document";
constexpr char kMapProgId[] = "Map.Document";
constexpr char kPictureUserType[] = "Test Picture";
// The presentation program's own exchange format, which the picture gives its data in.
constexpr char kExchangeFormat[] = "Orvex 32-bit Presentation Exchange Data";

// The extent of a new object: twice as wide as high.
constexpr LONG kNewWidth = 5080;
constexpr LONG kNewHeight = 2540;
constexpr UINT kCmdRecolour = 0x7001;
constexpr UINT kCmdGrow = 0x7002;
constexpr int kToolHeight = 24;
// The colours of the colour indexes, in turn.
constexpr COLORREF kColours[] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x0000FFFF};
constexpr int kColourCount = 4;

struct Stats {
    int objectsAlive;
    int verbs[16];      // the last verbs run, oldest first
    int verbCount;
    int dispatchCalls;  // automation calls of any method
    int lastDispatchId;
    char lastText[64];  // the last text argument
    int chartDataBlocks;
    int inPlaceWindows; // windows shown in place now
    int framesMenusSet; // shared menus put on a frame
    int closes;
    int dataGiven;      // GetData answered with data
};

// The module's entries besides DllGetClassObject and DllRegisterServer.
typedef const Stats* (*StatsEntry)();
typedef void (*ResetEntry)();
constexpr char kStatsEntry[] = "TestServerStats";
constexpr char kResetEntry[] = "TestServerReset";
// Registers one class only (0 picture, 1 note, 2 chart, 3 map).
typedef HRESULT (*RegisterOneEntry)(int which);
constexpr char kRegisterOneEntry[] = "TestServerRegisterClass";

} // namespace test_server
