/*
 * Gives ColumnSet its case-blind lookup by name and StoreBackend its plain goods condition. The
 * hash and the equality fold only ASCII A–Z, so "G_Name" and "g_name" land in one bucket and
 * compare equal, while bytes of other scripts must match exactly. Both are transparent, so indexOf
 * can look up a string_view.
 */
#include "database/storeBackend.h"

#include "database/sqlText.h"

namespace pos {

namespace {
char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
}  // namespace

size_t ColumnSet::FoldedHash::operator()(std::string_view s) const {
    size_t h = 14695981039346656037ull;  // FNV-1a over the folded bytes
    for (char c : s) {
        h ^= static_cast<unsigned char>(fold(c));
        h *= 1099511628211ull;
    }
    return h;
}

bool ColumnSet::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

ColumnSet::ColumnSet(std::vector<std::string> names) : names_(std::move(names)) {
    index_.reserve(names_.size());
    // emplace keeps the first of two columns with one name (select a.*, b.id).
    for (int i = 0; i < size(); ++i) index_.emplace(names_[static_cast<size_t>(i)], i);
}

int ColumnSet::indexOf(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? -1 : it->second;
}

std::string StoreBackend::goodsContaining(const std::string& alias, std::string_view fragment) {
    // With alias "g" the result is "(g.g_sn like P or g.g_name like P or g.g_jm like P or g.g_sptm
    // like P)", where P is the escaped fragment wrapped in % and quoted.
    const std::string like = sqlQuote("%" + likeLiteral(fragment) + "%");
    std::string r;
    for (const char* column : {"g_sn", "g_name", "g_jm", "g_sptm"})
        r += (r.empty() ? "(" : " or ") + alias + "." + column + " like " + like;
    return r + ")";
}

}  // namespace pos
