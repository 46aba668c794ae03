#include "model/FileReplace.h"

#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

// Makes the file's data reach the disk before it replaces anything.
bool FlushFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0;
    return ::close(fd) == 0 && flushed;
}

// Makes an empty regular file at the path, never writing through a link or an old file there.
bool CreateFreshFile(const std::string& path)
{
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd >= 0 && ::close(fd) == 0;
}

} // namespace

bool WriteFileReplacing(const std::string& path, const std::function<bool(const std::string& temporary)>& write)
{
    const std::string temporary = path + ".tmp";
    std::error_code error;
    bool written = CreateFreshFile(temporary) && write(temporary) && FlushFile(temporary);
    if (written && std::filesystem::exists(path, error))
        std::filesystem::permissions(temporary, std::filesystem::status(path, error).permissions(), error);
    if (written) {
        std::filesystem::rename(temporary, path, error);
        written = !error;
    }
    if (!written)
        std::filesystem::remove(temporary, error);
    return written;
}
