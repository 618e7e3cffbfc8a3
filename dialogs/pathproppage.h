// CPathPropPage: the object sheet's page of ready-made motion paths. The user picks a path
// shape from a list; the page turns the shape's points into motion and scale keys of each
// selected frame's animation, scaled to the page size and to the frame's display time. A path
// made by other means shows as a custom entry for a single frame, and choosing it again brings
// back the frame's animation as it was when the page opened.
#pragma once

#include "dialogs/frameobjectproppage.h"

#include <vector>

class WAnimObject;

class CPathPropPage : public CFrameObjectPropPage {
    DECLARE_DYNCREATE(CPathPropPage)
public:
    enum : UINT { IDD = 337 };
    enum : int { IDC_PATHS = 1133 };
    // The list resource (RCDATA), the value that ends it and a shape, and the path ids of a
    // custom path and of no path (both also the strings of their list entries).
    enum : LONG { IDR_PATH_LIST = 9700, kListEnd = 9000, IDS_CUSTOM_PATH = 9703, IDS_NO_PATH = 9704 };

    // One point of a path shape: percent of the page (x from the left, y from the top), of
    // the frame's display time, and of the frame's own width and height.
    struct ShapePoint {
        short x, y, time, width, height;
    };
    // The path ids of the list resource (empty when it is missing).
    static std::vector<LONG> ReadPathList();
    // The points of the path shape resource; FALSE when there is none.
    static BOOL ReadPathShape(LONG nPathId, std::vector<ShapePoint>* pPoints);

    explicit CPathPropPage(CShowView* pView = nullptr);
    ~CPathPropPage() override;

    void RefreshFromSelection(BOOL bForced) override;
    void Apply() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void showPath();
    // Writes the chosen path to copies of the frames (bPreview) or to the frames.
    void writePath(BOOL bPreview);
    void writeFrame(CFrame* pFrame, LONG nPathId, BOOL bCustom, BOOL bNoUndo);
    void onPreview();
    void removeCustomEntry();
    // Keeps a copy of the first frame's animation for the custom entry.
    void saveAnimation();

    // A copy of the first frame's animation (owned), taken whenever the frames are taken.
    WAnimObject* m_pSavedAnimation = nullptr;
};
