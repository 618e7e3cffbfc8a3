// The services of the foundation and the window system that the colour module calls: resource
// strings, the application's configuration file, the error report and message boxes.
#include "colour/colour_internal.h"

#include "foundation/cfg.h"
#include "foundation/err.h"
#include "foundation/res.h"
#include "platform/system/paths.h"
#include "platform/system/profile.h"
#include "platform/window/window.h"

#include <sys/stat.h>

std::string clrString(UINT id)
{
    return std::string(ResLoadString(id));
}

std::string clrAppIniPath()
{
    char buffer[MAX_PATH] = {};
    if (CfgGetAppIniPath(buffer, sizeof buffer) <= 0)
        return std::string();
    return std::string(buffer);
}

std::string clrReadSetting(UINT section, UINT key, const char* def)
{
    std::string ini = clrAppIniPath();
    std::string sectionName = clrString(section), keyName = clrString(key);
    if (ini.empty() || sectionName.empty() || keyName.empty())
        return def;
    char buffer[MAX_PATH] = {};
    GetPrivateProfileString(sectionName.c_str(), keyName.c_str(), def, buffer, sizeof buffer, ini.c_str());
    return std::string(buffer);
}

BOOL clrWriteSetting(UINT section, UINT key, const char* value)
{
    std::string ini = clrAppIniPath();
    std::string sectionName = clrString(section), keyName = clrString(key);
    if (ini.empty() || sectionName.empty() || keyName.empty())
        return FALSE;
    return WritePrivateProfileString(sectionName.c_str(), keyName.c_str(), value, ini.c_str());
}

std::string clrFormatText(const std::string& format, std::initializer_list<std::string> args)
{
    std::string out;
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            char kind = format[i + 1];
            if (kind == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (kind == 's' || kind == 'd' || kind == 'u') {
                if (next != args.end())
                    out += *next++;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void clrMessageBox(const std::string& text, const std::string& caption, UINT flags)
{
    MessageBox(nullptr, text.c_str(), caption.c_str(), flags);
}

void clrErrReport(int error, const char* module, int line)
{
    ErrReport(error, module, line, clrString(IDS_CLR_ERROR).c_str(), 1);
}

std::string clrJoinPath(const std::string& folder, const char* name)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    if (name)
        path += name;
    return path;
}

std::string clrNativePath(const char* path)
{
    return platform::PathToHost(path);
}

bool clrIsFile(const char* path)
{
    struct stat info;
    return stat(clrNativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
