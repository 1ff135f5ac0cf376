/*
 * Runs statements on a PostgreSQL server through libpq and turns what comes back into the
 * terminal's values. Every call goes through run, which binds the parameters as text and sends
 * them with PQexecParams. It keeps the result in a Result that clears it when it goes out of
 * scope. query then reads the column names and each cell through valueOf, while execute reads the
 * changed-row count. Any status other than rows or a finished command becomes a DbError carrying
 * the connection's last message.
 */
#include "database/pgConnection.h"

#include <libpq-fe.h>

#include <memory>

#include "database/dbError.h"

namespace pos {

namespace {

// Type identifiers of the server's built-in types (pg_type.oid), fixed for
// every PostgreSQL version.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700;

Value valueOf(const PGresult* r, int row, int column) {
    // Null is checked first because PQgetvalue gives an empty text for a null cell. After that,
    // the column's type identifier picks the conversion, and any type not listed stays as its text
    // form.
    if (PQgetisnull(r, row, column)) return {};
    const char* text = PQgetvalue(r, row, column);
    switch (PQftype(r, column)) {
        case kBool:
            // The server's text form of a boolean is t or f.
            return Value::boolean(text[0] == 't');
        case kInt2:
        case kInt4:
        case kInt8:
            return Value::integer(std::stoll(text));
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return Value::real(std::stod(text));
        default:
            return Value::text(text);
    }
}

std::string messageOf(pg_conn* conn) {
    std::string m = PQerrorMessage(conn);
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    return m;
}

// A result that is neither rows nor a finished command is the server's refusal.
void throwUnlessDone(pg_conn* conn, const PGresult* r) {
    // A null result, which libpq gives when it cannot build one, is treated as a fatal error.
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) throw DbError(messageOf(conn));
}

}  // namespace

struct PgConnection::Result {
    std::unique_ptr<PGresult, decltype(&PQclear)> r{nullptr, &PQclear};
};

PgConnection::PgConnection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
        // PQconnectdb returns null only when it cannot allocate, so then there is no message to
        // read. A handle that failed to connect must still be freed, and PQfinish accepts null.
        const std::string reason = conn_ ? messageOf(conn_) : "out of memory";
        PQfinish(conn_);
        conn_ = nullptr;
        throw DbError(StoreErrorKind::Io, "cannot reach the store's server: " + reason);
    }
    // Numbers come back with every digit, whatever the server's settings.
    runScript("SET extra_float_digits=3; SET client_encoding='UTF8'");
}

PgConnection::~PgConnection() { PQfinish(conn_); }

PgConnection::Result PgConnection::run(std::string_view sql, const std::vector<Value>& params) {
    // Parameters go as text, null as null; the server converts each to the
    // type its place in the statement asks for.
    std::vector<std::string> texts;
    // values holds pointers into texts, so reserving first keeps push_back from moving the strings
    // and leaving earlier pointers dangling.
    texts.reserve(params.size());
    std::vector<const char*> values;
    for (const Value& v : params) {
        // Booleans go as the words true and false, which the server reads for a boolean parameter;
        // every other kind goes as its text.
        texts.push_back(v.kind() == Value::Kind::Boolean ? (v.asBoolean() ? "true" : "false")
                                                         : v.asText());
        values.push_back(v.isNull() ? nullptr : texts.back().c_str());
    }
    Result result;
    // Null parameter types and text result format let the server infer each parameter's type and
    // send every cell back as text for valueOf.
    result.r.reset(PQexecParams(conn_, std::string(sql).c_str(), static_cast<int>(values.size()),
                                nullptr, values.data(), nullptr, nullptr, 0));
    throwUnlessDone(conn_, result.r.get());
    return result;
}

ResultSet PgConnection::query(std::string_view sql, const std::vector<Value>& params) {
    Result result = run(sql, params);
    const PGresult* r = result.r.get();
    std::vector<std::string> names;
    for (int c = 0; c < PQnfields(r); ++c) names.emplace_back(PQfname(r, c));
    ResultSet rs;
    rs.columns = std::make_shared<const ColumnSet>(std::move(names));
    rs.rows.reserve(static_cast<size_t>(PQntuples(r)));
    for (int row = 0; row < PQntuples(r); ++row) {
        std::vector<Value>& out = rs.rows.emplace_back();
        for (int c = 0; c < PQnfields(r); ++c) out.push_back(valueOf(r, row, c));
    }
    return rs;
}

long long PgConnection::execute(std::string_view sql, const std::vector<Value>& params) {
    Result result = run(sql, params);
    const char* changed = PQcmdTuples(result.r.get());
    // PQcmdTuples gives an empty string for a command that reports no count, and that is read as
    // 0.
    return changed[0] ? std::stoll(changed) : 0;
}

void PgConnection::runScript(std::string_view script) {
    Result result;
    result.r.reset(PQexec(conn_, std::string(script).c_str()));
    throwUnlessDone(conn_, result.r.get());
}

}  // namespace pos
