/*
 * Turns the store's schema script into a PostgreSQL script, refusing anything outside a small
 * known subset rather than guessing. tokenize splits the script into words, text literals, numbers
 * and one-character marks, each tagged with its line. Translator walks these tokens with a cursor,
 * parsing CREATE TABLE and CREATE [UNIQUE] INDEX statements. It appends the matching PostgreSQL
 * text as each statement is read. It also remembers the tables seen so far with their upper-cased
 * column names, so duplicates and indexes on unknown tables or columns can be refused. Every
 * refusal throws SchemaFormError naming the line.
 */
#include "database/postgresSchema.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <vector>

namespace pos {

namespace {

struct Token {
    // End is always the last token, so the parser's cursor can rest on it instead of running off
    // the vector.
    enum class Kind { Word, Text, Number, Mark, End } kind;
    std::string text;  // a word as written; a text literal with its quotes
    int line;
};

std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

[[noreturn]] void refuse(int line, const std::string& what) {
    throw SchemaFormError("store schema, line " + std::to_string(line) + ": " + what +
                          " (the server schema cannot be made from it)");
}

bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)); }

std::vector<Token> tokenize(std::string_view sql) {
    std::vector<Token> tokens;
    int line = 1;
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        // Line ends are counted here, ahead of the general space case, so every token carries the
        // line it starts on.
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (sql.substr(i, 2) == "--") {
            while (i < sql.size() && sql[i] != '\n') ++i;
        } else if (isWordStart(c)) {
            const size_t start = i;
            while (i < sql.size() && isWordChar(sql[i])) ++i;
            tokens.push_back({Token::Kind::Word, std::string(sql.substr(start, i - start)), line});
        } else if (c == '\'') {
            // A doubled quote inside a literal is its escape and is stepped over. The token keeps
            // the outer quotes and the doubled quote as written, so 'it''s' reaches the server
            // unchanged as a default.
            const size_t start = i++;
            for (;; ++i) {
                if (i >= sql.size()) refuse(line, "a text literal that is never closed");
                if (sql[i] == '\n') refuse(line, "a text literal running over a line end");
                if (sql[i] == '\'') {
                    if (i + 1 < sql.size() && sql[i + 1] == '\'') {
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            // Steps past the closing quote so that quote is part of the token text.
            ++i;
            tokens.push_back({Token::Kind::Text, std::string(sql.substr(start, i - start)), line});
        } else if (isDigit(c) || (c == '-' && i + 1 < sql.size() && isDigit(sql[i + 1]))) {
            // A leading minus belongs to the number only when a digit follows, so -5 is one token.
            // A point may follow with or without digits, so 1. is accepted.
            const size_t start = i++;
            while (i < sql.size() && isDigit(sql[i])) ++i;
            if (i < sql.size() && sql[i] == '.') {
                ++i;
                while (i < sql.size() && isDigit(sql[i])) ++i;
            }
            // A number running straight into a letter or underscore, such as 1e5 or 10px, is
            // refused rather than split into two tokens.
            if (i < sql.size() && isWordChar(sql[i]))
                refuse(line, "a number not known: '" +
                                 std::string(sql.substr(start, i + 1 - start)) + "'");
            tokens.push_back(
                {Token::Kind::Number, std::string(sql.substr(start, i - start)), line});
        } else {  // ( ) , ; and any other sign, for the parser to accept or refuse
            // One character per mark, so a two-character sign arrives as two marks.
            tokens.push_back({Token::Kind::Mark, std::string(1, c), line});
            ++i;
        }
    }
    // The End token takes the last line, so an error at the end of the script still names a line.
    tokens.push_back({Token::Kind::End, "", line});
    return tokens;
}

enum class ColumnType { Integer, Text, Real, Boolean };

struct Column {
    std::string name;
    ColumnType type;
    bool primaryKey = false, noCase = false, notNull = false, unique = false;
    std::string defaultValue;  // as the server writes it; empty: none
};

class Translator {
  public:
    explicit Translator(std::string_view sql) : tokens_(tokenize(sql)) {}

    std::string run() {
        // citext is declared up front because each TEXT COLLATE NOCASE column becomes a citext
        // column.
        out_ = "create extension if not exists citext;\n";
        while (peek().kind != Token::Kind::End) {
            // Stray semicolons are skipped, so blank statements and doubled ; are accepted.
            if (isMark(";")) {  // an empty statement
                ++at_;
                continue;
            }
            statement();
        }
        return out_;
    }

  private:
    const Token& peek() const { return tokens_[at_]; }
    const Token& next() {  // never past the end
        const Token& t = tokens_[at_];
        if (t.kind != Token::Kind::End) ++at_;
        return t;
    }
    bool isWord(std::string_view word) const {
        // Words compare after upper-casing, so the script may write keywords in any letter case;
        // callers pass the keyword in upper case.
        return peek().kind == Token::Kind::Word && upper(peek().text) == word;
    }
    bool isMark(std::string_view mark) const {
        return peek().kind == Token::Kind::Mark && peek().text == mark;
    }
    static std::string shown(const Token& t) {
        return t.kind == Token::Kind::End ? "the end of the script" : "'" + t.text + "'";
    }
    void expectWord(std::string_view word, std::string_view context) {
        if (!isWord(word))
            refuse(peek().line, "expected " + std::string(word) + " " + std::string(context) +
                                    ", found " + shown(peek()));
        ++at_;
    }
    void expectMark(std::string_view mark, std::string_view context) {
        if (!isMark(mark))
            refuse(peek().line, "expected '" + std::string(mark) + "' " + std::string(context) +
                                    ", found " + shown(peek()));
        ++at_;
    }
    std::string name(std::string_view what) {
        if (peek().kind != Token::Kind::Word)
            refuse(peek().line, "expected " + std::string(what) + ", found " + shown(peek()));
        return next().text;
    }
    void endOfStatement() {
        // The last statement may end without ; when nothing follows it.
        if (peek().kind == Token::Kind::End) return;
        expectMark(";", "at the end of the statement");
    }

    void statement() {
        const int line = peek().line;
        expectWord("CREATE", "to begin a statement (only CREATE TABLE and CREATE INDEX are known)");
        if (isWord("TABLE")) {
            ++at_;
            table();
        } else if (isWord("INDEX") || isWord("UNIQUE")) {
            index();
        } else {
            refuse(line, "a statement not known: CREATE " + peek().text +
                             " (only CREATE TABLE and CREATE INDEX are known)");
        }
    }

    void table() {
        // IF NOT EXISTS and temporary tables are refused here, before IF or TEMP could be taken as
        // the table name.
        if (isWord("IF") || isWord("TEMP") || isWord("TEMPORARY"))
            refuse(peek().line, "a table clause not known: " + shown(peek()));
        const std::string tableName = name("a table name");
        const std::string key = upper(tableName);
        // Table names compare without letter case, so Items and ITEMS are the same table, as they
        // are to PostgreSQL, which folds unquoted names to lower case.
        if (tables_.count(key)) refuse(peek().line, "the table " + tableName + " twice");
        expectMark("(", "after the table name");
        std::vector<Column> columns;
        std::set<std::string> seen;
        for (;;) {
            columns.push_back(column());
            // The upper-cased names go into the same set that is stored for the index checks, so
            // Code and CODE count as a duplicate.
            if (!seen.insert(upper(columns.back().name)).second)
                refuse(peek().line, "the column " + columns.back().name + " twice in " + tableName);
            if (isMark(",")) {
                ++at_;
                continue;
            }
            expectMark(")", "after a column");
            break;
        }
        // A following CREATE is left to endOfStatement, which reports the missing ;. Any other
        // word after the closing parenthesis is reported as an unknown table option.
        if (peek().kind == Token::Kind::Word && !isWord("CREATE"))
            refuse(peek().line, "a table option not known: " + shown(peek()));
        endOfStatement();
        // Recorded only once the whole statement has parsed, so an index can only name a table
        // declared earlier in the script.
        tables_[key] = seen;

        out_ += "create table " + tableName + " (\n";
        for (size_t i = 0; i < columns.size(); ++i) {
            out_ += "    " + columnDdl(columns[i]);
            out_ += i + 1 < columns.size() ? ",\n" : "\n";
        }
        out_ += ");\n";
    }

    Column column() {
        // A line starting with one of these words would otherwise be read as a column name, so
        // table-level constraints are refused here with a hint.
        static const std::set<std::string> tableConstraints = {"PRIMARY", "UNIQUE", "CHECK",
                                                               "FOREIGN", "CONSTRAINT"};
        if (peek().kind == Token::Kind::Word && tableConstraints.count(upper(peek().text)))
            refuse(peek().line, "a table constraint not known: " + shown(peek()) +
                                    " (declare it on the column or as an index)");
        Column c;
        c.name = name("a column name");
        const Token& type = peek();
        // A token that is not a word in the type position leaves t empty and is refused as an
        // unknown type.
        const std::string t = type.kind == Token::Kind::Word ? upper(type.text) : "";
        if (t == "INTEGER")
            c.type = ColumnType::Integer;
        else if (t == "TEXT")
            c.type = ColumnType::Text;
        else if (t == "REAL")
            c.type = ColumnType::Real;
        else if (t == "BOOLEAN")
            c.type = ColumnType::Boolean;
        else
            refuse(type.line, "a column type not known: " + shown(type) + " for " + c.name +
                                  " (known: INTEGER, TEXT, REAL, BOOLEAN)");
        ++at_;
        while (peek().kind != Token::Kind::End && !isMark(",") && !isMark(")")) clause(c);
        // columnDdl writes a primary key as a fixed identity column and ignores its other flags,
        // so clauses that would be silently dropped are refused instead.
        if (c.primaryKey && (c.notNull || c.unique || !c.defaultValue.empty()))
            refuse(peek().line, "a primary key " + c.name + " with other clauses");
        return c;
    }

    void clause(Column& c) {
        const Token& t = next();
        const std::string word = t.kind == Token::Kind::Word ? upper(t.text) : "";
        if (word == "PRIMARY") {
            expectWord("KEY", "after PRIMARY");
            // Only an INTEGER key can become the bigint identity column that columnDdl writes.
            if (c.type != ColumnType::Integer)
                refuse(t.line, "a primary key that is not INTEGER: " + c.name);
            c.primaryKey = true;
        } else if (word == "COLLATE") {
            const Token& collation = next();
            // Only NOCASE on a TEXT column is known; it becomes the citext type rather than a
            // collation.
            if (c.type != ColumnType::Text || upper(collation.text) != "NOCASE" ||
                collation.kind != Token::Kind::Word)
                refuse(t.line, "a collation not known: COLLATE " + collation.text + " on " +
                                   c.name + " (only TEXT COLLATE NOCASE is known)");
            c.noCase = true;
        } else if (word == "NOT") {
            expectWord("NULL", "after NOT");
            c.notNull = true;
        } else if (word == "UNIQUE") {
            // Repeating a flag clause just sets the flag again, while a second DEFAULT replaces
            // the first.
            c.unique = true;
        } else if (word == "DEFAULT") {
            // Only the single token after DEFAULT is taken, so an expression or a parenthesised
            // value is refused, by defaultValue or by the next clause.
            c.defaultValue = defaultValue(c, next());
        } else {
            refuse(t.line, "a column clause not known: " + shown(t) + " on " + c.name);
        }
    }

    static std::string defaultValue(const Column& c, const Token& v) {
        switch (c.type) {
            case ColumnType::Boolean:
                // The script's 0 or 1 becomes false or true, because PostgreSQL does not take an
                // integer as a boolean default.
                if (v.kind == Token::Kind::Number && (v.text == "0" || v.text == "1"))
                    return v.text == "1" ? "true" : "false";
                break;
            case ColumnType::Integer:
                // A whole number only, so 2.5 is refused for an INTEGER column, while a REAL
                // column takes any number, such as -3 or 1.5.
                if (v.kind == Token::Kind::Number && v.text.find('.') == std::string::npos)
                    return v.text;
                break;
            case ColumnType::Real:
                if (v.kind == Token::Kind::Number) return v.text;
                break;
            case ColumnType::Text:
                // A text default keeps the quotes it was tokenized with, so 'x' is written out as
                // 'x'.
                if (v.kind == Token::Kind::Text) return v.text;
                break;
        }
        // Reached after any break: the switch covers every type, so a default of the wrong kind
        // always ends here.
        refuse(v.line, "a default not known: " + shown(v) + " for " + c.name +
                           " (booleans default to 0 or 1, numbers to a number, texts to a "
                           "quoted text)");
    }

    static std::string columnDdl(const Column& c) {
        // Generated by default, rather than always, lets rows inserted with their own id keep it
        // while others get the next value.
        if (c.primaryKey) return c.name + " bigint generated by default as identity primary key";
        std::string ddl = c.name + " ";
        switch (c.type) {
            case ColumnType::Integer:
                ddl += "bigint";
                break;
            case ColumnType::Text:
                // citext compares without letter case, which stands in for the NOCASE collation.
                ddl += c.noCase ? "citext" : "text";
                break;
            case ColumnType::Real:
                ddl += "double precision";
                break;
            case ColumnType::Boolean:
                ddl += "boolean";
                break;
        }
        if (c.notNull) ddl += " not null";
        if (c.unique) ddl += " unique";
        if (!c.defaultValue.empty()) ddl += " default " + c.defaultValue;
        return ddl;
    }

    void index() {
        bool unique = false;
        // statement has already consumed CREATE but left INDEX or UNIQUE in place for this method
        // to read.
        if (isWord("UNIQUE")) {
            unique = true;
            ++at_;
        }
        expectWord("INDEX", "after CREATE UNIQUE");
        if (isWord("IF")) refuse(peek().line, "an index clause not known: " + shown(peek()));
        const std::string indexName = name("an index name");
        // Index names are checked across the whole script in any letter case, like table names.
        if (!indexes_.insert(upper(indexName)).second)
            refuse(peek().line, "the index " + indexName + " twice");
        expectWord("ON", "after the index name");
        // The line is taken before the name is read, so the refusal points at the table name
        // itself.
        const int line = peek().line;
        const std::string tableName = name("a table name");
        const auto table = tables_.find(upper(tableName));
        if (table == tables_.end())
            refuse(line, "an index on a table not declared before it: " + tableName);
        expectMark("(", "after the table name");
        std::vector<std::string> columns;
        for (;;) {
            const int at = peek().line;
            columns.push_back(name("a column name (an index on expressions is not known)"));
            // A ( right after a column name means a function call, which this parser does not
            // read.
            if (isMark("("))
                refuse(at, "an index on an expression not known: " + columns.back() + "(…)");
            // Checked against the upper-cased column names stored when the table was parsed.
            if (!table->second.count(upper(columns.back())))
                refuse(at,
                       "an index on a column " + tableName + " does not have: " + columns.back());
            if (isMark(",")) {
                ++at_;
                continue;
            }
            expectMark(")", "after an index column (ordering and collations are not known)");
            break;
        }
        // The same rule as after a table: CREATE is left for endOfStatement, and any other word is
        // refused.
        if (peek().kind == Token::Kind::Word && !isWord("CREATE"))
            refuse(peek().line, "an index clause not known: " + shown(peek()));
        endOfStatement();

        // Table, index and column names are written out as the script spelt them.
        out_ += unique ? "create unique index " : "create index ";
        out_ += indexName + " on " + tableName + " (";
        for (size_t i = 0; i < columns.size(); ++i) out_ += (i ? ", " : "") + columns[i];
        out_ += ");\n";
    }

    std::vector<Token> tokens_;
    size_t at_ = 0;
    std::string out_;
    std::map<std::string, std::set<std::string>> tables_;  // upper-case names
    std::set<std::string> indexes_;
};

}  // namespace

// Each call builds a fresh Translator, so no table or index names carry over from one script to
// the next.
std::string postgresSchema(std::string_view storeSql) { return Translator(storeSql).run(); }

}  // namespace pos
