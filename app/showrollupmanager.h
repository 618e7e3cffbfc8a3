// CShowRollupManager: the program's roll-up manager. Initialised at start-up for the main
// frame, it sets up the one roll-up group of the program (group 1, docked at the left edge,
// rolled up) with the node-editing roll-up. The arrangement the user leaves at exit (which
// groups are open, where they stand, docked or floating, rolled up or down, which roll-ups share
// a group) is saved to the user's roll-up layout file and comes back at the next start.
#pragma once

#include "bars/rollups/wrollupmanager.h"
#include "bars/uiappinfo.h"
#include "foundation/look3d.h"

#include <string>

class CShowRollupManager : public WRollupManager {
public:
    explicit CShowRollupManager(CFrameWnd* frame, BtnCache cache = 0);

    // Stores the values, then takes the saved arrangement when the layout file holds a sound
    // one, else makes group 1 with the node-editing roll-up. TRUE.
    BOOL Initialise(int value1, int value2) override;

    // Opens again the groups that were open when the arrangement was saved; run once the main
    // frame stands where it will stay.
    void ReopenSavedGroups();
    // Writes the arrangement to the layout file (beside it first, then over it); FALSE when it
    // could not be written.
    BOOL SaveLayout();

    // The layout file: the file prefix and "rollups.cfg" in the user's folder, or to read, in
    // the program directory while the user has no copy.
    static std::string LayoutFilePath(UiConfigUse use);

private:
    // The default arrangement: group 1 and its roll-up.
    void createDefaults();
    // Reads the layout file into the lists; FALSE (lists empty, and the user told when the file
    // exists but cannot be used) when it is missing, damaged or of another program.
    BOOL loadLayout();
    // A loaded arrangement is used only when it holds the node-editing roll-up.
    BOOL isSoundLayout() const;

    BtnCache m_cache;
    BOOL m_bLoaded = FALSE;
};
