#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "api/EntryPoint.h"
#include "api/ORLNLabelPrinter.h"
#include "log/Log.h"
#include "printer/Printer.h"
#include "printer/PrinterQuery.h"

namespace ORLN {

namespace {

constexpr unsigned kMaxNames = 100;           // records offered to a name query
constexpr unsigned kContentCapacity = 10240;  // bytes offered to a content query

using NameQuery = CommandErrorCode (PrinterQuery::*)(tagFileName*, unsigned*, unsigned*);

// `lastSize` holds the byte count the last size query on the handle reported:
// the capacity a caller that passes no capacity of its own has vouched for.
int nameList(Printer* printer, NameQuery query, std::atomic<long long>& lastSize, char* buffer,
             int* bufLen, int* count) {
    return api::Entry("ORLNLabelPrinter::GetFileNameList", __PRETTY_FUNCTION__, __LINE__).run([&] {
        PrinterQuery* q = printer->getPrinterQuery();
        unsigned bytes = 0;
        if (buffer == nullptr) {
            (q->*query)(nullptr, nullptr, &bytes);
            if (count) *count = static_cast<int>(bytes / kFileNameSize);
            if (bufLen) *bufLen = static_cast<int>(bytes);
            lastSize = bytes;
            return;
        }
        std::unique_ptr<tagFileName[]> names(new tagFileName[kMaxNames]());
        unsigned found = 0;
        (q->*query)(names.get(), &found, &bytes);
        if (found > kMaxNames) found = kMaxNames;  // never read past the offered records
        std::string text;
        for (unsigned i = 0; i < found; ++i) {
            text.append(names[i].fileName, strnlen(names[i].fileName, kFileNameSize));
            text += '@';
        }
        if (count) *count = static_cast<int>(found);
        if (bufLen == nullptr || *bufLen < 1) {
            long long vouched = lastSize;
            if (vouched < 0) {
                LOGE("ORLNLabelPrinter::GetFileNameList bufLen param invalid ");
                throw ExceptionSDK(INVALID_PARAMETER);
            }
            if (static_cast<unsigned long long>(vouched) < text.size() + 1) {
                LOGE("ORLNLabelPrinter::GetFileNameList list of", text.size() + 1,
                     "bytes is larger than the size query reported:", vouched);
                throw ExceptionSDK(INSUFFICIENT_BUFFER);
            }
        } else if (static_cast<size_t>(*bufLen) < text.size() + 1) {
            // The capacity to retry with, terminator included.
            LOGE("ORLNLabelPrinter::GetFileNameList buffer too small ", *bufLen, " needed ",
                 text.size() + 1);
            *bufLen = static_cast<int>(text.size() + 1);
            throw ExceptionSDK(INSUFFICIENT_BUFFER);
        }
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        if (bufLen) *bufLen = static_cast<int>(text.size());
    });
}

}  // namespace

int ORLNLabelPrinter::GetFormatFileNameList(char* buffer, int* bufLen, int* count) {
    return nameList(printer_, &PrinterQuery::getFormatFileName, lastListSize_, buffer, bufLen,
                    count);
}

int ORLNLabelPrinter::GetImageFileNameList(char* buffer, int* bufLen, int* count) {
    return nameList(printer_, &PrinterQuery::getImageFileName, lastListSize_, buffer, bufLen,
                    count);
}

int ORLNLabelPrinter::GetFontFileNameList(char* buffer, int* bufLen, int* count) {
    return nameList(printer_, &PrinterQuery::getFontFileName, lastListSize_, buffer, bufLen, count);
}

int ORLNLabelPrinter::GetFormatFileContent(char* fileName, char* buffer, int* bufLen) {
    return api::Entry("ORLNLabelPrinter::GetFormatFileContent", __PRETTY_FUNCTION__, __LINE__)
        .run([&] {
            PrinterQuery* q = printer_->getPrinterQuery();
            if (buffer == nullptr) {
                unsigned total = 0;
                q->getFormatFileContent(fileName, nullptr, nullptr, &total);
                if (bufLen) *bufLen = static_cast<int>(total);
                return;
            }
            std::unique_ptr<char[]> content(new char[kContentCapacity + 1]());
            unsigned length = 0, total = 0;
            q->getFormatFileContent(fileName, content.get(), &length, &total);
            // Keeps the memcpy below inside the content buffer, whatever length the query reports.
            if (length > kContentCapacity) length = kContentCapacity;
            if (bufLen == nullptr || *bufLen < 1) {
                LOGE("ORLNLabelPrinter::GetFormatFileContent bufLen param invalid ");
                throw ExceptionSDK(INVALID_PARAMETER);
            }
            // Equal sizes are accepted because no terminator is added here, unlike in the name
            // lists. With 300 bytes of content and *bufLen 200, the caller gets 300 back and
            // nothing is copied.
            if (static_cast<unsigned>(*bufLen) < length) {
                *bufLen = static_cast<int>(length);
                throw ExceptionSDK(INSUFFICIENT_BUFFER);
            }
            std::memcpy(buffer, content.get(), length);
            *bufLen = static_cast<int>(length);
        });
}

int ORLNLabelPrinter::GetRemainingMemory(int* first, int* second) {
    return api::Entry("ORLNLabelPrinter::GetRemainingMemory", __PRETTY_FUNCTION__, __LINE__)
        .run([&] {
            unsigned a = 0, b = 0;
            printer_->getPrinterQuery()->getRemainingMemory(&a, &b);
            // Either pointer may be null when the caller wants just the other value.
            if (first) *first = static_cast<int>(a);
            if (second) *second = static_cast<int>(b);
        });
}

}  // namespace ORLN
