/*
 * Checks whether a document number is in use, in a kind's posted tables or in other operators'
 * working lines, and picks a free one. WorkingDocument holds one operator's number; claimNumber
 * and claimNumberAmongWorking run those checks and, when the number is in use, moveLinesTo
 * renumbers the lines and then the held number, so lines() keeps selecting them.
 */
#include "document/workingDocument.h"

#include "common/docNumbers.h"
#include "common/reservedCodes.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/value.h"

namespace pos {

std::string workingLinesOf(const std::string& number, const std::string& operatorName,
                           const std::string& alias) {
    // Both values are quoted, giving gl_djh='N' and a_name='A' with no alias, or t.gl_djh='N' and
    // t.a_name='A' with alias "t."; the alias must carry its own dot.
    return alias + "gl_djh=" + sqlQuote(number) + " and " + alias +
           "a_name=" + sqlQuote(operatorName);
}

bool isNumberTaken(PosContext& ctx, const DocumentKind& kind, const std::string& number) {
    const std::string n = sqlQuote(number);
    // Posted tables are checked first, in the order the kind lists them, and the first one holding
    // the number ends the search with true.
    for (const char* table : kind.posted)
        if (!ctx.db
                 .getSqlValue(std::string("select top 1 gl_djh from ") + table +
                              " where gl_djh=" + n)
                 .empty())
            return true;
    return isNumberWorkedByOthers(ctx, kind, number);
}

bool isNumberWorkedByOthers(PosContext& ctx, const DocumentKind& kind, const std::string& number) {
    return !ctx.db
                .getSqlValue(std::string("select top 1 gl_djh from ") + kind.workingLines +
                             " where gl_djh=" + sqlQuote(number) + " and a_name<>" +
                             sqlQuote(ctx.session.operatorName))
                .empty();
}

bool isDjhUsed(PosContext& ctx, const std::string& table, const std::string& column,
               const std::string& number) {
    // A number starting with a known prefix is checked fully by its kind, posted tables included;
    // the generic path below looks only at other operators' rows of table.column.
    for (const DocumentKind* kind : {&kSaleDocument, &kReturnDocument, &kRedemptionDocument})
        if (number.rfind(kind->prefix, 0) == 0) return isNumberTaken(ctx, *kind, number);
    const std::string other =
        ctx.db.getSqlValue("select top 1 " + column + " from " + table + " where " + column + "=" +
                           sqlQuote(number) + " and a_name<>" + sqlQuote(ctx.session.operatorName));
    return !other.empty();
}

std::string getFreeNumber(PosContext& ctx, const DocumentKind& kind) {
    // The working lines of every till count, so the number is not one another
    // cashier is entering under.
    std::string number = getNewDjh(ctx, kind.workingLines, "gl_djh", kind.prefix);
    // Each taken number keeps its first eight characters, and the rest is read as an integer plus
    // one (a tail of 17 becomes 18), until isNumberTaken finds nothing.
    while (isNumberTaken(ctx, kind, number))
        number =
            number.substr(0, 8) + std::to_string(Value::text(number.substr(8)).asInteger() + 1);
    return number;
}

WorkingDocument::WorkingDocument(PosContext& ctx, const DocumentKind& kind, std::string number)
    : ctx_(ctx), kind_(kind), number_(std::move(number)) {}

std::string WorkingDocument::lines(const std::string& alias) const {
    return workingLinesOf(number_, ctx_.session.operatorName, alias);
}

bool WorkingDocument::claimNumber() {
    if (!isNumberTaken(ctx_, kind_, number_)) return false;
    moveLinesTo(getFreeNumber(ctx_, kind_));
    return true;
}

bool WorkingDocument::claimNumberAmongWorking() {
    if (!isNumberWorkedByOthers(ctx_, kind_, number_)) return false;
    moveLinesTo(getFreeNumber(ctx_, kind_));
    return true;
}

void WorkingDocument::moveLinesTo(const std::string& to) {
    ctx_.db.execSql(std::string("update ") + kind_.workingLines + " set gl_djh=" + sqlQuote(to) +
                    " where " + lines());
    number_ = to;
}

void WorkingDocument::deleteLines() {
    ctx_.db.execSql(std::string("delete from ") + kind_.workingLines + " where " + lines());
}

std::string WorkingDocument::total() const {
    return ctx_.db.getSqlValue("select round(sum(ls_zje),2) as zje from " +
                               std::string(kind_.workingLines) + " where " + lines());
}

std::string WorkingDocument::goodsTotal() const {
    // A sum over no rows comes back empty and orZero maps it; lines of kPlaceholderGoods are left
    // out of the sum.
    return orZero(ctx_.db.getSqlValue("select sum(ls_zje) as zje from " +
                                      std::string(kind_.workingLines) + " where g_sn<>" +
                                      sqlQuote(kPlaceholderGoods) + " and " + lines()));
}

}  // namespace pos
