#include "Render.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "LabelPrinterSDK.h"

namespace lpsdk_sim {

std::string renderJob(const Job& job, const std::string& dir, int dpi) {
    std::string head = "job " + std::to_string(job.number) + ": ";
    // The labels of the stream and the copies of each: the renderer counts the
    // labels, the answerer what was printed.
    auto counts = [&](int labels) {
        long copies = labels > 0 && job.printed % labels == 0 ? job.printed / labels : job.printed;
        return std::to_string(labels) + " label(s), " + std::to_string(copies) + " copies";
    };
    if (dir.empty()) return head + counts(1);
    std::string path = dir + "/job-" + std::to_string(job.number) + ".png";
    if (job.stream.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return head + counts(1) + " (not rendered: stream too long)";
    PreviewReport report;
    std::memset(&report, 0, sizeof(report));
    report.size = sizeof(report);
    int code = lpsdk_PreviewData(job.language, job.stream.data(),
                                 static_cast<int>(job.stream.size()), dpi, path.c_str(), &report);
    report.message[sizeof(report.message) - 1] = '\0';
    report.firstUnknown[sizeof(report.firstUnknown) - 1] = '\0';
    int labels = report.labels > 0 ? report.labels : 1;
    std::string text = head + counts(labels);
    if (code != 0)
        return text + " (not rendered: code " + std::to_string(code) +
               (report.message[0] ? std::string(", ") + report.message : std::string()) + ")";
    text += " -> " + path;
    // The message lists the commands not understood, with their counts.
    if (report.message[0] != '\0') text += std::string(" (") + report.message + ")";
    return text;
}

}  // namespace lpsdk_sim
