// A prefix pattern (a document number, a code's start) is searched through the
// column's index, with or without bracketed characters in it: SQLite narrows a
// LIKE to an index range only when the pattern is text bound before the step
// and the escape character is a literal of the statement.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "database/jetDialect.h"
#include "database/sqlText.h"

namespace pos::test {
namespace {

class PlanOf {
  public:
    PlanOf() {
        EXPECT_EQ(SQLITE_OK, sqlite3_open(":memory:", &db_));
        EXPECT_EQ(SQLITE_OK, sqlite3_exec(db_,
                                          "create table t (id integer primary key, code text "
                                          "collate nocase, name text collate nocase);"
                                          "create index t_code on t (code)",
                                          nullptr, nullptr, nullptr));
    }
    ~PlanOf() { sqlite3_close(db_); }

    // The query plan of a statement in the terminal's dialect, its literals bound.
    std::string operator()(const std::string& jetSql) {
        jet::Shape shape = jet::shapeOf(jetSql);
        const std::string sql = "explain query plan " + jet::translate(shape.tokens).sql;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(SQLITE_OK, sqlite3_prepare_v3(db_, sql.c_str(), -1, 0, &st, nullptr)) << sql;
        for (size_t i = 0; i < shape.params.size(); ++i)
            sqlite3_bind_text(st, static_cast<int>(i) + 1, shape.params[i].asText().c_str(), -1,
                              SQLITE_TRANSIENT);
        std::string plan;
        while (sqlite3_step(st) == SQLITE_ROW)
            plan += reinterpret_cast<const char*>(sqlite3_column_text(st, 3)) + std::string("\n");
        sqlite3_finalize(st);
        return plan;
    }

  private:
    sqlite3* db_ = nullptr;
};

TEST(LikePatterns, APrefixPatternUsesTheIndexWithOrWithoutBracketedCharacters) {
    PlanOf plan;
    for (const std::string pattern :
         {"XS240615_____", "XS240615%", "X[_]%", "x[%]1%", "A[[]%", "a\\b[_]%"}) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ("SEARCH t USING INDEX t_code (code>? AND code<?)\n",
                  plan("select name from t where code like " + sqlQuote(pattern)));
    }
}

}  // namespace
}  // namespace pos::test
