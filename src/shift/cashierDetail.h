#pragma once
// The cashier detail: what the logged-in operator rang up per goods over a
// period, listed in Q_PosxsSyy (g_sn, gname, sl, zje), printed through the
// templates "possyymx" (80 mm) and "possyymx58" (58 mm) and exported.
#include <map>
#include <string>

#include "common/reportLayout.h"
#include "common/reportRenderer.h"

namespace pos {

struct PosContext;

// The window's caption and the printed title for the operator `name`.
std::string cashierDetailCaption(const std::string& name);  // 打印当前收银员“name”明细
std::string cashierDetailTitle(const std::string& name);    // 当前收银员“name”明细

// The end of a period ending on `date` ("yyyy-MM-dd"): the whole day.
std::string endOfDay(const std::string& date);

// Opens Q_PosxsSyy on the operator's POS lines whose record is dated from
// `from` to the end of `to` ("yyyy-MM-dd"), summed per goods code (highest
// code first). A return's negative lines net out against the sales of the
// same goods; held sales are not sales and stay out. The amounts are the
// lines', without the sale's rounding-off.
void searchCashierDetail(PosContext& ctx, const std::string& from, const std::string& to);

// The printed detail: the template chosen by the paper width and what it was
// given (the variables, the rows of Q_PosxsSyy as "frxDBDataset1").
struct CashierDetailDocument {
    std::string templateName;  // possyymx, or possyymx58 on 58 mm paper
    int width = kCells80mm;
    std::map<std::string, std::string> variables;  // title, date1, date2
    ReportTable lines;
    ReportLayout layout;  // empty when the template file is missing
};

// Searches the period again and renders the document from the templates in `folder`.
CashierDetailDocument cashierDetailReport(PosContext& ctx, const std::string& from,
                                          const std::string& to,
                                          const std::string& folder = reportFolder());

}  // namespace pos
