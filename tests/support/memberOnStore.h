#pragma once
// The member 张伟 of the demo store with the points settings the member tests
// know him by.
#include <string>

#include "database/sqlText.h"
#include "support/testStore.h"

namespace pos::test {

// 张伟 (card 8800001, hy_sn 100002) with 995 accumulated points, 5 carried,
// stored value 300, in a bonus group that gives 1 per 50 spent; a sale earns
// a point per 10. With `instalmentDue`, one monthly top-up instalment is due,
// which his next sale releases.
inline void setUpMember(TestStore& store, bool instalmentDue = true) {
    TF_DataModule& db = store.db;
    db.execSql("delete from jxc_hyfl");
    db.execSql(
        "insert into jxc_hyfl (hl_sn,hl_name,hl_zk,hl_jfxx,hl_jfsx) values "
        "('01','普通会员',1,0,999),('02','银卡会员',0.95,1000,4999)");
    db.execSql("delete from jxc_hyyh where hh_sn='T5'");
    db.execSql(
        "insert into jxc_hyyh (hh_sn,hh_name,hh_zl,hh_yh1,hh_yh2,hh_yh3) values "
        "('T5','消费满50返1元',1,1,50,1)");
    db.execSql("delete from jxc_hyxf where hy_sn='100002'");
    if (instalmentDue)
        db.execSql(
            "insert into jxc_hyxf (gl_djh,hy_sn,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) values "
            "('XF24050110001','100002','2024-05-01',2,10,50)");
    db.execSql(
        "update jxc_hyxx set hy_jf=980,hy_zjf=995,hy_zhje=300,hy_zje=12805.5,hy_cs=46,hy_ye=5,"
        "hl_sn='01',hh_sn='T5',hy_sj=1,hy_sr='1985-03-12' where hy_sn='100002'");
    SystemParameters& p = store.params;
    p.jf_mfje = "10";
    p.jf_jfgz = "1";
    p.jf_yelj = "1";
    p.jf_srjfbs = "2";
    p.jf_srjflx = "0";
    p.jf_dbjf = "0";
    p.cs_tjcyjf = "1";
    decodeSettings(p);
}

// The comma-separated `columns` of the member `sn` (jxc_hyxx), "|"-separated.
inline std::string memberColumns(TestStore& store, const std::string& sn,
                                 const std::string& columns) {
    std::string r;
    for (std::size_t start = 0; start <= columns.size();) {
        std::size_t comma = columns.find(',', start);
        if (comma == std::string::npos) comma = columns.size();
        r += (r.empty() ? "" : "|") + store.value("select " + columns.substr(start, comma - start) +
                                                  " from jxc_hyxx where hy_sn=" + sqlQuote(sn));
        start = comma + 1;
    }
    return r;
}

// His points, accumulated points, spend, visits, stored value, remainder and
// class, "|"-separated.
inline std::string memberRow(TestStore& store) {
    return memberColumns(store, "100002", "hy_jf,hy_zjf,hy_zje,hy_cs,hy_zhje,hy_ye,hl_sn");
}

}  // namespace pos::test
