/*
 * Turns a decimal amount text into Chinese capital money words: the text is reduced to a digit
 * string ending in two fen digits, which is then walked left to right, each nonzero digit getting
 * its capital and the unit of its position.
 */
#include "common/amountInCapitals.h"

#include <cmath>
#include <string_view>

#include "database/value.h"

namespace pos {
namespace {

// Longest digit string read, fen digits included.
constexpr std::size_t kMaxPositions = 30;

std::string capitalDigit(char c) {
    static const char* const digits[] = {"零", "壹", "贰", "叁", "肆",
                                         "伍", "陆", "柒", "捌", "玖"};
    if (c >= '0' && c <= '9') return digits[c - '0'];
    return {};
}

// The unit of digit position p counted from the right (1 = fen, 2 = jiao,
// 3 = yuan, 4 = ten yuan, …); 元 itself is appended by the walk.
std::string capitalUnit(std::size_t p) {
    switch (p) {
        case 1:
            return "分";
        case 2:
            return "角";
        case 3:
            return {};
        case 7:
            return "万";
        case 11:
            return "亿";
        case 15:
            return "万亿";
        case 19:
            return "亿亿";
        case 23:
            return "万亿亿";
        case 27:
            return "亿亿亿";
        default:
            break;
    }
    switch (p % 4) {
        case 0:
            return "拾";
        case 1:
            return "佰";
        case 2:
            return "仟";
        default:
            return {};
    }
}

// The whole-yuan digits followed by exactly two fen digits.
std::string fenDigits(std::string s) {
    const std::size_t length = s.size();
    double x = 0;
    if (!parseNumber(s, x)) x = 0;
    // Short amounts under one yuan go straight to fen: ".25" gives 25 and "0.5" gives 50, with no
    // leading zeros.
    if (length < 4 && x < 1) return std::to_string(static_cast<long long>(std::llround(x * 100)));
    const std::size_t zeros = s.find_first_not_of('0');
    s.erase(0, zeros == std::string::npos ? s.size() : zeros);
    const std::size_t k = s.find('.');
    if (k == std::string::npos) return s + "00";
    // After the leading zeros go, "0.05" is ".05" and yields "05".
    if (k == 0) return s.substr(1, 2);
    if (k + 2 == s.size()) return s.substr(0, k) + s.substr(k + 1) + "0";
    if (k + 1 == s.size()) return s.substr(0, k) + "00";
    return s.substr(0, k) + s.substr(k + 1, 2);
}

}  // namespace

std::string amountInCapitals(const std::string& text) {
    std::string sign;
    std::string s = text;
    if (!s.empty() && s[0] == '-') {
        sign = "负";
        s.erase(0, 1);
    }
    for (char c : s)
        if (c != '.' && (c < '0' || c > '9')) return {};

    const std::string f = fenDigits(s);
    if (f.size() > kMaxPositions) return {};

    std::string out;
    bool zeroPending = false;
    bool sectionHasDigit = true;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const std::size_t p = f.size() - i;
        // Positions 7, 11, 15 … end a four-digit group and carry 万, 亿 and so on; for 100000 (f =
        // 10000000) the 1 at position 8 sets sectionHasDigit, so the zero at position 7 still
        // writes 万, giving 壹拾万元整.
        const bool section = p > 4 && (p + 1) % 4 == 0;
        if (f[i] != '0') {
            if (zeroPending) out += "零";
            out += capitalDigit(f[i]) + capitalUnit(p);
            zeroPending = false;
            sectionHasDigit = !section;
        } else {
            zeroPending = true;
            if (section && sectionHasDigit) {
                out += capitalUnit(p);
                zeroPending = false;
                sectionHasDigit = false;
            }
        }
        if (p == 3) {
            out += "元";
            // Clearing the pending zero at 元 keeps 10.05 (f = 1005) as 壹拾元零伍分 rather than putting
            // a 零 before 元.
            zeroPending = false;
        }
    }
    if (f.size() >= 2 && std::string_view(f).substr(f.size() - 2) == "00") out += "整";
    std::string result = sign + out;
    // An all-zero amount writes nothing or only 整: "0.00" gives f = "00" and out = 整, and both
    // cases become 零元整.
    if (result.empty() || result == "整") result = "零元整";
    return result;
}

}  // namespace pos
