#include "bars/toolbar/standardbars.h"

#include "bars/toolbar/barconfig.h"
#include "bars/toolbar/toolbaritem.h"
#include "bars/uiappinfo.h"
#include "foundation/res.h"

#include <climits>

const int kBarSavedVisible[] = {32992, 11550, 518, 0};
const int kBarSavedHidden[] = {901, 11552, 11553, 0};

namespace {

struct CellOf {
    int id;
    int row;
    int column;
};

const CellOf kPlainButtons[] = {
    {160, 1000, 8},   {161, 1000, 9},   {32836, 1001, 0}, {32843, 1001, 1}, {32837, 1001, 3}, {33131, 1001, 2},
    {32899, 1001, 4}, {32908, 1001, 6}, {33044, 1001, 7}, {33045, 1001, 8}, {33046, 1001, 9}, {33047, 1002, 0},
    {33048, 1002, 1}, {33049, 1002, 2}, {33050, 1002, 3}, {33051, 1002, 4}, {32901, 1003, 1}, {32900, 1011, 1},
    {33121, 1011, 2}, {33124, 1011, 3}, {33123, 1011, 4}, {32932, 1003, 2}, {33062, 1003, 3}, {33063, 1003, 4},
    {33066, 1003, 8}, {57600, 1005, 0}, {57601, 1005, 1}, {57603, 1005, 2}, {57607, 1005, 6}, {57635, 1006, 1},
    {57634, 1006, 2}, {57637, 1006, 3}, {57664, 0, 7},    {32862, 1005, 4}, {32863, 1005, 5}, {11522, 1009, 9},
    {40012, 1, 7},    {40015, 1000, 8}, {40017, 1000, 9}, {32791, 7, 2},    {32970, 4, 8},    {32813, 1021, 7},
    {32955, 5, 0},    {32956, 5, 1},    {32972, 5, 4},    {32973, 5, 5},    {32974, 5, 6},    {32975, 5, 7},
    {32976, 5, 8},    {32935, 6, 0},    {32936, 6, 1},    {32938, 6, 3},    {32940, 6, 5},    {32941, 6, 6},
    {32774, 6, 7},    {32894, 6, 8},    {33143, 0, 9},    {33001, 7, 0},    {33002, 7, 1},
};

const CellOf kToolButtons[] = {
    {32886, 1000, 2}, {32889, 1000, 3}, {32888, 1021, 8}, {152, 1000, 5},   {32854, 1000, 6}, {32891, 1000, 4},
    {32913, 3, 3},    {57668, 1021, 6}, {108, 1015, 6},   {109, 1015, 7},   {110, 1015, 8},   {32860, 1015, 9},
    {32789, 4, 0},    {32790, 4, 1},    {32792, 4, 2},    {32787, 4, 3},    {32959, 4, 4},    {32788, 4, 5},
    {32866, 4, 6},    {32796, 4, 7},    {32937, 6, 2},    {32939, 6, 4},    {33080, 7, 3},    {33003, 7, 4},
    {33103, 7, 5},
};

const CellOf kToggleButtons[] = {{105, 1015, 0}, {106, 1015, 1}, {107, 1015, 2}, {32958, 5, 3}, {119, 1016, 5}};
const CellOf kFlyoutButtons[] = {{32980, 1000, 7}, {32985, 1001, 4}, {32984, 1003, 0}};
const CellOf kLastUsedButtons[] = {{32981, 1000, 4}, {32983, 1000, 2}, {61225, 8, 0}, {32982, 1000, 5}};

// The tool buttons 33178 to 33201 take the cells 8/0 to 10/3 in order.
constexpr int kFirstNumberedTool = 33178;
constexpr int kNumberedTools = 24;
constexpr int kNumberedFirstRow = 8;

template <size_t N>
void append(std::vector<BarCatalogueEntry>& out, const CellOf (&cells)[N], BarItemFactory factory)
{
    for (const CellOf& cell : cells)
        out.push_back({cell.id, 0, factory, cell.row, cell.column});
}

struct BuiltInBar {
    UINT caption;
    int barId;
    DWORD flags;
    std::vector<int> items;
};

std::vector<int> numberedTools()
{
    std::vector<int> ids;
    for (int i = 0; i < kNumberedTools; ++i)
        ids.push_back(kFirstNumberedTool + i);
    return ids;
}

} // namespace

const std::vector<BarCatalogueEntry>& BarStandardCatalogue()
{
    static const std::vector<BarCatalogueEntry> catalogue = [] {
        std::vector<BarCatalogueEntry> out;
        append(out, kPlainButtons, &WToolBarButton::Make);
        append(out, kToolButtons, &WToolBarToolButton::Make);
        for (int i = 0; i < kNumberedTools; ++i)
            out.push_back({kFirstNumberedTool + i, 0, &WToolBarToolButton::Make, kNumberedFirstRow + i / 10, i % 10});
        append(out, kToggleButtons, &WToolBarToggleButton::Make);
        append(out, kFlyoutButtons, &WToolBarFlyoutButton::Make);
        append(out, kLastUsedButtons, &WToolBarLastUsedButton::Make);
        out.push_back({551, 0, &WToolBarLauncherButton::Make, 1028, 5});
        out.push_back({0, 0, &WToolBarSeparator::Make, 0, 0});
        return out;
    }();
    return catalogue;
}

const std::vector<BarFlyoutEntry>& BarStandardFlyouts()
{
    static const std::vector<BarFlyoutEntry> table = {
        {32980, 32986, 0}, {32981, 32987, 32891}, {32983, 32988, 32886}, {61225, 61224, 0},
        {32982, 32989, 32854}, {32984, 32990, 0}, {32985, 32991, 0},
    };
    return table;
}

void BarAddBuiltInDefinitions()
{
    const std::vector<BuiltInBar> bars = {
        {468, 32992, BARDEF_VISIBLE | BARDEF_LEFT, {32834, 32892, 32980, 32981, 32983, 61225, 32982, 32985, 32984}},
        {11550, 11550, BARDEF_VISIBLE,
         {57600, 57601, 57603, 0, 57607, 0, 57635, 57634, 57637, 0, 32862, 0, 32774, 32894, 0, 32789, 32790,
          32792, 32959, 32787, 0, 32970, 0, 32813, 0, 33080, 33003, 551, 57668}},
        {518, 518, BARDEF_VISIBLE, {114, 0, 115, 0, 105, 106, 107, 0, 108, 109, 110, 32860, 0, 119, 0, 11522, 0, 904}},
        {11552, 11552, 0, {32955, 32956, 32958}},
        {11553, 11553, BARDEF_LEFT, {32972, 32973, 32974, 32975, 32976, 32980}},
        {901, 901, BARDEF_BOTTOM, {32935, 32936, 32937, 32938, 32939, 32940, 32941, 0, 902, 0, 903}},
        {32986, 32986, BARDEF_LISTED_WHEN_VISIBLE, {160, 161, 32836, 32843, 33131, 32837}},
        {32987, 32987, BARDEF_LISTED_WHEN_VISIBLE, {32891, 32913}},
        {32988, 32988, BARDEF_LISTED_WHEN_VISIBLE, {32886, 32889, 32888}},
        {32989, 32989, BARDEF_LISTED_WHEN_VISIBLE, {152, 32854}},
        {32990, 32990, BARDEF_LISTED_WHEN_VISIBLE, {32901, 32900, 33062, 33063, 33066, 32932, 33121, 33124, 33123}},
        {32991, 32991, BARDEF_LISTED_WHEN_VISIBLE,
         {33049, 32899, 33050, 33051, 32908, 33044, 33045, 33046, 33047, 33048}},
        {61224, 61224, BARDEF_LISTED_WHEN_VISIBLE, numberedTools()},
    };
    for (const BuiltInBar& bar : bars) {
        const CString caption = ResLoadString(bar.caption);
        BarAddDefinition(caption, bar.barId, bar.items.data(), static_cast<int>(bar.items.size()), bar.flags, nullptr,
                         INT_MAX);
    }
}

BOOL BarMainFrameCreate(CFrameWnd* frame, const BarCatalogueEntry* appEntries, int appCount)
{
    std::vector<BarCatalogueEntry> catalogue(appEntries, appEntries + (appEntries != nullptr ? appCount : 0));
    const std::vector<BarCatalogueEntry>& standard = BarStandardCatalogue();
    catalogue.insert(catalogue.end(), standard.begin(), standard.end());
    const std::vector<BarFlyoutEntry>& flyouts = BarStandardFlyouts();
    const CString appName = ResLoadString(IDS_BAR_APP_NAME);
    // The layer's configuration files live in the program directory of its record.
    const UiAppInfoRecord* info = UiGetAppInfo();
    const CString configDir = info != nullptr ? info->programDir.c_str() : "";
    if (!BarModuleInit(catalogue.data(), static_cast<int>(catalogue.size()), IDB_BAR_APP_LARGE, IDB_BAR_APP_SMALL, 0,
                       0, appName, flyouts.data(), static_cast<int>(flyouts.size()), configDir, FALSE))
        return FALSE;
    BarAddBuiltInDefinitions();
    return BarLoadBars(frame, nullptr);
}

BOOL BarMainFrameSave() { return BarSaveBars(kBarSavedVisible, kBarSavedHidden, nullptr); }

void BarMainFrameDestroy(CFrameWnd* frame)
{
    BarModuleShutdown();
    BarModuleFrameDone(frame);
}
