// What the file functions' sources share.
#pragma once

#include "platform/system/files.h"

#include <sys/stat.h>

#include <string>

namespace platform {

// The host path of a file name; empty with the last error set (ERROR_PATH_NOT_FOUND) when
// the name has no host counterpart.
std::string FileHostPath(LPCSTR fileName);

// Sets the last error for a failed call on a host path: ENOENT is ERROR_PATH_NOT_FOUND when
// the path's folder is missing, else ERROR_FILE_NOT_FOUND.
void FileSetPathError(int error, const std::string& hostPath);

// The attributes of a host file's status.
DWORD FileAttributesOf(const struct stat& info);

// Copies text into a caller's buffer by the folder queries' size rule (see files.h).
DWORD FileCopyOut(const std::string& text, LPSTR buffer, DWORD size);

// The host folder of a host path ("/" for a file at the root).
std::string FileHostFolder(const std::string& hostPath);

// Writes all of data to a descriptor, retrying short writes; false with errno set (ENOSPC when
// nothing more fits). *written (when given) receives the bytes written.
bool FileWriteAll(int fd, const char* data, size_t count, size_t* written);

} // namespace platform
