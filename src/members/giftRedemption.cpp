/*
 * Keeps one gift redemption document in progress and posts it. activate picks a number, clears the
 * member and chooses a warehouse. searchGifts fills Q_GoodsCX, and addGift, setQuantity and
 * deleteLine write jxc_dhzp rows, reopening Q_Dhzp after each change so that row indexes match the
 * list shown. confirm runs post inside one transaction: post re-reads points and stock, then
 * writes the header, points, expense, ledger and stock-outs in that order. The public fields
 * number, walkIn, member and warehouse carry the state between calls. QuerySelect serves as
 * scratch for every single read.
 */
#include "members/giftRedemption.h"

#include "common/defaultLookups.h"
#include "common/docNumbers.h"
#include "common/stockLedger.h"
#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/money.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"
#include "document/workingDocument.h"
#include "members/memberSelection.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/refusal.h"

namespace pos {

namespace {

// Room for the binary noise of sums of points and quantities.
constexpr double kEpsilon = 0.000000001;

}  // namespace

GiftRedemption::GiftRedemption(PosContext& ctx) : ctx_(ctx) {}

WorkingDocument GiftRedemption::document() const {
    // Built afresh on each call from the current number, so after claimNumber changes it, later
    // calls follow the new number.
    return WorkingDocument(ctx_, kRedemptionDocument, number);
}

void GiftRedemption::activate() {
    number = getNewDjh(ctx_, "jxc_dhd", "gl_djh", "DH");
    walkIn = false;
    member = {};
    warehouses = operatorWarehouses(ctx_);
    // -1 when the operator has no warehouse, otherwise the first one unless the default name
    // matches; with warehouses [A, B] and default "B" the index becomes 1.
    warehouse = warehouses.empty() ? -1 : 0;
    const std::string preferred = getDefaultCkName(ctx_);
    for (size_t i = 0; i < warehouses.size(); ++i)
        if (warehouses[i].text == preferred) {
            warehouse = static_cast<int>(i);
            break;
        }
    // Opened last so Q_Dhzp shows the lines of the number just chosen.
    openLines();
}

void GiftRedemption::openLines() {
    // The join with jxc_goods leaves out lines whose goods row is gone. The order by id keeps the
    // row indexes used by lineName, setQuantity and deleteLine stable between reopenings.
    ctx_.db.openSql(ctx_.db.Q_Dhzp,
                    "select a.*,b.g_name from jxc_dhzp a,jxc_goods b where a.g_sn=b.g_sn and " +
                        document().lines("a.") + " order by a.id");
}

bool GiftRedemption::hasLines() const {
    const Query& lines = ctx_.db.Q_Dhzp;
    // False also after close(), which leaves the query inactive.
    return lines.active() && !lines.isEmpty();
}

std::string GiftRedemption::warehouseCode() const { return getComboValue(warehouses, warehouse); }

bool GiftRedemption::lookUpMember(const std::string& typed) {
    // Cleared first, so a failed lookup never leaves the previous member in place.
    member = {};
    TF_DataModule& db = ctx_.db;
    // Found as the till's member selection finds it, without a password.
    const std::string id = findMemberId(ctx_, memberLookupKey(typed), MemberMatch::CardOrPhone);
    if (!id.empty()) {
        Query& q = db.QuerySelect;
        db.openSelect(memberWithLevel("a.id=" + sqlNumber(numberOrZero(id))));
        if (!q.isEmpty())
            member = {q.fieldText("hy_sn"), q.fieldText("hy_bh"), q.fieldText("hy_name"),
                      q.fieldText("hl_name"), q.fieldText("hy_jf")};
        q.close();
    }
    // An id with no matching member row also ends here with the message.
    if (member.code.empty()) {
        ctx_.messages.inform("该会员信息不存在，请重新输入！");
        return false;
    }
    return true;
}

void GiftRedemption::setWalkIn(bool on) {
    walkIn = on;
    // Unticking does not bring the old member back; it must be looked up again.
    if (on) member = {};
}

void GiftRedemption::searchGifts(const std::string& typed) {
    std::string sql =
        "select a.g_sn,a.g_jm,a.g_name,a.dw_name,a.gg_name,a.color_name,a.g_zpjf,b.kc_sl from "
        "jxc_goods a,jxc_kcsp b where a.g_sn=b.g_sn and a.g_iszp<>0 and a.g_sy<>0 and b.ck_sn=" +
        sqlQuote(warehouseCode());
    // Blanks are trimmed and ASCII letters upper-cased, so " ab " is searched as '%AB%' in the
    // letter code, name and code.
    const std::string key = upperAscii(trimBlanks(typed));
    if (!key.empty()) {
        const std::string like = " like " + sqlQuote("%" + likeLiteral(key) + "%");
        sql += " and (a.g_jm" + like + " or a.g_name" + like + " or a.g_sn" + like + ")";
    }
    ctx_.db.openSql(ctx_.db.Q_GoodsCX, sql + " order by a.g_sn");
}

AddOutcome GiftRedemption::addGift(int row) {
    // Only a walk-in customer may add without a member.
    if (!walkIn && member.code.empty()) {
        ctx_.messages.inform("请先选择会员！");
        return AddOutcome::NoMember;
    }
    TF_DataModule& db = ctx_.db;
    Query& picker = db.Q_GoodsCX;
    // An out-of-range row or an unopened picker does nothing and shows no message.
    if (!picker.active() || row < 0 || row >= picker.recordCount()) return AddOutcome::Nothing;
    picker.moveTo(row);
    const std::string gift = picker.fieldText("g_sn");
    // Checks the stock as the picker read it at search time; with kc_sl 0.5 the gift is refused.
    // post checks the summed quantities again.
    if (picker.fieldFloat("kc_sl") < 1) {
        ctx_.messages.inform("该赠品数量不足，不能兑换！");
        return AddOutcome::Refused;
    }
    // The per-gift form of the walk-in rule; post re-checks it on the point sum.
    if (walkIn && picker.fieldFloat("g_zpjf") != 0) {
        ctx_.messages.inform("普通顾客只能兑换积分为0的商品！");
        return AddOutcome::Refused;
    }

    TF_DataModule::Transaction tx(db);
    // Another till may have started a document under the same number: this
    // one moves to a free number and takes its lines along.
    WorkingDocument doc = document();
    // May move the document to another number; number follows it so that openLines below finds the
    // lines.
    doc.claimNumber();
    number = doc.number();
    const std::string g = sqlQuote(gift);
    // A second add of the same gift raises the existing line: dh_zpjf 50 and dh_sl 2 become dh_sl
    // 3 and dh_jf 150. A new line takes its unit points from g_zpjf at quantity 1.
    if (!db.getSqlValue("select g_sn from jxc_dhzp where " + doc.lines() + " and g_sn=" + g)
             .empty())
        db.execSql("update jxc_dhzp set dh_sl=dh_sl+1,dh_jf=dh_jf+dh_zpjf where " + doc.lines() +
                   " and g_sn=" + g);
    else
        db.execSql("insert into jxc_dhzp (gl_djh,g_sn,dh_zpjf,dh_sl,dh_jf,a_name) select " +
                   sqlQuote(number) + ",g_sn,g_zpjf,1,g_zpjf," +
                   sqlQuote(ctx_.session.operatorName) + " from jxc_goods where g_sn=" + g);
    // The number claim and the line write are committed together.
    tx.commit();
    openLines();
    return AddOutcome::Added;
}

std::string GiftRedemption::lineName(int row) const {
    const Query& lines = ctx_.db.Q_Dhzp;
    return lines.valueAt(row, lines.columnIndex("g_name")).asText();
}

std::string GiftRedemption::lineQuantity(int row) const {
    const Query& lines = ctx_.db.Q_Dhzp;
    return lines.valueAt(row, lines.columnIndex("dh_sl")).asText();
}

bool GiftRedemption::setQuantity(int row, double quantity) {
    const Query& lines = ctx_.db.Q_Dhzp;
    if (!hasLines() || row < 0 || row >= lines.recordCount()) return false;
    // Fractional quantities pass; 2.5 gives dh_jf = dh_zpjf*2.5.
    if (quantity <= 0) {
        ctx_.messages.inform("数量必须大于0！");
        return false;
    }
    const std::string id = lines.valueAt(row, lines.columnIndex("id")).asText();
    const std::string q = sqlNumber(quantity);
    // The points are recomputed from the unit points (40 × 3 = 120). The a_name filter leaves
    // another operator's line unchanged, yet true is still returned.
    ctx_.db.execSql("update jxc_dhzp set dh_sl=" + q + ",dh_jf=dh_zpjf*" + q + " where id=" + id +
                    " and a_name=" + sqlQuote(ctx_.session.operatorName));
    openLines();
    return true;
}

bool GiftRedemption::deleteLine(int row) {
    const Query& lines = ctx_.db.Q_Dhzp;
    if (!hasLines() || row < 0 || row >= lines.recordCount()) return false;
    if (ctx_.messages.askYesNo("您确定要删除赠品信息吗！") == Answer::No) return false;
    const std::string id = lines.valueAt(row, lines.columnIndex("id")).asText();
    ctx_.db.execSql("delete from jxc_dhzp where id=" + id +
                    " and a_name=" + sqlQuote(ctx_.session.operatorName));
    openLines();
    return true;
}

// With no lines nothing happens and no message is shown.
bool GiftRedemption::confirm() {
    if (!hasLines()) return false;
    try {
        TF_DataModule::Transaction tx(ctx_.db);
        post();
        tx.commit();
    } catch (const Refusal& refused) {
        // Refused on the way: the transaction rolled back, nothing stays.
        ctx_.messages.inform(refused.message());
        return false;
    }
    ctx_.messages.inform("赠品兑换成功！");
    // On success the window moves on to a fresh document.
    activate();
    return true;
}

void GiftRedemption::post() {
    TF_DataModule& db = ctx_.db;
    Query& q = db.QuerySelect;
    const std::string op = ctx_.session.operatorName;
    const std::string w = warehouseCode(), ck = sqlQuote(w);
    const LocalDateTime now = ctx_.clock.now();
    const std::string today = now.date();

    // Under the write lock no other till takes the number meanwhile.
    WorkingDocument doc = document();
    doc.claimNumber();
    const std::string d = doc.number();
    const std::string mine = doc.lines();

    // With no lines both sums are null and read as 0.
    db.openSelect("select sum(dh_jf) as jf,sum(dh_sl) as sl from jxc_dhzp where " + mine);
    const double points = numberOrZero(q.fieldText("jf"));
    const double quantity = numberOrZero(q.fieldText("sl"));
    q.close();

    // These defaults stay in force only on the walk-in path.
    std::string code = kWalkInMember, name = kWalkInName;
    if (walkIn) {
        // The walk-in check uses the summed points, so a line changed after it was added is caught
        // too.
        if (points != 0) throw Refusal("您只能兑换积分为0的商品！");
    } else {
        if (member.code.empty()) throw Refusal("请选择会员！");
        // The points as they are now: another till may have spent some.
        const double held = numberOrZero(
            db.getSqlValue("select hy_jf from jxc_hyxx where hy_sn=" + sqlQuote(member.code)));
        // kEpsilon absorbs sum noise: held 100 against points 100.0000000001 still passes.
        if (held + kEpsilon < points) throw Refusal("积分不足，不能兑换！");
        code = member.code;
        name = member.name;
    }

    // A quantity raised beyond the stock would take it below zero unnoticed.
    if (!ctx_.params.negativeStockAllowed) {
        // Grouping by gift sums repeated lines of the same gift before comparing with stock.
        db.openSelect(
            "select a.g_sn,b.g_name,sum(a.dh_sl) as sl from jxc_dhzp a,jxc_goods b where "
            "a.g_sn=b.g_sn and " +
            doc.lines("a.") + " group by a.g_sn,b.g_name order by a.g_sn");
        std::string shortGift;
        // The loop stops at the first short gift, so the message names only one.
        for (q.first(); !q.eof() && shortGift.empty(); q.next()) {
            const double stock =
                numberOrZero(db.getSqlValue("select kc_sl from jxc_kcsp where ck_sn=" + ck +
                                            " and g_sn=" + sqlQuote(q.fieldText("g_sn"))));
            // A gift with no stock row in the warehouse reads as stock 0.
            if (stock + kEpsilon < q.fieldFloat("sl")) shortGift = q.fieldText("g_name");
        }
        q.close();
        if (!shortGift.empty()) throw Refusal("赠品“" + shortGift + "”库存不足，不能兑换！");
    }

    // 1>2 opens an empty result with the table's columns, ready for append.
    db.openSelect("select * from jxc_dhd where 1>2");
    q.append();
    q.setField("gl_djh", Value::text(d));
    q.setField("hy_sn", Value::text(code));
    q.setField("dh_dhrq", Value::text(now.dateTime()));
    q.setField("dh_sl", Value::real(quantity));
    q.setField("dh_jf", Value::real(points));
    q.setField("a_name", Value::text(op));
    q.setField("ck_sn", Value::text(w));
    q.setField("dh_note", Value::text("兑换"));
    // The header must be posted before the ledger insert below, which joins jxc_dhd to get ck_sn
    // and dh_note.
    q.post();
    q.close();

    // Only the spendable points; the points earned in total stay.
    if (!walkIn)
        db.execSql("update jxc_hyxx set hy_jf=hy_jf-(" + sqlNumber(points) +
                   ") where hy_sn=" + sqlQuote(code));

    // Every gift gets a stock row in the warehouse, so the ledger below has each line.
    db.execSql(
        "insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn,kc_zsl) select distinct 0,0,0,"
        "g_sn," +
        ck + ",0 from jxc_dhzp where " + mine + " and g_sn not in (select g_sn from jxc_kcsp " +
        "where ck_sn=" + ck + ")");

    // Cost is the sum of dh_sl*kc_cbj: 2 at 3.5 and 1 at 10 give cb 17 and sl 3.
    db.openSelect(
        "select sum(a.dh_sl) as sl,sum(a.dh_sl*b.kc_cbj) as cb from jxc_dhzp a,jxc_kcsp b where "
        "a.g_sn=b.g_sn and b.ck_sn=" +
        ck + " and " + doc.lines("a."));
    const std::string costQuantity = orZero(q.fieldText("sl"));
    // The cost as an amount of money, to the ten-thousandth the store keeps.
    const Money cost = Money::fromText(q.fieldText("cb"));
    q.close();
    // A zero cost books no expense row; otherwise the row carries the cost negated, for example
    // -17.
    if (!cost.isZero()) {
        const std::string staff = getDefaultUserSn(ctx_);
        db.openSelect("select * from jxc_yyfy where 1>2");
        q.append();
        q.setField("gl_djh", Value::text(d));
        q.setField("fy_rq", Value::text(today));
        q.setField("fy_lx", Value::text("费用"));
        q.setField("fy_je", Value::real((-cost).toDouble()));
        q.setField("u_sn", Value::text(staff));
        q.setField("fy_note", Value::text("兑换赠品数量 " + costQuantity + " 的成本费用"));
        q.setField("a_name", Value::text(op));
        q.setField("fy_sc", Value::text("费用"));
        q.setField("fy_flag", Value::text("1"));
        q.setField("de_sn", Value::text("100001"));
        q.setField("fy_kmmc", Value::text("现金"));
        q.setField("fy_chk", Value::text("1"));
        q.post();
        q.close();
    }

    // One 'dh' ledger row per line, valued at the warehouse cost, with the
    // member (or the walk-in customer) as the counterpart.
    const std::string t = sqlQuote(today);
    // Each line's price and amount use the warehouse cost kc_cbj, and ghs_sn takes the header's
    // member code.
    db.execSql(
        "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,"
        "gl_zje,gl_lr,gl_dzl,u_name,a_name,ck_sn,ck_name,ghs_sn,ghs_name,gg_name,color_name,"
        "gl_sysl,gl_fdmc,gl_dqkc,gl_kc,gl_pjjj,gl_kczje,gl_checker,gl_chkrq,gl_sqsl,gl_sqje,"
        "gl_note,gl_tax,gl_taxdj,gl_taxje,gl_je,gl_lsj) select 'dh' as glflag,b.gl_djh," +
        t +
        ",b.g_sn,d.g_name,d.g_jm,d.dw_name,h.kc_cbj,b.dh_sl,b.dh_sl*h.kc_cbj,0 as lr,1 as dzl," +
        sqlQuote(getDefaultUserName(ctx_)) + ",b.a_name,c.ck_sn,f.ck_name,c.hy_sn," +
        sqlQuote(name) + ",d.gg_name,d.color_name,b.dh_sl,'',0,0,h.kc_cbj,0," + sqlQuote(op) + "," +
        t +
        ",0,0,c.dh_note,0,h.kc_cbj,0,b.dh_sl*h.kc_cbj,0 from jxc_dhzp b,jxc_dhd c,jxc_goods d,"
        "jxc_ckxx f,jxc_kcsp h where b.gl_djh=c.gl_djh and b.g_sn=d.g_sn and c.ck_sn=f.ck_sn "
        "and b.g_sn=h.g_sn and c.ck_sn=h.ck_sn and " +
        doc.lines("b.") + " order by b.id");

    // The ledger rows are read back so that each stock-out refers to its own row id.
    db.openSelect("select id,g_sn,gl_sl from jxc_goodslist where gl_flag='dh' and gl_djh=" +
                  sqlQuote(d) + " order by id");
    const int rows = q.recordCount();
    for (q.first(); !q.eof(); q.next()) {
        StockOut out;
        out.ledgerRow = q.fieldText("id");
        out.goods = q.fieldText("g_sn");
        out.quantity = out.delivered = q.fieldText("gl_sl");
        takeOutOfStock(ctx_, w, out, false);
    }
    q.close();
    // The closing text counts ledger rows, one per line, not distinct gifts.
    finishStockPosting(ctx_, w, now.month7(),
                       "增加赠品兑换单" + d + "，共" + std::to_string(rows) + "种商品");
    // Keeps the claimed number, which confirm then replaces by calling activate.
    number = d;
}

RedemptionClose GiftRedemption::close() {
    if (hasLines()) {
        switch (ctx_.messages.askYesNoCancel("当前单据还未保存，是否保存？")) {
            case Answer::Yes:
                // A refused confirm keeps the window, so the cashier sees why.
                if (!confirm()) return RedemptionClose::Stay;
                break;
            case Answer::No:
                // A No answer discards the lines without posting.
                document().deleteLines();
                break;
            default:
                return RedemptionClose::Stay;
        }
    }
    // Closed queries make hasLines false until openLines runs again.
    ctx_.db.Q_Dhzp.close();
    ctx_.db.Q_GoodsCX.close();
    return RedemptionClose::Close;
}

}  // namespace pos
