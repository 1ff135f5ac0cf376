/*
 * Works out a sale line's unit price and rate, together with the price, unit-factor and cost
 * lookups behind them. Each lookup is a chain of single-value queries in which the first non-empty
 * answer wins. GoodsFacts holds the goods-master fields, so a caller that already has the row
 * avoids a second read; readGoodsFacts reads it otherwise. linePrice settles the price first,
 * stops there on a member day, and otherwise picks the rate from the per-class row, the member's
 * class rate, the goods' own rate and a current offer. Price and cost texts come back rounded to
 * cs_xsws decimals.
 */
#include "document/linePrice.h"

#include "common/reservedCodes.h"
#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/rounding.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"
#include "platform/clock.h"

namespace pos {

namespace {

std::string roundedPrice(PosContext& ctx, const std::string& value) {
    // Empty or unreadable text becomes 0. The tiny addition moves a value stored just below a
    // rounding boundary over it before roundDec rounds to the price decimals.
    return sqlNumber(roundDec(numberOrZero(value) + 0.000000001, ctx.params.cs_xsws));
}

std::string priceColumn(PosContext& ctx, const std::string& customer) {
    std::string type =
        ctx.params.customerPriceTypes
            ? ctx.db.getSqlValue("select kt_sn from jxc_khxx where kh_sn=" + sqlQuote(customer))
            : "1000";
    // A customer with no type or a short type gets g_sj. Otherwise the fourth character picks the
    // column, so type "1002" reads g_sj2.
    if (type == "1000" || type.size() < 4) return "g_sj";
    return std::string("g_sj") + type[3];
}

}  // namespace

double rateOf(const std::string& stored) {
    double rate = 0;
    // "0.9" gives 0.9, while "", "abc", "0" and "-1" all give 1.
    return parseNumber(stored, rate) && rate > 0 ? rate : 1;
}

double memberDayRate(const SystemParameters& params) { return rateOf(params.jf_hyrzk); }

std::optional<GoodsFacts> GoodsFacts::of(const Query& row) {
    // Every column is checked before any is read, so a query over some other table yields nothing
    // instead of failing on a missing field.
    for (const char* c : {"g_sj", "g_dzll", "g_tjsp", "g_tjqx", "g_ks", "g_js", "g_tj", "g_hyj",
                          "g_gdcbj", "g_jj", "g_pjjj"})
        if (row.columnIndex(c) < 0) return std::nullopt;
    if (row.eof()) return std::nullopt;
    GoodsFacts f;
    f.price = row.fieldFloat("g_sj");
    f.ownRate = row.fieldFloat("g_dzll");
    f.offer = row.fieldBool("g_tjsp");
    f.offerLimited = row.fieldBool("g_tjqx");
    f.offerFrom = row.fieldText("g_ks");
    f.offerTo = row.fieldText("g_js");
    f.offerPrice = row.fieldFloat("g_tj");
    f.memberOfferPrice = row.fieldFloat("g_hyj");
    // g_gdcbj is read as text through isTrue, so only empty, "0" and "False" leave the cost to the
    // ledger.
    f.fixedCost = isTrue(row.fieldText("g_gdcbj"));
    f.purchasePrice = row.fieldText("g_jj");
    f.averagePurchasePrice = row.fieldText("g_pjjj");
    return f;
}

std::optional<GoodsFacts> readGoodsFacts(PosContext& ctx, const std::string& goods) {
    TF_DataModule& db = ctx.db;
    db.openSelect("select * from jxc_goods where g_sn=" + sqlQuote(goods));
    // The facts are copied out before the shared QuerySelect is closed, so the result does not
    // depend on that query afterwards.
    std::optional<GoodsFacts> facts = GoodsFacts::of(db.QuerySelect);
    db.QuerySelect.close();
    return facts;
}

std::optional<LinePrice> linePrice(PosContext& ctx, const std::string& goods,
                                   const std::string& unit, double factor, const Buyer& buyer) {
    const std::optional<GoodsFacts> facts = readGoodsFacts(ctx, goods);
    if (!facts) return std::nullopt;
    return linePrice(ctx, *facts, goods, unit, factor, buyer);
}

LinePrice linePrice(PosContext& ctx, const GoodsFacts& facts, const std::string& goods,
                    const std::string& unit, double factor, const Buyer& buyer) {
    TF_DataModule& db = ctx.db;
    const SystemParameters& p = ctx.params;
    const std::string g = sqlQuote(goods);
    LinePrice result;
    result.price = facts.price;
    const double ownRate = facts.ownRate;
    bool offer = false;
    double offerPrice = 0, memberOfferPrice = 0;
    if (facts.offer) {
        const std::string now = ctx.clock.now().dateTime();
        // The offer period is compared as text against now's dateTime, with both ends inclusive.
        // g_ks and g_js therefore have to sort the same way as that form.
        if (!facts.offerLimited || (facts.offerFrom <= now && now <= facts.offerTo)) {
            offer = true;
            offerPrice = facts.offerPrice;
            memberOfferPrice = facts.memberOfferPrice;
        }
    }

    if (p.lastSalePrice) result.price = numberOrZero(getPrice(ctx, kRetailCustomer, goods));
    // Any unit whose factor is not 1 takes its unit price, which overrides both g_sj and the
    // quotation price: a box of 12 reads its own jxc_goodsdw column.
    if (factor != 1) result.price = numberOrZero(getUnitPrice(ctx, kRetailCustomer, goods, unit));

    // A member day returns before class rows and offers are looked at, so the price stays as
    // settled above and a walk-in customer pays rate 1.
    if (p.memberDay == "1") {
        result.rate = buyer.member ? memberDayRate(p) : 1;
        return result;
    }
    // The per-class row applies whenever there is one for the buyer's class.
    const std::string classRate =
        buyer.member ? db.getSqlValue(
                           "select a.hl_dxzk from jxc_dxdz a,jxc_hyxx b where "
                           "a.hl_sn=b.hl_sn and b.hy_bh=" +
                           sqlQuote(buyer.card) + " and a.g_sn=" + g)
                     : db.getSqlValue("select hl_dxzk from jxc_dxdz where hl_sn='' and g_sn=" + g);
    // The rate starts from the member's class rate. If that is still 1, the goods' own rate takes
    // over, and a per-class row overrides both. Class 0.95 with own 0.8 gives 0.95; class 1 with
    // own 0.8 gives 0.8; a row of "0.7" gives 0.7.
    double rate = buyer.member ? buyer.classRate : 1;
    if (ownRate != 1 && rate == 1) rate = ownRate;
    if (!classRate.empty()) rate = numberOrZero(classRate);
    // An offer price of 0 counts as unset and leaves the rate alone. A set offer price on a larger
    // unit keeps the unit price but still forces rate 1.
    if (offer && classRate.empty()) {
        const double price = buyer.member ? memberOfferPrice : offerPrice;
        if (price != 0) {
            if (factor == 1) result.price = price;
            rate = 1;
        }
    }
    // A per-class row text that cannot be read becomes 0 above and ends up as 1 here.
    result.rate = rate <= 0 ? 1 : rate;
    return result;
}

std::string getPrice(PosContext& ctx, const std::string& customer, const std::string& goods) {
    TF_DataModule& db = ctx.db;
    const std::string g = sqlQuote(goods), c = sqlQuote(customer);
    // The newest quotation, by id, for this customer and goods.
    std::string v = db.getSqlValue("select top 1 kb_bj from jxc_khbj where g_sn=" + g +
                                   " and kh_sn=" + c + " order by id desc");
    if (v.empty())
        v = db.getSqlValue(
            "select top 1 a.ls_dj from jxc_lsxssp a,jxc_lsxsd b,jxc_goods c where "
            "a.gl_djh=b.gl_djh and a.g_sn=c.g_sn and a.dw_name=c.dw_name and b.ls_status=1 and "
            "b.kh_sn=" +
            c + " and a.g_sn=" + g + " order by a.id desc");
    // The price-type column comes next, and g_sj is the last resort. When every lookup is empty
    // the result is 0 rounded.
    if (v.empty())
        v = db.getSqlValue("select " + priceColumn(ctx, customer) +
                           " from jxc_goods where g_sn=" + g);
    if (v.empty()) v = db.getSqlValue("select g_sj from jxc_goods where g_sn=" + g);
    return roundedPrice(ctx, v);
}

std::string getUnitPrice(PosContext& ctx, const std::string& customer, const std::string& goods,
                         const std::string& unit) {
    TF_DataModule& db = ctx.db;
    const std::string g = sqlQuote(goods), u = sqlQuote(unit);
    std::string v;
    // The last sale in this unit is looked at only when the shop prices by last sale, newest by
    // sale date and then by id.
    if (ctx.params.lastSalePrice)
        v = db.getSqlValue(
            "select top 1 a.ls_dj from jxc_lsxssp a,jxc_lsxsd b where a.gl_djh=b.gl_djh and "
            "a.dw_name=" +
            u + " and b.ls_status=1 and b.kh_sn=" + sqlQuote(customer) + " and a.g_sn=" + g +
            " order by b.ls_xsrq desc,a.id desc");
    if (v.empty())
        v = db.getSqlValue("select " + priceColumn(ctx, customer) +
                           " from jxc_goodsdw where g_sn=" + g + " and dw_name=" + u);
    return roundedPrice(ctx, v);
}

double getUnitFactor(PosContext& ctx, const std::string& goods, const std::string& unit) {
    std::string v =
        ctx.db.getSqlValue("select g_zhxs from jxc_goodsdw where g_sn=" + sqlQuote(goods) +
                           " and dw_name=" + sqlQuote(unit) + " ");
    // A unit with no row in jxc_goodsdw is treated as the base unit, factor 1.
    return v.empty() ? 1 : numberOrZero(v);
}

std::string getCostPrice(PosContext& ctx, const std::string& goods, const std::string& warehouse,
                         const std::string& date) {
    // The goods facts are read first. Goods missing from the master go on with no facts, which
    // skips the fixed cost and g_pjjj.
    return getCostPrice(ctx, readGoodsFacts(ctx, goods), goods, warehouse, date);
}

std::string getCostPrice(PosContext& ctx, const std::optional<GoodsFacts>& facts,
                         const std::string& goods, const std::string& warehouse,
                         const std::string& date) {
    TF_DataModule& db = ctx.db;
    const std::string g = sqlQuote(goods), w = sqlQuote(warehouse), d = sqlQuote(date);
    std::string v;
    if (facts && facts->fixedCost) {
        // A fixed cost takes g_jj as stored and bypasses the ledger and the stock cost.
        v = facts->purchasePrice;
    } else {
        if (!ctx.params.costWithoutLedger) {
            // The newest ledger entry on or before the date wins; when there is none, the earliest
            // entry after it is used.
            v = db.getSqlValue("select top 1 gl_pjjj from jxc_goodslist where ck_sn=" + w +
                               " and g_sn=" + g + " and gl_kdrq<=" + d +
                               " order by gl_kdrq desc,id desc");
            if (v.empty())
                v = db.getSqlValue("select top 1 gl_pjjj from jxc_goodslist where ck_sn=" + w +
                                   " and g_sn=" + g + " and gl_kdrq>" + d + " order by gl_kdrq,id");
        }
        // The warehouse's stock cost is tried when the ledger gave nothing or the literal "0".
        if (v.empty() || v == "0")
            v = db.getSqlValue("select kc_cbj from jxc_kcsp where ck_sn=" + w + " and g_sn=" + g);
        if (v.empty() && facts) v = facts->averagePurchasePrice;
    }
    return roundedPrice(ctx, v);
}

}  // namespace pos
