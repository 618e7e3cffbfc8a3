// CPreferencesStore: loading and saving the settings, key by key, through the application's
// profile functions.
#include "app/preferencesstore.h"

#include "app/appids.h"
#include "document/preferences.h"
#include "platform/framework/app.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr LONG kWorldPerInch = 254000;

CString loadText(UINT nID)
{
    CString text;
    AfxLoadString(nID, text);
    return text;
}

// One stored value: its section, key, default (a string id, or a number when bNumber) and the
// field it goes to (exactly one of the pointers is set).
struct StoreEntry {
    UINT nSection;
    UINT nKey;
    LONG nDefault;
    bool bNumber;
    LONG* pInt;
    CString* pString;
    short* pShort;
};

StoreEntry intEntry(UINT nSection, UINT nKey, UINT nDefaultId, LONG* pField)
{
    return {nSection, nKey, static_cast<LONG>(nDefaultId), false, pField, nullptr, nullptr};
}

StoreEntry numberEntry(UINT nKey, LONG nDefault, LONG* pField)
{
    return {IDS_PROFILE_PAGESETUP, nKey, nDefault, true, pField, nullptr, nullptr};
}

StoreEntry shortEntry(UINT nSection, UINT nKey, UINT nDefaultId, short* pField)
{
    return {nSection, nKey, static_cast<LONG>(nDefaultId), false, nullptr, nullptr, pField};
}

// nDefaultId 0: the empty text.
StoreEntry stringEntry(UINT nSection, UINT nKey, UINT nDefaultId, CString* pField)
{
    return {nSection, nKey, static_cast<LONG>(nDefaultId), false, nullptr, pField, nullptr};
}

void readEntry(CWinApp* pApp, const StoreEntry& entry)
{
    const CString section = loadText(entry.nSection);
    const CString key = loadText(entry.nKey);
    if (entry.pString != nullptr) {
        CString defaultText = entry.nDefault != 0 ? loadText(static_cast<UINT>(entry.nDefault)) : CString();
        *entry.pString = pApp->GetProfileString(section, key, defaultText);
        return;
    }
    int nDefault = entry.bNumber ? entry.nDefault : std::atoi(loadText(static_cast<UINT>(entry.nDefault)));
    int nValue = static_cast<int>(pApp->GetProfileInt(section, key, nDefault));
    if (entry.pShort != nullptr)
        *entry.pShort = static_cast<short>(static_cast<WORD>(nValue & 0xFFFF));
    else
        *entry.pInt = nValue;
}

void writeEntry(CWinApp* pApp, const StoreEntry& entry)
{
    const CString section = loadText(entry.nSection);
    const CString key = loadText(entry.nKey);
    if (entry.pString != nullptr)
        pApp->WriteProfileString(section, key, *entry.pString);
    else if (entry.pShort != nullptr)
        pApp->WriteProfileInt(section, key, *entry.pShort);
    else
        pApp->WriteProfileInt(section, key, *entry.pInt);
}

} // namespace

CPreferencesStore::CPreferencesStore()
{
    m_pPreferences = new CPreferences;
    Load();
}

CPreferencesStore::~CPreferencesStore()
{
    delete m_pPreferences;
}

void CPreferencesStore::measureScreen()
{
    double dpiX = 96;
    double dpiY = 96;
    if (DcWindow hDC(nullptr); hDC) {
        dpiX = ::GetDeviceCaps(hDC, LOGPIXELSX);
        dpiY = ::GetDeviceCaps(hDC, LOGPIXELSY);
    }
    m_nScreenWidth = static_cast<LONG>(::GetSystemMetrics(SM_CXSCREEN) / dpiX * kWorldPerInch);
    m_nScreenHeight = static_cast<LONG>(::GetSystemMetrics(SM_CYSCREEN) / dpiY * kWorldPerInch);
}

namespace {

// The page-format keys of one group: use code, paper index, orientation, width, height, then
// the margin keys in key order, which name the values 2, 4, 1 and 3.
struct GroupKeys {
    UINT nUse, nPaper, nOrientation, nWidth, nHeight;
    UINT nMarginKeys[4];
};

constexpr GroupKeys kGroupKeys[3] = {
    {11578, 11579, 11580, 11581, 11582, {11631, 11632, 11633, 11634}},
    {11583, 11584, 11585, 11586, 11587, {11635, 11636, 11637, 11638}},
    {11588, 11589, 11590, 11591, 11592, {11639, 11640, 11641, 11642}},
};
constexpr int kMarginOfKey[4] = {1, 3, 0, 2};

// Defaults of the groups: use code, paper index, orientation, width, height (0: the screen's).
constexpr LONG kGroupDefaults[3][5] = {
    {0, CPreferencesStore::ScreenPaperIndex, 1, 0, 0},
    {1, 0, 0, 2159000, 2794000},
    {2, 0, 0, 2159000, 2794000},
};

std::vector<StoreEntry> groupEntries(PreferencesPageGroup* pGroups, LONG nScreenWidth, LONG nScreenHeight)
{
    std::vector<StoreEntry> entries;
    for (int i = 0; i < 3; ++i) {
        const GroupKeys& keys = kGroupKeys[i];
        PreferencesPageGroup& group = pGroups[i];
        const LONG* defaults = kGroupDefaults[i];
        entries.push_back(numberEntry(keys.nUse, defaults[0], &group.nUseCode));
        entries.push_back(numberEntry(keys.nPaper, defaults[1], &group.nPaperIndex));
        entries.push_back(numberEntry(keys.nOrientation, defaults[2], &group.bOrientation));
        entries.push_back(numberEntry(keys.nWidth, defaults[3] != 0 ? defaults[3] : nScreenWidth, &group.nWidth));
        entries.push_back(numberEntry(keys.nHeight, defaults[4] != 0 ? defaults[4] : nScreenHeight, &group.nHeight));
        for (int k = 0; k < 4; ++k)
            entries.push_back(numberEntry(keys.nMarginKeys[k], kWorldPerInch, &group.nMargins[kMarginOfKey[k]]));
    }
    return entries;
}

} // namespace

namespace {

// The settings that CPreferences keeps behind accessors, carried through the table.
struct PrivateFields {
    LONG nPenColor = 0;
    CString printerName, recentColors, user1, user2, user3;

    void takeFrom(const CPreferences& p)
    {
        nPenColor = static_cast<LONG>(p.m_crPenColor);
        printerName = p.GetPrinterName();
        recentColors = p.GetRecentColors();
        user1 = p.GetUserInfo1();
        user2 = p.GetUserInfo2();
        user3 = p.GetUserInfo3();
    }
    void giveTo(CPreferences& p) const
    {
        p.m_crPenColor = static_cast<COLORREF>(nPenColor);
        p.SetPrinterName(printerName);
        p.SetRecentColors(recentColors);
        p.SetUserInfo1(user1);
        p.SetUserInfo2(user2);
        p.SetUserInfo3(user3);
    }
};

// The order in which Save writes the keys of the preferences section.
constexpr UINT kPreferencesSaveOrder[] = {11567, 11568, 11645, 11570, 61335, 61340, 11661, 11663,
                                          11571, 11572, 11573, 11665, 11667, 11576, 11577, 11599,
                                          11600, 11602, 11603, 11604, 11605, 164,   165,   166,
                                          167,   61342, 61322, 61323, 61325, 61327, 61351};

int saveRank(UINT nKey)
{
    int nRank = 0;
    for (UINT nEach : kPreferencesSaveOrder) {
        if (nEach == nKey)
            return nRank;
        ++nRank;
    }
    return nRank;
}

// Every stored value in the order Load reads them.
std::vector<StoreEntry> storeEntries(CPreferencesStore& store, PrivateFields& fields)
{
    CPreferences& p = *store.GetPreferences();
    const UINT T = IDS_PROFILE_TEXT, P = IDS_PROFILE_PREFERENCES, U = IDS_PROFILE_USER;
    std::vector<StoreEntry> table = {
        intEntry(T, 11562, 11594, &store.m_bDefaultBold),
        intEntry(T, 11563, 11595, &store.m_bDefaultItalic),
        intEntry(T, 11564, 11596, &store.m_bDefaultUnderline),
        intEntry(T, 11565, 11597, &store.m_nDefaultTextSize),
        intEntry(T, 11593, 11625, &store.m_nDefaultAlignment),
        stringEntry(T, 11566, 11598, &store.m_strDefaultFontName),
        intEntry(P, 11567, 11660, &p.m_nUndoLimit),
        intEntry(P, 11568, 11606, &p.m_nDisplayUnit),
        intEntry(P, 11645, 11646, &store.m_bShowStartupQuery),
        intEntry(P, 61342, 61343, &store.m_bSoundFlag),
        intEntry(P, 11570, 11607, &p.m_bThumbnailLayout),
        intEntry(P, 61335, 61336, &p.m_bDisplayFlag),
        intEntry(P, 61340, 61337, &p.m_bProportionalInsert),
        intEntry(P, 11661, 11662, &p.m_bEmbedFonts),
        intEntry(P, 11663, 11664, &p.m_bEmbedMedia),
        intEntry(P, 11571, 11608, &p.m_bAdvanceAutomatically),
        intEntry(P, 11572, 11609, &p.m_bLoopShow),
        intEntry(P, 11573, 11648, &p.m_bShowCursor),
        intEntry(P, 11665, 11666, &fields.nPenColor),
        intEntry(P, 11667, 11668, &p.m_nPenWidth),
        intEntry(P, 11576, 11651, &p.m_nCurveTolerance[0]),
        intEntry(P, 11577, 11652, &p.m_nCurveTolerance[1]),
        intEntry(P, 11599, 11653, &p.m_nCurveTolerance[2]),
        intEntry(P, 11600, 11654, &p.m_nCurveTolerance[3]),
        intEntry(P, 11602, 11656, &p.m_nTabSpacing),
        intEntry(P, 11603, 11657, &p.m_nTabSpacingUnit),
        intEntry(P, 11604, 11658, &p.m_nParagraphMeasure),
        intEntry(P, 11605, 11659, &p.m_nParagraphMeasureUnit),
        intEntry(P, 164, 168, &p.m_nFrameRate),
        intEntry(P, 165, 169, &p.m_nDefaultDurationA),
        intEntry(P, 166, 170, &p.m_nDefaultDurationB),
        intEntry(P, 167, 171, &p.m_nAnimationOption),
        stringEntry(P, 61322, 0, &fields.printerName),
        shortEntry(P, 61323, 61324, &p.m_nPrinterValue1),
        shortEntry(P, 61325, 61326, &p.m_nPrinterValue2),
        intEntry(P, 61327, 61328, &p.m_nPrinterValue3),
        stringEntry(P, 61351, 61353, &fields.recentColors),
        stringEntry(U, 61217, 0, &fields.user1),
        stringEntry(U, 61218, 0, &fields.user2),
        stringEntry(U, 61219, 0, &fields.user3),
    };
    for (const StoreEntry& entry : groupEntries(store.m_pageGroups, store.GetScreenWidth(), store.GetScreenHeight()))
        table.push_back(entry);
    table.push_back(stringEntry(IDS_PROFILE_WINDOWS, 545, 588, &store.m_strMainWindowPlacement));
    table.push_back(stringEntry(IDS_PROFILE_WINDOWS, 558, 560, &store.m_strChildShowCommand));
    table.push_back(stringEntry(IDS_PROFILE_TIMELINE, 61356, 61357, &store.m_strTimelineRect));
    return table;
}

} // namespace

BOOL CPreferencesStore::Load()
{
    CWinApp* pApp = AfxGetApp();
    measureScreen();
    if (pApp == nullptr || m_pPreferences == nullptr)
        return TRUE;
    PrivateFields fields;
    fields.takeFrom(*m_pPreferences);
    for (const StoreEntry& entry : storeEntries(*this, fields))
        readEntry(pApp, entry);
    fields.giveTo(*m_pPreferences);

    // A screen-sized group takes the screen's measures, turned for portrait.
    for (PreferencesPageGroup& group : m_pageGroups) {
        if (group.nPaperIndex != ScreenPaperIndex)
            continue;
        group.nWidth = group.bOrientation == 0 ? m_nScreenHeight : m_nScreenWidth;
        group.nHeight = group.bOrientation == 0 ? m_nScreenWidth : m_nScreenHeight;
    }
    return TRUE;
}

void CPreferencesStore::Save()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || m_pPreferences == nullptr)
        return;
    PrivateFields fields;
    fields.takeFrom(*m_pPreferences);
    std::vector<StoreEntry> table = storeEntries(*this, fields);
    // The preferences section (one run of the table) is written in its own order; the others
    // as they are read.
    auto isPreference = [](const StoreEntry& entry) { return entry.nSection == IDS_PROFILE_PREFERENCES; };
    auto first = std::find_if(table.begin(), table.end(), isPreference);
    auto last = std::find_if_not(first, table.end(), isPreference);
    std::stable_sort(first, last,
                     [](const StoreEntry& a, const StoreEntry& b) { return saveRank(a.nKey) < saveRank(b.nKey); });
    for (const StoreEntry& entry : table)
        writeEntry(pApp, entry);
}
