#pragma once
// What is wrong with a template, said plainly for the shop that edits it: the
// warnings of reading it (unknown commands, @if blocks not closed), [names]
// no document sets, and columns wider than the paper.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/reportTemplate.h"

namespace pos {

// The warnings of `t` printed at `width` cells. A [name] is known when
// `known` says so (by default: a name of reportNames()).
std::vector<std::string> checkReportTemplate(
    const ReportTemplate& t, int width,
    const std::function<bool(std::string_view)>& known = nullptr);

}  // namespace pos
