// Writing an output file without harm to what stood at its path: the bytes go
// to a temporary file beside it, which replaces the path only once it is
// complete.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace ORLN {
namespace preview {

// Writes `path` through `write`, which fills the open stream and returns
// false with `why` on failure. A path that exists and is not a regular file
// (a directory, a device, a pipe, a symbolic link) is refused and left as it
// is. The content goes to a new temporary file in the same directory, renamed
// over `path` once it is written and closed; a file it replaces keeps its
// permission bits (and its owner, where the process may give it). On any
// failure only that temporary file is removed and `why` names the path and
// the reason.
bool writeReplacing(const std::string& path,
                    const std::function<bool(std::FILE*, std::string&)>& write, std::string& why);

}  // namespace preview
}  // namespace ORLN
