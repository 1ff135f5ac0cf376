/*
 * Loads the terminal's settings from the store into ctx.params in fixed steps: company, system
 * settings, backup, member points and member day, SMS, e-mail. decodeSettings then turns that text
 * into typed flags and numbers. The field tables pair column names with string members, and
 * readText copies them in table order. Company and backup reads run bare, so any error there goes
 * up. The other steps run through silently, which keeps whatever was read before a table or column
 * was missing. setPoscs reads the till's own table separately.
 */
#include "database/systemParameters.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "database/dataModule.h"
#include "database/dbError.h"
#include "database/posContext.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"

namespace pos {

namespace {

using TextField = std::string SystemParameters::*;
using Fields = std::vector<std::pair<const char*, TextField>>;

// Pairs the column named by the member's own spelling with a pointer to that member, so each
// column must carry exactly the member's name.
#define POS_FIELD(n) \
    { #n, &SystemParameters::n }

const Fields kCompany = {POS_FIELD(c_name), POS_FIELD(c_tele), POS_FIELD(c_lxr),
                         POS_FIELD(c_address), POS_FIELD(c_jc)};

// System settings read as text before the decimals, in load order; cs_cbjs,
// an integer, is read in its place after cs_xjyh.
const Fields kSettingsFirst = {
    POS_FIELD(cs_cgdj),    POS_FIELD(cs_xsdj),   POS_FIELD(cs_xgdj),   POS_FIELD(cs_kc),
    POS_FIELD(cs_ysdh),    POS_FIELD(cs_spbh),   POS_FIELD(cs_hcj),    POS_FIELD(cs_ct),
    POS_FIELD(cs_xt),      POS_FIELD(cs_shdj),   POS_FIELD(cs_xjyh),   POS_FIELD(cs_posdj),
    POS_FIELD(cs_djrq),    POS_FIELD(cs_dysx),   POS_FIELD(cs_cs001),  POS_FIELD(cs_cs002),
    POS_FIELD(cs_hbfh),    POS_FIELD(cs_cs004),  POS_FIELD(cs_cs007),  POS_FIELD(cs_cs008),
    POS_FIELD(cs_cs009),   POS_FIELD(cs_cs010),  POS_FIELD(cs_cs011),  POS_FIELD(cs_cs013),
    POS_FIELD(cs_cs014),   POS_FIELD(cs_cs005),  POS_FIELD(cs_cs006),  POS_FIELD(cs_bcqdy),
    POS_FIELD(cs_cs017),   POS_FIELD(cs_cs016),  POS_FIELD(cs_djzddy), POS_FIELD(cs_djzddysl),
    POS_FIELD(cs_tmzdsc),  POS_FIELD(cs_tmscff), POS_FIELD(cs_tmtype), POS_FIELD(cs_tjcyjf),
    POS_FIELD(cs_posfkws), POS_FIELD(cs_zjews),  POS_FIELD(cs_jews)};

// System settings read as text after the decimals, in load order.
const Fields kSettingsSecond = {
    POS_FIELD(cs_kp),        POS_FIELD(cs_hs),           POS_FIELD(cs_spck),
    POS_FIELD(cs_sprk),      POS_FIELD(cs_lsj),          POS_FIELD(cs_sms),
    POS_FIELD(cs_tax),       POS_FIELD(cs_dbdj),         POS_FIELD(cs_jhzk),
    POS_FIELD(cs_zdzk),      POS_FIELD(cs_possk),        POS_FIELD(cs_kddy),
    POS_FIELD(cs_fzdw),      POS_FIELD(cs_cs003),        POS_FIELD(cs_cs020),
    POS_FIELD(cs_cgje),      POS_FIELD(cs_xsje),         POS_FIELD(cs_djsh),
    POS_FIELD(cs_spcz),      POS_FIELD(cs_poshooktoday), POS_FIELD(cs_barcode),
    POS_FIELD(cs_barunique), POS_FIELD(cs_zerocost),     POS_FIELD(cs_posrq),
    POS_FIELD(cs_shtc),      POS_FIELD(cs_cgyh),         POS_FIELD(cs_xsyh),
    POS_FIELD(cs_xsjgts),    POS_FIELD(cs_wxzf),         POS_FIELD(cs_mchid),
    POS_FIELD(cs_key),       POS_FIELD(cs_cs012)};

const Fields kPoints = {
    POS_FIELD(jf_jfgz),   POS_FIELD(jf_mfje),    POS_FIELD(jf_djjf),   POS_FIELD(jf_jsrjf),
    POS_FIELD(jf_jsrjl),  POS_FIELD(jf_dbjf),    POS_FIELD(jf_dbrq1),  POS_FIELD(jf_dbrq2),
    POS_FIELD(jf_yelj),   POS_FIELD(jf_hysk),    POS_FIELD(jf_qchy),   POS_FIELD(jf_xgxf),
    POS_FIELD(jf_ick),    POS_FIELD(jf_icktype), POS_FIELD(jf_srjflx), POS_FIELD(jf_srjfbs),
    POS_FIELD(jf_srjfts), POS_FIELD(jf_hyr),     POS_FIELD(jf_hyr1),   POS_FIELD(jf_hyr2),
    POS_FIELD(jf_hyrmy1), POS_FIELD(jf_hyrmy2),  POS_FIELD(jf_hyrzk)};

#undef POS_FIELD

// The first row's value of a column of the open QuerySelect; a missing column throws.
Value column(TF_DataModule& db, const char* name) { return db.QuerySelect.field(name); }

// cs_cbjs is read just after cs_xjyh because that is its place in the load order. A store lacking
// cs_cbjs therefore ends the step there, and the rest of the list is not read.
void readText(TF_DataModule& db, SystemParameters& p, const Fields& fields) {
    for (const auto& [name, member] : fields) {
        p.*member = column(db, name).asText();
        if (std::string(name) == "cs_xjyh")
            p.cs_cbjs = static_cast<int>(column(db, "cs_cbjs").asInteger());
    }
}

// Runs one step of the load; an error ends the step and is dropped, unless the
// store itself failed (busy, unreadable, …), which goes up.
template <typename Step>
void silently(TF_DataModule& db, Step step) {
    try {
        step();
    } catch (const std::exception& e) {
        const auto* store = dynamic_cast<const DbError*>(&e);
        // Only a DbError of kind Statement, or an exception that is not a DbError, is dropped. Any
        // other store error closes the query before it goes up.
        if (store && store->kind() != StoreErrorKind::Statement) {
            db.QuerySelect.close();
            throw;
        }
        // An older store without the step's table or column keeps what was read so far.
        logIgnored("loading the settings", e.what());
    }
    // Closing after each step, failed or not, frees QuerySelect for the next step. The e-mail step
    // has no close of its own and relies on this.
    db.QuerySelect.close();
}

std::string twoDigits(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

void loadSystemParameters(PosContext& ctx, const RightsCheck& hasRight) {
    TF_DataModule& db = ctx.db;
    SystemParameters& p = ctx.params;

    // 1. Company.
    db.openSelect("select * from jxc_company");
    readText(db, p, kCompany);
    db.QuerySelect.close();

    // 2. System settings: an older store that lacks a column keeps what was read so far.
    silently(db, [&] {
        db.openSelect("select * from jxc_xtcs");
        readText(db, p, kSettingsFirst);
        // A store lacking cs_xsws ends the step here, before any of kSettingsSecond is read.
        p.cs_xsws = static_cast<int>(column(db, "cs_xsws").asInteger());
        p.cs_cbjs = static_cast<int>(column(db, "cs_cbjs").asInteger());
        readText(db, p, kSettingsSecond);
    });

    // 3. Normalisation.
    if (p.cs_zdzk.empty()) p.cs_zdzk = "0";
    if (p.cs_jews.empty()) p.cs_jews = "2";
    long long jews = Value::text(p.cs_jews).asInteger();  // not a number: the error goes up
    // One digit from here on, so that every reader takes it alike ("02" is 2).
    p.cs_jews = jews < 0 || jews > 6 ? "2" : std::to_string(jews);
    // Out of range falls back to 2, so cs_xsws 9 becomes 2.
    if (p.cs_xsws < 0 || p.cs_xsws > 6) p.cs_xsws = 2;
    // Without line rounding the amount decimals follow cs_xsws. With cs_xsws 3, cs_jews becomes
    // "3", whatever was stored.
    if (!isTrue(p.cs_zjews)) p.cs_jews = std::to_string(p.cs_xsws);
    if (p.cs_djrq.empty()) p.cs_djrq = "0";
    // Any value but "0", the empty text included, becomes "9600".
    p.cs_cs004 = p.cs_cs004 == "0" ? "2400" : "9600";

    // 4. Rights.
    p.canSeeAmounts = hasRight ? hasRight("qtcz", 9) : false;

    // 5. Backup.
    db.openSelect("select * from jxc_backup");
    p.back_sj = static_cast<int>(column(db, "back_sj").asInteger());
    p.back_auto = column(db, "back_auto").asText();
    p.back_exit = column(db, "back_exit").asText();
    // A store holding these flags as "True" reads as "1". Any other text is kept as stored.
    if (p.back_auto == "True") p.back_auto = "1";
    if (p.back_exit == "True") p.back_exit = "1";
    db.QuerySelect.close();

    // 6, 7. Member points and the member day.
    p.memberDay.clear();
    silently(db, [&] {
        db.openSelect("select * from jxc_jfsz");
        readText(db, p, kPoints);
        db.QuerySelect.close();
        LocalDateTime today = ctx.clock.now();
        // The day window is compared as text. Day 5 gives "05", which falls between "01" and "10"
        // only if the bounds are stored with two digits too.
        if (p.jf_hyr == "1") {
            std::string d = twoDigits(today.day);
            if (d >= p.jf_hyrmy1 && d <= p.jf_hyrmy2) p.memberDay = "1";
        } else if (p.jf_hyr == "2") {
            // The date is compared as text with the stored bounds, so they must share its layout.
            std::string d = today.date();
            if (d >= p.jf_hyr1 && d <= p.jf_hyr2) p.memberDay = "1";
        }
    });
    // The SMS settings close the member block, as a step of their own: a
    // points table an older store lacks does not cost the notices.
    silently(db, [&] { loadSmsSettings(ctx); });

    // 8. E-mail.
    silently(db, [&] {
        db.openSelect("select e_send,e_date from jxc_email");
        p.e_send = column(db, "e_send").asBoolean();
        p.e_date = column(db, "e_date").asText();
    });
    // Runs after every step, so the flags come from whatever each step left, a dropped step's
    // values included.
    decodeSettings(p);
}

// Every SMS field starts empty and the charset as UTF-8. A table without rows or without some
// column therefore leaves these defaults rather than values from an earlier load. A missing table
// throws from openSelect, and the caller's silently handles it.
void loadSmsSettings(PosContext& ctx) {
    TF_DataModule& db = ctx.db;
    SystemParameters& p = ctx.params;
    const Fields sms = {{"sms_sign", &SystemParameters::sms_sign},
                        {"sms_user", &SystemParameters::sms_user},
                        {"sms_pwd", &SystemParameters::sms_pwd},
                        {"sms_cznote", &SystemParameters::sms_cznote},
                        {"sms_xfnote", &SystemParameters::sms_xfnote},
                        {"sms_host", &SystemParameters::sms_host},
                        {"sms_charset", &SystemParameters::sms_charset}};
    for (const auto& field : sms) p.*field.second = "";
    p.sms_charset = "UTF-8";
    db.openSelect("select * from jxc_smscs");
    Query& q = db.QuerySelect;
    if (!q.isEmpty())
        for (const auto& [name, member] : sms)
            if (q.columnIndex(name) >= 0) p.*member = q.fieldText(name);
    if (p.sms_charset.empty()) p.sms_charset = "UTF-8";
    q.close();
}

void decodeSettings(SystemParameters& p) {
    p.negativeStockAllowed = isTrue(p.cs_kc);
    p.cashierMayChangePrices = isTrue(p.cs_posdj);
    p.lastSalePrice = p.cs_xsdj == "1";
    p.customerPriceTypes = isTrue(p.cs_cs013);
    p.costWithoutLedger = isTrue(p.cs_cs009);
    p.roundLineAmounts = isTrue(p.cs_zjews);
    const std::string& jews = p.cs_jews;
    // "2" gives 2. "02", "7" or "" gives -1, which marks the setting as unusable.
    p.amountDecimals = jews.size() == 1 && jews[0] >= '0' && jews[0] <= '6' ? jews[0] - '0' : -1;
    const double payment = std::trunc(numberOrZero(p.cs_posfkws));
    // Truncated and bounded: "3.7" gives 3, "150" gives 99, and a negative or unreadable text
    // gives 0.
    p.paymentDecimals = payment > 0 ? static_cast<int>(std::min(payment, 99.0)) : 0;
    p.auxiliaryUnits = isTrue(p.cs_fzdw);
    p.prescriptionRegistration = isTrue(p.cs_barcode);
    p.staffByWarehouse = isTrue(p.cs_shtc);
    p.operatorsBoundToWarehouses = p.cs_cgyh == "1";
    p.heldSalesForTodayOnly = !(p.cs_poshooktoday == "0" || p.cs_poshooktoday == "False");
    p.mergePosLines = isTrue(p.cs_possk);
    p.invoiceRegister = isTrue(p.cs_kp);
    p.deliveredSeparately = isTrue(p.cs_spck);
    p.saleTimeInDate = isTrue(p.cs_cs014);
    // "1" gives Line, "0" gives Spread, and any other text, empty included, gives Kept.
    p.roundingOffMode = p.cs_xsjgts == "1"   ? RoundingOffMode::Line
                        : p.cs_xsjgts == "0" ? RoundingOffMode::Spread
                                             : RoundingOffMode::Kept;
    if (!parseNumber(p.cs_zdzk, p.minimumRate)) p.minimumRate = 0;
    // setPoscs also sets this flag from pos_dkqx, so whichever of the two runs later decides.
    p.openDrawerOnPayment = isTrue(p.pos_dkqx);

    // Unreadable numbers count as "off", never as a malformed statement later.
    p.pointAmount = Money::fromText(p.jf_mfje);
    // A negative amount per point is treated as no amount, just like unreadable text.
    if (p.pointAmount < Money()) p.pointAmount = Money();
    p.cardEarnsPoints = p.jf_jfgz != "0";
    p.carryRemainder = isTrue(p.jf_yelj);
    if (!parseNumber(p.jf_srjfbs, p.birthdayMultiple)) p.birthdayMultiple = 0;
    double days = 0;
    if (!parseNumber(p.jf_srjfts, days) || days < 0) days = 0;
    days = std::min(days, 366.0);  // a wider window already holds every day of the year
    // jf_srjflx "0" gives 0 days and "1" the clamped count, so "400" gives 366. Any other value
    // gives -1.
    p.birthdayDays = p.jf_srjflx == "0" ? 0 : p.jf_srjflx == "1" ? static_cast<int>(days) : -1;
    if (!parseNumber(p.jf_dbjf, p.promotionMultiple)) p.promotionMultiple = 0;
    p.specialPriceEarnsPoints = !(p.cs_tjcyjf == "0" || p.cs_tjcyjf == "False");
}

// Every column here is required: column throws on a missing one, and nothing in this function
// catches it, so the query stays open.
void setPoscs(PosContext& ctx) {
    TF_DataModule& db = ctx.db;
    SystemParameters& p = ctx.params;
    db.openSelect("select * from jxc_poscs ");
    auto integer = [&](const char* n) { return static_cast<int>(column(db, n).asInteger()); };
    p.pos_qxjk = integer("pos_qxjk");
    p.pos_jkzl = integer("pos_jkzl");
    p.pos_kxjk = integer("pos_kxjk");
    p.pos_tmlx = integer("pos_tmlx");
    p.pos_jzqz = column(db, "pos_jzqz").asText();
    p.pos_jsqz = column(db, "pos_jsqz").asText();
    p.pos_jews = integer("pos_jews");
    p.pos_djws = integer("pos_djws");
    p.pos_zlws = integer("pos_zlws");
    p.pos_dkqx = column(db, "pos_dkqx").asText();
    db.QuerySelect.close();
    p.openDrawerOnPayment = isTrue(p.pos_dkqx);
    // The zero byte is appended as a char of its own, since a C string literal would end at it.
    // The command is five bytes long.
    p.drawerCommand = std::string("\x1bp", 2) + '\0' + "\x80\x80";
}

}  // namespace pos
