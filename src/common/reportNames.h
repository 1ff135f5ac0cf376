#pragma once
// The names a template may print: the variables each document sets and the
// fields of its data sets. The one list of them; docs/report-templates.md
// describes every one, and a template check reports any other [name].
#include <string>
#include <string_view>
#include <vector>

namespace pos {

struct ReportName {
    const char* name;
    const char* documents;  // where it is set: "receipt", "slip", "lines", …
};

// Every known name, variables and data set fields alike.
const std::vector<ReportName>& reportNames();

// A known name (case-insensitive, as the renderer looks names up); also the
// computed ones: row, now, today.
bool isKnownReportName(std::string_view name);

}  // namespace pos
