// The registry store: a key tree in memory, loaded from and saved to one text file.
#include "platform/system/registry.h"

#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/system/files_internal.h"
#include "platform/system/settingsbatch.h"
#include "platform/system/settingsbatch_internal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {
namespace {

const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};
constexpr int kRootCount = 3;

struct RegValue {
    std::string name;
    DWORD type = REG_NONE;
    std::string data;
};

struct RegKey {
    std::string name;
    std::map<std::string, std::unique_ptr<RegKey>> children; // by upper-case name
    std::vector<RegValue> values;

    RegValue* findValue(const std::string& valueName)
    {
        for (RegValue& value : values) {
            if (AnsiCompareNoCase(value.name, valueName) == 0)
                return &value;
        }
        return nullptr;
    }
};

std::string upper(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(AnsiToUpper(static_cast<unsigned char>(c)));
    return out;
}

bool hasNoCharacter(unsigned char c)
{
    return c < 0x20 || c == 0x7F || AnsiCharToUnicode(c) == kReplacementCharacter;
}

// Key names hold characters only (no controls or undefined bytes), so that the store's key
// lines need no escapes.
bool isValidKeyName(const std::string& name)
{
    for (char c : name) {
        if (hasNoCharacter(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::vector<std::string> splitKeyPath(const char* path)
{
    std::vector<std::string> parts;
    std::string current;
    for (const char* p = path ? path : ""; *p; ++p) {
        if (*p == '\\') {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    if (!current.empty())
        parts.push_back(current);
    return parts;
}

// An open key: the root and the path below it (as the caller spelt it), and its access.
struct OpenKey {
    int root;
    std::vector<std::string> path;
    REGSAM access;
};

// ---- The text format ----

std::string escapeText(const std::string& ansi)
{
    std::string out;
    for (char c : ansi) {
        auto b = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (hasNoCharacter(b)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += AnsiToUtf8(std::string(1, c));
        }
    }
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted, escaped text at `pos` (on the opening quote); false when malformed.
bool readQuoted(const std::string& line, size_t& pos, std::string* ansi)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    std::string utf8Run;
    ansi->clear();
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            *ansi += Utf8ToAnsi(utf8Run);
            ++pos;
            return true;
        }
        if (c != '\\') {
            utf8Run += c;
            continue;
        }
        *ansi += Utf8ToAnsi(utf8Run);
        utf8Run.clear();
        if (++pos >= line.size())
            return false;
        if (line[pos] == 'x') {
            if (pos + 2 >= line.size() || hexDigit(line[pos + 1]) < 0 || hexDigit(line[pos + 2]) < 0)
                return false;
            *ansi += static_cast<char>(hexDigit(line[pos + 1]) * 16 + hexDigit(line[pos + 2]));
            pos += 2;
        } else {
            *ansi += line[pos];
        }
    }
    return false;
}

bool readHexBytes(const std::string& text, std::string* bytes)
{
    bytes->clear();
    size_t pos = 0;
    while (pos < text.size()) {
        if (pos + 1 >= text.size() || hexDigit(text[pos]) < 0 || hexDigit(text[pos + 1]) < 0)
            return false;
        *bytes += static_cast<char>(hexDigit(text[pos]) * 16 + hexDigit(text[pos + 1]));
        pos += 2;
        if (pos < text.size() && text[pos++] != ',')
            return false;
    }
    return true;
}

// A string that can be written as text: one final NUL and no other.
bool isPlainString(const RegValue& value)
{
    return (value.type == REG_SZ || value.type == REG_EXPAND_SZ) && !value.data.empty() && value.data.back() == '\0' &&
           value.data.find('\0') == value.data.size() - 1;
}

std::string formatValue(const RegValue& value)
{
    std::string line = value.name.empty() ? "@" : "\"" + escapeText(value.name) + "\"";
    line += '=';
    if (isPlainString(value)) {
        if (value.type == REG_EXPAND_SZ)
            line += "expand:";
        line += "\"" + escapeText(value.data.substr(0, value.data.size() - 1)) + "\"";
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        uint32_t number = 0;
        for (int i = 3; i >= 0; --i)
            number = (number << 8) | static_cast<unsigned char>(value.data[static_cast<size_t>(i)]);
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        line += text;
    } else {
        char prefix[24];
        if (value.type == REG_BINARY)
            std::snprintf(prefix, sizeof prefix, "hex:");
        else
            std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
        line += prefix;
        for (size_t i = 0; i < value.data.size(); ++i) {
            char byte[4];
            std::snprintf(byte, sizeof byte, i ? ",%02x" : "%02x", static_cast<unsigned char>(value.data[i]));
            line += byte;
        }
    }
    return line;
}

bool parseValue(const std::string& line, RegValue* value)
{
    size_t pos = 0;
    if (line[0] == '@') {
        value->name.clear();
        pos = 1;
    } else if (!readQuoted(line, pos, &value->name)) {
        return false;
    }
    if (pos >= line.size() || line[pos++] != '=')
        return false;
    std::string rest = line.substr(pos);
    auto startsWith = [&rest](const char* prefix) { return rest.compare(0, std::strlen(prefix), prefix) == 0; };
    if (startsWith("\"") || startsWith("expand:\"")) {
        value->type = startsWith("\"") ? REG_SZ : REG_EXPAND_SZ;
        size_t at = value->type == REG_SZ ? 0 : 7;
        if (!readQuoted(rest, at, &value->data) || at != rest.size())
            return false;
        value->data += '\0';
        return true;
    }
    if (startsWith("dword:")) {
        std::string digits = rest.substr(6);
        if (digits.size() != 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        uint32_t number = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
        value->type = REG_DWORD;
        value->data.clear();
        for (int i = 0; i < 4; ++i)
            value->data += static_cast<char>((number >> (8 * i)) & 0xFF);
        return true;
    }
    if (startsWith("hex:")) {
        value->type = REG_BINARY;
        return readHexBytes(rest.substr(4), &value->data);
    }
    if (startsWith("hex(")) {
        size_t close = rest.find("):");
        if (close == std::string::npos || close == 4)
            return false;
        std::string digits = rest.substr(4, close - 4);
        if (digits.size() > 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        value->type = static_cast<DWORD>(std::strtoul(digits.c_str(), nullptr, 16));
        return readHexBytes(rest.substr(close + 2), &value->data);
    }
    return false;
}

// ---- The store ----

class RegistryStore {
public:
    std::mutex lock;

    // Reads the file when nothing is in memory yet.
    void ensureLoaded()
    {
        if (!m_loaded)
            load();
    }

    void forget()
    {
        m_loaded = false;
        for (RegKey& root : m_roots) {
            root.children.clear();
            root.values.clear();
        }
    }

    RegKey* root(int index) { return &m_roots[index]; }

    // The key at a path, created along the way when asked; null when missing.
    RegKey* walk(int rootIndex, const std::vector<std::string>& path, bool create, bool* created = nullptr)
    {
        RegKey* key = &m_roots[rootIndex];
        if (created)
            *created = false;
        for (const std::string& part : path) {
            auto it = key->children.find(upper(part));
            if (it == key->children.end()) {
                if (!create)
                    return nullptr;
                auto child = std::make_unique<RegKey>();
                child->name = part;
                it = key->children.emplace(upper(part), std::move(child)).first;
                if (created)
                    *created = true;
            }
            key = it->second.get();
        }
        return key;
    }

    // Runs a change on the file's current content under the lock file and saves it when the
    // change changed something (or when asked to save regardless); on failure the memory is read
    // back from the file. Returns an error code. A value set to what it already holds costs no
    // write: the program sets many settings at start and exit that did not change, and each
    // write syncs the file to disk.
    template <class Change>
    LONG change(Change apply, bool always = false)
    {
        std::string file = storePath();
        if (file.empty())
            return ERROR_CANTWRITE;
        // Under a settings batch the file is read once and the changes stay in memory until
        // the batch closes (writePending).
        if (SettingsBatchIsOpen() && m_heldByBatch) {
            const std::string before = text();
            LONG result = apply();
            m_batchChanged |= result == ERROR_SUCCESS && (always || text() != before);
            return result;
        }
        int lockFd = open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lockFd < 0)
            return ERROR_CANTWRITE;
        while (flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
        }
        load();
        const std::string before = text();
        LONG result = apply();
        std::string after = text();
        const bool write = always || after != before || ::access(file.c_str(), F_OK) != 0;
        if (SettingsBatchIsOpen() && result == ERROR_SUCCESS && ::access(FileHostFolder(file).c_str(), W_OK) == 0) {
            m_heldByBatch = true;
            m_batchChanged = write;
        } else if (result == ERROR_SUCCESS && write && !FileWriteAtomically(file, after, 0600)) {
            result = ERROR_CANTWRITE;
            load();
        }
        close(lockFd);
        return result;
    }

    // Writes what a settings batch kept in memory, over whatever the file holds by now.
    bool writePending()
    {
        const bool held = m_heldByBatch && m_batchChanged;
        m_heldByBatch = m_batchChanged = false;
        if (!held)
            return true;
        std::string file = storePath();
        int lockFd = file.empty() ? -1 : open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lockFd < 0) {
            SetLastError(ERROR_CANTWRITE);
            return false;
        }
        while (flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
        }
        const bool ok = FileWriteAtomically(file, text(), 0600);
        if (!ok)
            load();
        close(lockFd);
        return ok;
    }

    LONG flush()
    {
        return change([] { return static_cast<LONG>(ERROR_SUCCESS); }, true);
    }

    std::map<uintptr_t, OpenKey> handles;
    uintptr_t nextHandle = 0x1000;

private:
    static std::string storePath()
    {
        const char* chosen = std::getenv("VISTELLE_REGISTRY");
        if (chosen && *chosen)
            return chosen;
        std::string home = ConfigHomeHost();
        return home.empty() ? home : home + "/registry.txt";
    }

    void load()
    {
        forget();
        m_loaded = true;
        std::ifstream in(storePath(), std::ios::binary);
        RegKey* current = nullptr;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty() || line[0] == '#')
                continue;
            if (line[0] == '[') {
                current = nullptr;
                size_t close = line.rfind(']');
                if (close == std::string::npos)
                    continue;
                std::string path = Utf8ToAnsi(line.substr(1, close - 1));
                std::vector<std::string> parts = splitKeyPath(path.c_str());
                for (int i = 0; i < kRootCount && !parts.empty(); ++i) {
                    if (parts[0] == kRootNames[i])
                        current = walk(i, std::vector<std::string>(parts.begin() + 1, parts.end()), true);
                }
                continue;
            }
            RegValue value;
            if (current && parseValue(line, &value)) {
                if (RegValue* existing = current->findValue(value.name))
                    *existing = value;
                else
                    current->values.push_back(value);
            }
        }
    }

    static void appendKey(std::string& out, const RegKey& key, const std::string& path, bool isRoot)
    {
        if (!isRoot || !key.values.empty())
            out += "[" + AnsiToUtf8(path) + "]\n";
        for (const RegValue& value : key.values)
            out += formatValue(value) + "\n";
        for (const auto& child : key.children)
            appendKey(out, *child.second, path + "\\" + child.second->name, false);
    }

    std::string text() const
    {
        std::string out = "# Registry of the Vistelle platform layer (UTF-8).\n";
        for (int i = 0; i < kRootCount; ++i)
            appendKey(out, m_roots[i], kRootNames[i], true);
        return out;
    }

    bool m_loaded = false;
    bool m_heldByBatch = false;  // memory holds the file under a settings batch
    bool m_batchChanged = false; // and something to write when the batch closes
    RegKey m_roots[kRootCount];
};

RegistryStore& store()
{
    static RegistryStore instance;
    return instance;
}

int predefinedRoot(HKEY key)
{
    if (key == HKEY_CLASSES_ROOT)
        return 0;
    if (key == HKEY_CURRENT_USER)
        return 1;
    if (key == HKEY_LOCAL_MACHINE)
        return 2;
    return -1;
}

// Resolves a handle (under the store's lock) to its open-key record; false for a bad handle.
bool openKeyOf(HKEY key, OpenKey* out)
{
    int root = predefinedRoot(key);
    if (root >= 0) {
        *out = OpenKey{root, {}, KEY_ALL_ACCESS};
        return true;
    }
    auto it = store().handles.find(reinterpret_cast<uintptr_t>(key));
    if (it == store().handles.end())
        return false;
    *out = it->second;
    return true;
}

HKEY addHandle(const OpenKey& key)
{
    RegistryStore& registry = store();
    uintptr_t id = registry.nextHandle;
    registry.nextHandle += 4;
    registry.handles.emplace(id, key);
    return reinterpret_cast<HKEY>(id);
}

// The key named by a handle and subkey path, read-only use. Sets *error on failure.
RegKey* resolve(HKEY key, LPCSTR subKey, LONG* error, OpenKey* opened = nullptr)
{
    OpenKey open;
    if (!openKeyOf(key, &open)) {
        *error = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    store().ensureLoaded();
    RegKey* base = store().walk(open.root, open.path, false);
    if (!base) {
        *error = ERROR_KEY_DELETED;
        return nullptr;
    }
    std::vector<std::string> rest = splitKeyPath(subKey);
    RegKey* found = store().walk(open.root, [&] {
        std::vector<std::string> all = open.path;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    }(), false);
    if (!found)
        *error = ERROR_FILE_NOT_FOUND;
    if (opened) {
        *opened = open;
        opened->path.insert(opened->path.end(), rest.begin(), rest.end());
    }
    return found;
}

// Copies a name into a caller's buffer of *size characters; *size becomes the length.
LONG copyName(const std::string& name, LPSTR buffer, LPDWORD size)
{
    if (!size)
        return ERROR_INVALID_PARAMETER;
    if (!buffer || *size <= name.size()) {
        *size = static_cast<DWORD>(name.size());
        return ERROR_MORE_DATA;
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Copies value data by the size rules of RegQueryValueEx.
LONG copyData(const RegValue& value, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    if (type)
        *type = value.type;
    if (!dataSize)
        return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    DWORD needed = static_cast<DWORD>(value.data.size());
    if (data && *dataSize < needed) {
        *dataSize = needed;
        return ERROR_MORE_DATA;
    }
    if (data)
        std::memcpy(data, value.data.data(), needed);
    *dataSize = needed;
    return ERROR_SUCCESS;
}

// A change through a key handle: checks the handle and its access, then runs the change on the
// file's current content.
template <class Apply>
LONG changeKey(HKEY key, REGSAM needed, Apply apply)
{
    RegistryStore& registry = store();
    std::lock_guard<std::mutex> guard(registry.lock);
    OpenKey open;
    if (!openKeyOf(key, &open))
        return ERROR_INVALID_HANDLE;
    if ((open.access & needed) != needed)
        return ERROR_ACCESS_DENIED;
    return registry.change([&]() -> LONG {
        RegKey* target = registry.walk(open.root, open.path, false);
        return target ? apply(open, target) : static_cast<LONG>(ERROR_KEY_DELETED);
    });
}

} // namespace

void RegistryReload()
{
    std::lock_guard<std::mutex> guard(store().lock);
    // Changes a settings batch holds are written before the file is read again.
    store().writePending();
    store().forget();
}

bool RegistryWritePending()
{
    std::lock_guard<std::mutex> guard(store().lock);
    return store().writePending();
}

} // namespace platform

LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, LPSECURITY_ATTRIBUTES, PHKEY result,
                    LPDWORD disposition)
{
    if (result)
        *result = nullptr;
    if (!result)
        return ERROR_INVALID_PARAMETER;
    std::vector<std::string> rest = platform::splitKeyPath(subKey);
    for (const std::string& name : rest) {
        if (!platform::isValidKeyName(name))
            return ERROR_INVALID_PARAMETER;
    }
    platform::OpenKey made;
    bool created = false;
    LONG error = platform::changeKey(key, rest.empty() ? 0 : KEY_CREATE_SUB_KEY,
                                     [&](const platform::OpenKey& open, platform::RegKey*) -> LONG {
                                         made = open;
                                         made.path.insert(made.path.end(), rest.begin(), rest.end());
                                         made.access = access;
                                         platform::store().walk(made.root, made.path, true, &created);
                                         return ERROR_SUCCESS;
                                     });
    if (error != ERROR_SUCCESS)
        return error;
    std::lock_guard<std::mutex> guard(platform::store().lock);
    *result = platform::addHandle(made);
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result)
{
    return RegCreateKeyEx(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    if (result)
        *result = nullptr;
    if (!result)
        return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> guard(platform::store().lock);
    LONG error = ERROR_SUCCESS;
    platform::OpenKey opened;
    if (!platform::resolve(key, subKey, &error, &opened))
        return error;
    opened.access = access;
    *result = platform::addHandle(opened);
    return ERROR_SUCCESS;
}

LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result)
{
    return RegOpenKeyEx(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LONG RegCloseKey(HKEY key)
{
    if (platform::predefinedRoot(key) >= 0)
        return ERROR_SUCCESS;
    std::lock_guard<std::mutex> guard(platform::store().lock);
    return platform::store().handles.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegFlushKey(HKEY key)
{
    return platform::changeKey(key, 0, [](const platform::OpenKey&, platform::RegKey*) -> LONG { return ERROR_SUCCESS; });
}

LONG RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    std::lock_guard<std::mutex> guard(platform::store().lock);
    LONG error = ERROR_SUCCESS;
    platform::RegKey* found = platform::resolve(key, nullptr, &error);
    if (!found)
        return error;
    platform::RegValue* value = found->findValue(valueName ? valueName : "");
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    return platform::copyData(*value, type, data, dataSize);
}

LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    std::string name = valueName ? valueName : "";
    std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    return platform::changeKey(key, KEY_SET_VALUE, [&](const platform::OpenKey&, platform::RegKey* target) -> LONG {
        if (platform::RegValue* existing = target->findValue(name)) {
            existing->type = type;
            existing->data = bytes;
        } else {
            target->values.push_back(platform::RegValue{name, type, bytes});
        }
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValue(HKEY key, LPCSTR valueName)
{
    std::string name = valueName ? valueName : "";
    return platform::changeKey(key, KEY_SET_VALUE, [&](const platform::OpenKey&, platform::RegKey* target) -> LONG {
        platform::RegValue* value = target->findValue(name);
        if (!value)
            return ERROR_FILE_NOT_FOUND;
        target->values.erase(target->values.begin() + (value - target->values.data()));
        return ERROR_SUCCESS;
    });
}

LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR value, PLONG size)
{
    std::lock_guard<std::mutex> guard(platform::store().lock);
    LONG error = ERROR_SUCCESS;
    platform::RegKey* found = platform::resolve(key, subKey, &error);
    if (!found)
        return error;
    platform::RegValue* defaultValue = found->findValue("");
    std::string text = defaultValue && defaultValue->type == REG_SZ ? defaultValue->data : std::string();
    if (text.empty() || text.back() != '\0')
        text += '\0';
    if (!size)
        return value ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    LONG needed = static_cast<LONG>(text.size());
    if (value && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (value)
        std::memcpy(value, text.data(), text.size());
    *size = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD)
{
    if (type != REG_SZ || !data)
        return ERROR_INVALID_PARAMETER;
    HKEY target;
    LONG error = RegCreateKeyEx(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &target, nullptr);
    if (error != ERROR_SUCCESS)
        return error;
    error = RegSetValueEx(target, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                          static_cast<DWORD>(std::strlen(data) + 1));
    RegCloseKey(target);
    return error;
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR className, LPDWORD classSize,
                  LPFILETIME lastWriteTime)
{
    std::lock_guard<std::mutex> guard(platform::store().lock);
    LONG error = ERROR_SUCCESS;
    platform::RegKey* found = platform::resolve(key, nullptr, &error);
    if (!found)
        return error;
    if (index >= found->children.size())
        return ERROR_NO_MORE_ITEMS;
    auto it = found->children.begin();
    std::advance(it, index);
    if (className && classSize && *classSize > 0)
        className[0] = '\0';
    if (classSize)
        *classSize = 0;
    if (lastWriteTime)
        *lastWriteTime = FILETIME{0, 0};
    return platform::copyName(it->second->name, name, nameSize);
}

LONG RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameSize)
{
    return RegEnumKeyEx(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD, LPDWORD type, LPBYTE data,
                  LPDWORD dataSize)
{
    std::lock_guard<std::mutex> guard(platform::store().lock);
    LONG error = ERROR_SUCCESS;
    platform::RegKey* found = platform::resolve(key, nullptr, &error);
    if (!found)
        return error;
    if (index >= found->values.size())
        return ERROR_NO_MORE_ITEMS;
    const platform::RegValue& value = found->values[index];
    error = platform::copyName(value.name, valueName, valueNameSize);
    if (error != ERROR_SUCCESS)
        return error;
    return platform::copyData(value, type, data, dataSize);
}

LONG RegDeleteKey(HKEY key, LPCSTR subKey)
{
    std::vector<std::string> rest = platform::splitKeyPath(subKey);
    if (rest.empty())
        return ERROR_INVALID_PARAMETER;
    return platform::changeKey(key, 0, [&](const platform::OpenKey& open, platform::RegKey*) -> LONG {
        std::vector<std::string> path = open.path;
        path.insert(path.end(), rest.begin(), rest.end() - 1);
        platform::RegKey* parent = platform::store().walk(open.root, path, false);
        if (!parent)
            return ERROR_FILE_NOT_FOUND;
        auto it = parent->children.find(platform::upper(rest.back()));
        if (it == parent->children.end())
            return ERROR_FILE_NOT_FOUND;
        if (!it->second->children.empty())
            return ERROR_ACCESS_DENIED;
        parent->children.erase(it);
        return ERROR_SUCCESS;
    });
}
