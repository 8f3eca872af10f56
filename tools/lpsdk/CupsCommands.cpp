// The tool's commands for CUPS queues: ppd writes a queue's PPD, cups-add
// sets up a queue in one step through lpadmin.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Commands.h"
#include "DeviceUri.h"
#include "Ppd.h"
#include "Support.h"

namespace lpsdk_tool {

namespace {

// The sizes of --size, or the common ones; the first is the default.
bool labelSizes(const Options& o, std::vector<LabelSize>* out) {
    if (o.sizes.empty()) {
        *out = commonLabelSizes();
        return true;
    }
    std::set<std::string> seen;
    for (const std::string& text : o.sizes) {
        LabelSize s;
        std::string why;
        if (!parseLabelSize(text, &s, &why)) {
            error(why);
            return false;
        }
        if (seen.insert(s.name).second) out->push_back(s);
    }
    return true;
}

bool writeAll(std::FILE* f, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), f) == text.size();
}

}  // namespace

int runPpd(const Options& o) {
    std::vector<LabelSize> sizes;
    if (!labelSizes(o, &sizes)) return kExitUsage;
    std::string ppd = makePpd(o.languageName, o.dpi, sizes);
    if (o.output.empty() || o.output == "-") {
        if (!writeAll(stdout, ppd) || std::fflush(stdout) != 0) {
            error(std::string("cannot write the PPD to standard output: ") + std::strerror(errno));
            return kExitFile;
        }
        return kExitOk;
    }
    std::FILE* f = std::fopen(o.output.c_str(), "wb");
    if (f == nullptr) {
        error("cannot create " + o.output + ": " + std::strerror(errno));
        return kExitFile;
    }
    bool ok = writeAll(f, ppd);
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        error("cannot write " + o.output + ": " + std::strerror(errno));
        std::remove(o.output.c_str());
        return kExitFile;
    }
    return kExitOk;
}

namespace {

// CUPS reads a port in a URI only when a path follows it:
// lpsdk://host:9100?language=L becomes lpsdk://host:9100/?language=L.
std::string withPath(const std::string& uri) {
    if (uri.compare(0, 8, "lpsdk://") != 0 || uri.compare(0, 9, "lpsdk:///") == 0) return uri;
    std::size_t query = uri.find('?');
    std::size_t slash = uri.find('/', 8);
    if (query != std::string::npos && (slash == std::string::npos || slash > query))
        return uri.substr(0, query) + "/" + uri.substr(query);
    if (query == std::string::npos && slash == std::string::npos) return uri + "/";
    return uri;
}

}  // namespace

int runCupsAdd(const Options& o) {
    const std::string& name = o.args[0];
    const std::string uri = withPath(o.args[1]);
    bool nameOk = !name.empty() && name.size() <= 127;
    for (char c : name)
        if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '#' || c == '\\' ||
            static_cast<unsigned char>(c) >= 0x7F)
            nameOk = false;
    if (!nameOk) {
        error("the queue name \"" + name +
              "\" must be 1 to 127 printable characters without space, '/', '#' or '\\'");
        return kExitUsage;
    }
    // The backend's own reading of the URI: a queue is added only for a URI
    // the backend can use.
    lpsdk_cups::DeviceUri device;
    std::string why;
    if (!lpsdk_cups::parseDeviceUri(uri, &device, &why)) {
        error(why + " (see lpsdk help cups-add)");
        return kExitUsage;
    }
    const std::string language = device.languageName;
    std::vector<LabelSize> sizes;
    if (!labelSizes(o, &sizes)) return kExitUsage;
    char path[] = "/tmp/lpsdk-ppd-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) {
        error(std::string("cannot create a temporary PPD: ") + std::strerror(errno));
        return kExitFile;
    }
    std::string ppd = makePpd(language, o.dpi, sizes);
    bool written = write(fd, ppd.data(), ppd.size()) == static_cast<ssize_t>(ppd.size());
    written = close(fd) == 0 && written;
    if (!written) {
        unlink(path);
        error(std::string("cannot write the temporary PPD: ") + std::strerror(errno));
        return kExitFile;
    }
    // lpadmin runs without a shell: the name and the URI reach it as they are.
    std::vector<const char*> argv = {"lpadmin",   "-p", name.c_str(), "-E",   "-v",
                                     uri.c_str(), "-P", path,         nullptr};
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], const_cast<char* const*>(argv.data()));
        std::fprintf(stderr, "lpsdk: cannot run lpadmin: %s (is CUPS installed?)\n",
                     std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    bool ran = pid > 0 && waitpid(pid, &status, 0) == pid;
    unlink(path);
    if (!ran || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (ran && WIFEXITED(status) && WEXITSTATUS(status) == 127) return kExitNotSupported;
        error("lpadmin could not add the queue " + name);
        return kExitFailure;
    }
    std::printf("queue %s added: %s (%s, %d dpi)\n", name.c_str(), uri.c_str(), language.c_str(),
                o.dpi);
    return kExitOk;
}

}  // namespace lpsdk_tool
