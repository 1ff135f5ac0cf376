#include "platform/diagnostics.h"

#include <cstdio>
#include <string>

namespace pos {

void logIgnored(std::string_view where, std::string_view what) {
    // One write per line, so lines of two threads never mix.
    std::string line = "pos: ignored in ";
    line.append(where).append(": ").append(what).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace pos
