#include "core/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace kestrum {

namespace {

// O_NONBLOCK: opening a FIFO would otherwise wait for a reader, on the UI thread.
constexpr int kAppendFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask

// Opens for append, creating the file only when it does not exist (not through a dangling
// symbolic link). Only a regular file is written: a FIFO, device or folder is refused, as
// the settings recall refuses it, so that no write can wait on another process or go
// somewhere unseen.
int OpenForAppend(const std::string& path, off_t& size) {
    int fd = ::open(path.c_str(), kAppendFlags);
    if (fd < 0 && errno == ENOENT) fd = ::open(path.c_str(), kAppendFlags | O_CREAT | O_EXCL, kNewFileMode);
    if (fd < 0) return fd;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = status.st_size;
    return fd;
}

iovec Part(std::string_view text) { return {const_cast<char*>(text.data()), text.size()}; }

// The head (when there is one) and the text, each ended by CR LF, in one write.
bool WriteAll(int fd, const std::string* head, std::string_view text) {
    constexpr std::string_view kLineEnd = "\r\n";
    const iovec parts[4] = {Part(head ? *head : std::string_view()), Part(kLineEnd), Part(text),
                            Part(kLineEnd)};
    const iovec* const first = head ? parts : parts + 2;
    const int count = static_cast<int>(parts + 4 - first);
    ssize_t total = 0;
    for (const iovec* part = first; part != parts + 4; ++part) total += static_cast<ssize_t>(part->iov_len);
    ssize_t written;
    do {
        written = ::writev(fd, first, count);
    } while (written < 0 && errno == EINTR);
    // A short write (full disk, size limit) counts as a failure; the caller undoes it.
    return written == total;
}

}  // namespace

bool AppendLogLine(const std::string& path, std::string_view text, LogHeadBuilder head) {
    off_t size = 0;
    const int fd = OpenForAppend(path, size);
    if (fd < 0) return false;

    // The size is that of the file the descriptor writes, whatever the path names by now.
    const bool needsHead = head && size == 0;
    const std::string headText = needsHead ? head() : std::string();
    if (!WriteAll(fd, needsHead ? &headText : nullptr, text)) {
        // Undone before the close: afterwards the path may name another file. A file created
        // here is left empty rather than removed, since no check of the path can make its
        // removal safe from a file put in its place, and an empty log gets its head anyway.
        [[maybe_unused]] const int undone = ::ftruncate(fd, size);
        ::close(fd);
        return false;
    }
    // A failing close (a late write error of a network file system) leaves nothing to undo on.
    return ::close(fd) == 0;
}

}  // namespace kestrum
