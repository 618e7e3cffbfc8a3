// Module table over dlopen, plus modules registered inside the program.
#include "platform/system/modules.h"

#include "platform/system/paths.h"
#include "platform/system/resource.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uintptr_t kProgramModule = 0x00400000;
constexpr uintptr_t kFirstModule = 0x10000000;
constexpr uintptr_t kModuleStep = 0x10000;

struct LoadedModule {
    std::string key;      // lower-case name without folder and extension
    std::string hostPath; // real path of the shared object; empty for a registered module
    std::string builtinName;
    void* library = nullptr;
    const ModuleExport* exports = nullptr;
    std::shared_ptr<const platform::ResourceFile> resources; // of a resource-only module
    int references = 0;
};

struct ModuleTable {
    std::mutex lock;
    std::map<uintptr_t, LoadedModule> loaded;
    std::map<std::string, const ModuleExport*> builtins; // by key
    std::map<std::string, std::string> builtinNames;     // key -> name as registered
    uintptr_t next = kFirstModule;
    std::shared_ptr<const platform::ResourceFile> programResources;
    bool programResourcesRead = false;
};

ModuleTable& moduleTable()
{
    static ModuleTable table;
    return table;
}

bool isPathSeparator(char c)
{
    return c == '\\' || c == '/' || c == ':';
}

// The last component of a Windows name.
std::string lastComponent(const std::string& name)
{
    size_t start = name.size();
    while (start > 0 && !isPathSeparator(name[start - 1]))
        --start;
    return name.substr(start);
}

std::string withoutExtension(const std::string& component)
{
    const size_t dot = component.rfind('.');
    return dot == std::string::npos || dot == 0 ? component : component.substr(0, dot);
}

std::string lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string moduleKey(const std::string& name)
{
    return lowerAscii(withoutExtension(lastComponent(name)));
}

std::string programHostPath()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

std::string programDirectory()
{
    const std::string program = programHostPath();
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

bool isRegularFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The entry of folder whose name equals fileName ignoring ASCII case (an exact match first).
std::string findInFolder(const std::string& folder, const std::string& fileName)
{
    const std::string exact = folder + "/" + fileName;
    if (isRegularFile(exact))
        return exact;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return std::string();
    std::string found;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, fileName.c_str()) == 0 && isRegularFile(folder + "/" + entry->d_name)) {
            found = folder + "/" + entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

// The real host path of a module's file with the given extension (".so" for a shared object),
// or an empty string.
std::string findModuleFile(const std::string& name, const char* extension)
{
    const std::string soName = withoutExtension(lastComponent(name)) + extension;
    std::string found;
    if (lastComponent(name).size() != name.size()) {
        const std::string folder = name.substr(0, name.size() - lastComponent(name).size());
        const std::string hostFolder = platform::PathToHost(folder.c_str());
        if (!hostFolder.empty())
            found = findInFolder(hostFolder, soName);
    } else {
        const std::string programDir = programDirectory();
        found = findInFolder(programDir, soName);
        if (found.empty())
            found = findInFolder(programDir + "/modules", soName);
    }
    if (found.empty())
        return found;
    char real[PATH_MAX];
    return realpath(found.c_str(), real) ? std::string(real) : found;
}

LoadedModule* findLoaded(ModuleTable& table, HMODULE module)
{
    auto it = table.loaded.find(reinterpret_cast<uintptr_t>(module));
    if (it == table.loaded.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &it->second;
}

HMODULE moduleHandle(uintptr_t id)
{
    return reinterpret_cast<HMODULE>(id);
}

HMODULE addReference(ModuleTable& table, LoadedModule module)
{
    for (auto& [id, loaded] : table.loaded) {
        if (loaded.key == module.key && loaded.hostPath == module.hostPath) {
            ++loaded.references;
            if (module.library)
                dlclose(module.library);
            return moduleHandle(id);
        }
    }
    const uintptr_t id = table.next;
    table.next += kModuleStep;
    module.references = 1;
    table.loaded.emplace(id, std::move(module));
    return moduleHandle(id);
}

FARPROC searchExports(const ModuleExport* exports, LPCSTR procName)
{
    if (!exports)
        return nullptr;
    const bool byOrdinal = IS_INTRESOURCE(procName);
    const WORD ordinal = static_cast<WORD>(reinterpret_cast<uintptr_t>(procName));
    for (const ModuleExport* entry = exports; entry->address; ++entry) {
        if (byOrdinal ? entry->ordinal == ordinal && ordinal != 0 : entry->name && strcmp(entry->name, procName) == 0)
            return entry->address;
    }
    return nullptr;
}

// dlsym gives a data pointer; entries are functions, and POSIX guarantees the conversion.
FARPROC symbolAddress(void* library, const char* name)
{
    void* symbol = dlsym(library, name);
    FARPROC address = nullptr;
    static_assert(sizeof symbol == sizeof address, "function and data pointers differ in size");
    memcpy(&address, &symbol, sizeof address);
    return address;
}

} // namespace

namespace platform {

bool ModuleRegisterBuiltin(const char* name, const ModuleExport* exports)
{
    if (!name || !*name)
        return false;
    const std::string key = moduleKey(name);
    ModuleTable& table = moduleTable();
    std::lock_guard<std::mutex> guard(table.lock);
    if (key.empty() || table.builtins.count(key))
        return false;
    table.builtins[key] = exports;
    table.builtinNames[key] = lastComponent(name);
    return true;
}

std::shared_ptr<const ResourceFile> ModuleResources(HMODULE module)
{
    ModuleTable& table = moduleTable();
    std::lock_guard<std::mutex> guard(table.lock);
    if (!module || reinterpret_cast<uintptr_t>(module) == kProgramModule) {
        // The program's own resources: "<program>.res" beside the executable, read once.
        if (!table.programResourcesRead) {
            table.programResourcesRead = true;
            const std::string program = programHostPath();
            const std::string found =
                findInFolder(programDirectory(), lastComponent(program) + kResourceLibraryExtension);
            if (!found.empty())
                table.programResources = ResourceFileLoad(found);
        }
        if (!table.programResources)
            SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return table.programResources;
    }
    LoadedModule* loaded = findLoaded(table, module);
    if (!loaded)
        return nullptr;
    if (!loaded->resources)
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return loaded->resources;
}

} // namespace platform

HMODULE LoadLibrary(LPCSTR fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const std::string name = fileName;
    LoadedModule module;
    module.key = moduleKey(name);
    ModuleTable& table = moduleTable();
    std::lock_guard<std::mutex> guard(table.lock);

    auto builtin = table.builtins.find(module.key);
    if (builtin != table.builtins.end() && lastComponent(name).size() == name.size()) {
        module.exports = builtin->second;
        module.builtinName = table.builtinNames[module.key];
        return addReference(table, std::move(module));
    }
    module.hostPath = findModuleFile(name, ".so");
    if (module.hostPath.empty()) {
        // A resource-only module: a compiled resource library of the same name (resource.h).
        module.hostPath = findModuleFile(name, platform::kResourceLibraryExtension);
        if (module.hostPath.empty()) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        module.resources = platform::ResourceFileLoad(module.hostPath);
        if (!module.resources) {
            SetLastError(ERROR_BAD_EXE_FORMAT);
            return nullptr;
        }
        return addReference(table, std::move(module));
    }
    module.library = dlopen(module.hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module.library) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    module.exports = reinterpret_cast<const ModuleExport*>(dlsym(module.library, VISTELLE_MODULE_EXPORTS_SYMBOL));
    return addReference(table, std::move(module));
}

HMODULE LoadLibraryEx(LPCSTR fileName, HANDLE, DWORD)
{
    return LoadLibrary(fileName);
}

BOOL FreeLibrary(HMODULE module)
{
    if (reinterpret_cast<uintptr_t>(module) == kProgramModule)
        return TRUE;
    ModuleTable& table = moduleTable();
    std::lock_guard<std::mutex> guard(table.lock);
    LoadedModule* loaded = findLoaded(table, module);
    if (!loaded)
        return FALSE;
    if (--loaded->references == 0) {
        if (loaded->library)
            dlclose(loaded->library);
        table.loaded.erase(reinterpret_cast<uintptr_t>(module));
    }
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    if (!procName) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    FARPROC address = nullptr;
    if (reinterpret_cast<uintptr_t>(module) == kProgramModule) {
        if (!IS_INTRESOURCE(procName))
            address = symbolAddress(RTLD_DEFAULT, procName);
    } else {
        ModuleTable& table = moduleTable();
        std::lock_guard<std::mutex> guard(table.lock);
        LoadedModule* loaded = findLoaded(table, module);
        if (!loaded)
            return nullptr;
        if (loaded->library && !IS_INTRESOURCE(procName))
            address = symbolAddress(loaded->library, procName);
        if (!address)
            address = searchExports(loaded->exports, procName);
    }
    if (!address)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return address;
}

DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size)
{
    std::string path;
    if (!module || reinterpret_cast<uintptr_t>(module) == kProgramModule) {
        path = platform::PathFromHost(programHostPath());
    } else {
        ModuleTable& table = moduleTable();
        std::lock_guard<std::mutex> guard(table.lock);
        LoadedModule* loaded = findLoaded(table, module);
        if (!loaded)
            return 0;
        path = !loaded->hostPath.empty() ? platform::PathFromHost(loaded->hostPath)
                               : platform::PathFromHost(programDirectory() + "/" + loaded->builtinName);
    }
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const size_t copied = path.size() < size ? path.size() : size - 1;
    memcpy(fileName, path.data(), copied);
    fileName[copied] = '\0';
    if (copied < path.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return static_cast<DWORD>(copied);
}

HMODULE GetModuleHandle(LPCSTR moduleName)
{
    if (!moduleName)
        return moduleHandle(kProgramModule);
    const std::string key = moduleKey(moduleName);
    ModuleTable& table = moduleTable();
    std::lock_guard<std::mutex> guard(table.lock);
    for (const auto& [id, loaded] : table.loaded) {
        if (loaded.key == key)
            return moduleHandle(id);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}
