#pragma once
// The shift handover: what the operator took in between the shift start and
// now, the amount they should hand over, the record of the handover
// (jxc_poshb), its slip and the list of earlier handovers.
#include <array>
#include <map>
#include <string>

#include "common/comboLists.h"
#include "common/reportLayout.h"
#include "common/reportRenderer.h"
#include "database/money.h"

namespace pos {

struct PosContext;

inline constexpr const char* kAllOperators = "所有操作员";

// The figures of one operator's shift. Held sales are not takings and are
// left out; so are other operators' records.
struct ShiftFigures {
    // Sales (records with a positive amount due), by tender.
    int salesCount = 0;
    Money sales, cash, storedValue, bankCard, insurance, weChat, alipay;
    Money roundingOff, change;
    Money returns;  // negative
    Money cashIn, cashOut;
    // Member top-ups, by tender.
    int topUpCount = 0;
    Money topUps, topUpCash, topUpBank, topUpWeChat, topUpAlipay, topUpChange;

    // What the operator should hand over: cash in, sales net of returns, less
    // cash out, plus the top-ups. Every tender counts, not cash alone.
    Money expected() const { return cashIn + (returns + sales) - cashOut + topUps; }
};

// The figures of `operatorName` from `start` to `end` ("yyyy-MM-dd HH:mm:ss",
// both included).
ShiftFigures shiftFigures(PosContext& ctx, const std::string& operatorName,
                          const std::string& start, const std::string& end);

// The drawer counted by denomination: counts of 100, 50, 20, 10, 5, 1, 0.5
// and 0.1 yuan.
inline constexpr std::array<const char*, 8> kDenominations = {"100", "50", "20",  "10",
                                                              "5",   "1",  "0.5", "0.1"};
using DenominationCounts = std::array<int, kDenominations.size()>;
Money countedAmount(const DenominationCounts& counts);

// "长款" when more was handed over than expected, "短款" when less, else empty.
std::string differenceLabel(Money actual, Money expected);

struct Handover {
    std::string start, end;  // the shift window
    ShiftFigures figures;
    Money actual;
    std::string note;
};

// Asks "您确认要换班吗？"; on Yes writes the jxc_poshb row in one transaction and
// then sets handoverDone. The new row's id, or 0 when the cashier said No. A
// store error leaves nothing written and handoverDone untouched.
long long confirmHandover(PosContext& ctx, const Handover& handover);

// The operators the history may show: the administrator role gets "所有操作员"
// and every operator; anyone else only themselves.
ComboItems handoverOperators(PosContext& ctx);

// Opens Q_Jbgl on the handovers begun between the dates ("yyyy-MM-dd", both
// days whole) of `operatorName` ("所有操作员": everyone), by id. Only the
// administrator role may see other operators' handovers.
void searchHandovers(PosContext& ctx, const std::string& from, const std::string& to,
                     const std::string& operatorName);

// The slip of a handover as it prints: the template ("jbxp58" when pp_kd is
// "0", 58 mm paper; else "jbxp"), its width, the variables and the layout.
struct HandoverSlip {
    std::string templateName;
    int width = kCells80mm;
    std::map<std::string, std::string> variables;
    ReportLayout layout;
};
HandoverSlip handoverSlip(PosContext& ctx, long long id,
                          const std::string& folder = reportFolder());

}  // namespace pos
