// Argument checks of the entry points that log the refusal before they throw
// it, so they live with the log rather than with ExceptionSDK.
#pragma once

#include <string>

#include "util/ExceptionSDK.h"

namespace ORLN {

// Throws code 2 when `failed`; logs `message` at error severity first unless
// it is empty. `sentence` is the exception's text for people.
void check_parameter_invalid(bool failed, std::string message, std::string sentence = {});
// Throws code 4 when `failed`; logs `message` at error severity first unless it is empty.
void check_load_dll_error(bool failed, std::string message);

}  // namespace ORLN
