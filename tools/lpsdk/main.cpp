// lpsdk: everyday tasks with a label printer from the command line, through
// the SDK's public C interface alone.
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Commands.h"
#include "LabelPrinterSDK.h"
#include "PreviewResolutions.h"
#include "Support.h"
#include "ToolLanguages.h"

using namespace lpsdk_tool;

namespace {

// Stops right after "Options:" because main prints languageHelp() next and kHelpAfterLanguages
// last. This part is printed as it stands, so a {dpi ...} placeholder belongs in the last part,
// which goes through withResolutions.
const char kHelp[] =
    "usage: lpsdk [options] COMMAND [arguments]\n"
    "       lpsdk help [COMMAND]   (or lpsdk COMMAND --help): one command's usage\n"
    "\n"
    "Commands:\n"
    "  discover                 list the printers that answer on the network\n"
    "  status ADDRESS           the printer's status flags\n"
    "  info ADDRESS             name, firmware, serial number, settings and memory\n"
    "  print ADDRESS FILE       send a command file as it is, or print an image file\n"
    "                           (PNG, JPEG, GIF, BMP) as a label of its size\n"
    "  test-label ADDRESS       print a small label with text, a box and two barcodes\n"
    "  preview FILE -o PNG      render a command file to a PNG picture, no printer needed\n"
    "  files ADDRESS            the images, fonts and formats stored in the printer\n"
    "  doctor ADDRESS           connect, ask status, settings and name, time the answers\n"
    "                           and say in plain words what is wrong\n"
    "  help [COMMAND]           this text, or one command's usage\n"
    "  ppd [-o FILE]            write the PPD of a CUPS queue for --language at --dpi\n"
    "  cups-add NAME URI        add the CUPS queue NAME for the device URI (lpsdk://HOST\n"
    "                           [:PORT]/?language=L, lpsdk:/dev/ttyS0?language=L&baud=N,\n"
    "                           lpsdk:///path/file?language=L) through lpadmin\n"
    "\n"
    "ADDRESS is host[:port] or [IPv6]:port for a network printer (port 9100 unless\n"
    "given), a device path such as /dev/ttyUSB0 (optionally /dev/ttyUSB0|BAUD) for a\n"
    "serial printer, or what --port-type names. FILE may be - for standard input,\n"
    "and -o - writes the picture to standard output.\n"
    "\n"
    "Options:\n";
// The line of --language comes from the language table (languageHelp).
const char kHelpAfterLanguages[] =
    "  --port-type T     net, serial, usb, bluetooth or file (default: serial for a\n"
    "                    path beginning with '/', otherwise net)\n"
    "  --timeout MS      reply time-out in milliseconds (default: the library's, 2000);\n"
    "                    for discover, how long to listen (default 3000)\n"
    "  --method M        print: how an image becomes black and white: otsu (default),\n"
    "                    threshold, diffusion or dither\n"
    "  --threshold N     print: the gray level 1..255 of --method threshold (default 128)\n"
    "  --copies N        print, test-label: copies of the label (default 1)\n"
    "  -o, --output PNG  preview: the picture to write (- for standard output);\n"
    "                    ppd: the PPD to write (default: standard output)\n"
    "  --dpi N           preview, ppd, cups-add: printer resolution,\n"
    "                    {dpi help} dpi\n"
    "  --size WxHmm      ppd, cups-add: a label size (or WxHin); repeat for more, the\n"
    "                    first is the default (default: common label sizes)\n"
    "  -q, --quiet       no results and no progress, only errors (and --json output)\n"
    "  --verbose         the library's log on standard error\n"
    "  --json            machine-readable output: one JSON object on standard output,\n"
    "                    also on failure (with exit_code, result_code and error)\n"
    "  -h, --help        this text, or the command's usage after a command\n"
    "  --version         the tool's and the library's version\n"
    "\n"
    "Exit codes:\n"
    "  0  success\n"
    "  1  another failure of the library (its message says which)\n"
    "  2  bad command line or address\n"
    "  3  a file cannot be read or written (standard output included)\n"
    "  4  no connection to the printer (discover: the probe cannot be sent)\n"
    "  5  the printer did not answer in time, or not in the language's form\n"
    "  6  the printer answered and reports a problem (status, doctor)\n"
    "  7  not available in this language, on this platform or in this build\n";

// "  --language L      " and the table's names, the first one marked "(default)".
std::string languageHelp() {
    std::string names = lpsdk_tools::toolLanguageNames(", ", "or");
    // The insertion point is the length of the first table name, which puts the mark directly
    // behind it. This relies on toolLanguageNames listing the table in order, beginning with entry
    // 0.
    names.insert(std::strlen(lpsdk_tools::kToolLanguages[0].name), " (default)");
    return "  --language L      " + names + "\n";
}

// The commands, each with its usage and what it takes.
struct Command {
    const char* name;
    // The exact number of positional arguments, not a minimum; main refuses both fewer and more.
    int args;
    // Serves both the command's help and the message for a wrong argument count.
    const char* synopsis;
    const char* help;  // what it does and the options it reads
    // The return value is an exit code, which main hands to finishOutput.
    int (*run)(const Options&);
};
// Drives lookup, the argument count check and the help for one command. The command list in kHelp
// is separate text, so a new command needs a line there as well. What a command takes through
// options is not counted in args: preview has 1 for its input file, while its picture comes from
// -o.
const Command kCommands[] = {
    {"discover", 0, "discover [--timeout MS] [--port-type net|usb|bluetooth]",
     "Lists the printers that answer the discovery probe on the network (USB and\n"
     "Bluetooth need the SDK's Java layer on Android). --timeout is how long to\n"
     "listen (default 3000 ms). A probe that cannot be sent at all is exit code 4.\n",
     runDiscover},
    {"status", 1, "status ADDRESS",
     "The printer's status flags: ready, paper_out, head_open, ribbon_out, paused,\n"
     "head_too_hot, buffer_full, cutter_error, busy, other_error, paper_near_out and\n"
     "ribbon_near_out. Exit code 6 when the printer is not ready.\n",
     runStatus},
    {"info", 1, "info ADDRESS",
     "The printer's name, firmware and serial number, its settings and its free\n"
     "memory, named as its language reports it (flash_free with ram_free or\n"
     "dram_free, or memory_free alone).\n",
     runInfo},
    {"print", 2, "print ADDRESS FILE|-",
     "Sends a command file as it is, or prints a PNG, JPEG, GIF or BMP image as a\n"
     "label of its size (--method otsu|threshold|diffusion|dither, --threshold N,\n"
     "--copies N). - reads standard input. Large transfers show their progress on\n"
     "standard error unless --quiet.\n",
     runPrint},
    {"test-label", 1, "test-label ADDRESS",
     "Prints a small label with a box, text, a Code 128 barcode and a QR symbol\n"
     "(--copies N).\n",
     runTestLabel},
    {"preview", 1, "preview FILE|- -o PNG|-",
     "Draws the labels of a command file into PNG pictures, no printer needed\n"
     "(--language, --dpi {dpi list}; the second label into NAME-2.png and so on).\n"
     "- reads standard input; -o - writes the one picture to standard output.\n",
     runPreview},
    {"files", 1, "files ADDRESS",
     "The images, fonts and formats stored in the printer, and its free memory.\n", runFiles},
    {"doctor", 1, "doctor ADDRESS",
     "Connects, asks status, settings and name, reports each round trip and says in\n"
     "plain words what is wrong.\n",
     runDoctor},
    {"ppd", 0, "ppd [--language L] [--dpi D] [--size WxHmm ...] [-o FILE]",
     "Writes the PPD of a CUPS queue for a printer of --language at --dpi: the label\n"
     "sizes of --size (WxHmm or WxHin, the first the default; common label sizes\n"
     "without it), the binarisation, darkness, speed and media type options and the\n"
     "rastertolpsdk filter. -o FILE writes it to a file.\n",
     runPpd},
    {"cups-add", 2, "cups-add NAME URI [--dpi D] [--size WxHmm ...]",
     "Adds the CUPS queue NAME for the device URI (lpsdk://HOST[:PORT]/?language=L,\n"
     "lpsdk:/dev/ttyS0?language=L&baud=N, lpsdk:///path/file?language=L) with the\n"
     "PPD that ppd writes, through lpadmin (which needs the rights to administer\n"
     "CUPS).\n",
     runCupsAdd},
};

// Names must match in full, without abbreviations. The result points into the static table and
// stays valid, and nullptr leaves the message to the caller.
const Command* findCommand(const std::string& name) {
    for (const Command& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

// Only the help text has its placeholders replaced; the synopsis is printed as written, so it must
// not contain any.
void commandHelp(const Command& c) {
    std::printf("usage: lpsdk [options] %s\n\n%s\nlpsdk --help lists the options and exit codes.\n",
                c.synopsis, lpsdk_tools::withResolutions(c.help).c_str());
}

struct Method {
    const char* name;
    int number;
};
// The number is what ends up in Options::method. The names are repeated in the help texts and in
// the message for an unknown method, which have to be kept in step with this table.
const Method kMethods[] = {{"otsu", 2}, {"threshold", 3}, {"diffusion", 4}, {"dither", 5}};

// Accepts a whole decimal number within low and high, both included, and leaves *value alone
// otherwise. With the range 1 to 255, "128" passes, while "0", "256" and "12x" fail.
bool number(const std::string& text, long low, long high, long* value) {
    // strtol would turn an empty text into 0 with the end pointer on the terminator, which looks
    // like a valid number.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older ERANGE would
    // otherwise reject a good number.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < low || v > high) return false;
    *value = v;
    return true;
}

// Returns the exit code so that a caller can report and leave in one statement, return usage(...).
// It goes through finishOutput like main's other exits.
int usage(const std::string& what) {
    error(what + " (see lpsdk --help)");
    return finishOutput(kExitUsage);
}

}  // namespace

// Works in stages: a quick scan for the output mode, the full parse into Options, then help, then
// the checks of command and arguments, and last the command itself. The first error ends the run,
// so nothing is sent to a printer on a command line that is only partly understood.
int main(int argc, char** argv) {
    // A printer that closes the connection mid-transfer is a failed write
    // with its message, not the end of the process.
    signal(SIGPIPE, SIG_IGN);
    Options o;
    bool help = false;
    // --json and --quiet hold for every message, those of a bad command line too.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        // Compares whole words, so "--json=1" does not count here and is refused by the parser
        // further down.
        if (std::strcmp(argv[i], "--json") == 0) o.json = true;
        if (std::strcmp(argv[i], "-q") == 0 || std::strcmp(argv[i], "--quiet") == 0) o.quiet = true;
    }
    setOutputMode(o.json, o.quiet);
    o.json = o.quiet = false;  // set again, and checked, by the parser below
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        // Splits "--timeout=500" into "--timeout" and "500" at the first '=', so the value may
        // hold more of them. Only words beginning with "--" are split, which leaves a device URI
        // containing "?language=L" in one piece.
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            value = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
            inlineValue = true;
        }
        // Takes the inline value or else the next word, and advances i so that the loop does not
        // read that word again. The word is accepted even if it begins with a dash, which is what
        // lets "-o -" name standard output. False means that the command line ended.
        auto takeValue = [&](std::string* out) {
            if (inlineValue) {
                *out = value;
                return true;
            }
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        // The counterpart for options without a value: "--quiet=yes" is an error, not a silent
        // yes.
        auto flag = [&](bool* out) {
            if (inlineValue) return false;
            *out = true;
            return true;
        };
        std::string v;
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            // Only noted here, because the command may still follow: "--help print" and "print
            // --help" give the same text. A bad option later on the line is still reported instead
            // of the help.
            help = true;
        } else if (arg == "--version") {
            // Zero-filled, so the text is terminated even if the call writes nothing.
            char version[16] = {0};
            GetSDKVersion(version);
            std::printf("lpsdk %s (LabelPrinterSDK %s)\n", LPSDK_TOOL_VERSION, version);
            // Leaves at once, so words after --version are not looked at.
            return finishOutput(kExitOk);
        } else if (arg == "-q" || arg == "--quiet") {
            if (!flag(&o.quiet)) return usage("--quiet takes no value");
        } else if (arg == "--verbose") {
            if (!flag(&o.verbose)) return usage("--verbose takes no value");
        } else if (arg == "--json") {
            if (!flag(&o.json)) return usage("--json takes no value");
        } else if (arg == "--language") {
            if (!takeValue(&v)) return usage("--language needs a value");
            const lpsdk_tools::ToolLanguage* l = lpsdk_tools::findToolLanguage(v);
            if (l == nullptr)
                return usage("unknown language \"" + v + "\" (" +
                             lpsdk_tools::toolLanguageNames(", ", "or") + ")");
            o.language = l->value;
            o.languageName = l->name;
        } else if (arg == "--port-type") {
            if (!takeValue(&v)) return usage("--port-type needs a value");
            // Stored before it is checked, which does no harm as a negative value ends the run on
            // the next line.
            o.portType = portTypeByName(v);
            if (o.portType < 0)
                return usage("unknown port type \"" + v +
                             "\" (net, serial, usb, bluetooth or file)");
        } else if (arg == "--timeout") {
            // The conversion runs only if a value was found, and n is used only after both
            // succeed. The upper limit of 600000 ms is ten minutes.
            if (!takeValue(&v) || !number(v, 1, 600000, &n))
                return usage("--timeout needs a number of milliseconds from 1 to 600000");
            o.timeoutMs = n;
        } else if (arg == "--method") {
            if (!takeValue(&v)) return usage("--method needs a value");
            bool found = false;
            for (const Method& m : kMethods)
                if (v == m.name) {
                    o.method = m.number;
                    found = true;
                }
            if (!found)
                return usage("unknown method \"" + v + "\" (otsu, threshold, diffusion or dither)");
        } else if (arg == "--threshold") {
            if (!takeValue(&v) || !number(v, 1, 255, &n))
                return usage("--threshold needs a gray level from 1 to 255");
            o.threshold = static_cast<int>(n);
        } else if (arg == "--copies") {
            if (!takeValue(&v) || !number(v, 1, 9999, &n))
                return usage("--copies needs a number from 1 to 9999");
            o.copies = static_cast<int>(n);
        } else if (arg == "-o" || arg == "--output") {
            // An empty name is refused because an empty o.output means later on that -o was not
            // given.
            if (!takeValue(&o.output) || o.output.empty()) return usage(arg + " needs a file name");
        } else if (arg == "--dpi") {
            // The range check only bounds the number to 65536; the resolution table then decides
            // which values are really accepted, and the message lists them from that same source.
            if (!takeValue(&v) || !number(v, 1, 1 << 16, &n) ||
                !lpsdk_tools::isPreviewResolution(n))
                return usage("--dpi needs a resolution of " +
                             lpsdk_tools::previewResolutionNames(", ", "or"));
            o.dpi = static_cast<int>(n);
        } else if (arg == "--size") {
            if (!takeValue(&v) || v.empty())
                return usage("--size needs a label size such as 100x150mm");
            // Repeats add up in the order given, since the first size becomes the default. Here
            // the text is only checked for being empty, not for being a valid size.
            o.sizes.push_back(v);
        } else if (arg == "--") {
            // After "--" every word is positional, so a file whose name begins with a dash can be
            // given. The inner loop uses up i, which ends the outer loop too.
            for (++i; i < argc; ++i) {
                if (o.command.empty())
                    o.command = argv[i];
                else
                    o.args.push_back(argv[i]);
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage("unknown option \"" + arg + "\"");
        } else if (o.command.empty()) {
            o.command = arg;
        } else {
            o.args.push_back(arg);
        }
    }
    // From here on the mode is the one the parser accepted, replacing the result of the quick
    // scan.
    setOutputMode(o.json, o.quiet);
    // Rewrites "help print" into the same state as "print --help", so the block below serves both.
    // Plain "help" leaves the command empty, which selects the general text.
    if (o.command == "help") {
        if (o.args.size() > 1) return usage("usage: lpsdk help [COMMAND]");
        help = true;
        o.command = o.args.empty() ? "" : o.args[0];
        o.args.clear();
    }
    // Comes before the argument checks, so that "print --help" works without an address or a file.
    if (help) {
        if (o.command.empty()) {
            // The order matters: the first text ends with the "Options:" heading, the language
            // line is the first option under it, and the remaining options and the exit codes
            // follow.
            std::fputs(kHelp, stdout);
            std::fputs(languageHelp().c_str(), stdout);
            std::fputs(lpsdk_tools::withResolutions(kHelpAfterLanguages).c_str(), stdout);
        } else if (const Command* c = findCommand(o.command)) {
            commandHelp(*c);
        } else {
            return usage("unknown command \"" + o.command + "\"");
        }
        return finishOutput(kExitOk);
    }
    if (o.command.empty()) return usage("no command given");
    const Command* c = findCommand(o.command);
    if (c == nullptr) return usage("unknown command \"" + o.command + "\"");
    // The cast keeps the comparison between signed numbers, since args in the table is an int.
    if (static_cast<int>(o.args.size()) != c->args)
        return usage(std::string("usage: lpsdk ") + c->synopsis);
    // The argument count cannot express that an option is required, so preview is checked by name.
    // For ppd a missing -o is fine and means standard output.
    if (o.command == "preview" && o.output.empty())
        return usage("preview needs the picture to write: -o PNG");
    // The picture or PPD and the JSON object would be mixed in one stream, and a reader could use
    // neither.
    if (o.output == "-" && o.json)
        return usage("-o - and --json both want standard output: name a file with -o");
    // Set before the command runs, so that its first library calls are logged as well.
    if (o.verbose) lpsdk_SetLogLevel(LPSDK_LOG_DEBUG);
    return finishOutput(c->run(o));
}
