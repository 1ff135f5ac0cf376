/*
 * Builds combo box item lists from database tables: each filler composes a select statement, reads
 * the rows through the shared temporary query and places optional blank, first or trailing items
 * around them, while the warehouse helpers add a condition limiting rows to the operator's
 * warehouses when the settings bind operators to them.
 */
#include "common/comboLists.h"

#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"

namespace pos {

namespace {

ComboItem coded(std::string text, std::string code) {
    return {std::move(text), TMyObject{std::move(code)}};
}

// Reads the rows of `statement` through QueryTmp.
void addRows(PosContext& ctx, ComboItems& items, const std::string& statement,
             const std::string& nameField, const std::string* codeField) {
    // QueryTmp is shared through the data module, so it is opened, read to the end and closed
    // within this one call; items follow the statement's row order.
    Query& q = ctx.db.QueryTmp;
    ctx.db.openSql(q, statement);
    for (q.first(); !q.eof(); q.next()) {
        // A null codeField gives plain items without a TMyObject.
        if (codeField)
            items.push_back(coded(q.fieldText(nameField), q.fieldText(*codeField)));
        else
            items.push_back({q.fieldText(nameField), std::nullopt});
    }
    q.close();
}

}  // namespace

ComboItems fillCombo(PosContext& ctx, const std::string& table, const std::string& field,
                     const std::string& orderBy, const std::string& addBlank,
                     const std::string& firstItem) {
    ComboItems items;
    // Order: firstItem, then the blank item only when addBlank is exactly "1", then the rows.
    if (!firstItem.empty()) items.push_back({firstItem, std::nullopt});
    if (addBlank == "1") items.push_back({"", std::nullopt});
    addRows(ctx, items, "select * from " + table + " order by " + orderBy, field, nullptr);
    return items;
}

ComboItems fillComboWhere(PosContext& ctx, const std::string& table, const std::string& field,
                          const std::string& orderBy, const std::string& where,
                          const std::string& addBlank, const std::string& extraItem) {
    ComboItems items;
    if (addBlank == "1") items.push_back({"", std::nullopt});
    // where is pasted in as written, so it must be empty or a whole clause beginning with "where",
    // as operatorWarehouses passes it.
    if (where.empty() && !extraItem.empty()) items.push_back({extraItem, std::nullopt});
    addRows(ctx, items, "select * from " + table + " " + where + " order by " + orderBy, field,
            nullptr);
    if (!where.empty() && !extraItem.empty()) items.push_back({extraItem, std::nullopt});
    return items;
}

ComboItems fillCodeCombo(PosContext& ctx, const std::string& table, const std::string& nameField,
                         const std::string& codeField, const std::string& orderBy,
                         const std::string& firstItem) {
    ComboItems items;
    // The first item carries code "-1", so getComboValue returns "-1" for it rather than empty
    // text.
    if (!firstItem.empty()) items.push_back(coded(firstItem, "-1"));
    addRows(ctx, items, "select * from " + table + " order by " + orderBy, nameField, &codeField);
    return items;
}

ComboItems fillCodeComboWhere(PosContext& ctx, const std::string& table,
                              const std::string& nameField, const std::string& codeField,
                              const std::string& orderBy, const std::string& where,
                              const std::string& lastItem) {
    ComboItems items;
    addRows(ctx, items, "select * from " + table + " " + where + " order by " + orderBy, nameField,
            &codeField);
    // lastItem is dropped when where is empty.
    if (!where.empty() && !lastItem.empty()) items.push_back(coded(lastItem, "-1"));
    return items;
}

ComboItems fillUserCombo(PosContext& ctx, const std::string& flagField,
                         const std::string& firstItem) {
    const bool administrator = ctx.session.roleCode == kAdministratorRole;
    // staffByWarehouse limits non-administrators to staff whose ck_sn is '-1' or names a warehouse
    // whose operator list holds the operator's code; such an operator also gets no firstItem.
    const bool ownWarehouses = ctx.params.staffByWarehouse && !administrator;
    ComboItems items;
    if (!firstItem.empty() && !ownWarehouses) items.push_back(coded(firstItem, "-1"));
    std::string statement;
    if (ownWarehouses) {
        statement =
            "select * from jxc_user where u_jy=0 and (ck_sn='-1' or ck_sn in (select ck_sn from "
            "jxc_ckxx where ck_asn  like " +
            sqlQuote("%" + likeLiteral(ctx.session.operatorCode) + "%") + ")) ";
        // Only staff with a nonzero flag column stay; u_jy=0 applies in every branch.
        if (!flagField.empty()) statement += " and " + flagField + "<>0 ";
        statement += " order by id";
    } else if (flagField.empty()) {
        statement = "select * from jxc_user where u_jy=0 order by id";
    } else {
        statement = "select * from jxc_user where u_jy=0 and " + flagField + "<>0 order by id";
    }
    const std::string code = "u_sn";
    addRows(ctx, items, statement, "u_name", &code);
    return items;
}

std::string getComboValue(const ComboItems& items, int index) {
    // Negative or past-the-end indexes, such as -1 for no selection, give the empty text.
    if (index < 0 || index >= static_cast<int>(items.size())) return {};
    const ComboItem& item = items[static_cast<size_t>(index)];
    return item.object ? item.object->comboS : std::string();
}

ComboItems operatorWarehouses(PosContext& ctx) {
    const std::string bound = boundWarehouseCondition(ctx);
    // An empty condition means the full warehouse list; both lists are ordered by id and carry no
    // extra item, since firstItem and lastItem are empty.
    if (bound.empty()) return fillCodeCombo(ctx, "jxc_ckxx", "ck_name", "ck_sn", "id", "");
    return fillCodeComboWhere(ctx, "jxc_ckxx", "ck_name", "ck_sn", "id", "where " + bound, "");
}

std::string boundWarehouseCondition(PosContext& ctx, const std::string& column) {
    const SessionState& s = ctx.session;
    // This reads operatorsBoundToWarehouses, a separate setting from the staffByWarehouse that
    // fillUserCombo reads; otherwise the condition is a like match of the operator code, passed
    // through likeLiteral, anywhere in the column.
    if (!ctx.params.operatorsBoundToWarehouses || s.roleCode == kAdministratorRole) return {};
    return column + " like " + sqlQuote("%" + likeLiteral(s.operatorCode) + "%");
}

}  // namespace pos
