#include "printer/PrinterControlForwarding.h"

#include "printer/CommandMethord.h"
#include "util/ExceptionSDK.h"

namespace ORLN {

CommandErrorCode PrinterControlForwarding::print(unsigned labelCount, unsigned copies) {
    return getCommandMethord()->print(labelCount, copies);
}
CommandErrorCode PrinterControlForwarding::feedLabel() {
    return getCommandMethord()->feedLabel();
}
CommandErrorCode PrinterControlForwarding::cut() {
    return getCommandMethord()->cut();
}
CommandErrorCode PrinterControlForwarding::calibrate() {
    return getCommandMethord()->calibrate();
}
CommandErrorCode PrinterControlForwarding::reboot() {
    return getCommandMethord()->reboot();
}
CommandErrorCode PrinterControlForwarding::printSelfCheckingPage() {
    return getCommandMethord()->printSelfCheckingPage();
}
CommandErrorCode PrinterControlForwarding::printConfiguration() {
    return getCommandMethord()->printConfiguration();
}
CommandErrorCode PrinterControlForwarding::SelfCheck() {
    throw ExceptionSDK(REQUEST_NOT_SUPPORTED);
}
CommandErrorCode PrinterControlForwarding::StopPrint() {
    return getCommandMethord()->StopPrint();
}
CommandErrorCode PrinterControlForwarding::ContinuePrint() {
    return getCommandMethord()->ContinuePrint();
}
CommandErrorCode PrinterControlForwarding::CancelAll() {
    return getCommandMethord()->CancelAll();
}

}  // namespace ORLN
