/*
 * Fills Q_Poslsz with the POS sale headers of a date range, joined to salesperson, warehouse and
 * member. It also opens the lines of the current row into Q_Poslsz2. searchSales must run first,
 * since pickedSaleNumber and openPickedSaleLines read the current row it leaves; closeSalePicker
 * closes both queries.
 */
#include "returns/salePicker.h"

#include "common/comboLists.h"
#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sqlText.h"

namespace pos {

void searchSales(PosContext& ctx, const std::string& key, const std::string& from,
                 const std::string& to) {
    // Outer joins: a record whose salesperson or warehouse is unknown (a held
    // sale without a salesperson) is still listed.
    std::string sql =
        "select e.*,f.hy_bh,f.hy_name from (select a.*,b.u_name,c.ck_name from "
        "(jxc_posxsd a left outer join jxc_user b on a.u_sn=b.u_sn) left outer join jxc_ckxx c "
        "on a.ck_sn=c.ck_sn where a.pos_xsrq>=" +
        sqlQuote(from) + " and a.pos_xsrq<=" + sqlQuote(to + " 23:59:59");
    const std::string bound = boundWarehouseCondition(ctx, "c.ck_asn");
    if (!bound.empty()) sql += " and " + bound;
    sql += ") e left outer join (select hy_sn,hy_bh,hy_name from jxc_hyxx) f on e.hy_sn=f.hy_sn";
    const std::string typed = safeText(trimBlanks(key));
    if (!typed.empty()) {
        // The key is wrapped in % on both sides, so it matches anywhere in each of the four
        // columns.
        const std::string like = " like " + sqlQuote("%" + likeLiteral(typed) + "%");
        sql += " where (e.gl_djh" + like + " or f.hy_name" + like + " or f.hy_bh" + like +
               " or f.hy_sn" + like + ")";
    }
    ctx.db.openSql(ctx.db.Q_Poslsz, sql + " order by e.gl_djh desc");
}

std::string pickedSaleNumber(PosContext& ctx) {
    const Query& list = ctx.db.Q_Poslsz;
    // An inactive or empty list, or one positioned past its end, gives an empty number.
    if (!list.active() || list.isEmpty() || list.eof()) return {};
    return list.fieldText("gl_djh");
}

std::string openPickedSaleLines(PosContext& ctx) {
    TF_DataModule& db = ctx.db;
    const std::string number = pickedSaleNumber(ctx);
    if (number.empty()) {
        // Closing Q_Poslsz2 keeps the lines of an earlier pick from staying on show.
        db.Q_Poslsz2.close();
        return {};
    }
    // The unit is the line's own (the unit it was sold in).
    db.openSql(db.Q_Poslsz2,
               "select a.*,(b.g_name+a.t_zp) as g_name,b.gg_name,b.color_name from "
               "jxc_posxssp a,jxc_goods b where a.g_sn=b.g_sn and a.gl_djh=" +
                   sqlQuote(number) + " order by a.id");
    return number;
}

void closeSalePicker(PosContext& ctx) {
    ctx.db.Q_Poslsz.close();
    ctx.db.Q_Poslsz2.close();
}

}  // namespace pos
