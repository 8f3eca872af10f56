// Turning a received label job into a picture and its line in the job log.
#pragma once

#include <string>

#include "Server.h"

namespace lpsdk_sim {

// Renders the job to dir/job-N.png when dir is not empty; returns the job's
// log line.
std::string renderJob(const Job& job, const std::string& dir, int dpi);

}  // namespace lpsdk_sim
