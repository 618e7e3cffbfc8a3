// The output file prompt of print to file.
#include "printman/ui/outputfile.h"

#include "foundation/res.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/window/commdlg.h"

#include <cstring>
#include <string>

namespace {

constexpr UINT kOutputExtension = 12448;
constexpr UINT kDefaultExtension = 12457;
constexpr UINT kFilter = 12458;
constexpr UINT kDialogTitle = 12459;
// Overwrite prompt, hide read-only, do not change folder, path must exist, no read-only return.
constexpr DWORD kDialogFlags = 34830;

} // namespace

void PrnSplitPath(const std::string& path, std::string* folder, std::string* name)
{
    size_t cut = path.find_last_of("\\/:");
    *folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    *name = cut == std::string::npos ? path : path.substr(cut + 1);
}

int PrnSaveFileDialog(HWND owner, UINT titleId, UINT extensionId, UINT filterId, const char* folder, LPSTR path,
                      int mode)
{
    // Every "|" among the filter's first 80 characters ends a piece.
    std::string filter = ResLoadString(filterId);
    for (size_t i = 0; i < filter.size() && i < 80; ++i)
        if (filter[i] == '|')
            filter[i] = '\0';
    filter.push_back('\0');
    std::string start = folder ? folder : "";
    while (start.size() > 1 && (start.back() == '\\' || start.back() == '/'))
        start.pop_back();
    std::string title = ResLoadString(titleId);
    std::string extension = ResLoadString(extensionId);
    if (extension.size() > 11)
        extension.resize(11);
    char buffer[MAX_PATH];
    lstrcpyn(buffer, path, MAX_PATH);
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.hInstance = ResGetResourceInstance();
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = MAX_PATH;
    ofn.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = extension.c_str();
    ofn.Flags = kDialogFlags;
    ofn.lCustData = mode;
    if (!GetSaveFileName(&ofn)) {
        CommDlgExtendedError();
        return 0;
    }
    lstrcpyn(path, buffer, MAX_PATH);
    return 1;
}

int PrnOutputFileDialog(HWND dialog, PrintJobBlock* job, LPSTR path, int mode)
{
    return PrnSaveFileDialog(dialog, kDialogTitle, kDefaultExtension, kFilter, job->OutputDir, path, mode);
}

int PrnAskOutputFile(HWND dialog, PrintJobBlock* job, int mode)
{
    if (!job)
        return 0;
    if (!(job->Flags & PrnFlagToFile))
        return 1;
    std::string folder, name;
    PrnSplitPath(job->DocName, &folder, &name);
    // The proposed name: the document's file name with the output extension.
    if (!name.empty()) {
        std::string extension = ResLoadString(kOutputExtension);
        size_t dot = extension.rfind('.');
        size_t nameDot = name.rfind('.');
        if (nameDot != std::string::npos)
            name.resize(nameDot);
        name += dot == std::string::npos ? extension : extension.substr(dot);
    }
    char path[MAX_PATH];
    lstrcpyn(path, name.c_str(), MAX_PATH);
    if (!PrnOutputFileDialog(dialog, job, path, mode))
        return 0;
    // An existing file is not deleted here: the printer writes the new one beside it and renames
    // it over the old one once the job is complete, so a failed job keeps the old file.
    PrnSplitPath(path, &folder, &name);
    lstrcpyn(job->OutputDir, folder.c_str(), sizeof job->OutputDir);
    // The name stays in the program's character set: a conversion to the OEM set loses the
    // characters that set lacks and would print to another file than the one chosen.
    lstrcpyn(job->OutputFile, name.c_str(), sizeof job->OutputFile);
    return 1;
}
