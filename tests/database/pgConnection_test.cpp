/*
 * Tests PgConnection against a PostgreSQL test server. The connection string is the first line of
 * the file named by POS_TEST_PG. The checks cover values bound as parameters, typed values read
 * back, counts of changed rows, and the error kinds for a refused statement and for a server that
 * cannot be reached.
 */
#include "database/pgConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "database/dbError.h"

namespace pos::test {
namespace {

// The connection of the server store, against the tests' own PostgreSQL
// server (scripts/pg-server.sh, started by ctest before this program).
class PgConnectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* file = std::getenv("POS_TEST_PG");
        std::ifstream in(file ? file : "");
        // If the variable is unset, the empty path fails to open; that, or an empty file, skips
        // every test in this fixture.
        if (!std::getline(in, conninfo))
            GTEST_SKIP() << "no PostgreSQL server for the tests: the server programs are not "
                            "installed (scripts/install-deps.sh installs them)";
    }
    std::string conninfo;
};

TEST_F(PgConnectionTest, ValuesGoInBoundAndComeBackAsTheTerminalsValues) {
    PgConnection pg(conninfo);
    pg.runScript(
        "drop table if exists pos_values; create table pos_values (id serial primary key, code "
        "text, qty integer, price double precision, amount numeric(18,4), ok boolean)");
    // The code holds a quote and a second statement. It must come back verbatim, and the table
    // must survive the insert.
    const std::string code = "0012345'; drop table pos_values; --";
    EXPECT_EQ(1, pg.execute("insert into pos_values (code,qty,price,amount,ok) values "
                            "($1,$2,$3,$4,$5)",
                            {Value::text(code), Value::integer(3), Value::real(10.005),
                             Value::real(12.5), Value::boolean(true)}));
    // Five default Values go in as nulls, so every field of the second row reads back as null.
    EXPECT_EQ(1, pg.execute("insert into pos_values (code,qty,price,amount,ok) values "
                            "($1,$2,$3,$4,$5)",
                            {Value{}, Value{}, Value{}, Value{}, Value{}}));

    ResultSet rs = pg.query("select code,qty,price,amount,ok from pos_values order by id");
    ASSERT_EQ(2u, rs.rows.size());
    const std::vector<Value>& first = rs.rows[0];
    EXPECT_EQ(code, first[0].asText());  // bound, never pasted
    EXPECT_EQ(Value::Kind::Integer, first[1].kind());
    EXPECT_EQ(3, first[1].asInteger());
    // Exact equality: a double precision column gives back every digit of the bound double.
    EXPECT_EQ(10.005, first[2].asFloat());  // every digit back
    EXPECT_EQ("12.5", first[3].asText());
    EXPECT_EQ(Value::Kind::Boolean, first[4].kind());
    EXPECT_TRUE(first[4].asBoolean());
    for (const Value& v : rs.rows[1]) EXPECT_TRUE(v.isNull());
    // Column lookup ignores case: "AMOUNT" finds the fourth column, index 3.
    EXPECT_EQ(3, rs.columns->indexOf("AMOUNT"));

    // execute returns the number of changed rows, here both rows. coalesce counts the null qty of
    // the second row as 0.
    EXPECT_EQ(2, pg.execute("update pos_values set qty=coalesce(qty,0)+$1", {Value::integer(1)}));
}

TEST_F(PgConnectionTest, ARejectedStatementOrAnUnreachableServerIsAClearError) {
    PgConnection pg(conninfo);
    try {
        pg.query("select * from no_such_table");
        FAIL() << "a missing table was not refused";
    } catch (const DbError& e) {
        EXPECT_EQ(StoreErrorKind::Statement, e.kind());
        EXPECT_NE(std::string(e.what()).find("no_such_table"), std::string::npos) << e.what();
    }
    // A refused statement leaves the connection usable for the next one.
    EXPECT_EQ(1u, pg.query("select 1").rows.size());  // the connection goes on

    try {
        // A host that starts with a slash names a socket folder, so a folder that does not exist
        // means no server. connect_timeout limits the wait to two seconds.
        PgConnection unreachable("host=/no/such/folder dbname=pos_test connect_timeout=2");
        FAIL() << "a server that is not there was reached";
    } catch (const DbError& e) {
        EXPECT_EQ(StoreErrorKind::Io, e.kind());
        EXPECT_NE(std::string(e.what()).find("cannot reach the store's server"), std::string::npos);
    }
}

}  // namespace
}  // namespace pos::test
