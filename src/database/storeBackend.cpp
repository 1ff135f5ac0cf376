#include "database/storeBackend.h"

#include "database/sqlText.h"

namespace pos {

std::string StoreBackend::goodsContaining(const std::string& alias, std::string_view fragment) {
    const std::string like = sqlQuote("%" + likeLiteral(fragment) + "%");
    std::string r;
    for (const char* column : {"g_sn", "g_name", "g_jm", "g_sptm"})
        r += (r.empty() ? "(" : " or ") + alias + "." + column + " like " + like;
    return r + ")";
}

}  // namespace pos
