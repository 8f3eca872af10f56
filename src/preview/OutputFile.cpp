#include "preview/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace ORLN {
namespace preview {

namespace {

std::string failed(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// The directory part of `path` with its slash ("" for a bare name).
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Creates a temporary file of this process beside `path`; -1 with errno set.
int createTemporary(const std::string& path, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = directoryOf(path) + ".lpsdk-" + std::to_string(::getpid()) + "-" +
                    std::to_string(counter++) + ".tmp";
        int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool writeReplacing(const std::string& path,
                    const std::function<bool(std::FILE*, std::string&)>& write, std::string& why) {
    struct stat existing;
    bool replaces = false;
    if (::lstat(path.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) {
            why = path + " exists and is not a regular file: it is left as it is";
            return false;
        }
        replaces = true;
    } else if (errno != ENOENT) {
        why = failed("cannot create", path);
        return false;
    }
    std::string temporary;
    int fd = createTemporary(path, temporary);
    if (fd < 0) {
        why = failed("cannot create", path);
        return false;
    }
    if (replaces) {
        // The file it replaces keeps its permission bits, and its owner
        // where the process may give it (root).
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            // Not ours to give: the picture belongs to this process.
        }
        ::fchmod(fd, existing.st_mode & 07777);
    }
    std::FILE* f = ::fdopen(fd, "wb");
    if (f == nullptr) {
        why = failed("cannot create", path);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    bool ok = write(f, why);
    if (!ok) why = "cannot write " + path + ": " + why;
    if (std::fclose(f) != 0 && ok) {
        why = failed("cannot write", path);
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        why = failed("cannot write", path);
        ok = false;
    }
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace preview
}  // namespace ORLN
