#pragma once
// The terminal's printers, through the local print system (CUPS): which
// printer is the default, which printers are installed, and jobs of ready
// bytes. A receipt printer takes the renderer's bytes unchanged (a raw job);
// an office printer takes a PDF as a page job, which the print system
// prepares for the device.
//
// Every call talks to the print server over its local socket (or the server
// named by CUPS_SERVER) with short timeouts and never throws: a failure comes
// back as a result with a message the cashier can read.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pos {

// Why a job did not print, as far as the cashier can act on it.
enum class PrintFailure {
    None,
    NoPrintService,  // the print server is not running or cannot be reached
    NoPrinter,       // no default printer, or the one named is not installed
    Refused,         // the printer or the server did not take the job
    Invalid,         // nothing to print, a negative count, not a PDF, an unreadable file
};

struct PrintResult {
    bool ok = false;
    PrintFailure failure = PrintFailure::None;
    int jobId = 0;        // the print system's job number; 0 when nothing was sent
    std::string printer;  // the printer the job went to (or was meant for)
    std::string message;  // empty when ok; what went wrong otherwise, in plain words

    explicit operator bool() const { return ok; }
};

// The printer jobs go to when none is named, as the print system decides it:
// LPDEST, then PRINTER (when it is not "lp"), then the user's lpoptions
// default, then the server's default (lpadmin -d). Empty when there is none
// or it cannot be reached; then `problem`, when given, says why.
std::string defaultPrinter(std::string* problem = nullptr);

// The names of the printers (queues and classes) installed on the print
// server, the default printer first and the others sorted by name; for the
// settings window's printer list, whose place the settings keep (pp_dyj). Empty when the
// server cannot be reached; then `problem`, when given, says why.
std::vector<std::string> installedPrinters(std::string* problem = nullptr);

// One raw job of `bytes` (what the device understands: ESC/POS, a label
// language ...) for `copies` copies, named `title`. Copies 0 prints nothing
// and succeeds without asking the print server; a negative count or an empty
// buffer is refused. An empty
// `printer` means the default printer.
PrintResult printRaw(std::string_view bytes, int copies, const std::string& title,
                     const std::string& printer = {});

// One page job of a PDF document held in memory, for `copies` copies.
PrintResult printPdf(std::string_view pdfBytes, int copies, const std::string& title,
                     const std::string& printer = {});

// The same for a PDF file; a file that cannot be read is refused before
// anything is sent.
PrintResult printPdfFile(const std::filesystem::path& pdfFile, int copies, const std::string& title,
                         const std::string& printer = {});

}  // namespace pos
