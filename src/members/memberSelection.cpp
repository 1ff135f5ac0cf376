#include "members/memberSelection.h"

#include <set>

#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"
#include "document/linePrice.h"
#include "document/workingDocument.h"
#include "platform/clock.h"
#include "platform/messages.h"

namespace pos {

namespace {

constexpr const char* kNotFound = "会员不存在或密码错误，请重新输入！";
constexpr const char* kExpired = "该会员已到期，不能使用！";

// Lines that are not gifts: a gift keeps its zero price whatever the member.
constexpr const char* kNotGift = "t_zp=''";

// Fills `panel` from the current row of a select of jxc_hyxx joined with its level.
void showMember(PosContext& ctx, MemberPanel& panel, const Query& m) {
    panel.clear();
    panel.number = m.fieldText("hy_bh");
    panel.name = m.fieldText("hy_name");
    panel.points = m.fieldText("hy_jf");
    panel.level = m.fieldText("hl_name");
    panel.discount = sqlNumber(rateOf(m.fieldText("hl_zk")));
    panel.balance = m.fieldText("hy_zhje");
    panel.mobile = m.fieldText("hy_mobile");
    // Set exactly while a member is attached, whatever the balance.
    ctx.session.memberBalance = panel.balance.empty() ? "0" : panel.balance;
}

// The eye test of the member's latest sale (a held sale carries none).
void showPrescription(TF_DataModule& db, MemberPanel& panel, const std::string& memberCode) {
    static const char* const kColumns[10] = {"pos_qjz", "pos_qjy", "pos_zjz",   "pos_zjy",
                                             "pos_zxz", "pos_zxy", "pos_jzslz", "pos_jzsly",
                                             "pos_tj",  "pos_add"};
    db.openSelect("select * from jxc_posxsd where hy_sn=" + sqlQuote(memberCode) +
                  " and (pos_note is null or pos_note<>'gd') order by pos_xsrq desc,id desc");
    Query& sale = db.QuerySelect;
    if (!sale.isEmpty()) {
        sale.first();
        for (int i = 0; i < 10; ++i) panel.eyeTest[i] = sale.fieldText(kColumns[i]);
    }
    sale.close();
}

// Prices the non-gift lines of each goods of the sale again for the member on
// `panel` (none when it shows no number), by the rule a scanned line is priced with.
void repriceLineByLine(PosContext& ctx, const MemberPanel& panel, const std::string& lines) {
    TF_DataModule& db = ctx.db;
    const Buyer buyer = buyerOf(panel);
    db.openSql(db.QueryTmp2,
               "select g_sn from jxc_lsxssp where " + lines + " and " + kNotGift + " order by id");
    std::set<std::string> done;
    for (db.QueryTmp2.first(); !db.QueryTmp2.eof(); db.QueryTmp2.next()) {
        const std::string goods = db.QueryTmp2.fieldText("g_sn");
        if (!done.insert(goods).second) continue;
        const std::optional<LinePrice> priced = linePrice(ctx, goods, "", 1, buyer);
        if (!priced) continue;  // goods no longer in the master: the line keeps its price

        const std::string g = sqlQuote(goods);
        const std::string P = sqlNumber(priced->price), R = sqlNumber(priced->rate);
        const std::string where = " and g_sn=" + g + " and " + kNotGift + " and " + lines;
        // Lines sold in the base unit take the price and the rate; lines of a
        // larger unit keep their unit price and take the rate.
        db.execSql("update jxc_lsxssp set ls_dj=" + P + ",ls_taxdj=" + P + ",ls_dzl=" + R +
                   ",ls_dhdj=" + P + "*" + R + ",ls_zje=ls_sl*" + P + "*" + R + " where g_zhxs=1" +
                   where);
        db.execSql("update jxc_lsxssp set ls_dzl=" + R + ",ls_dhdj=ls_dj*" + R +
                   ",ls_zje=ls_sl*ls_dj*" + R + " where g_zhxs>1" + where);
    }
    db.QueryTmp2.close();
}

// Every line of the sale, gifts included, at one rate.
void repriceAllAt(TF_DataModule& db, double rate, const std::string& lines) {
    const std::string R = sqlNumber(rate);
    db.execSql("update jxc_lsxssp set ls_dzl=" + R + ",ls_dhdj=ls_dj*" + R +
               ",ls_zje=ls_sl*ls_dj*" + R + " where " + lines);
}

}  // namespace

std::string memberWithLevel(const std::string& condition) {
    return "select a.*,b.hl_zk,b.hl_name from jxc_hyxx a left outer join jxc_hyfl b on "
           "a.hl_sn=b.hl_sn where " +
           condition;
}

std::string memberLookupKey(const std::string& typed) {
    // Guarded as the member registration stores them, so what was registered is found.
    return safeTextLight(trimBlanks(typed));
}

std::string findMemberId(PosContext& ctx, const std::string& key, MemberMatch match,
                         const std::string* password) {
    // An empty key would match every member without a telephone.
    if (key.empty()) return {};
    const std::string c = sqlQuote(key);
    std::string names = "hy_bh=" + c + " or hy_tele=" + c + " or hy_mobile=" + c;
    if (match == MemberMatch::AnyName) names += " or hy_jm=" + c + " or hy_name=" + c;
    const std::string pwd = password ? " and hy_mm=" + sqlQuote(*password) : std::string();
    return ctx.db.getSqlValue("select top 1 id from jxc_hyxx where hy_status<>0 and (" + names +
                              ")" + pwd + " order by id");
}

MemberChoice selectMember(PosContext& ctx, MemberPanel& panel, const std::string& cardText,
                          const std::string& password, const std::string& saleNumber,
                          const std::string& operatorName) {
    TF_DataModule& db = ctx.db;
    const std::string card = memberLookupKey(cardText);
    const std::string pwd = memberLookupKey(password);
    const std::string lines = workingLinesOf(saleNumber, operatorName);
    const bool memberDay = ctx.params.memberDay == "1";

    if (card.empty()) {
        panel.clear();
        ctx.session.memberBalance.clear();
        TF_DataModule::Transaction tx(db);
        db.execSql("update jxc_lsxssp set ls_dzl=1,ls_zje=ls_sl*ls_dj,ls_dhdj=ls_dj where " +
                   std::string(kNotGift) + " and " + lines);
        if (!memberDay) repriceLineByLine(ctx, panel, lines);
        tx.commit();
        return MemberChoice::Removed;
    }

    const std::string id = findMemberId(ctx, card, MemberMatch::AnyName, &pwd);
    if (id.empty()) {
        ctx.messages.inform(kNotFound);
        return MemberChoice::NotFound;
    }
    db.openSelect(memberWithLevel("a.id=" + sqlNumber(numberOrZero(id))));
    Query& m = db.QuerySelect;
    if (m.isEmpty()) {  // removed since the lookup
        m.close();
        ctx.messages.inform(kNotFound);
        return MemberChoice::NotFound;
    }
    // Dates are text: a card expiring today is still good today.
    const std::string expiry = m.fieldText("hy_dqrq");
    if (!expiry.empty() && ctx.clock.now().date() > expiry) {
        m.close();
        ctx.messages.inform(kExpired);
        return MemberChoice::Expired;
    }
    showMember(ctx, panel, m);
    const std::string memberCode = m.fieldText("hy_sn");
    m.close();
    showPrescription(db, panel, memberCode);

    TF_DataModule::Transaction tx(db);
    if (memberDay) {
        repriceAllAt(db, memberDayRate(ctx.params), lines);
    } else {
        repriceAllAt(db, numberOrZero(panel.discount), lines);
        repriceLineByLine(ctx, panel, lines);
    }
    tx.commit();
    return MemberChoice::Attached;
}

Buyer buyerOf(const MemberPanel& panel) {
    if (panel.number.empty()) return {};
    return {true, panel.number, panel.discount.empty() ? 1 : numberOrZero(panel.discount)};
}

void attachMember(PosContext& ctx, MemberPanel& panel, const std::string& code) {
    panel.clear();
    ctx.session.memberBalance.clear();
    if (code.empty()) return;
    TF_DataModule& db = ctx.db;
    db.openSelect(memberWithLevel("a.hy_sn=" + sqlQuote(code)));
    Query& m = db.QuerySelect;
    if (!m.isEmpty()) showMember(ctx, panel, m);
    m.close();
}

}  // namespace pos
