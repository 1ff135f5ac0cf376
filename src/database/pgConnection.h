#pragma once
// A connection to a PostgreSQL store over libpq, in PostgreSQL's own dialect:
// the ground the server store stands on, for shops whose tills share one
// database. Values go in as bound parameters and come back as the terminal's
// values (numbers as numbers, booleans as booleans, null as null).
#include <string>
#include <string_view>
#include <vector>

#include "database/storeBackend.h"
#include "database/value.h"

struct pg_conn;

namespace pos {

class PgConnection {
  public:
    // Connects with a libpq connection string ("host=/run/pos dbname=jxc");
    // throws DbError (Io) with the server's reason when it cannot.
    explicit PgConnection(const std::string& conninfo);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // A statement with $1, $2 … bound to `params`; its rows. A rejected
    // statement throws DbError (Statement) with the server's message.
    ResultSet query(std::string_view sql, const std::vector<Value>& params = {});
    // A statement that returns no rows; the number of rows it changed.
    long long execute(std::string_view sql, const std::vector<Value>& params = {});
    // Several statements without parameters (a schema), in one round trip.
    void runScript(std::string_view script);

  private:
    struct Result;
    Result run(std::string_view sql, const std::vector<Value>& params);

    pg_conn* conn_ = nullptr;
};

}  // namespace pos
