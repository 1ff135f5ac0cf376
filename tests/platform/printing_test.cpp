// The printer layer against a real print server: a cupsd of the tests' own
// on a local socket, with a receipt queue (raw, the default) and an office
// queue (PDF pages), each sending to a listener on 127.0.0.1 that plays the
// printer.
#include "platform/printing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/cupsServer.h"

namespace pos {
namespace {

using namespace std::chrono_literals;
using test::CupsServer;
using test::PrinterPort;

constexpr auto kJobLimit = 30s;      // a job reaches its printer in well under a second
constexpr auto kQuietTime = 1500ms;  // how long "nothing more arrives" is watched

// A one-page PDF with a correct cross-reference table.
std::string onePagePdf(const std::string& text) {
    std::string stream = "BT /F1 24 Tf 72 720 Td (" + text + ") Tj ET";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

int pagesIn(const std::string& pdf) {
    int pages = 0;
    for (std::size_t at = pdf.find("/Type"); at != std::string::npos;
         at = pdf.find("/Type", at + 1)) {
        std::size_t value = pdf.find_first_not_of(" \r\n", at + 5);
        if (pdf.compare(value, 5, "/Page") == 0 && pdf.compare(value, 6, "/Pages") != 0) ++pages;
    }
    return pages;
}

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class Printing : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<CupsServer>();
        if (!server_->running()) return;
        receiptPort_ = std::make_unique<PrinterPort>();
        officePort_ = std::make_unique<PrinterPort>();
        if (!receiptPort_->listening() || !officePort_->listening()) {
            setupFailure_ = "cannot listen on 127.0.0.1";
        } else if (!server_->addRawQueue("receipt", receiptPort_->port()) ||
                   !server_->addPdfQueue("office", officePort_->port()) ||
                   !server_->setDefault("receipt")) {
            setupFailure_ = "lpadmin failed:\n" + server_->commandOutput();
        }
    }
    static void TearDownTestSuite() {
        server_.reset();  // stops cupsd first, so no job is still on its way
        receiptPort_.reset();
        officePort_.reset();
    }

    void SetUp() override {
        if (!server_->running())
            GTEST_SKIP() << "no print server for this test: " << server_->problem();
        ASSERT_TRUE(setupFailure_.empty()) << setupFailure_ << "\n" << server_->log();
        receiptPort_->clear();
        officePort_->clear();
    }

    static std::unique_ptr<CupsServer> server_;
    static std::unique_ptr<PrinterPort> receiptPort_;
    static std::unique_ptr<PrinterPort> officePort_;
    static std::string setupFailure_;

    // The printer's environment variables are the test's own.
    ScopedEnv printer_{"PRINTER", nullptr};
    ScopedEnv lpdest_{"LPDEST", nullptr};
};

std::unique_ptr<CupsServer> Printing::server_;
std::unique_ptr<PrinterPort> Printing::receiptPort_;
std::unique_ptr<PrinterPort> Printing::officePort_;
std::string Printing::setupFailure_;

// A receipt as the renderer makes it: printer commands, a zero byte and text
// in the printer's code page must all arrive unchanged.
const std::string kReceipt = std::string("\x1b@\x1b\x61\x01", 5) + "\xd0\xa1\xc6\xb1" +
                             std::string("\n\x00\x1dV\x42\x00", 6) + "total 12.50\n";

TEST_F(Printing, RawJobOfTwoCopiesArrivesAsTheBytesTwiceOverOneConnection) {
    PrintResult r = printRaw(kReceipt, 2, "XS24061500001");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_GT(r.jobId, 0);
    EXPECT_EQ("receipt", r.printer);  // the server's default
    // The socket backend opens one connection for the job and sends the
    // document once per copy: the printer sees both copies back to back.
    auto jobs = receiptPort_->waitFor(1, kJobLimit);
    ASSERT_EQ(1u, jobs.size()) << server_->log();
    EXPECT_EQ(kReceipt + kReceipt, jobs[0]);
    std::this_thread::sleep_for(kQuietTime);
    EXPECT_EQ(1u, receiptPort_->received().size());
    EXPECT_TRUE(officePort_->received().empty());
}

TEST_F(Printing, ZeroCopiesSendsNothing) {
    PrintResult none = printRaw(kReceipt, 0, "no copy");
    ASSERT_TRUE(none.ok) << none.message;
    EXPECT_EQ(0, none.jobId);
    // A marker job behind it: when it has arrived, anything sent before it
    // would have arrived too.
    PrintResult marker = printRaw("marker\n", 1, "marker");
    ASSERT_TRUE(marker.ok) << marker.message;
    receiptPort_->waitFor(1, kJobLimit);
    std::this_thread::sleep_for(kQuietTime);
    EXPECT_EQ(std::vector<std::string>{"marker\n"}, receiptPort_->received()) << server_->log();
}

// The default printer comes first, so the place 0 a store keeps until the
// shop chooses is the printer jobs went to before there was a choice.
TEST_F(Printing, InstalledPrintersListTheQueuesTheDefaultFirst) {
    std::string problem;
    EXPECT_EQ((std::vector<std::string>{"receipt", "office"}), installedPrinters(&problem));
    EXPECT_EQ("", problem);
    ScopedEnv printer("PRINTER", "office");
    EXPECT_EQ((std::vector<std::string>{"office", "receipt"}), installedPrinters());
}

TEST_F(Printing, DefaultPrinterFollowsPrinterAndLpdest) {
    EXPECT_EQ("receipt", defaultPrinter());  // lpadmin -d
    {
        ScopedEnv printer("PRINTER", "office");
        EXPECT_EQ("office", defaultPrinter());
        ScopedEnv lpdest("LPDEST", "receipt");  // LPDEST comes first
        EXPECT_EQ("receipt", defaultPrinter());
    }
    {
        ScopedEnv printer("PRINTER", "nosuchprinter");
        std::string problem;
        EXPECT_EQ("", defaultPrinter(&problem));
        EXPECT_NE("", problem);
        PrintResult r = printRaw(kReceipt, 1, "receipt");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(PrintFailure::NoPrinter, r.failure);
        EXPECT_NE("", r.message);
    }
    EXPECT_EQ("receipt", defaultPrinter());
}

TEST_F(Printing, JobWithoutPrinterGoesWherePrinterPoints) {
    ScopedEnv printer("PRINTER", "office");
    PrintResult r = printPdf(onePagePdf("statement"), 1, "statement");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ("office", r.printer);
    auto jobs = officePort_->waitFor(1, kJobLimit);
    ASSERT_EQ(1u, jobs.size()) << server_->log();
    EXPECT_TRUE(receiptPort_->received().empty());
}

TEST_F(Printing, PdfJobArrivesAtThePageQueueAsAPdf) {
    PrintResult r = printPdf(onePagePdf("invoice 0042"), 1, "invoice 0042", "office");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_GT(r.jobId, 0);
    auto jobs = officePort_->waitFor(1, kJobLimit);
    ASSERT_EQ(1u, jobs.size()) << server_->log();
    const std::string& pdf = jobs[0];
    EXPECT_EQ("%PDF-", pdf.substr(0, 5));
    EXPECT_NE(std::string::npos, pdf.rfind("%%EOF"));
    EXPECT_EQ(1, pagesIn(pdf));
    EXPECT_TRUE(receiptPort_->received().empty());
}

TEST_F(Printing, PdfOfTwoCopiesArrivesAsOneDocumentWithThePagesTwice) {
    PrintResult r = printPdf(onePagePdf("invoice 0043"), 2, "invoice 0043", "office");
    ASSERT_TRUE(r.ok) << r.message;
    // The page queue makes the copies itself (the PDF filter repeats the
    // pages), so a printer that knows nothing of copies still prints two.
    officePort_->waitFor(1, kJobLimit);
    std::this_thread::sleep_for(kQuietTime);
    auto jobs = officePort_->received();
    ASSERT_EQ(1u, jobs.size()) << server_->log();
    EXPECT_EQ("%PDF-", jobs[0].substr(0, 5));
    EXPECT_EQ(2, pagesIn(jobs[0]));
}

TEST_F(Printing, PdfFileIsPrintedFromDisk) {
    auto file =
        std::filesystem::temp_directory_path() / ("pos-print-" + std::to_string(getpid()) + ".pdf");
    std::ofstream(file, std::ios::binary) << onePagePdf("from disk");
    PrintResult r = printPdfFile(file, 1, "from disk", "office");
    std::filesystem::remove(file);
    ASSERT_TRUE(r.ok) << r.message;
    auto jobs = officePort_->waitFor(1, kJobLimit);
    ASSERT_EQ(1u, jobs.size()) << server_->log();
    EXPECT_EQ("%PDF-", jobs[0].substr(0, 5));
}

TEST_F(Printing, RefusalsSayWhyAndSendNothing) {
    PrintResult unknown = printRaw(kReceipt, 1, "receipt", "nosuchprinter");
    EXPECT_FALSE(unknown.ok);
    EXPECT_NE(std::string::npos, unknown.message.find("nosuchprinter")) << unknown.message;
    EXPECT_EQ(PrintFailure::NoPrinter, unknown.failure);
    EXPECT_NE(std::string::npos, unknown.message.find("没有找到打印机")) << unknown.message;

    PrintResult negative = printRaw(kReceipt, -1, "receipt");
    EXPECT_FALSE(negative.ok);
    EXPECT_NE("", negative.message);

    PrintResult empty = printRaw("", 1, "receipt");
    EXPECT_FALSE(empty.ok);
    EXPECT_NE("", empty.message);

    PrintResult notPdf = printPdf(kReceipt, 1, "receipt", "office");
    EXPECT_FALSE(notPdf.ok);
    EXPECT_NE("", notPdf.message);

    PrintResult missing = printPdfFile("/nonexistent/statement.pdf", 1, "statement", "office");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(std::string::npos, missing.message.find("/nonexistent/statement.pdf"));

    std::this_thread::sleep_for(kQuietTime);
    EXPECT_TRUE(receiptPort_->received().empty());
    EXPECT_TRUE(officePort_->received().empty());
}

// Without a print server the calls come back at once with a message. (The
// print library reads CUPS_SERVER once per thread, hence the thread.)
TEST(PrintingWithoutServer, FailsQuicklyWithAMessage) {
    auto missing = std::filesystem::temp_directory_path() / "pos-no-cups" / "cups.sock";
    ScopedEnv server("CUPS_SERVER", missing.c_str());
    PrintResult r;
    std::vector<std::string> names;
    std::string listProblem;
    auto started = std::chrono::steady_clock::now();
    std::thread([&] {
        r = printRaw(kReceipt, 1, "receipt", "receipt");
        names = installedPrinters(&listProblem);
    }).join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    // In plain words, not the system's error text.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(PrintFailure::NoPrintService, r.failure);
    EXPECT_NE(std::string::npos, r.message.find("没有找到打印服务")) << r.message;
    EXPECT_EQ(std::string::npos, r.message.find("No such file")) << r.message;
    EXPECT_EQ(std::string::npos, r.message.find(missing.string())) << r.message;
    EXPECT_TRUE(names.empty());
    EXPECT_NE("", listProblem);
}

}  // namespace
}  // namespace pos
