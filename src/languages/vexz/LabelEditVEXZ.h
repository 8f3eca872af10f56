// Label composition on a VEXZ printer: labels up to 32000 dots, "^XZ" to end
// a label without printing, field-data escaping of the two-dimensional
// symbols, and the RFID operations.
#pragma once

#include "printer/LabelEdit.h"

namespace ORLN {

class LabelEditVEXZ : public LabelEdit {
  public:
    using LabelEdit::LabelEdit;

    CommandErrorCode endFormat() override;
    // Code 11: the printer keeps no print buffer the host could clear.
    CommandErrorCode clearPrintBuffer() override;
    // content is a NUL-terminated text; only '^' is escaped.
    CommandErrorCode printBarcodeDataMatrix(unsigned x, unsigned y, ROTATED rotation,
                                            unsigned char* content, unsigned contentLength,
                                            unsigned rows, unsigned columns,
                                            unsigned moduleSize) override;

    // The two reads send their request and then take what the printer sends
    // back into buffer, whose capacity is *length: code 9 for a null buffer
    // or length, 18 when nothing arrives or it does not fit (*length then
    // holds the count received).
    CommandErrorCode rfidLogData(unsigned char* buffer, unsigned* length) override;
    CommandErrorCode rfidCalibrateTransponderPosition(unsigned char* a, unsigned char* b,
                                                      unsigned char* c, unsigned char* d,
                                                      unsigned char e) override;
    CommandErrorCode rfidWriteFormat(unsigned char format, unsigned start, unsigned count,
                                     unsigned char bank, char* data, unsigned length) override;
    CommandErrorCode rfidReadFormat(unsigned char format, unsigned start, unsigned count,
                                    unsigned char bank, unsigned char* buffer,
                                    unsigned* length) override;
    CommandErrorCode rfidRetriesNum(unsigned retries) override;
    CommandErrorCode rfidReadAndWritePowerLevel(unsigned readLevel, unsigned writeLevel) override;
    CommandErrorCode rfidVerifyEncoding(unsigned char verify) override;
    CommandErrorCode rfidLockOrUnlockTagMemory(unsigned char a, unsigned char b, unsigned char c,
                                               unsigned char d) override;
    CommandErrorCode rfidLockMemorySectionPermanently(unsigned a, unsigned b) override;
    CommandErrorCode rfidSetUpParameters(unsigned a, unsigned char* b, unsigned c, unsigned d,
                                         unsigned char e, unsigned char f, unsigned g) override;

  private:
    // Takes what the printer sent after an RFID read request.
    void takeRfidReply(const char* operation, unsigned char* buffer, unsigned* length);

  protected:
    // Labels of width 2..32000 and height 1..32000.
    const LabelSizeRule& labelSizeRule() const override;
    const char* ruleOwner() const override { return "LabelEditVEXZ"; }
    // Exactly length bytes of content, with '_', '^' and '~' escaped (PDF417, QR).
    std::string symbolContent(const unsigned char* content, unsigned length) const override;
};

}  // namespace ORLN
