/*
 * Exercises how the settings are read from a demo store and turned into typed values. The
 * SettingsLoad fixture resets the parameters and then runs loadSystemParameters with a callback
 * that records what it was asked. set() rewrites jxc_xtcs, so a test can plant stored text before
 * each load. Table-driven tests call decodeSettings directly on fresh structs. A backend wrapper
 * makes every read of one table throw a chosen DbError, which shows which failures the load
 * absorbs and which it passes on to the caller.
 */
#include <gtest/gtest.h>

#include "database/dbError.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

class SettingsLoad : public ::testing::Test {
  protected:
    // Resetting params first matters, because a column the store lacks leaves its field untouched;
    // without the reset, a value from an earlier load would survive. The callback stores
    // "group:number" of its latest call in asked and answers true.
    void load() {
        store.params = SystemParameters{};
        loadSystemParameters(store.ctx, [this](const std::string& g, int n) {
            asked = g + ":" + std::to_string(n);
            return true;
        });
    }
    // The update has no where clause, so every row of jxc_xtcs takes the assignments. Values
    // persist between calls, so later set() calls build on earlier ones.
    void set(const std::string& assignments) {
        store.db.execSql("update jxc_xtcs set " + assignments);
    }
    TestStore store;
    // A reference into the store, so the tests read exactly what load() wrote.
    SystemParameters& p = store.params;
    std::string asked;
};

TEST_F(SettingsLoad, ReadsTheDemoStore) {
    load();
    EXPECT_FALSE(p.c_jc.empty());
    EXPECT_EQ(2, p.cs_xsws);
    EXPECT_EQ("2", p.cs_jews);
    EXPECT_TRUE(p.canSeeAmounts);
    // asked holds only the last request, so this checks that the final one was for group qtcz,
    // number 9.
    EXPECT_EQ("qtcz:9", asked);
}

TEST_F(SettingsLoad, NormalisesDecimalsDiscountAndBaudRate) {
    set("cs_xsws=9, cs_zdzk=null, cs_jews=null, cs_zjews='1', cs_cs004=null, cs_djrq=''");
    // Worked case: cs_xsws stored as 9 is still expected as 2. The nulls and the empty cs_djrq
    // come back as "0", "2" and "9600", and the empty cs_djrq as "0".
    load();
    EXPECT_EQ(2, p.cs_xsws);
    EXPECT_EQ("0", p.cs_zdzk);
    EXPECT_EQ("2", p.cs_jews);
    EXPECT_EQ("9600", p.cs_cs004);
    EXPECT_EQ("0", p.cs_djrq);

    set("cs_xsws=3, cs_zjews='0', cs_jews='5', cs_cs004='0'");
    load();
    EXPECT_EQ("3", p.cs_jews);  // amounts follow the price decimals
    // A stored '0' baud rate is expected to become 2400, unlike the 9600 given for null.
    EXPECT_EQ("2400", p.cs_cs004);

    set("cs_zjews='1', cs_jews='7'");
    // cs_xsws is still 3 from the previous set(). With cs_zjews at '1', a cs_jews of 7 is expected
    // to fall back to 2 rather than follow it.
    load();
    EXPECT_EQ("2", p.cs_jews);

    set("cs_jews='03'");
    load();
    EXPECT_EQ("3", p.cs_jews);  // one digit, however it was written
    EXPECT_EQ(3, p.amountDecimals);

    set("cs_jews='abc'");
    // Text that is not a number makes the load throw ConversionError rather than fall back to a
    // default.
    EXPECT_THROW(load(), ConversionError);
}

TEST_F(SettingsLoad, MemberDayByDayOfMonthAndByDateRange) {
    struct Case {
        const char* kind;
        const char* from;
        const char* to;
        int day;  // of June 2024
        const char* memberDay;
    } cases[] = {
        {"1", "05", "10", 5, "1"},
        {"1", "05", "10", 10, "1"},
        {"1", "05", "10", 11, ""},
        {"1", "5", "10", 7, ""},  // unpadded bounds: 07 sorts before 5
        {"2", "2024-06-01", "2024-06-30", 30, "1"},
        {"2", "2024-06-01", "2024-06-14", 15, ""},
        {"0", "01", "31", 15, ""},
    };
    for (const Case& c : cases) {
        bool byDay = std::string(c.kind) == "1";
        store.db.execSql(std::string("update jxc_jfsz set jf_hyr='") + c.kind + "'," +
                         (byDay ? "jf_hyrmy1='" : "jf_hyr1='") + c.from + "'," +
                         (byDay ? "jf_hyrmy2='" : "jf_hyr2='") + c.to + "'");
        // Each case moves the clock to 9:00 on its day in June, since memberDay depends on today.
        // Day 10 against bounds 05..10 counts, so both ends are inclusive; kind "0" gives "" even
        // when 01..31 covers the day.
        store.clock.set({2024, 6, c.day, 9, 0, 0});
        load();
        EXPECT_EQ(c.memberDay, p.memberDay)
            << c.kind << " " << c.from << ".." << c.to << " day " << c.day;
    }
}

TEST_F(SettingsLoad, OlderStoreWithoutAColumnKeepsWhatWasReadBeforeIt) {
    set("cs_kc='1', cs_fzdw='1', cs_barcode='1', cs_poshooktoday='0'");
    store.db.execSql("alter table jxc_xtcs drop column cs_fzdw");
    // The columns are expected to be read in order, with reading stopping at the first one
    // missing. cs_barcode and cs_poshooktoday were set to values but stay empty.
    load();
    EXPECT_EQ("1", p.cs_kc);   // before the missing column
    EXPECT_EQ("", p.cs_fzdw);  // the missing one and all after it
    EXPECT_EQ("", p.cs_barcode);
    EXPECT_EQ("", p.cs_poshooktoday);
    EXPECT_EQ(2, p.cs_xsws);  // read before the gap
}

TEST_F(SettingsLoad, MissingTablesFailOnlyWhereTheLoadSaysSo) {
    store.db.execSql("drop table jxc_jfsz");
    store.db.execSql("drop table jxc_email");
    // Without jxc_jfsz and jxc_email the load completes and memberDay stays empty. Dropping
    // jxc_backup as well makes it throw, so that table cannot be absent.
    EXPECT_NO_THROW(load());
    EXPECT_EQ("", p.memberDay);
    store.db.execSql("drop table jxc_backup");
    EXPECT_THROW(load(), DbError);
}

// Each setting the terminal acts on has one reading, wherever it is read.
TEST(DecodedSettings, EachFlagReadsEveryStoredFormOneWay) {
    struct Flag {
        // Member pointers let one loop set the stored text and read the decoded flag for any
        // field.
        std::string SystemParameters::*text;
        bool SystemParameters::*decoded;
        const char* readings;  // for "", "0", "1", "False", "True"
    } flags[] = {
        {&SystemParameters::cs_kc, &SystemParameters::negativeStockAllowed, "--+-+"},
        {&SystemParameters::cs_posdj, &SystemParameters::cashierMayChangePrices, "--+-+"},
        {&SystemParameters::cs_xsdj, &SystemParameters::lastSalePrice, "--+--"},
        {&SystemParameters::cs_cs013, &SystemParameters::customerPriceTypes, "--+-+"},
        {&SystemParameters::cs_cs009, &SystemParameters::costWithoutLedger, "--+-+"},
        {&SystemParameters::cs_zjews, &SystemParameters::roundLineAmounts, "--+-+"},
        {&SystemParameters::cs_fzdw, &SystemParameters::auxiliaryUnits, "--+-+"},
        {&SystemParameters::cs_barcode, &SystemParameters::prescriptionRegistration, "--+-+"},
        {&SystemParameters::cs_shtc, &SystemParameters::staffByWarehouse, "--+-+"},
        {&SystemParameters::cs_cgyh, &SystemParameters::operatorsBoundToWarehouses, "--+--"},
        {&SystemParameters::cs_poshooktoday, &SystemParameters::heldSalesForTodayOnly, "+-+-+"},
        {&SystemParameters::cs_possk, &SystemParameters::mergePosLines, "--+-+"},
        {&SystemParameters::cs_kp, &SystemParameters::invoiceRegister, "--+-+"},
        {&SystemParameters::cs_spck, &SystemParameters::deliveredSeparately, "--+-+"},
        {&SystemParameters::cs_cs014, &SystemParameters::saleTimeInDate, "--+-+"},
        {&SystemParameters::pos_dkqx, &SystemParameters::openDrawerOnPayment, "--+-+"},
    };
    const char* stored[] = {"", "0", "1", "False", "True"};
    // Each stored form goes alone into a fresh SystemParameters, and '+' in readings means true.
    // For example, cs_poshooktoday reads "" as true while the others read it as false, and cs_xsdj
    // and cs_cgyh accept "1" but not "True".
    for (const Flag& f : flags) {
        for (int i = 0; i < 5; ++i) {
            SystemParameters p;
            p.*f.text = stored[i];
            decodeSettings(p);
            EXPECT_EQ(f.readings[i] == '+', p.*f.decoded)
                << "stored \"" << stored[i] << "\" read as " << f.readings;
        }
    }
    struct Mode {
        const char* stored;
        RoundingOffMode mode;
    } modes[] = {{"", RoundingOffMode::Kept},
                 {"0", RoundingOffMode::Spread},
                 {"1", RoundingOffMode::Line},
                 {"False", RoundingOffMode::Kept},
                 {"True", RoundingOffMode::Kept}};
    // "" and both "False" and "True" give Kept; only "0" and "1" choose Spread and Line.
    for (const Mode& m : modes) {
        SystemParameters p;
        p.cs_xsjgts = m.stored;
        decodeSettings(p);
        EXPECT_EQ(m.mode, p.roundingOffMode) << m.stored;
    }

    // The decimals of amounts and of the amount due. The amount patterns take
    // only one digit; the payment the whole number part, 0 for anything else.
    struct Decimals {
        const char* stored;
        int amount;   // cs_jews
        int payment;  // cs_posfkws
    } decimals[] = {
        {"", -1, 0},   {"0", 0, 0},    {"1", 1, 1},     {"2", 2, 2},   {"6", 6, 6},
        {"7", -1, 7},  {"02", -1, 2},  {"1.5", -1, 1},  {"-1", -1, 0}, {"x", -1, 0},
        {" 3", -1, 3}, {"2.0", -1, 2}, {"True", -1, 0},
    };
    // The same text is written to both fields. For example, "1.5" gives amountDecimals -1 but
    // paymentDecimals 1, and "7" gives -1 and 7.
    for (const Decimals& d : decimals) {
        SystemParameters p;
        p.cs_jews = d.stored;
        p.cs_posfkws = d.stored;
        decodeSettings(p);
        EXPECT_EQ(d.amount, p.amountDecimals) << "cs_jews \"" << d.stored << "\"";
        EXPECT_EQ(d.payment, p.paymentDecimals) << "cs_posfkws \"" << d.stored << "\"";
    }
}

TEST_F(SettingsLoad, BackupFlagsAndDeviceSettings) {
    store.db.execSql("update jxc_backup set back_auto='True', back_exit='0'");
    store.db.execSql("update jxc_poscs set pos_qxjk=2, pos_kxjk=3, pos_dkqx='1'");
    load();
    // The stored 'True' is expected back as "1", while '0' stays "0".
    EXPECT_EQ("1", p.back_auto);
    EXPECT_EQ("0", p.back_exit);
    // setPoscs is a separate call after the load; it fills the pos_ fields and openDrawerOnPayment
    // from jxc_poscs.
    setPoscs(store.ctx);
    EXPECT_EQ(2, p.pos_qxjk);
    EXPECT_EQ(3, p.pos_kxjk);
    EXPECT_EQ("1", p.pos_dkqx);
    EXPECT_TRUE(p.openDrawerOnPayment);
    EXPECT_EQ(std::string("\x1bp\0\x80\x80", 5), p.drawerCommand);
}

}  // namespace
}  // namespace pos::test

#include <memory>

#include "database/sqliteBackend.h"

namespace pos::test {
namespace {

// The SQLite backend, except that every read of `table` fails with `error`.
class FailingReads : public StoreBackend {
  public:
    // Wraps its own SqliteBackend built on the same clock; only query and firstValue pass through
    // check().
    FailingReads(const Clock& clock, std::string table, DbError error)
        : inner_(clock), table_(std::move(table)), error_(std::move(error)) {}

    void open(const std::string& path) override { inner_.open(path); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    ResultSet query(std::string_view sql, size_t maxRows) override {
        check(sql);
        return inner_.query(sql, maxRows);
    }
    Value firstValue(std::string_view sql) override {
        check(sql);
        return inner_.firstValue(sql);
    }
    // Writes and transaction calls are forwarded unchecked, so only reads of the table fail.
    long long execute(std::string_view sql) override { return inner_.execute(sql); }
    long long insertRow(const std::string& table, const FieldValues& fields) override {
        return inner_.insertRow(table, fields);
    }
    void updateRow(const std::string& table, long long id, const FieldValues& fields) override {
        inner_.updateRow(table, id, fields);
    }
    void begin() override { inner_.begin(); }
    void commit() override { inner_.commit(); }
    void rollback() override { inner_.rollback(); }

  private:
    void check(std::string_view sql) {
        // A plain substring test on the SQL text: any statement that mentions table_ anywhere
        // throws a copy of error_.
        if (sql.find(table_) != std::string_view::npos) throw error_;
    }
    SqliteBackend inner_;
    std::string table_;
    DbError error_;
};

// A step the store rejects (an older store) keeps the defaults; a store that
// fails while the settings are read is not taken for an older one.
TEST(SettingsLoadOnAFailingStore, OnlyARejectedStatementKeepsTheDefaults) {
    TestStore demo;
    for (StoreErrorKind kind : {StoreErrorKind::Statement, StoreErrorKind::Busy,
                                StoreErrorKind::NotAStore, StoreErrorKind::Io}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Each pass builds a new module whose reads of jxc_xtcs fail with the kind under test.
        TF_DataModule db(std::make_unique<FailingReads>(demo.clock, "jxc_xtcs",
                                                        DbError(kind, "it failed", demo.path())),
                         "");
        db.openPath(demo.path());
        SystemParameters params;
        PosContext ctx{db, demo.session, params, demo.clock, demo.messages};
        // A Statement error is expected to be absorbed as an older store. Every other kind must
        // reach the caller with its kind unchanged.
        try {
            loadSystemParameters(ctx, nullptr);
            EXPECT_EQ(StoreErrorKind::Statement, kind) << "the load went past a failing store";
            EXPECT_FALSE(params.c_jc.empty());  // the company, read before the settings
            EXPECT_EQ("", params.cs_kc);        // the settings keep their defaults
        } catch (const DbError& e) {
            EXPECT_NE(StoreErrorKind::Statement, kind) << e.what();
            EXPECT_EQ(kind, e.kind());
        }
    }
}

}  // namespace
}  // namespace pos::test
