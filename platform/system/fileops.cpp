// Operations on files and folders by name: delete, rename, copy, folders, attributes.
#include "platform/system/files_internal.h"

#include "platform/system/codepage.h"
#include "platform/system/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

bool hostExists(const std::string& host)
{
    struct stat info;
    return lstat(host.c_str(), &info) == 0;
}

// True for an existing regular file its owner may not write.
bool isReadOnlyFile(const std::string& host)
{
    struct stat info;
    return lstat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR);
}

bool copyContent(int from, int to)
{
    char buffer[65536];
    for (;;) {
        ssize_t n = read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (!FileWriteAll(to, buffer, static_cast<size_t>(n), nullptr))
            return false;
    }
}

// Creates an empty private file beside a target for its new content; -1 with the last error
// set on failure.
int createBeside(const std::string& target, std::string* temporary)
{
    *temporary = FileHostFolder(target) + "/.~new-XXXXXX";
    int fd = mkostemp(&(*temporary)[0], O_CLOEXEC);
    if (fd < 0)
        FileSetPathError(errno, target);
    return fd;
}

// Flushes and closes a file made by createBeside and puts it in place: by rename (replacing)
// or by link (failing when the target exists). On failure the temporary file is removed, the
// target left as it was and the last error set.
bool putInPlace(int fd, const std::string& temporary, const std::string& target, bool replace, bool ok)
{
    int error = errno;
    if (ok && fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) {
        ok = (replace ? rename(temporary.c_str(), target.c_str()) : link(temporary.c_str(), target.c_str())) == 0;
        error = errno;
        if (ok && !replace)
            unlink(temporary.c_str());
    }
    if (!ok) {
        unlink(temporary.c_str());
        SetLastError(error == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(error));
    }
    return ok;
}

// Copies a regular file with its permission bits and times through a file beside the target.
bool copyHostFile(const std::string& source, const std::string& target, bool failIfExists)
{
    int from = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (from < 0 || fstat(from, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (from < 0) {
            FileSetPathError(errno, source);
        } else {
            SetLastError(ERROR_ACCESS_DENIED);
            close(from);
        }
        return false;
    }
    std::string temporary;
    int to = createBeside(target, &temporary);
    if (to < 0) {
        close(from);
        return false;
    }
    struct timespec times[2] = {info.st_atim, info.st_mtim};
    bool ok = copyContent(from, to) && fchmod(to, info.st_mode & 07777) == 0 && futimens(to, times) == 0;
    int error = errno;
    close(from);
    errno = error;
    return putInPlace(to, temporary, target, !failIfExists, ok);
}

} // namespace

mode_t FileModeForTarget(const std::string& hostTarget)
{
    struct stat info;
    if (stat(hostTarget.c_str(), &info) == 0)
        return info.st_mode & 07777;
    // The mask is read from the kernel's status file: setting it to read it back would race
    // with other threads creating files.
    mode_t mask = 022;
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status != nullptr) {
        char line[256];
        unsigned value = 0;
        while (std::fgets(line, sizeof line, status) != nullptr)
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value & 0777);
                break;
            }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

bool FileWriteAtomically(const std::string& hostPath, const std::string& content, mode_t newMode)
{
    std::string target = hostPath;
    char resolved[PATH_MAX];
    struct stat info;
    if (lstat(hostPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && realpath(hostPath.c_str(), resolved))
        target = resolved;
    mode_t mode = stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : newMode;
    std::string temporary;
    int fd = createBeside(target, &temporary);
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, mode) == 0 && FileWriteAll(fd, content.data(), content.size(), nullptr);
    return putInPlace(fd, temporary, target, true, ok);
}

namespace {

// The host target of a rename. When it names the source itself under other case, the new
// spelling of the last component is used, so that a rename can change a name's case.
std::string renameTarget(LPCSTR newName, const std::string& sourceHost)
{
    std::string target = FileHostPath(newName);
    if (target.empty() || target != sourceHost)
        return target;
    std::string name = newName;
    size_t cut = name.find_last_of("\\/");
    name = cut == std::string::npos ? name : name.substr(cut + 1);
    if (name.empty() || name == "." || name == "..")
        return target;
    return FileHostFolder(target) + "/" + AnsiToUtf8(name);
}

} // namespace
} // namespace platform

BOOL DeleteFile(LPCSTR fileName)
{
    std::string host = platform::FileHostPath(fileName);
    if (host.empty())
        return FALSE;
    struct stat info;
    if (lstat(host.c_str(), &info) != 0) {
        platform::FileSetPathError(errno, host);
        return FALSE;
    }
    if (S_ISDIR(info.st_mode) || platform::isReadOnlyFile(host)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(host.c_str()) != 0) {
        platform::FileSetPathError(errno, host);
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFile(LPCSTR existingName, LPCSTR newName)
{
    return MoveFileEx(existingName, newName, MOVEFILE_COPY_ALLOWED);
}

BOOL MoveFileEx(LPCSTR existingName, LPCSTR newName, DWORD flags)
{
    std::string source = platform::FileHostPath(existingName);
    if (source.empty())
        return FALSE;
    struct stat info;
    if (lstat(source.c_str(), &info) != 0) {
        platform::FileSetPathError(errno, source);
        return FALSE;
    }
    std::string target = platform::renameTarget(newName, source);
    if (target.empty())
        return FALSE;
    bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
    if (target != source && platform::hostExists(target)) {
        if (!replace) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return FALSE;
        }
        if (platform::isReadOnlyFile(target)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    int result = replace ? rename(source.c_str(), target.c_str())
                         : renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    // File systems without the no-replace rename: the check above has to do.
    if (result != 0 && !replace && (errno == EINVAL || errno == ENOSYS))
        result = rename(source.c_str(), target.c_str());
    if (result == 0)
        return TRUE;
    if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && S_ISREG(info.st_mode)) {
        if (!platform::copyHostFile(source, target, !replace))
            return FALSE;
        unlink(source.c_str());
        return TRUE;
    }
    if (errno == EEXIST)
        SetLastError(ERROR_ALREADY_EXISTS);
    else
        platform::FileSetPathError(errno, target);
    return FALSE;
}

BOOL CopyFile(LPCSTR existingName, LPCSTR newName, BOOL failIfExists)
{
    std::string source = platform::FileHostPath(existingName);
    std::string target = source.empty() ? source : platform::FileHostPath(newName);
    if (target.empty())
        return FALSE;
    struct stat info;
    if (lstat(target.c_str(), &info) == 0) {
        if (failIfExists) {
            SetLastError(ERROR_FILE_EXISTS);
            return FALSE;
        }
        if (S_ISDIR(info.st_mode) || platform::isReadOnlyFile(target)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    return platform::copyHostFile(source, target, failIfExists) ? TRUE : FALSE;
}

BOOL CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES)
{
    std::string host = platform::FileHostPath(pathName);
    if (host.empty())
        return FALSE;
    if (mkdir(host.c_str(), 0777) != 0) {
        if (errno == EEXIST)
            SetLastError(ERROR_ALREADY_EXISTS);
        else
            platform::FileSetPathError(errno, host);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectory(LPCSTR pathName)
{
    std::string host = platform::FileHostPath(pathName);
    if (host.empty())
        return FALSE;
    if (rmdir(host.c_str()) != 0) {
        if (errno == ENOTDIR)
            SetLastError(ERROR_DIRECTORY);
        else if (errno == EEXIST || errno == ENOTEMPTY)
            SetLastError(ERROR_DIR_NOT_EMPTY);
        else
            platform::FileSetPathError(errno, host);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributes(LPCSTR fileName)
{
    std::string host = platform::FileHostPath(fileName);
    if (host.empty())
        return INVALID_FILE_ATTRIBUTES;
    struct stat info;
    if (stat(host.c_str(), &info) != 0) {
        platform::FileSetPathError(errno, host);
        return INVALID_FILE_ATTRIBUTES;
    }
    return platform::FileAttributesOf(info);
}

BOOL SetFileAttributes(LPCSTR fileName, DWORD attributes)
{
    std::string host = platform::FileHostPath(fileName);
    if (host.empty())
        return FALSE;
    struct stat info;
    if (stat(host.c_str(), &info) != 0) {
        platform::FileSetPathError(errno, host);
        return FALSE;
    }
    mode_t mode = info.st_mode & 07777;
    mode = (attributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
    if (chmod(host.c_str(), mode) != 0) {
        SetLastError(platform::ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}
