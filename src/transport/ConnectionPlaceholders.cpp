/*
 * Both constructors throw before an object exists, so a factory row that names either class passes
 * REQUEST_NOT_SUPPORTED to its caller.
 */
#include "transport/ConnectionPlaceholders.h"

#include "util/ExceptionSDK.h"

namespace ORLN {

ConnectionWIFI::ConnectionWIFI(tagPortInfoNet*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

ConnectionBlueBLE::ConnectionBlueBLE(tagPortInfoBlue*) {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}

}  // namespace ORLN
