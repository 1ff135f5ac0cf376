/*
 * Keeps one table of the [names] a report template may use, each tagged with the group of
 * documents it belongs to, and tells whether a name is known. The table is built on the first call
 * and kept for the program's life; isKnownReportName looks a name up in it ignoring ASCII case,
 * and accepts three names that are not in it.
 */
#include "common/reportNames.h"

#include <algorithm>
#include <cctype>

namespace pos {

const std::vector<ReportName>& reportNames() {
    // A function-local static: built once on first use, and C++ makes that one initialisation even
    // across threads.
    static const std::vector<ReportName> names = [] {
        std::vector<ReportName> all;
        // Each name is stored with the label of the group it is added under; a name may sit in two
        // groups, as "thje" and "hyname" do.
        auto add = [&all](const char* documents, std::initializer_list<const char*> list) {
            for (const char* n : list) all.push_back({n, documents});
        };
        // Till and return receipts, the spectacles slip.
        add("receipt",
            {"bt1",  "bt2",  "jz1",    "jz2",      "comTele", "comAddress", "jhDate", "khName",
             "yfje", "sfje", "mlje",   "fkje",     "zlje",    "yf",         "sf",     "zffs",
             "thje", "thdx", "uName",  "Note",     "bcjf",    "zjf",        "hybh",   "hyname",
             "hyjf", "hyye", "hytele", "hymobile", "yjhj",    "yhhj"});
        add("slip", {"pos_name", "pos_tele", "pos_qjy", "pos_qjz", "pos_zjy", "pos_zjz", "pos_zxy",
                     "pos_zxz", "pos_jzsly", "pos_jzslz", "pos_tj", "pos_add", "pos_yt", "pos_qjrq",
                     "pos_bz", "pos_ygs", "pos_jgy", "pos_xsy"});
        // The goods lines of a receipt or slip (frxDBDataset1).
        add("lines",
            {"id",      "gl_djh",  "g_sn",    "a_name",     "dw_name",    "g_sptm",   "g_zhxs",
             "pos_dj",  "pos_sl",  "pos_zje", "pos_dzl",    "pos_zhje",   "pos_cbj",  "pos_zcb",
             "pos_lsj", "pos_zsl", "pos_xm",  "pos_cardno", "t_yxq",      "t_ph",     "t_mjph",
             "t_scrq",  "t_zp",    "t_cfsm",  "t_cfhm",     "t_addr",     "t_mobile", "t_yaoshi",
             "g_tmbz",  "g_name",  "g_sccs",  "gg_name",    "color_name", "g_yjlx"});
        // Held sales: the period, the summary and detail data sets.
        add("held", {"date1", "date2", "pos_xsrq", "hyname", "pos_yfje", "dhdj"});
        add("cashier", {"title", "gname", "sl", "zje"});
        add("handover", {"aname", "stime", "etime", "xsje", "xj",   "czk",   "yhk",  "djq",
                         "wx",    "zfb",   "thje",  "rkje", "ckje", "xsje2", "xj2",  "yhk2",
                         "wx2",   "zfb2",  "zlje2", "yjje", "sjje", "note",  "cylx", "cyje"});
        add("topup",
            {"xf_rq",   "xf_je",  "xf_yhje", "xf_xj",   "xf_xyk", "xf_wxje", "xf_zfbje", "xf_zlje",
             "xf_note", "xf_czk", "xf_djq",  "xf_zsrq", "xf_zt",  "hs_zsje", "hs_myje",  "hs_zsfs",
             "hy_bh",   "hy_sn",  "hy_name", "hy_zhje", "hy_jf",  "hy_zjf"});
        return all;
    }();
    return names;
}

bool isKnownReportName(std::string_view name) {
    auto same = [name](std::string_view other) {
        return other.size() == name.size() &&
               std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    // row, now and today are known without being in the table; any other name is a linear scan of
    // it.
    if (same("row") || same("now") || same("today")) return true;
    return std::any_of(reportNames().begin(), reportNames().end(),
                       [&](const ReportName& n) { return same(n.name); });
}

}  // namespace pos
