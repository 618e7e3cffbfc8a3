// Profile (INI) files read and rewritten whole, line by line.
#include "platform/system/profile.h"

#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/system/files_internal.h"
#include "platform/system/settingsbatch.h"
#include "platform/system/settingsbatch_internal.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <cerrno>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace platform {
namespace {

const char kBlanks[] = " \t";

std::string trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool sameName(const std::string& a, const char* b)
{
    return AnsiCompareNoCase(a, trimmed(b)) == 0;
}

// One line of a profile file, with what it means.
struct ProfileLine {
    enum Kind { Other, Section, Entry };
    std::string text; // as in the file, without the line end
    Kind kind = Other;
    std::string name;  // section or key, trimmed
    std::string value; // raw value after '=', trimmed (quotes kept)

    static ProfileLine parse(const std::string& text)
    {
        ProfileLine line;
        line.text = text;
        std::string body = trimmed(text);
        if (body.empty() || body[0] == ';')
            return line;
        if (body[0] == '[') {
            size_t close = body.find(']');
            line.kind = Section;
            line.name = trimmed(body.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            return line;
        }
        line.kind = Entry;
        size_t equals = body.find('=');
        line.name = trimmed(body.substr(0, equals));
        if (equals != std::string::npos)
            line.value = trimmed(body.substr(equals + 1));
        return line;
    }
};

// A whole profile file in memory.
class ProfileFile {
public:
    // Reads the file; a missing file reads as empty (exists() false).
    explicit ProfileFile(const std::string& host) : m_host(host)
    {
        std::ifstream in(host, std::ios::binary);
        if (!in)
            return;
        m_exists = true;
        std::ostringstream content;
        content << in.rdbuf();
        std::string text = content.str();
        size_t firstEnd = text.find('\n');
        m_lineEnd = firstEnd != std::string::npos && (firstEnd == 0 || text[firstEnd - 1] != '\r') ? "\n" : "\r\n";
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            m_lines.push_back(ProfileLine::parse(line));
            start = end + 1;
        }
    }

    bool exists() const { return m_exists; }
    // Held by a settings batch, the file is as good as written.
    void markWritten() { m_exists = true; }

    // The index of the section's header line, or -1.
    int findSection(const char* section) const
    {
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (m_lines[i].kind == ProfileLine::Section && sameName(m_lines[i].name, section))
                return static_cast<int>(i);
        }
        return -1;
    }

    // The index just past the section's last line (the next header or the end).
    size_t sectionEnd(int header) const
    {
        size_t i = static_cast<size_t>(header) + 1;
        while (i < m_lines.size() && m_lines[i].kind != ProfileLine::Section)
            ++i;
        return i;
    }

    int findKey(int header, const char* key) const
    {
        if (header < 0)
            return -1;
        for (size_t i = static_cast<size_t>(header) + 1; i < sectionEnd(header); ++i) {
            if (m_lines[i].kind == ProfileLine::Entry && sameName(m_lines[i].name, key))
                return static_cast<int>(i);
        }
        return -1;
    }

    const ProfileLine& line(int index) const { return m_lines[static_cast<size_t>(index)]; }

    std::vector<std::string> sectionNames() const
    {
        std::vector<std::string> names;
        for (const ProfileLine& line : m_lines) {
            if (line.kind == ProfileLine::Section)
                names.push_back(line.name);
        }
        return names;
    }

    // The entries of a section: key names, or whole "key=value" lines.
    std::vector<std::string> entries(const char* section, bool withValues) const
    {
        std::vector<std::string> out;
        int header = findSection(section);
        if (header < 0)
            return out;
        for (size_t i = static_cast<size_t>(header) + 1; i < sectionEnd(header); ++i) {
            const ProfileLine& line = m_lines[i];
            if (line.kind != ProfileLine::Entry)
                continue;
            bool hasValue = line.text.find('=') != std::string::npos;
            out.push_back(withValues && hasValue ? line.name + "=" + line.value : line.name);
        }
        return out;
    }

    void setKey(const char* section, const char* key, const char* value)
    {
        int header = findSection(section);
        if (header < 0) {
            m_lines.push_back(ProfileLine::parse("[" + std::string(section) + "]"));
            header = static_cast<int>(m_lines.size()) - 1;
        }
        int index = findKey(header, key);
        if (index >= 0) {
            m_lines[static_cast<size_t>(index)] = ProfileLine::parse(line(index).name + "=" + value);
            return;
        }
        insertEntry(header, std::string(key) + "=" + value);
    }

    void deleteKey(const char* section, const char* key)
    {
        int index = findKey(findSection(section), key);
        if (index >= 0)
            m_lines.erase(m_lines.begin() + index);
    }

    void deleteSection(const char* section)
    {
        int header = findSection(section);
        if (header >= 0)
            m_lines.erase(m_lines.begin() + header, m_lines.begin() + static_cast<long>(sectionEnd(header)));
    }

    // Replaces the section's lines by `entries` (creating it at the end when missing).
    void replaceSection(const char* section, const std::vector<std::string>& entries)
    {
        int header = findSection(section);
        if (header < 0) {
            m_lines.push_back(ProfileLine::parse("[" + std::string(section) + "]"));
            header = static_cast<int>(m_lines.size()) - 1;
        } else {
            m_lines.erase(m_lines.begin() + header + 1, m_lines.begin() + static_cast<long>(sectionEnd(header)));
        }
        for (const std::string& entry : entries)
            insertEntry(header, entry);
    }

    std::string text() const
    {
        std::string text;
        for (const ProfileLine& line : m_lines)
            text += line.text + m_lineEnd;
        return text;
    }

    bool save() const { return FileWriteAtomically(m_host, text(), 0644); }

private:
    // Adds an entry after the section's last entry, before the blank lines and comments that
    // lead into the next section.
    void insertEntry(int header, const std::string& text)
    {
        size_t at = static_cast<size_t>(header) + 1;
        for (size_t i = at; i < sectionEnd(header); ++i) {
            if (m_lines[i].kind == ProfileLine::Entry)
                at = i + 1;
        }
        m_lines.insert(m_lines.begin() + static_cast<long>(at), ProfileLine::parse(text));
    }

    std::string m_host;
    bool m_exists = false;
    std::string m_lineEnd = "\r\n";
    std::vector<ProfileLine> m_lines;
};

// Writers of one process take turns, so that two read-modify-write cycles never interleave.
std::mutex& profileWriteLock()
{
    static std::mutex lock;
    return lock;
}

std::atomic<DWORD>& profileWrites()
{
    static std::atomic<DWORD> writes{0};
    return writes;
}

// The files changed while a settings batch is open, by host path; guarded by the writers' lock.
std::map<std::string, ProfileFile>& pendingProfiles()
{
    static std::map<std::string, ProfileFile> files;
    return files;
}

// A file as it stands: the batch's copy when it holds one, else the file on disk. The caller
// holds the writers' lock.
ProfileFile profileUnderLock(const std::string& host)
{
    auto held = pendingProfiles().find(host);
    return held != pendingProfiles().end() ? held->second : ProfileFile(host);
}

ProfileFile profileAsItStands(const std::string& host)
{
    std::lock_guard<std::mutex> guard(profileWriteLock());
    return profileUnderLock(host);
}

// The host path of a profile file: a bare name lives in the Windows folder.
std::string profileHostPath(LPCSTR fileName)
{
    std::string name = fileName && *fileName ? fileName : "win.ini";
    if (name.find_first_of("\\/:") == std::string::npos) {
        char folder[MAX_PATH];
        UINT length = GetWindowsDirectory(folder, sizeof folder);
        if (length == 0 || length >= sizeof folder)
            return std::string();
        name = std::string(folder) + "\\" + name;
    }
    return FileHostPath(name.c_str());
}

// A value without its surrounding quotes.
std::string unquoted(const std::string& value)
{
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

DWORD copyValue(const std::string& value, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    size_t length = std::min<size_t>(value.size(), size - 1);
    std::memcpy(buffer, value.data(), length);
    buffer[length] = '\0';
    return static_cast<DWORD>(length);
}

// Copies a double-NUL list, cutting it by the platform's rule when it does not fit.
DWORD copyList(const std::vector<std::string>& items, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    std::string all;
    for (const std::string& item : items) {
        all += item;
        all += '\0';
    }
    if (all.size() + 1 <= size) {
        std::memcpy(buffer, all.data(), all.size());
        buffer[all.size()] = '\0';
        if (all.empty())
            buffer[1] = '\0';
        return static_cast<DWORD>(all.size());
    }
    std::memcpy(buffer, all.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// The value of a key: found (true) or not.
bool readValue(LPCSTR section, LPCSTR key, LPCSTR fileName, std::string* value)
{
    std::string host = profileHostPath(fileName);
    if (host.empty())
        return false;
    ProfileFile file = profileAsItStands(host);
    int index = file.findKey(file.findSection(section), key);
    if (index < 0)
        return false;
    *value = unquoted(file.line(index).value);
    return true;
}

int parseInteger(const std::string& text)
{
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && std::isxdigit(static_cast<unsigned char>(p[2]))) {
        base = 16;
        p += 2;
    }
    uint32_t result = 0;
    for (;; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(*p)))
            digit = (*p | 0x20) - 'a' + 10;
        else
            break;
        result = result * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    }
    return static_cast<int>(negative ? 0u - result : result);
}

// Applies a change to a profile file under the writers' lock and saves it when it changed.
template <class Change>
BOOL changeProfile(LPCSTR fileName, bool creates, Change change)
{
    std::string host = profileHostPath(fileName);
    if (host.empty())
        return FALSE;
    std::lock_guard<std::mutex> guard(profileWriteLock());
    ProfileFile file = profileUnderLock(host);
    if (!file.exists() && !creates)
        return TRUE;
    // A value written as it already stands costs no write (each write syncs the file).
    const std::string before = file.exists() ? file.text() : std::string();
    change(file);
    if (file.exists() && file.text() == before)
        return TRUE;
    if (SettingsBatchIsOpen()) {
        // A file that can never be written fails now, as it does outside a batch.
        struct stat folder;
        if (stat(FileHostFolder(host).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
            FileSetPathError(ENOENT, host);
            return FALSE;
        }
        file.markWritten();
        pendingProfiles().insert_or_assign(host, file);
        ++profileWrites();
        return TRUE;
    }
    BOOL saved = file.save() ? TRUE : FALSE;
    if (saved)
        ++profileWrites();
    return saved;
}

} // namespace

DWORD ProfileWriteCount()
{
    return profileWrites().load();
}

bool ProfileWritePending()
{
    std::lock_guard<std::mutex> guard(profileWriteLock());
    bool ok = true;
    DWORD error = ERROR_SUCCESS;
    for (const auto& held : pendingProfiles())
        if (!held.second.save() && ok) {
            ok = false;
            error = GetLastError();
        }
    pendingProfiles().clear();
    if (!ok)
        SetLastError(error);
    return ok;
}

} // namespace platform

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName)
{
    if (!section || !key) {
        std::string host = platform::profileHostPath(fileName);
        if (host.empty())
            return platform::copyList({}, buffer, size);
        platform::ProfileFile file = platform::profileAsItStands(host);
        return platform::copyList(section ? file.entries(section, false) : file.sectionNames(), buffer, size);
    }
    std::string value;
    if (!platform::readValue(section, key, fileName, &value)) {
        value = defaultValue ? defaultValue : "";
        value.erase(value.find_last_not_of(platform::kBlanks) + 1);
    }
    return platform::copyValue(value, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName)
{
    std::string value;
    if (!section || !key || !platform::readValue(section, key, fileName, &value) || value.empty())
        return static_cast<UINT>(defaultValue);
    return static_cast<UINT>(platform::parseInteger(value));
}

DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName)
{
    std::string host = platform::profileHostPath(fileName);
    if (!section || host.empty())
        return platform::copyList({}, buffer, size);
    return platform::copyList(platform::profileAsItStands(host).entries(section, true), buffer, size);
}

DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName)
{
    return GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, size, fileName);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    // Nothing to change: the platform flushes its cache here; files are always written through.
    if (!section)
        return TRUE;
    return platform::changeProfile(fileName, key && value, [&](platform::ProfileFile& file) {
        if (!key)
            file.deleteSection(section);
        else if (!value)
            file.deleteKey(section, key);
        else
            file.setKey(section, key, value);
    });
}

BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR data, LPCSTR fileName)
{
    if (!section) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return platform::changeProfile(fileName, data != nullptr, [&](platform::ProfileFile& file) {
        if (!data) {
            file.deleteSection(section);
            return;
        }
        std::vector<std::string> entries;
        for (const char* p = data; *p; p += std::strlen(p) + 1)
            entries.push_back(p);
        file.replaceSection(section, entries);
    });
}

DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size)
{
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, nullptr);
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue)
{
    return GetPrivateProfileInt(section, key, defaultValue, nullptr);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value)
{
    return WritePrivateProfileString(section, key, value, nullptr);
}
