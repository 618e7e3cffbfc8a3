// CPreferencesStore: the program's settings between runs. Built by the main frame, it loads
// every setting from the application's profile file at once; the main frame's destructor asks
// it to write them all back. Between the two the program reads and changes its fields and its
// settings object. Section names, key names and default texts are strings of the resource
// library; an integer default given by a string is that string read as a decimal number.
#pragma once

#include "platform/framework/cstring.h"

class CPreferences;

// One of the three page-format groups: page kind 0 (slides), 1 (speaker notes), 2 (handouts).
// Lengths are world units of 1/254000 inch.
struct PreferencesPageGroup {
    int nUseCode = 0;
    int nPaperIndex = 0;
    int bOrientation = 0;
    int nWidth = 0;
    int nHeight = 0;
    // Margin values 1 to 4, in the order the page format takes them.
    int nMargins[4] = {};
};

class CPreferencesStore {
public:
    // The paper index whose group takes the size of the screen.
    enum : int { ScreenPaperIndex = 4 };

    // Creates the settings object and loads everything.
    CPreferencesStore();
    virtual ~CPreferencesStore();
    CPreferencesStore(const CPreferencesStore&) = delete;
    CPreferencesStore& operator=(const CPreferencesStore&) = delete;

    // Fills every field from the profile; TRUE.
    virtual BOOL Load();
    // Writes every field back to the profile.
    virtual void Save();

    CPreferences* GetPreferences() const { return m_pPreferences; }

    int m_bShowStartupQuery = 1;
    int m_bSoundFlag = 0;
    int m_bDefaultBold = 0;
    int m_bDefaultItalic = 0;
    int m_bDefaultUnderline = 0;
    int m_nDefaultTextSize = 0;
    CString m_strDefaultFontName;
    int m_nDefaultAlignment = 0;
    PreferencesPageGroup m_pageGroups[3];
    // "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d": flags, show command, minimised x, y, maximised x, y,
    // normal left, top, right, bottom.
    CString m_strMainWindowPlacement;
    // The show command of the last presentation window, in decimal.
    CString m_strChildShowCommand;
    // "%d %d %d %d".
    CString m_strTimelineRect;

    // The screen's size in world units, as Load measured it.
    LONG GetScreenWidth() const { return m_nScreenWidth; }
    LONG GetScreenHeight() const { return m_nScreenHeight; }

private:
    void measureScreen();

    CPreferences* m_pPreferences = nullptr;
    LONG m_nScreenWidth = 0;
    LONG m_nScreenHeight = 0;
};
