#include "tests/colour/palette_fixture.h"

#include "foundation/cfg.h"
#include "platform/gdi/dc.h"
#include "platform/system/profile.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <strings.h>

namespace colourtest {

namespace {

std::vector<OwnerMessage> g_messages;

LRESULT CALLBACK ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == PAL_CHANGED_MESSAGE || message == WM_QUERYNEWPALETTE)
        g_messages.push_back({message, wParam, lParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

std::string colourBytes(const ColorValue& colour)
{
    BYTE bytes[12];
    ClrWriteColorValue(&colour, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

} // namespace

std::string namedEntry(const ColorValue& colour, const std::string& name)
{
    return colourBytes(colour) + static_cast<char>(name.size()) + name;
}

std::string fixedEntry(const ColorValue& colour, const std::string& name)
{
    std::string field(32, '\0');
    field.replace(0, std::min<size_t>(name.size(), 32), name.substr(0, 32));
    return colourBytes(colour) + field;
}

std::string paletteFile(WORD header, WORD count, const std::string& entries)
{
    std::string bytes(4, '\0');
    bytes[0] = static_cast<char>(header & 0xFF);
    bytes[1] = static_cast<char>(header >> 8);
    bytes[2] = static_cast<char>(count & 0xFF);
    bytes[3] = static_cast<char>(count >> 8);
    return bytes + entries;
}

void PaletteTest::SetUp()
{
    ColourTest::SetUp();
    HostRecord& record = host();
    record.strings[14336] = "Palette";
    record.strings[14337] = "Unnamed";
    record.strings[14345] = "LIB1.CPL";
    record.strings[14346] = "LIB2.CPL";
    record.strings[14347] = "LIB7.CPL";
    record.strings[14349] = "LIB8.CPL";
    record.strings[14350] = "LIB9.CPL";
    record.strings[14351] = "LIB10.CPL";
    record.strings[14352] = "LIB11.CPL";
    record.strings[14411] = "DEFAULT.CPL";
    record.strings[14427] = "CMY";
    record.strings[14428] = "INK";
    record.strings[14475] = "Two ";
    record.strings[14476] = "One ";
    record.strings[14477] = "Eight ";
    record.strings[14478] = "Seven ";
    record.strings[14489] = "Another colour has that name";
    record.strings[14611] = "SavedOption";
    m_config = path("test.ini");
    testing_support::WriteHostFile(m_folder + "/test.ini", "[Config]\r\n");
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = ownerProc;
        wc.lpszClassName = "PaletteTestOwner";
        ASSERT_NE(RegisterClass(&wc), 0);
        registered = true;
    }
    m_owner = CreateWindowEx(0, "PaletteTestOwner", "Owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(m_owner, nullptr);
    g_messages.clear();
}

void PaletteTest::TearDown()
{
    for (ColorContext* context : m_contexts)
        ClrFreeContext(context);
    takeMessages();
    DestroyWindow(m_owner);
    platform::GdiScreen().paletteDevice = false;
    ColourTest::TearDown();
}

ColorContext* PaletteTest::create(int paletteType)
{
    ColorContext* context = ClrCreateContext(m_config.c_str(), m_owner, paletteType);
    if (context)
        m_contexts.push_back(context);
    return context;
}

std::string PaletteTest::path(const std::string& name) const
{
    return winPath(m_folder + "/" + name);
}

void PaletteTest::setConfig(const char* key, const char* value)
{
    EXPECT_TRUE(WritePrivateProfileString("Config", key, value, m_config.c_str()));
}

std::string PaletteTest::userPaletteSetting()
{
    char buffer[MAX_PATH] = {};
    CfgGetUserPalette(buffer, sizeof buffer, m_config.c_str());
    return buffer;
}

std::string PaletteTest::entryName(ColorContext* context, int type, int index)
{
    char name[PAL_DISPLAY_NAME_SIZE] = {};
    EXPECT_TRUE(PalGetEntry(context, type, index, nullptr, name, sizeof name)) << index;
    return name;
}

ColorValue PaletteTest::entryColour(ColorContext* context, int type, int index)
{
    ColorValue colour = {};
    EXPECT_TRUE(PalGetEntry(context, type, index, &colour, nullptr, 0)) << index;
    return colour;
}

std::vector<OwnerMessage> PaletteTest::takeMessages()
{
    MSG msg;
    for (int i = 0; i < 100 && PeekMessage(&msg, m_owner, 0, 0, PM_REMOVE); ++i)
        DispatchMessage(&msg);
    std::vector<OwnerMessage> messages;
    messages.swap(g_messages);
    return messages;
}

int PaletteTest::changedMessages()
{
    int count = 0;
    for (const OwnerMessage& message : takeMessages())
        count += message.message == PAL_CHANGED_MESSAGE && message.wParam == PAL_CHANGED_WPARAM && message.lParam == 0;
    return count;
}

} // namespace colourtest
