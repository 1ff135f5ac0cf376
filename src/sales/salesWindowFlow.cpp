/*
 * Runs the sales window's life on top of the shared PosContext. runStartupSequence loads the
 * settings, tests the POS right and opens the stock month, then pushes the key names, captions,
 * staff lists and a first sale into the SalesWindowSetup in a fixed order. computeShiftStart
 * derives the operator's shift start from today's records in jxc_posxsd. closeSalesWindow asks the
 * two closing questions and clears the sale and the member before the caller ends the program. The
 * window is reached only through SalesWindowSetup and the pay callback, so this code touches no
 * widgets.
 */
#include "sales/salesWindowFlow.h"

#include "common/operationLog.h"
#include "common/stockLedger.h"
#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"
#include "document/saleLine.h"
#include "document/workingDocument.h"
#include "login/rights.h"
#include "platform/clock.h"
#include "platform/diagnostics.h"
#include "platform/makerInfo.h"
#include "platform/messages.h"
#include "sales/heldSales.h"
#include "sales/shortcutKeys.h"

namespace pos {

StartupOutcome runStartupSequence(PosContext& ctx, SalesWindowSetup& window) {
    // Settings first: the rights test needs the warehouse binding setting.
    loadSystemParameters(ctx, [&](const std::string& g, int n) { return hasRight(ctx, g, n); });
    // Without right 23 of group xsgl the sequence stops before the stock month is opened or any
    // part of the window is set.
    if (!hasRight(ctx, "xsgl", 23)) {
        ctx.messages.inform("您没有使用POS系统的权限，系统将退出！");
        return StartupOutcome::NoRight;
    }
    openStockMonth(ctx, ctx.clock.now().month7());
    window.untickWholeSaleDiscount();

    std::vector<std::string> keys;
    for (const char* f : kKeyFunctions) keys.push_back(functionKeyName(ctx, f));
    window.showKeyNames(keys);
    window.setSoftPane(std::string(kMaker.shortestName) + "软件");

    // The shift start is stored in the session before the first sale is created, so everything
    // that follows already sees it.
    ctx.session.shiftStart = computeShiftStart(ctx);
    window.setCompanyName(ctx.params.c_jc);
    window.setCaption(std::string(kMaker.shortestName) + kProductTitle + " " + kMaker.version);

    // Each staff list holds the jxc_user rows whose duty column is non-zero; for example,
    // staff("u_yg") filters with "where u_yg<>0".
    auto staff = [&](const char* duty) {
        return fillCodeComboWhere(ctx, "jxc_user", "u_name", "u_sn", "id",
                                  std::string("where ") + duty + "<>0", " ");
    };
    window.setStaffLists(staff("u_yg"), staff("u_jg"), staff("u_xsy"));

    clearHeldSales(ctx);
    setPoscs(ctx);
    window.initCustomerDisplay();
    window.newSale();
    window.showWindow();
    window.applyNumberFormats();
    window.showDiscountColumns(ctx.params.cashierMayChangePrices);
    return StartupOutcome::Ready;
}

std::string computeShiftStart(PosContext& ctx) {
    std::string start = ctx.clock.now().dateTime();
    const std::string op = sqlQuote(ctx.session.operatorName);
    const std::string today = " and datediff('d',pos_xsrq,date())=0";
    // Held sales carry a date without a time: they never start a shift.
    const std::string ownToday = today + " and " + kNotHeld;
    // other is the newest id among today's records of any other operator, and it is empty when
    // there is none.
    std::string other = ctx.db.getSqlValue("select top 1 id from jxc_posxsd where a_name<>" + op +
                                           today + " order by id desc");
    std::string first;
    // With such a record, only this operator's records after it count, so a handover restarts the
    // shift. For example, other = 120 picks this operator's lowest id above 120 today.
    if (!other.empty())
        first = ctx.db.getSqlValue("select top 1 pos_xsrq from jxc_posxsd where a_name=" + op +
                                   ownToday + " and id>" + other + " order by id");
    else
        first = ctx.db.getSqlValue("select top 1 pos_xsrq from jxc_posxsd where a_name=" + op +
                                   ownToday + " order by id");
    // A result of ten characters or fewer, empty included, leaves the current time as the start.
    if (first.size() > 10) start = first;
    return start;
}

CloseOutcome closeSalesWindow(PosContext& ctx, const std::string& saleNumber, bool hasLines,
                              const std::function<void()>& pay) {
    // The document is built before the questions, so both a No answer and the exit can delete the
    // sale's lines.
    WorkingDocument sale(ctx, kSaleDocument, saleNumber);
    if (hasLines) {
        Answer a = ctx.messages.askYesNoCancel("所选商品还未保存，是否保存？");
        try {
            // Cancel neither pays nor deletes, and the exit question is still asked afterwards.
            if (a == Answer::Yes && pay) pay();
            if (a == Answer::No) sale.deleteLines();
        } catch (const std::exception& e) {
            // A failed save or delete does not keep the cashier from being asked to leave.
            logIgnored("closing the sales window", e.what());
        }
    }
    if (ctx.messages.askYesNo("是否要退出POS系统？") != Answer::Yes) return CloseOutcome::Stay;
    try {
        // On exit the lines are deleted whatever the first answer was, and both shared queries are
        // closed.
        sale.deleteLines();
        ctx.session.memberBalance.clear();
        ctx.db.Q_Posxs.close();
        ctx.db.Q_PosGoods.close();
        writeLog(ctx, "退出POS系统");
    } catch (const std::exception& e) {
        // Leaving is not stopped by a clean-up the store refuses: the program ends anyway.
        logIgnored("leaving the sales window", e.what());
    }
    return CloseOutcome::Exit;
}

}  // namespace pos
