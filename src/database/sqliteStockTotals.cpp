#include "database/sqliteStockTotals.h"

#include <string>

#include "database/dbError.h"
#include "database/sqliteBackend.h"

namespace pos {

namespace {

// Every part, by name; a store lacking any of them gets all of them again.
constexpr const char* kParts =
    "('pos_kchz','jxc_kchz','pos_kchz_ins','pos_kchz_upd','pos_kchz_del')";

// Adds one stock row's figures (`sign` +1 or -1) to its warehouse's sums, each
// with Neumaier's compensation: the part of the addition that rounding lost
// goes into the carry column, and the view adds the two. All right-hand sides
// of an UPDATE read the old values.
std::string addRow(const char* row, const char* sign) {
    const std::string r = row, s = sign;
    auto compensated = [](const std::string& sum, const std::string& carry) {
        const std::string x = "excluded." + sum, t = "(" + sum + "+" + x + ")";
        return sum + "=" + sum + "+" + x + "," + carry + "=" + carry + "+case when abs(" + sum +
               ")>=abs(" + x + ") then (" + sum + "-" + t + ")+" + x + " else (" + x + "-" + t +
               ")+" + sum + " end";
    };
    return "INSERT INTO pos_kchz (ck_sn,hz_hs,hz_sl,hz_je) SELECT " + r + ".ck_sn," + s + "," + s +
           "*coalesce(" + r + ".kc_sl,0)," + s + "*coalesce(" + r + ".kc_sl*" + r +
           ".kc_cbj,0) WHERE " + r +
           ".ck_sn IS NOT NULL ON CONFLICT(ck_sn) DO UPDATE SET hz_hs=hz_hs+excluded.hz_hs," +
           compensated("hz_sl", "hz_slc") + "," + compensated("hz_je", "hz_jec") + ";";
}

// A warehouse whose last stock row went starts again from nothing.
const std::string kDropEmpty = "DELETE FROM pos_kchz WHERE ck_sn=old.ck_sn AND hz_hs<=0;";

std::string script() {
    return "DROP VIEW IF EXISTS jxc_kchz;"
           "DROP TABLE IF EXISTS pos_kchz;"
           "CREATE TABLE pos_kchz ("
           " ck_sn TEXT COLLATE NOCASE PRIMARY KEY,"
           " hz_hs INTEGER NOT NULL DEFAULT 0,"
           " hz_sl REAL NOT NULL DEFAULT 0, hz_slc REAL NOT NULL DEFAULT 0,"
           " hz_je REAL NOT NULL DEFAULT 0, hz_jec REAL NOT NULL DEFAULT 0"
           ") WITHOUT ROWID;"
           "CREATE VIEW jxc_kchz AS SELECT ck_sn,hz_hs,hz_sl+hz_slc AS hz_sl,"
           "hz_je+hz_jec AS hz_je FROM pos_kchz;"
           // Once, from the full sum: the figures a month row has today.
           "INSERT INTO pos_kchz (ck_sn,hz_hs,hz_sl,hz_je) SELECT ck_sn,count(*),"
           "coalesce(sum(kc_sl),0),coalesce(sum(kc_sl*kc_cbj),0) FROM jxc_kcsp "
           "WHERE ck_sn IS NOT NULL GROUP BY ck_sn;"
           "DROP TRIGGER IF EXISTS pos_kchz_ins;"
           "DROP TRIGGER IF EXISTS pos_kchz_upd;"
           "DROP TRIGGER IF EXISTS pos_kchz_del;"
           "CREATE TRIGGER pos_kchz_ins AFTER INSERT ON jxc_kcsp BEGIN " +
           addRow("new", "1") +
           " END;"
           // Only the columns summed; the quantities sold change on every sale.
           "CREATE TRIGGER pos_kchz_upd AFTER UPDATE OF ck_sn,kc_sl,kc_cbj ON jxc_kcsp "
           "WHEN old.ck_sn IS NOT new.ck_sn OR old.kc_sl IS NOT new.kc_sl "
           "OR old.kc_cbj IS NOT new.kc_cbj BEGIN " +
           addRow("old", "-1") + addRow("new", "1") + kDropEmpty +
           " END;"
           "CREATE TRIGGER pos_kchz_del AFTER DELETE ON jxc_kcsp BEGIN " +
           addRow("old", "-1") + kDropEmpty + " END;";
}

bool complete(SqliteBackend& store) {
    return store
               .firstValue(std::string("select count(*) from sqlite_master where name in ") +
                           kParts)
               .asText() == "5";
}

}  // namespace

void installStockTotals(SqliteBackend& store) {
    if (store
            .firstValue("select count(*) from sqlite_master where type='table' and "
                        "name='jxc_kcsp'")
            .asText() != "1")
        return;
    if (complete(store)) return;
    // Two terminals opening an older store at once: the second finds it done.
    store.begin();
    try {
        if (!complete(store)) store.runScript(script());
        store.commit();
    } catch (...) {
        store.rollback();
        throw;
    }
}

}  // namespace pos
