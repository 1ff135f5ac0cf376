#pragma once
// Diagnostics for the people who look after the terminal: an error that the
// program deliberately goes past is written to the standard error stream, so
// it is not lost. The operation log (jxc_log) cannot take these lines: the
// store itself may be what failed.
#include <string_view>

namespace pos {

// Writes one line "pos: ignored in <where>: <what>" to the standard error.
void logIgnored(std::string_view where, std::string_view what);

}  // namespace pos
