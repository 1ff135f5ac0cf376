/*
 * Translates statements written in the Jet SQL dialect into SQL that SQLite runs. In select,
 * insert, update and delete statements, shapeOf lexes the text and replaces string and number
 * literals with numbered parameters ?1, ?2 …, whose values it collects. Statements that differ
 * only in their literals therefore share one key and one translation. translate nests the tokens
 * into a tree by their parentheses and rewrites it in a fixed order: two-table update, like
 * markers, Expr names, top N, arithmetic. It then prints the tree back as text. The like markers
 * that rewriteLike expands are put in by shapeOf, so translate is meant for a shape's tokens.
 */
#include "database/jetDialect.h"

#include <algorithm>
#include <unordered_set>

#include "database/dbError.h"
#include "database/sqlText.h"

namespace pos::jet {

namespace {

using Kind = Token::Kind;

// Character classes of the statement text, ASCII only: the same whatever
// locale the process runs in, and no library call per character.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Blank is the space and the control characters from tab to carriage return (codes 9 to 13), so a
// statement may run over several lines.
bool isBlank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = lowerAscii(c);
    return r;
}

// Any byte from 0x80 up counts as part of a name, so a name written in UTF-8 lexes as one Word
// without being decoded.
bool isIdentStart(unsigned char c) { return isLetter(c) || c == '_' || c >= 0x80; }
bool isIdentChar(unsigned char c) {
    return isLetter(c) || isDigit(c) || c == '_' || c == '$' || c >= 0x80;
}

}  // namespace

std::vector<Token> lex(std::string_view sql) {
    std::vector<Token> out;
    out.reserve(sql.size() / 4 + 4);  // about one token in four characters of a statement
    size_t i = 0, n = sql.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(sql[i]);
        if (isBlank(c)) {
            ++i;
        } else if (c == '\'' || c == '"') {
            // Jet reads both quote characters as string delimiters; a doubled
            // delimiter stands for itself.
            char q = static_cast<char>(c);
            std::string v;
            ++i;
            bool closed = false;
            while (i < n) {
                // A doubled delimiter inside the literal adds one of it and goes on, so 'it''s'
                // gives the text it's; a single one ends the literal.
                if (sql[i] == q) {
                    if (i + 1 < n && sql[i + 1] == q) {
                        v += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                v += sql[i++];
            }
            // A literal still open at the end of the statement is refused rather than read to the
            // end.
            if (!closed) throw DbError("unterminated string literal in statement");
            out.push_back({Kind::String, std::move(v)});
        } else if (c == '[') {
            // The first ] ends the name; there is no way to write a ] inside one.
            size_t e = sql.find(']', i);
            if (e == std::string_view::npos) throw DbError("unterminated [name] in statement");
            out.push_back({Kind::QuotedIdent, std::string(sql.substr(i + 1, e - i - 1))});
            i = e + 1;
        } else if (c == '#') {
            // Jet date literal #yyyy-mm-dd#: dates are text in this store.
            size_t e = sql.find('#', i + 1);
            if (e == std::string_view::npos) throw DbError("unterminated #date# in statement");
            // The text between the signs becomes a String token, so shapeOf turns it into a text
            // parameter like any quoted literal.
            out.push_back({Kind::String, std::string(sql.substr(i + 1, e - i - 1))});
            i = e + 1;
        } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(sql[i + 1]))) {
            size_t b = i;
            while (i < n && isDigit(sql[i])) ++i;
            if (i < n && sql[i] == '.') {
                ++i;
                while (i < n && isDigit(sql[i])) ++i;
            }
            // The exponent is taken only when digits follow the e, with an optional sign between.
            // In 2ex the Number is 2, and ex lexes as a Word.
            if (i < n && (sql[i] == 'e' || sql[i] == 'E')) {
                size_t m = i + 1;
                if (m < n && (sql[m] == '+' || sql[m] == '-')) ++m;
                if (m < n && isDigit(sql[m])) {
                    i = m;
                    while (i < n && isDigit(sql[i])) ++i;
                }
            }
            out.push_back({Kind::Number, std::string(sql.substr(b, i - b))});
        } else if (isIdentStart(c)) {
            size_t b = i;
            while (i < n && isIdentChar(static_cast<unsigned char>(sql[i]))) ++i;
            out.push_back({Kind::Word, std::string(sql.substr(b, i - b))});
        } else if (c == '?') {
            // A ? together with the digits after it is one Param, so ?12 stays whole.
            size_t b = i++;
            while (i < n && isDigit(sql[i])) ++i;
            out.push_back({Kind::Param, std::string(sql.substr(b, i - b))});
        } else {
            // Only these pairs form one operator. Anything else, including ; , * and a single =,
            // is a one-character Op.
            static const char* two[] = {"<=", ">=", "<>", "!=", "==", "||"};
            std::string op(1, static_cast<char>(c));
            for (const char* t : two)
                if (sql.substr(i, 2) == t) op = t;
            i += op.size();
            out.push_back({Kind::Op, op});
        }
    }
    return out;
}

// The token is lower-cased character by character and compared with w as given, so w must be
// written in lower case. SELECT matches select, but no token ever matches Select.
bool isWord(const Token& t, std::string_view w) {
    if (t.kind != Kind::Word || t.text.size() != w.size()) return false;
    for (size_t i = 0; i < w.size(); ++i)
        if (lowerAscii(t.text[i]) != w[i]) return false;
    return true;
}

namespace {

bool isOp(const Token& t, std::string_view op) { return t.kind == Kind::Op && t.text == op; }

// The value of a literal token, which the caller then replaces by a parameter.
Value takeLiteral(Token& t) {
    if (t.kind == Kind::String) return Value::text(std::move(t.text));
    // Under 18 characters with no point or exponent, a number stays below the long long limit of
    // about 9.2e18, so std::stoll cannot overflow. Longer or fractional numbers, such as the
    // 18-digit 123456789012345678, become reals.
    bool integral = t.text.find_first_of(".eE") == std::string::npos && t.text.size() < 18;
    if (integral) return Value::integer(std::stoll(t.text));
    double d = 0;
    parseNumber(t.text, d);
    return Value::real(d);
}

// Words that end an operand: an additive chain never reaches across them.
const std::unordered_set<std::string>& keywords() {
    // mod is listed although parseTerm reads it as a multiplicative operator; as a keyword it is
    // never taken for an operand.
    static const std::unordered_set<std::string> k = {
        "select", "distinct", "distinctrow", "all",       "top",    "percent", "from",    "where",
        "group",  "by",       "having",      "order",     "asc",    "desc",    "as",      "on",
        "and",    "or",       "not",         "in",        "is",     "like",    "between", "join",
        "inner",  "left",     "right",       "outer",     "cross",  "union",   "insert",  "into",
        "values", "update",   "set",         "delete",    "exists", "case",    "when",    "then",
        "else",   "end",      "escape",      "limit",     "offset", "create",  "table",   "drop",
        "index",  "alter",    "over",        "partition", "glob",   "natural", "using",   "mod"};
    return k;
}

// The text is lower-cased before the lookup because the set holds lower-case words only.
bool isKeyword(const Token& t) { return t.kind == Kind::Word && keywords().count(lower(t.text)); }

// ---------------------------------------------------------------- tree --

struct Node {
    // A group keeps its members in kids and leaves tok unused; a leaf has no kids.
    bool group = false;  // a parenthesised list
    Token tok{Kind::Op, ""};
    std::vector<Node> kids;
};

using Level = std::vector<Node>;

Node leaf(Kind k, std::string text) { return Node{false, Token{k, std::move(text)}, {}}; }
Node word(std::string w) { return leaf(Kind::Word, std::move(w)); }
Node op(std::string o) { return leaf(Kind::Op, std::move(o)); }
Node group(Level kids) { return Node{true, Token{Kind::Op, ""}, std::move(kids)}; }

bool isWord(const Node& n, std::string_view w) { return !n.group && isWord(n.tok, w); }
bool isOp(const Node& n, std::string_view o) { return !n.group && isOp(n.tok, o); }

// Reads tokens from i up to the matching ) when nested, or up to the end at top level, turning
// each ( … ) into one group node. i is shared with the recursive calls, so on return it stands
// after the consumed ). Example: count(a,(b)) gives the Word count, then a group holding a, a
// comma and a group holding b.
Level buildLevel(const std::vector<Token>& toks, size_t& i, bool nested) {
    Level level;
    while (i < toks.size()) {
        const Token& t = toks[i];
        if (isOp(t, "(")) {
            ++i;
            level.push_back(group(buildLevel(toks, i, true)));
        } else if (isOp(t, ")")) {
            if (!nested) throw DbError("syntax error: unbalanced ')' in statement");
            ++i;
            return level;
        } else {
            level.push_back(Node{false, t, {}});
            ++i;
        }
    }
    // Reaching the end inside a group means a ( was never closed.
    if (nested) throw DbError("syntax error: missing ')' in statement");
    return level;
}

void emit(const Level& level, std::string& out);

// Strings and quoted names are quoted again with sqlQuote and sqlQuoteName, so text that lex took
// apart prints back as a valid literal or name.
void emitNode(const Node& n, std::string& out) {
    if (n.group) {
        out += '(';
        emit(n.kids, out);
        out += ')';
        return;
    }
    switch (n.tok.kind) {
        case Kind::String:
            out += sqlQuote(n.tok.text);
            break;
        case Kind::QuotedIdent:
            out += sqlQuoteName(n.tok.text);
            break;
        default:
            out += n.tok.text;
    }
}

void emit(const Level& level, std::string& out) {
    for (size_t i = 0; i < level.size(); ++i) {
        const Node& n = level[i];
        if (i > 0) {
            const Node& p = level[i - 1];
            // No space goes around a dot, before a comma, or between a non-keyword name and the
            // group after it. So count ( * ) prints as count(*), while in (1,2) prints as in (1,
            // 2).
            bool tight = isOp(n, ".") || isOp(p, ".") || isOp(n, ",") ||
                         (n.group && !p.group && (p.tok.kind == Kind::Word) && !isKeyword(p.tok));
            if (!tight) out += ' ';
        }
        emitNode(n, out);
    }
}

// ------------------------------------------------------------- operands --

bool isLiteralLike(const Node& n) {
    if (n.group) return true;
    switch (n.tok.kind) {
        case Kind::Number:
        case Kind::String:
        case Kind::Param:
        case Kind::QuotedIdent:
            return true;
        case Kind::Word:
            return !isKeyword(n.tok);
        case Kind::Op:
            return false;
    }
    return false;
}

// A primary: literal, parameter, (dotted) name, function call or parenthesised list.
size_t parsePrimary(const Level& L, size_t j) {
    if (j >= L.size() || !isLiteralLike(L[j])) return 0;
    const Node& n = L[j];
    if (n.group || n.tok.kind != Kind::Word) {
        // A quoted name may carry a dotted tail, as in [t].[c] or [t].*, but no call list; other
        // literals and groups end at once.
        if (!n.group && n.tok.kind == Kind::QuotedIdent) {
            ++j;
            while (j + 1 < L.size() && isOp(L[j], ".") &&
                   (isLiteralLike(L[j + 1]) || isOp(L[j + 1], "*")))
                j += 2;
            return j;
        }
        return j + 1;
    }
    ++j;
    // A name takes its dotted parts, as in a.b.c or a.*, and then a group right after it as a
    // call's argument list.
    while (j + 1 < L.size() && isOp(L[j], ".") && (isLiteralLike(L[j + 1]) || isOp(L[j + 1], "*")))
        j += 2;
    if (j < L.size() && L[j].group) ++j;  // function call
    return j;
}

// A multiplicative term with its unary signs; returns the index after it, 0 if none.
size_t parseTerm(const Level& L, size_t j) {
    // Leading signs belong to the term, so in - - a the term starts at the first sign.
    auto unary = [&](size_t k) {
        while (k < L.size() && (isOp(L[k], "-") || isOp(L[k], "+"))) ++k;
        return k;
    };
    size_t k = parsePrimary(L, unary(j));
    if (!k) return 0;
    // Every multiplicative operator, including \, ^ and the word mod, keeps its operands inside
    // one term, so a later + or - never splits them.
    while (k < L.size() && (isOp(L[k], "*") || isOp(L[k], "/") || isOp(L[k], "%") ||
                            isWord(L[k], "mod") || isOp(L[k], "\\") || isOp(L[k], "^"))) {
        size_t m = parsePrimary(L, unary(k + 1));
        // An operator with no operand after it fails the whole term; the caller then copies the
        // first node as it stands.
        if (!m) return 0;
        k = m;
    }
    return k;
}

Level slice(const Level& L, size_t b, size_t e) { return Level(L.begin() + b, L.begin() + e); }

// Rewrites `a + b` into jet_add(a, b) along every additive chain of the level,
// and `a / b` into `a * 1.0 / b` (Jet always divides as floating point).
void rewriteArithmetic(Level& L) {
    // Groups are rewritten first, so a chain inside parentheses or inside a call's arguments is
    // done before its group is read here as one primary.
    for (Node& n : L)
        if (n.group) rewriteArithmetic(n.kids);

    Level out;
    size_t i = 0;
    while (i < L.size()) {
        size_t e = parseTerm(L, i);
        // Nodes that start no term, such as keywords, commas and comparison operators, are copied
        // one by one.
        if (!e) {
            out.push_back(L[i++]);
            continue;
        }
        Level acc = slice(L, i, e);
        size_t pos = e;
        while (pos < L.size() && (isOp(L[pos], "+") || isOp(L[pos], "-"))) {
            size_t te = parseTerm(L, pos + 1);
            // A + or - with no term after it ends the chain and is copied on the next pass.
            if (!te) break;
            Level term = slice(L, pos + 1, te);
            if (isOp(L[pos], "+")) {
                Level args = std::move(acc);
                args.push_back(op(","));
                args.insert(args.end(), term.begin(), term.end());
                acc = Level{word("jet_add"), group(std::move(args))};
            } else {
                acc.push_back(op("-"));
                acc.insert(acc.end(), term.begin(), term.end());
            }
            pos = te;
        }
        out.insert(out.end(), acc.begin(), acc.end());
        i = pos;
    }
    // Floating-point division.
    Level divided;
    // Each / gets * 1.0 before it, so a / b prints as a * 1.0 / b. Since * and / go left to right,
    // SQLite divides a real by b instead of truncating two integers.
    for (Node& n : out) {
        if (isOp(n, "/")) {
            divided.push_back(op("*"));
            divided.push_back(leaf(Kind::Number, "1.0"));
        }
        divided.push_back(std::move(n));
    }
    L = std::move(divided);
}

// ----------------------------------------------------------------- top N --

// Index of the first top-level word w at or after `from` and before `end`; npos if none.
size_t findWord(const Level& L, std::string_view w, size_t from, size_t end) {
    for (size_t i = from; i < end; ++i)
        if (isWord(L[i], w)) return i;
    return std::string::npos;
}

// A clause is found by its two words, order by or group by, side by side at this level.
size_t findClause(const Level& L, std::string_view first, size_t from, size_t end) {
    for (size_t i = from; i + 1 < end; ++i)
        if (isWord(L[i], first) && isWord(L[i + 1], "by")) return i;
    return std::string::npos;
}

// Commas inside groups are not seen, so f(a, b), c splits in two. An empty level yields one empty
// part.
std::vector<Level> splitCommas(const Level& L) {
    std::vector<Level> parts(1);
    for (const Node& n : L) {
        if (isOp(n, ","))
            parts.emplace_back();
        else
            parts.back().push_back(n);
    }
    return parts;
}

// True for id, id asc and id desc, and for a qualified t.id with or without a direction.
bool isIdRef(const Level& key) {
    Level k = key;
    if (!k.empty() && (isWord(k.back(), "asc") || isWord(k.back(), "desc"))) k.pop_back();
    if (k.size() == 1) return isWord(k[0], "id");
    return k.size() == 3 && isOp(k[1], ".") && isWord(k[2], "id");
}

// The FROM clause names exactly one table (with an optional alias).
bool singleTable(const Level& from) {
    if (from.empty() || from.size() > 3) return false;
    for (const Node& n : from) {
        if (n.group || (n.tok.kind != Kind::Word && n.tok.kind != Kind::QuotedIdent)) return false;
        if (isKeyword(n.tok) && !isWord(n, "as")) return false;
    }
    return true;
}

// Drops the qualifier of each dotted name, so a.g_sn desc becomes g_sn desc. The ranking over a
// distinct select reads the columns of the wrapped select, where the inner table aliases are not
// in scope.
Level stripQualifiers(const Level& L) {
    Level out;
    for (size_t i = 0; i < L.size(); ++i) {
        if (i + 2 < L.size() && !L[i].group && L[i].tok.kind == Kind::Word && isOp(L[i + 1], ".")) {
            ++i;  // skip qualifier and dot; the name follows
            continue;
        }
        out.push_back(L[i]);
    }
    return out;
}

// The name under which a single select expression can be read from a wrapping select.
bool outputName(const Level& expr, Node& name, bool& needsAlias) {
    needsAlias = false;
    if (expr.empty()) return false;
    if (expr.size() >= 2 && isWord(expr[expr.size() - 2], "as")) {
        name = expr.back();
        return true;
    }
    if (expr.size() == 1 && !expr[0].group && expr[0].tok.kind == Kind::Word &&
        !isKeyword(expr[0].tok)) {
        name = expr[0];
        return true;
    }
    if (expr.size() == 3 && isOp(expr[1], ".") && !expr[2].group &&
        expr[2].tok.kind == Kind::Word) {
        name = expr[2];
        return true;
    }
    if (isOp(expr.back(), "*")) return false;
    name = word("jet_v_");
    needsAlias = true;
    return true;
}

void rewriteTop(Level& L, bool topLevel, int& hidden);

// Inner groups go first with topLevel false, so only a top N in the outermost select can set
// hidden.
void rewriteTopIn(Level& L, bool topLevel, int& hidden) {
    for (Node& n : L)
        if (n.group) rewriteTopIn(n.kids, false, hidden);
    rewriteTop(L, topLevel, hidden);
}

// Jet's top N returns every row that ties with the N-th on the order keys, while SQLite's limit
// stops at N. The selects at this level are checked in turn; the first that has top N is
// rewritten, and then the function returns.
void rewriteTop(Level& L, bool topLevel, int& hidden) {
    for (size_t s = 0; s < L.size(); ++s) {
        if (!isWord(L[s], "select")) continue;
        size_t i = s + 1;
        bool distinct = false;
        if (i < L.size() && (isWord(L[i], "distinct") || isWord(L[i], "distinctrow"))) {
            // distinctrow is read as distinct.
            L[i] = word("distinct");
            distinct = true;
            ++i;
        } else if (i < L.size() && isWord(L[i], "all")) {
            ++i;
        }
        if (i >= L.size() || !isWord(L[i], "top")) continue;
        // The count must be a Number token; shapeOf leaves the number after top as a literal for
        // this.
        if (i + 1 >= L.size() || L[i + 1].group || L[i + 1].tok.kind != Kind::Number)
            throw DbError("syntax error: top needs a whole number");
        std::string n = L[i + 1].tok.text;
        if (i + 2 < L.size() && isWord(L[i + 2], "percent"))
            throw DbError("top … percent is not supported");
        // top N is taken out of the list, and n keeps the count's text for limit or for the rank
        // test.
        L.erase(L.begin() + i, L.begin() + i + 2);

        size_t end = findWord(L, "union", s, L.size());
        // The select reaches to the next union or to the end, trailing semicolons left out, so
        // anything inserted at end goes before them.
        if (end == std::string::npos) end = L.size();
        while (end > s && isOp(L[end - 1], ";")) --end;
        size_t from = findWord(L, "from", s, end);
        size_t order = findClause(L, "order", s, end);
        size_t groupBy = findClause(L, "group", s, end);
        size_t listEnd =
            from == std::string::npos ? (order == std::string::npos ? end : order) : from;

        // select top 5 * from t; becomes select * from t limit 5;
        auto limit = [&] { L.insert(L.begin() + end, {word("limit"), leaf(Kind::Number, n)}); };
        // Without order by there are no keys to tie on, so limit is the whole rewrite.
        if (order == std::string::npos) {
            limit();
            return;
        }
        Level keys = slice(L, order + 2, end);
        std::vector<Level> keyList = splitCommas(keys);
        if (!distinct && groupBy == std::string::npos && from != std::string::npos) {
            size_t fromEnd = order;
            for (const char* w : {"where", "group", "having"}) {
                size_t k = findWord(L, w, from, order);
                if (k != std::string::npos) fromEnd = std::min(fromEnd, k);
            }
            // Keys that include the id of a single table make each row distinct, so no row can tie
            // with the N-th. For example, select top 3 * from t order by t.id desc becomes … order
            // by t.id desc limit 3. Distinct and grouped rows lose that uniqueness, so they take
            // the ranking below.
            bool unique = std::any_of(keyList.begin(), keyList.end(), isIdRef);
            if (unique && singleTable(slice(L, from + 1, fromEnd))) {
                limit();  // the keys include the row id: no two rows tie
                return;
            }
        }

        // Every row that ties with the N-th on the keys.
        Level list = slice(L, i, listEnd);
        std::vector<Level> exprs = splitCommas(list);
        Node name;
        bool needsAlias = false;
        bool single = exprs.size() == 1 && outputName(exprs[0], name, needsAlias);

        // Example: select top 2 a, b from t order by a becomes select * from (select a, b, rank()
        // over (order by a) as jet_rank_ from t) where jet_rank_ <= 2 order by jet_rank_. rank()
        // gives tied rows the same number, so every tie of the second row passes.
        Level rank = {op(","), word("rank"), group({}), word("over")};
        Level inner;
        // A distinct select is ranked from outside: its rows, without the order by, become a
        // subquery, and the keys lose their qualifiers because only the subquery's columns are
        // visible there.
        if (distinct) {
            Level over = {word("order"), word("by")};
            Level stripped = stripQualifiers(keys);
            over.insert(over.end(), stripped.begin(), stripped.end());
            rank.push_back(group(over));
            Level original = slice(L, s, order);
            // A single unnamed expression gets as jet_v_ so the outer select can read it by that
            // name.
            if (single && needsAlias) {
                original.insert(original.begin() + static_cast<long>(listEnd - s),
                                {word("as"), word("jet_v_")});
            }
            inner = {word("select"), op("*")};
            inner.insert(inner.end(), rank.begin(), rank.end());
            inner.push_back(word("as"));
            inner.push_back(word("jet_rank_"));
            inner.push_back(word("from"));
            inner.push_back(group(original));
        } else {
            Level over = {word("order"), word("by")};
            over.insert(over.end(), keys.begin(), keys.end());
            rank.push_back(group(over));
            rank.push_back(word("as"));
            rank.push_back(word("jet_rank_"));
            inner = slice(L, s, order);
            size_t at = listEnd - s;
            if (single && needsAlias) {
                Level alias = {word("as"), word("jet_v_")};
                inner.insert(inner.begin() + static_cast<long>(at), alias.begin(), alias.end());
                at += 2;
            }
            inner.insert(inner.begin() + static_cast<long>(at), rank.begin(), rank.end());
        }
        Level outer = {word("select")};
        // With one output expression, the outer select reads it by name and jet_rank_ stays
        // inside. With several, the outer select takes *, which brings jet_rank_ along as the last
        // column, and hidden = 1 reports it through translate.
        if (single) {
            outer.push_back(name);
        } else {
            outer.push_back(op("*"));
            if (topLevel) hidden = 1;
        }
        Level tail = {word("from"),      group(inner), word("where"),
                      word("jet_rank_"), op("<="),     leaf(Kind::Number, n),
                      word("order"),     word("by"),   word("jet_rank_")};
        outer.insert(outer.end(), tail.begin(), tail.end());
        // Everything from select to the end of this select is replaced, the order by included; a
        // union or semicolons after it stay.
        L.erase(L.begin() + s, L.begin() + end);
        L.insert(L.begin() + s, outer.begin(), outer.end());
        return;
    }
}

// ------------------------------------------------- multi-table update --

// update T1,T2 set T1.c=T1.c+E … where COND
//   → update T1 set c=c+(select sum(E) from T2 where COND) … where exists(select 1 from T2 where
//   COND)
// Jet applies the assignment once per matching row, so the sum of all of them is added.
bool rewriteJoinedUpdate(Level& L) {
    // Only update T1 , T2 set … with one-word table names is taken; any other statement returns
    // false unchanged.
    if (L.size() < 6 || !isWord(L[0], "update") || !isOp(L[2], ",")) return false;
    const Node target = L[1];
    const Node other = L[3];
    if (!isWord(L[4], "set")) throw DbError("syntax error: update of two tables needs set");
    size_t where = findWord(L, "where", 5, L.size());
    size_t setEnd = where == std::string::npos ? L.size() : where;
    // Without a where clause, every row of the second table matches, so the condition is 1.
    Level cond =
        where == std::string::npos ? Level{leaf(Kind::Number, "1")} : slice(L, where + 1, L.size());
    // The right side counts as adding to the column when it starts with the same tokens as the
    // left side, compared without case, such as a.sl on both sides.
    auto refersTo = [&](const Level& ref, const Level& lhs) {
        if (ref.size() != lhs.size()) return false;
        for (size_t k = 0; k < ref.size(); ++k)
            if (ref[k].group || lhs[k].group || lower(ref[k].tok.text) != lower(lhs[k].tok.text))
                return false;
        return true;
    };
    Level out = {word("update"), target, word("set")};
    bool first = true;
    for (Level& a : splitCommas(slice(L, 5, setEnd))) {
        size_t eq = 0;
        while (eq < a.size() && !isOp(a[eq], "=")) ++eq;
        // An assignment needs a column before its =, and an = at all.
        if (eq == 0 || eq >= a.size()) throw DbError("syntax error in update assignment");
        Level lhs = slice(a, 0, eq);
        Level rhs = slice(a, eq + 1, a.size());
        // Only the last part of the left side is kept, sl of a.sl, because SQLite takes no table
        // qualifier in a set list.
        Node column = lhs.back();
        if (!first) out.push_back(op(","));
        first = false;
        out.push_back(column);
        out.push_back(op("="));
        size_t lhsLen = lhs.size();
        Level sub = {word("select")};
        if (rhs.size() > lhsLen + 1 && refersTo(slice(rhs, 0, lhsLen), lhs) &&
            (isOp(rhs[lhsLen], "+") || isOp(rhs[lhsLen], "-"))) {
            Level e = slice(rhs, lhsLen + 1, rhs.size());
            sub.push_back(word("sum"));
            sub.push_back(group(e));
            out.insert(out.end(), lhs.begin(), lhs.end());
            out.push_back(rhs[lhsLen]);
        } else {
            sub.insert(sub.end(), rhs.begin(), rhs.end());
        }
        Level tail = {word("from"), other, word("where"), group(cond)};
        sub.insert(sub.end(), tail.begin(), tail.end());
        // Any other assignment takes its value from one matching row, through limit 1.
        if (!isWord(sub[1], "sum")) {
            sub.push_back(word("limit"));
            sub.push_back(leaf(Kind::Number, "1"));
        }
        out.push_back(group(sub));
    }
    // The exists test leaves alone the target rows that have no matching row; without it their sum
    // would be null, and so would the column.
    Level exists = {word("select"), leaf(Kind::Number, "1"), word("from"),
                    other,          word("where"),           group(cond)};
    out.push_back(word("where"));
    out.push_back(word("exists"));
    out.push_back(group(exists));
    L = std::move(out);
    return true;
}

// Jet names an unnamed expression of the outermost select list Expr1000,
// Expr1001, …; SQLite would name it by its translated text.
void nameExpressions(Level& L) {
    // Only a statement that starts with select is touched; one that opens with ( is left as it is.
    if (L.empty() || !isWord(L[0], "select")) return;
    size_t b = 1;
    if (b < L.size() &&
        (isWord(L[b], "distinct") || isWord(L[b], "distinctrow") || isWord(L[b], "all")))
        ++b;
    // top N is still in place here, because translate runs this before rewriteTop, so it is
    // skipped.
    if (b + 1 < L.size() && isWord(L[b], "top")) b += 2;
    size_t e = b;
    while (e < L.size() && !isWord(L[e], "from") && !isWord(L[e], "union") &&
           !isWord(L[e], "where") && !isWord(L[e], "order") && !isWord(L[e], "group"))
        ++e;
    Level list;
    int unnamed = 0;
    for (Level& expr : splitCommas(slice(L, b, e))) {
        auto plainWord = [](const Node& n) {
            return !n.group && (n.tok.kind == Kind::Word || n.tok.kind == Kind::QuotedIdent) &&
                   !isKeyword(n.tok);
        };
        // Named: a star, a plain or qualified column, or anything with an alias
        // (explicit, or a trailing name that does not follow an operator).
        bool named =
            expr.empty() || isOp(expr.back(), "*") || (expr.size() == 1 && plainWord(expr[0]));
        if (expr.size() >= 2 && plainWord(expr.back())) {
            const Node& prev = expr[expr.size() - 2];
            // A trailing name counts as an alias after as, a dot, a group or any non-operator, as
            // in sum(x) total. After an operator, as in a + b, it is an operand.
            named = named || isWord(prev, "as") || isOp(prev, ".") || prev.group ||
                    prev.tok.kind != Kind::Op;
        }
        if (!list.empty()) list.push_back(op(","));
        list.insert(list.end(), expr.begin(), expr.end());
        if (!named) {
            list.push_back(word("as"));
            list.push_back(word("Expr" + std::to_string(1000 + unnamed++)));
        }
    }
    L.erase(L.begin() + static_cast<long>(b), L.begin() + static_cast<long>(e));
    L.insert(L.begin() + static_cast<long>(b), list.begin(), list.end());
}

// ------------------------------------------------------- like patterns --

// A LIKE pattern as the dialect reads it: % and _ are wildcards, and one
// character in brackets stands for itself ([_] [%] [[] are how a typed _ % [
// is pasted; see likeLiteral). Anything else opening with [ (a list, a range,
// [!…], an unclosed [) is a pattern this layer cannot match and is refused.
struct LikePattern {
    bool bracketed = false;  // it has at least one [c]
    bool contains = false;   // '%text%' with no other wildcard
    std::string text;        // contains: the text between the outer %, as meant
    std::string escaped;     // the pattern for SQLite's `like … escape '\'`
};

// The byte count of a UTF-8 character, read from its lead byte; ASCII and stray continuation bytes
// count as 1.
size_t utf8Length(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

LikePattern readLike(std::string_view p) {
    LikePattern r;
    size_t pieces = 0, wildcards = 0;
    bool opensWithPercent = false, endsWithPercent = false;
    // pieces counts wildcards and characters, a bracket counting as one; wildcards counts the %
    // and _ signs.
    for (size_t i = 0; i < p.size(); ++pieces) {
        const char c = p[i];
        if (c == '%' || c == '_') {
            r.escaped += c;
            ++wildcards;
            // Only the first piece can set opensWithPercent. endsWithPercent follows every piece,
            // so it ends true only when the last one is %.
            if (pieces == 0) opensWithPercent = c == '%';
            endsWithPercent = c == '%';
            ++i;
            continue;
        }
        endsWithPercent = false;
        std::string_view one = p.substr(i, 1);
        if (c == '[') {
            // The bracket must hold exactly one UTF-8 character and close right after it. [_] or a
            // multi-byte character in brackets passes; [ab], [], [!a] and a [ at the end of the
            // pattern are refused.
            const size_t n =
                i + 1 < p.size() ? utf8Length(static_cast<unsigned char>(p[i + 1])) : 0;
            if (n == 0 || p[i + 1] == ']' || p[i + 1] == '!' || i + 1 + n >= p.size() ||
                p[i + 1 + n] != ']')
                throw DbError("like pattern " + sqlQuote(p) +
                              ": brackets may only hold a single character");
            one = p.substr(i + 1, n);
            r.bracketed = true;
            i += n + 2;
        } else {
            ++i;
        }
        // For SQLite's escape '\', a literal %, _ or backslash gets a backslash before it, so [%]
        // becomes \%.
        if (one == "%" || one == "_" || one == "\\") r.escaped += '\\';
        r.escaped += one;
        r.text += one;
    }
    // Example: %abc% has five pieces and two wildcards, so it is a contains with text abc. %[_]%
    // is one too, with text _. %a_% (three wildcards) and %% (two pieces) are not.
    r.contains = pieces >= 3 && wildcards == 2 && opensWithPercent && endsWithPercent;
    return r;
}

// The literal at i is the whole pattern of the like before it: what follows
// ends the comparison (no `'%a%' + x`, no explicit escape clause).
bool wholePattern(const std::vector<Token>& toks, size_t i) {
    if (i + 1 >= toks.size()) return true;
    const Token& n = toks[i + 1];
    if (n.kind == Kind::Op) return n.text == ")" || n.text == "," || n.text == ";";
    return isKeyword(n) && !isWord(n, "escape") && !isWord(n, "mod");
}

// name jet_like_contains ?N → jet_contains(name, ?N)
// jet_like_escaped ?N       → like ?N escape '\'
// The escape stays a literal: SQLite uses an index for a prefix pattern only
// when its escape character is known when the statement is prepared.
void rewriteLike(Level& L) {
    for (Node& n : L)
        if (n.group) rewriteLike(n.kids);
    for (size_t i = 0; i < L.size(); ++i) {
        if (isWord(L[i], "jet_like_escaped") && i + 1 < L.size()) {
            L[i] = word("like");
            L.insert(L.begin() + static_cast<long>(i + 2),
                     {word("escape"), leaf(Kind::String, "\\")});
            // Skips the parameter and the two inserted nodes.
            i += 3;
            continue;
        }
        if (!isWord(L[i], "jet_like_contains") || i == 0 || i + 1 >= L.size()) continue;
        size_t b = i - 1;  // the name, qualified or not
        // A name with one qualifier takes three nodes. shapeOf marks a contains only after a plain
        // word, so the node before the marker is a name.
        if (b >= 2 && isOp(L[b - 1], ".")) b -= 2;
        Level args(L.begin() + static_cast<long>(b), L.begin() + static_cast<long>(i));
        args.push_back(op(","));
        args.push_back(L[i + 1]);
        L.erase(L.begin() + static_cast<long>(b), L.begin() + static_cast<long>(i + 2));
        L.insert(L.begin() + static_cast<long>(b), {word("jet_contains"), group(args)});
        // The scan goes on from the inserted call, whose group was already rewritten above.
        i = b;
    }
}

// Leading ( are skipped. Only select, insert, update and delete have their literals made into
// parameters, so other statements keep their literals in the key.
bool isDml(const std::vector<Token>& toks) {
    for (const Token& t : toks) {
        if (isOp(t, "(")) continue;
        return isWord(t, "select") || isWord(t, "insert") || isWord(t, "update") ||
               isWord(t, "delete");
    }
    return false;
}

}  // namespace

Shape shapeOf(std::string_view sql) {
    Shape s;
    s.tokens = lex(sql);
    bool dml = isDml(s.tokens);
    // Numbers that order or group by position, and the count of top, stay literal.
    std::vector<bool> byClause{false};
    for (size_t i = 0; i < s.tokens.size(); ++i) {
        Token& t = s.tokens[i];
        if (isOp(t, "(")) {
            byClause.push_back(false);
        } else if (isOp(t, ")")) {
            if (byClause.size() > 1) byClause.pop_back();
        } else if (isWord(t, "by") && i > 0 &&
                   (isWord(s.tokens[i - 1], "order") || isWord(s.tokens[i - 1], "group"))) {
            byClause.back() = true;
        } else if (isWord(t, "having") || isWord(t, "limit") || isWord(t, "union") ||
                   isWord(t, "where") || isWord(t, "from")) {
            byClause.back() = false;
        }
        bool literal = t.kind == Kind::String || t.kind == Kind::Number;
        if (!dml || !literal) continue;
        // A position, as in order by 2 or group by 1, must stay a number, since SQLite orders by a
        // bound parameter as by a constant. The count after top must stay a Number for rewriteTop.
        if (t.kind == Kind::Number &&
            (byClause.back() || (i > 0 && isWord(s.tokens[i - 1], "top"))))
            continue;
        // `name like '%text%'` (a plain "contains"): SQLite's LIKE walks the
        // pattern character by character, which a search over every goods name
        // cannot afford; jet_contains finds the text directly. Other patterns
        // keep LIKE, whose prefix form can use an index; one with bracketed
        // characters becomes `like … escape '\'`. The marker word that replaces
        // `like` is part of the shape, so the three forms never share a
        // translation in the statement cache.
        if (t.kind == Kind::String && i >= 1 && isWord(s.tokens[i - 1], "like") &&
            wholePattern(s.tokens, i)) {
            LikePattern p = readLike(t.text);
            // A contains marker also needs a plain name before like, which rewriteLike takes as
            // the first argument of jet_contains.
            const bool named =
                i >= 2 && s.tokens[i - 2].kind == Kind::Word && !isKeyword(s.tokens[i - 2]);
            if (p.contains && named) {
                s.tokens[i - 1] = Token{Kind::Word, "jet_like_contains"};
                s.params.push_back(Value::text(std::move(p.text)));
            } else if (p.bracketed) {
                s.tokens[i - 1] = Token{Kind::Word, "jet_like_escaped"};
                s.params.push_back(Value::text(std::move(p.escaped)));
            } else {
                s.params.push_back(takeLiteral(t));
            }
        } else {
            s.params.push_back(takeLiteral(t));
        }
        // Example: where a = 'x' and b > 5 becomes where a = ?1 and b > ?2, with the params text x
        // and integer 5.
        t = Token{Kind::Param, "?" + std::to_string(s.params.size())};
    }
    // The key is the tokens joined by single spaces, so differences in spacing vanish but letter
    // case does not. Strings and quoted names that remain are quoted again, so [a b] stays one
    // name in the key.
    s.key.reserve(sql.size() + s.params.size() * 2);
    for (const Token& t : s.tokens) {
        if (!s.key.empty()) s.key += ' ';
        if (t.kind == Kind::String || t.kind == Kind::QuotedIdent) {
            std::string one;
            emitNode(Node{false, t, {}}, one);
            s.key += one;
        } else {
            s.key += t.text;
        }
    }
    return s;
}

// The rewrites run in this order for these reasons. rewriteJoinedUpdate needs the statement as
// written (update T1 , T2 set). nameExpressions must see the select list before rewriteTop wraps
// it in a select * or a select of one name. rewriteArithmetic comes last, so it also reaches the
// keys that rewriteTop moved into rank() over (…).
Translation translate(const std::vector<Token>& tokens) {
    size_t i = 0;
    Level L = buildLevel(tokens, i, false);
    Translation t;
    // The result is not needed here: a statement that is not a two-table update comes back
    // unchanged.
    rewriteJoinedUpdate(L);
    rewriteLike(L);
    nameExpressions(L);
    rewriteTopIn(L, true, t.hiddenColumns);
    rewriteArithmetic(L);
    emit(L, t.sql);
    return t;
}

// The text is lexed and parameterised first, so its literals appear as ?1, ?2 … in the result, as
// for any shape.
Translation translate(std::string_view sql) { return translate(shapeOf(sql).tokens); }

}  // namespace pos::jet
