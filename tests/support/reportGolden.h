#pragma once
// Golden cases of rendered documents: tests/data/report/<case>/ holds the
// input (input.txt: the template, the paper width, the variables and the data
// sets as the test sets them) and the expected output (expected.txt, and
// expected.escpos when the input asks for it). REPORT_GOLDEN_UPDATE=1 rewrites
// the expected files (and the inputs the test makes) instead of comparing.
//
// input.txt, one item a line:
//   template posxp          the template's base name in report/ (a case that
//                           tries the commands themselves brings its own
//                           template.rpt, and its pictures, in its folder)
//   width 48                cells
//   escpos                  also compare the ESC/POS bytes
//   var name=value
//   dataset frxDBDataset1   then a line of tab-separated column names, a line
//   ...                     per row (tab-separated values) and "end"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "common/reportRenderer.h"

namespace pos::test {

inline const std::filesystem::path kReportGoldenDir = "data/report";
inline const std::string kTemplateDir = "../report/";  // tests run in tests/

inline bool updatingGoldens() {
    const char* v = std::getenv("REPORT_GOLDEN_UPDATE");
    return v && std::string(v) == "1";
}

inline std::string readGolden(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeGolden(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

struct ReportCase {
    std::string templateName;
    int width = 48;
    bool escpos = false;
    std::map<std::string, std::string> variables;
    std::map<std::string, ReportTable> dataSets;
};

inline std::string tabJoin(const std::vector<std::string>& cells) {
    std::string s;
    for (std::size_t i = 0; i < cells.size(); ++i) s += (i ? "\t" : "") + cells[i];
    return s;
}

inline std::vector<std::string> tabSplit(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos) return cells;
        start = tab + 1;
    }
}

// The template a case renders: its own when its folder has one.
inline std::string caseTemplate(const std::filesystem::path& dir, const ReportCase& c) {
    if (std::filesystem::exists(dir / "template.rpt")) return (dir / "template.rpt").string();
    return kTemplateDir + c.templateName + ".rpt";
}

inline std::string formatCase(const ReportCase& c) {
    std::string s = "template " + c.templateName + "\nwidth " + std::to_string(c.width) + "\n";
    if (c.escpos) s += "escpos\n";
    for (const auto& [name, value] : c.variables) s += "var " + name + "=" + value + "\n";
    for (const auto& [name, table] : c.dataSets) {
        s += "dataset " + name + "\n" + tabJoin(table.columns) + "\n";
        for (const auto& row : table.rows) s += tabJoin(row) + "\n";
        s += "end\n";
    }
    return s;
}

inline ReportCase parseCase(const std::string& text) {
    ReportCase c;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("template ", 0) == 0) c.templateName = line.substr(9);
        if (line.rfind("width ", 0) == 0) c.width = std::stoi(line.substr(6));
        if (line == "escpos") c.escpos = true;
        if (line.rfind("var ", 0) == 0) {
            const std::size_t eq = line.find('=');
            c.variables[line.substr(4, eq - 4)] = line.substr(eq + 1);
        }
        if (line.rfind("dataset ", 0) == 0) {
            ReportTable& t = c.dataSets[line.substr(8)];
            std::getline(in, line);
            t.columns = tabSplit(line);
            while (std::getline(in, line) && line != "end") t.rows.push_back(tabSplit(line));
        }
    }
    return c;
}

}  // namespace pos::test
