// Files over POSIX descriptors, behind kernel HANDLEs.
#include "platform/system/files.h"

#include <unistd.h>

namespace platform {
namespace {

// An open file: the descriptor and what the handle was opened for.
class FileObject : public KernelObject {
public:
    explicit FileObject(int fd) : m_fd(fd) {}
    ~FileObject() override { close(m_fd); }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

int FileHandleDescriptor(HANDLE file)
{
    auto object = std::dynamic_pointer_cast<FileObject>(KernelHandleLookup(file));
    return object ? object->fd() : -1;
}

} // namespace platform
