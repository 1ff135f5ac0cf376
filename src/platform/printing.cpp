#include "platform/printing.h"

#include <cups/cups.h>
#include <sys/socket.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace pos {
namespace {

// The print server is local: connecting takes milliseconds, and a server that
// does not answer within these bounds is treated as not there, so the till
// never hangs on a printer.
constexpr int kConnectMilliseconds = 3000;
constexpr double kReplySeconds = 10.0;
constexpr std::size_t kChunk = 64 * 1024;

constexpr const char* kNoPrintService = "没有找到打印服务，请检查本机的打印服务是否已启动。";
constexpr const char* kNoDefaultPrinter = "没有找到打印机，请在系统中安装打印机并设为默认打印机。";

std::string lastCupsError() {
    const char* text = cupsLastErrorString();
    return text && *text ? text : ippErrorString(cupsLastError());
}

// One connection to the print server, closed when it goes out of scope.
class Connection {
  public:
    Connection() {
        http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             kConnectMilliseconds, nullptr);
        if (http_) {
            httpSetTimeout(http_, kReplySeconds, nullptr, nullptr);
        } else {
            // The system's reason ("No such file or directory", "Bad file
            // descriptor") says nothing to a cashier; the fact does.
            problem_ = kNoPrintService;
        }
    }
    ~Connection() {
        if (http_) httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* http() const { return http_; }
    const std::string& problem() const { return problem_; }

  private:
    http_t* http_ = nullptr;
    std::string problem_;
};

void tell(std::string* problem, const std::string& text) {
    if (problem) *problem = text;
}

PrintResult refused(std::string printer, std::string message,
                    PrintFailure failure = PrintFailure::Invalid) {
    PrintResult r;
    r.failure = failure;
    r.printer = std::move(printer);
    r.message = std::move(message);
    return r;
}

bool isSuccess(ipp_status_t status) { return status <= IPP_STATUS_OK_CONFLICTING; }

// One job of one document: create the job, stream the bytes, close the
// document. A job that was created but could not be completed is cancelled,
// so a half-sent receipt never prints later by surprise.
PrintResult submit(std::string_view bytes, int copies, const std::string& title,
                   const std::string& printer, const char* format) {
    if (copies < 0) return refused(printer, "打印份数不能为负数：" + std::to_string(copies));
    if (copies == 0) {  // the shop prints no copy of this document: nothing to ask or send
        PrintResult r;
        r.ok = true;
        r.printer = printer;
        return r;
    }
    if (bytes.empty()) return refused(printer, "没有要打印的内容：" + title);

    Connection connection;
    if (!connection.http())
        return refused(printer, connection.problem(), PrintFailure::NoPrintService);

    std::string target = printer;
    if (target.empty()) {
        std::string problem;
        target = defaultPrinter(&problem);
        if (target.empty()) return refused(printer, problem, PrintFailure::NoPrinter);
    }

    cups_option_t* options = nullptr;
    int optionCount = cupsAddOption("copies", std::to_string(copies).c_str(), 0, &options);
    int job = cupsCreateJob(connection.http(), target.c_str(), title.c_str(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job <= 0) {
        const std::string reason = lastCupsError();
        // The server's answer for a queue it does not have is a system error
        // text; asking whether the queue exists gives the plain reason.
        cups_dest_t* dest = cupsGetNamedDest(connection.http(), target.c_str(), nullptr);
        if (dest) cupsFreeDests(1, dest);
        if (!dest)
            return refused(target, "没有找到打印机 " + target + "，请检查打印机是否已安装。",
                           PrintFailure::NoPrinter);
        return refused(target, "打印机 " + target + " 不接受打印任务：" + reason,
                       PrintFailure::Refused);
    }

    std::string failure;
    if (cupsStartDocument(connection.http(), target.c_str(), job, title.c_str(), format, 1) !=
        HTTP_STATUS_CONTINUE) {
        failure = lastCupsError();
    } else {
        for (std::size_t at = 0; at < bytes.size() && failure.empty(); at += kChunk) {
            std::size_t n = std::min(kChunk, bytes.size() - at);
            if (cupsWriteRequestData(connection.http(), bytes.data() + at, n) !=
                HTTP_STATUS_CONTINUE) {
                failure = lastCupsError();
            }
        }
        ipp_status_t finished = cupsFinishDocument(connection.http(), target.c_str());
        if (failure.empty() && !isSuccess(finished)) failure = lastCupsError();
    }
    if (!failure.empty()) {
        Connection again;  // the first connection may be mid-request
        if (again.http()) cupsCancelJob2(again.http(), target.c_str(), job, 0);
        return refused(target, "发送到打印机 " + target + " 失败：" + failure,
                       PrintFailure::Refused);
    }

    PrintResult r;
    r.ok = true;
    r.jobId = job;
    r.printer = target;
    return r;
}

}  // namespace

std::string defaultPrinter(std::string* problem) {
    Connection connection;
    if (!connection.http()) {
        tell(problem, connection.problem());
        return {};
    }
    cups_dest_t* dest = cupsGetNamedDest(connection.http(), nullptr, nullptr);
    if (!dest) {
        tell(problem, kNoDefaultPrinter);
        return {};
    }
    std::string name = dest->name;
    cupsFreeDests(1, dest);
    return name;
}

std::vector<std::string> installedPrinters(std::string* problem) {
    std::vector<std::string> names;
    Connection connection;
    if (!connection.http()) {
        tell(problem, connection.problem());
        return names;
    }
    // The server's own list, asked directly: no discovery of printers on the
    // network, which could take seconds.
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    ipp_t* response = cupsDoRequest(connection.http(), request, "/");
    ipp_status_t status = cupsLastError();
    if (response && isSuccess(status)) {
        for (ipp_attribute_t* a = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); a;
             a = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME)) {
            if (const char* name = ippGetString(a, 0, nullptr)) names.emplace_back(name);
        }
    } else if (status != IPP_STATUS_ERROR_NOT_FOUND) {  // "not found": no printer installed
        tell(problem, "无法读取打印机列表：" + lastCupsError());
    }
    ippDelete(response);
    // The default printer first, the others by name: place 0, which a store
    // that never chose a printer keeps, is the printer jobs went to before.
    std::sort(names.begin(), names.end());
    const std::string first = defaultPrinter();
    auto at = std::find(names.begin(), names.end(), first);
    if (at != names.end()) std::rotate(names.begin(), at, at + 1);
    return names;
}

PrintResult printRaw(std::string_view bytes, int copies, const std::string& title,
                     const std::string& printer) {
    return submit(bytes, copies, title, printer, CUPS_FORMAT_RAW);
}

PrintResult printPdf(std::string_view pdfBytes, int copies, const std::string& title,
                     const std::string& printer) {
    // A PDF may have a few bytes before its header, but not many.
    if (!pdfBytes.empty() && pdfBytes.substr(0, 1024).find("%PDF-") == std::string_view::npos)
        return refused(printer, "不是 PDF 文档：" + title);
    return submit(pdfBytes, copies, title, printer, CUPS_FORMAT_PDF);
}

PrintResult printPdfFile(const std::filesystem::path& pdfFile, int copies, const std::string& title,
                         const std::string& printer) {
    std::ifstream in(pdfFile, std::ios::binary);
    if (!in) return refused(printer, "无法读取文件：" + pdfFile.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return refused(printer, "无法读取文件：" + pdfFile.string());
    return printPdf(bytes, copies, title, printer);
}

}  // namespace pos
