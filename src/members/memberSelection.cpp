#include "members/memberSelection.h"

#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"

namespace pos {

void attachMember(PosContext& ctx, MemberPanel& panel, const std::string& code) {
    panel.clear();
    ctx.session.memberBalance.clear();
    if (code.empty()) return;
    TF_DataModule& db = ctx.db;
    db.openSelect(
        "select a.*,b.hl_name,b.hl_zk from jxc_hyxx a,jxc_hyfl b where a.hl_sn=b.hl_sn and "
        "a.hy_sn=" +
        sqlQuote(code));
    Query& m = db.QuerySelect;
    if (!m.isEmpty()) {
        panel.number = m.fieldText("hy_bh");
        panel.name = m.fieldText("hy_name");
        panel.points = m.fieldText("hy_jf");
        panel.level = m.fieldText("hl_name");
        panel.discount = m.fieldText("hl_zk");
        panel.balance = m.fieldText("hy_zhje");
        panel.mobile = m.fieldText("hy_mobile");
        // Set exactly while a member is attached, whatever the balance.
        ctx.session.memberBalance = panel.balance.empty() ? "0" : panel.balance;
    }
    m.close();
}

}  // namespace pos
