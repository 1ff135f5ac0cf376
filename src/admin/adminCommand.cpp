/*
 * Runs the store's support commands: runAdminCommand picks one by its first word and the exact
 * number of arguments, writes to the given streams and returns a process exit code. The init, demo
 * and bigstore commands hand over to the store builders, and bigstore then opens the new file
 * through indexStore so that its goods search index exists before the command ends. The sql
 * command opens the store through the terminal's data module and prints a select as tab-separated
 * text. Exceptions from any branch become a message on err and exit code 1.
 */
#include "admin/adminCommand.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "admin/bigStore.h"
#include "common/reportLayout.h"
#include "common/reportRenderer.h"
#include "database/dataModule.h"
#include "database/sqliteBackend.h"
#include "database/storeFiles.h"

namespace pos {

namespace {

const char* kUsage =
    "usage:\n"
    "  pos-admin init FILE              create an empty store\n"
    "  pos-admin demo FILE              create a store with the demo data\n"
    "  pos-admin bigstore FILE [--goods N]\n"
    "                                   create a large store: the demo data, N goods\n"
    "                                   (default 100000), 2N batches, 10N posted sale lines\n"
    "  pos-admin index FILE             build the goods search index of a store made\n"
    "                                   without it (the terminal builds it when it opens one)\n"
    "  pos-admin sql FILE \"STATEMENT\"   run one statement on a store\n"
    "  pos-admin report check FILE [--width 32|48]\n"
    "                                   list what is wrong with a receipt template\n"
    "                                   (default width: 32 for a name ending in 58, else 48)\n";

// pos-admin report check FILE [--width N]: the template's warnings, one a
// line; exit 1 when there are any, 2 when the file cannot be read.
int checkTemplate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Only called with three or five arguments, so args[2] is the file and a fifth argument means
    // a width was given.
    const std::string& file = args[2];
    // The width comes from the file name: "receipt58.xml" has the stem "receipt58" and gets the 58
    // mm width, while any other name gets the 80 mm one.
    int width =
        std::filesystem::path(file).stem().string().ends_with("58") ? kCells58mm : kCells80mm;
    // With five arguments, the fourth must be --width and the fifth exactly 32 or 48, so stoi only
    // ever sees one of those two numbers.
    if (args.size() == 5) {
        if (args[3] != "--width" || (args[4] != "32" && args[4] != "48")) {
            err << "the width must be --width 32 (58 mm paper) or --width 48 (80 mm)\n" << kUsage;
            return 2;
        }
        width = std::stoi(args[4]);
    }
    // Rendered without values: the template's own warnings, and its pictures
    // looked for beside it and the barcodes it writes out tried.
    ReportRenderer report;
    if (!report.load(file)) {
        err << "cannot read " << file << "\n";
        return 2;
    }
    const std::vector<std::string> warnings = report.render(width).warnings;
    for (const std::string& w : warnings) out << file << ": " << w << "\n";
    if (warnings.empty()) {
        out << file << ": no problems found (" << width << " cells)\n";
        return 0;
    }
    out << file << ": " << warnings.size() << (warnings.size() == 1 ? " problem" : " problems")
        << " found (" << width << " cells)\n";
    return 1;
}

// Decides whether sql prints rows. Leading blanks and opening brackets are skipped, then the first
// run of letters is lowercased and compared. "  (SELECT 1)" counts as a select, while "with t as
// (select 1) select * from t" reads as "with" and goes to execSql.
bool isSelect(const std::string& statement) {
    size_t i = 0;
    while (i < statement.size() &&
           (std::isspace(static_cast<unsigned char>(statement[i])) || statement[i] == '('))
        ++i;
    std::string word;
    while (i < statement.size() && std::isalpha(static_cast<unsigned char>(statement[i])))
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(statement[i++])));
    return word == "select";
}

// A number of goods: digits only, within the generator's range.
bool parseGoods(const std::string& text, int& goods) {
    // At most seven digits keeps stoi within int. Leading zeros are accepted ("007" is 7) and 0 is
    // refused. Counts above kBigStoreMaxGoods pass here and are refused by createBigStore, whose
    // exception the command turns into exit code 1.
    if (text.empty() || text.size() > 7) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    goods = std::stoi(text);
    return goods >= 1;
}

// Values print in the terminal's text form; tabs and line breaks inside a value
// would break the layout, so they print as blanks.
std::string field(const std::string& v) {
    std::string r = v;
    for (char& c : r)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return r;
}

// Opens the store, which brings its goods search index up to date (building it
// when the store has none); true when the index can answer.
bool indexStore(const std::string& path, const Clock& clock, std::ostream& out) {
    // The timer covers opening the file, which is where the index is built or brought up to date.
    const auto t0 = std::chrono::steady_clock::now();
    TF_DataModule dm(clock, std::filesystem::path(path).parent_path().string());
    dm.openPath(path);
    // A backend other than SQLite counts as not ready.
    auto* sqlite = dynamic_cast<SqliteBackend*>(&dm.backend());
    const bool ready = sqlite && sqlite->goodsSearchReady();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    char took[32];
    std::snprintf(took, sizeof took, "%.1f", seconds);
    if (ready)
        out << "goods search index of " << path << " ready (" << took << " s)\n";
    else
        out << "the goods search index of " << path << " could not be built\n";
    return ready;
}

}  // namespace

int runAdminCommand(const std::vector<std::string>& args, const Clock& clock, std::ostream& out,
                    std::ostream& err) {
    try {
        if (args.size() == 2 && args[0] == "init") {
            createEmptyStore(args[1]);
            out << "created empty store " << args[1] << "\n";
            return 0;
        }
        if (args.size() == 2 && args[0] == "demo") {
            createDemoStore(args[1], clock);
            out << "created demo store " << args[1] << "\n";
            return 0;
        }
        if ((args.size() == 2 || args.size() == 4) && args[0] == "bigstore") {
            int goods = kBigStoreGoods;
            if (args.size() == 4 && (args[2] != "--goods" || !parseGoods(args[3], goods))) {
                err << "the number of goods must be a whole number from 1 to " << kBigStoreMaxGoods
                    << "\n"
                    << kUsage;
                return 2;
            }
            createBigStore(args[1], clock, goods);
            // Batch and line counts are computed in long long, so ten times the goods cannot
            // overflow int.
            out << "created big store " << args[1] << " with " << goods << " goods, " << 2LL * goods
                << " batches and " << 10LL * goods << " posted sale lines\n";
            // After generation the store is opened again for its search index. The exit code is 1
            // when the index cannot be built, though the generated file is left in place.
            return indexStore(args[1], clock, out) ? 0 : 1;
        }
        if (args.size() == 2 && args[0] == "index") return indexStore(args[1], clock, out) ? 0 : 1;
        if (args.size() == 3 && args[0] == "sql") {
            TF_DataModule dm(clock, std::filesystem::path(args[1]).parent_path().string());
            dm.openPath(args[1]);
            // A select prints a header row of column names, then one tab-separated row per result,
            // every value passed through field.
            if (isSelect(args[2])) {
                Query& q = dm.QuerySelect;
                dm.openSelect(args[2]);
                const auto& cols = q.columns();
                for (size_t i = 0; i < cols.size(); ++i) out << (i ? "\t" : "") << field(cols[i]);
                out << "\n";
                for (q.first(); !q.eof(); q.next()) {
                    for (size_t i = 0; i < cols.size(); ++i)
                        out << (i ? "\t" : "") << field(q.value(static_cast<int>(i)).asText());
                    out << "\n";
                }
                q.close();
            } else {
                // Any other statement prints what execSql returns, on one line.
                out << dm.execSql(args[2]) << "\n";
            }
            return 0;
        }
        if ((args.size() == 3 || args.size() == 5) && args[0] == "report" && args[1] == "check")
            return checkTemplate(args, out, err);
        // Any other combination of word and argument count, including a known command with the
        // wrong number of arguments, prints the usage and exits with 2.
        err << kUsage;
        return 2;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

}  // namespace pos
