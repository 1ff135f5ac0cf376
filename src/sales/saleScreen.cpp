#include "sales/saleScreen.h"

#include <map>
#include <optional>

#include "common/docNumbers.h"
#include "common/reservedCodes.h"
#include "common/stockLedger.h"
#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/rounding.h"
#include "database/sessionState.h"
#include "database/sqlText.h"
#include "database/systemParameters.h"
#include "document/linePrice.h"
#include "document/saleLine.h"
#include "document/workingDocument.h"
#include "login/rights.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "sales/customerDisplay.h"
#include "sales/lineChecks.h"

namespace pos {

SaleScreen::SaleScreen(PosContext& ctx, CustomerDisplay& display) : ctx_(ctx), display_(display) {}

std::string SaleScreen::warehouseCode() const { return getComboValue(warehouses, warehouse); }

std::string SaleScreen::salespersonCode() const { return getComboValue(guides, guide); }

SaleScreen::LineSums SaleScreen::lineSums() const {
    const Query& lines = ctx_.db.Q_Posxs;
    LineSums sums;
    sums.count = lines.recordCount();
    const int qty = lines.columnIndex("ls_sl"), amount = lines.columnIndex("ls_zje");
    for (int r = 0; r < sums.count; ++r) {
        sums.qty += lines.valueAt(r, qty).asFloat();
        sums.amount += lines.valueAt(r, amount).asFloat();
    }
    return sums;
}

bool SaleScreen::mayTopUp() {
    if (hasMember()) return true;
    ctx_.messages.inform("请先选中会员，然后才能充值！");
    return false;
}

bool SaleScreen::runTopUp(const std::function<void()>& showWindow) {
    if (!mayTopUp()) return false;
    SessionState& session = ctx_.session;
    const std::string sn =
        ctx_.db.getSqlValue("select hy_sn from jxc_hyxx where hy_bh=" + sqlQuote(member.number));
    session.memberSnArg = sn;
    session.dialogResult = DialogResult::None;
    showWindow();
    session.memberSnArg.clear();
    const bool done = session.dialogResult == DialogResult::Ok;
    session.dialogResult = DialogResult::None;
    if (!done) return false;
    {
        Notify notify(*this);
        member.balance =
            orZero(ctx_.db.getSqlValue("select hy_zhje from jxc_hyxx where hy_sn=" + sqlQuote(sn)));
        session.memberBalance = member.balance;
    }
    ctx_.messages.inform("会员充值成功！");
    return true;
}

bool SaleScreen::mayHandOver() {
    if (!hasLines()) return true;
    ctx_.messages.inform("系统处于销售状态，不能换班！");
    return false;
}

void SaleScreen::attachMember(const std::string& code) {
    Notify notify(*this);
    pos::attachMember(ctx_, member, code);
}

void SaleScreen::setStaffLists(const ComboItems& optometristList, const ComboItems& processorList,
                               const ComboItems& sellerList) {
    Notify notify(*this);
    optometrists = optometristList;
    processors = processorList;
    sellers = sellerList;
    optometrist = optometrists.empty() ? -1 : 0;
    processor = processors.empty() ? -1 : 0;
    seller = sellers.empty() ? -1 : 0;
}

void SaleScreen::saveGridFontSize(int size) {
    Notify notify(*this);
    TF_DataModule::Transaction tx(ctx_.db);
    ctx_.db.execSql("delete from jxc_posfont");
    ctx_.db.execSql("insert into jxc_posfont (font_size) values (" +
                    sqlQuote(std::to_string(size)) + ")");
    tx.commit();
    gridFontSize = size;
}

bool SaleScreen::hasLines() const { return !ctx_.db.Q_Posxs.isEmpty(); }

bool SaleScreen::stockRuleOn() const { return !ctx_.params.negativeStockAllowed; }

ResetOutcome SaleScreen::setInitValue(const std::string& requested) {
    Notify notify(*this);
    SessionState& s = ctx_.session;
    s.clearBuyerRegistration();
    display_.showTotal("0.00");
    s.memberBalance.clear();

    std::string number = requested;
    if (number.empty()) {
        number = getNewDjh(ctx_, "jxc_lsxsd", "gl_djh", "XS");
        member.clear();
    }
    saleNumber = number;
    total = "0";
    std::string size = ctx_.db.getSqlValue("select font_size from jxc_posfont");
    gridFontSize = size.empty() ? 14 : static_cast<int>(Value::text(size).asInteger());
    status = "待销售状态";

    // The shopping guide stays selected from one sale to the next.
    std::string remembered = guide >= 0 && guide < static_cast<int>(guides.size())
                                 ? guides[static_cast<size_t>(guide)].text
                                 : std::string();
    guides = fillUserCombo(ctx_, "u_xs", "");
    guide = -1;
    if (!remembered.empty()) {
        for (size_t i = 0; i < guides.size(); ++i)
            if (guides[i].text == remembered) guide = static_cast<int>(i);
    } else if (guides.empty()) {
        ctx_.messages.inform("请添加营业员信息！");
        return ResetOutcome::NoGuide;
    } else {
        guide = 0;
    }

    warehouses = operatorWarehouses(ctx_);
    if (warehouses.empty()) {
        ctx_.messages.inform("请添加仓库信息！");
        return ResetOutcome::NoWarehouse;
    }
    std::string counter = ctx_.db.getSqlValue("select ck_name from jxc_ckxx where ck_pos<>0");
    warehouse = 0;
    for (size_t i = 0; i < warehouses.size(); ++i)
        if (!counter.empty() && warehouses[i].text == counter) warehouse = static_cast<int>(i);
    warehouseEnabled = true;

    openGridViewData(number);
    // Lines left from an earlier run under this number are the sale: the total,
    // the status and the warehouse lock follow them.
    updateBottomHjje();
    return ResetOutcome::Ready;
}

std::string SaleScreen::gridStatement(const std::string& number) const {
    return "select a.*,(b.g_name+a.g_tmbz+a.t_zp) as g_name,b.gg_name,b.g_jj,b.g_sj,"
           "b.g_sccs,b.g_qxlx,b.g_iscf,b.hj_name,b.color_name from jxc_lsxssp a,jxc_goods "
           "b where a.g_sn=b.g_sn and " +
           workingLinesOf(number, ctx_.session.operatorName, "a.");
}

void SaleScreen::openGridViewData(const std::string& number) {
    ctx_.db.openSql(ctx_.db.Q_Posxs, gridStatement(number) + " order by a.id");
}

std::string SaleScreen::entryKey(const std::string& text) {
    std::string key = trimBlanks(text);
    size_t comma = key.find("，");
    return comma == std::string::npos ? key : key.substr(0, comma);
}

// What a batch is keyed by when a sale's lines are matched to it: the goods and
// the batch's expiry, number, production date and sterilisation batch run
// together as one text (Jet's +), none of them null.
static std::optional<std::string> batchKey(const Query& q, int row) {
    std::string key;
    for (const char* column : {"g_sn", "t_yxq", "t_ph", "t_scrq", "t_mjph"}) {
        const Value& v = q.valueAt(row, q.columnIndex(column));
        if (v.isNull()) return std::nullopt;
        key += v.asText();
    }
    return key;
}

void SaleScreen::keepTakeableBatches(Query& batches, const char* unitFactorColumn) {
    if (batches.isEmpty()) return;
    // What this sale already holds of each batch, in base units, from its lines
    // on the screen (the lines are the working lines of this number and till).
    Query& lines = ctx_.db.Q_Posxs;
    if (!lines.active()) openGridViewData(saleNumber);
    std::map<std::string, double> held;
    const int qty = lines.columnIndex("ls_zsl");
    for (int r = 0; r < lines.recordCount(); ++r)
        if (auto key = batchKey(lines, r); key && !lines.valueAt(r, qty).isNull())
            held[*key] += lines.valueAt(r, qty).asFloat();

    const int expiry = batches.columnIndex("t_yxq"), stock = batches.columnIndex("t_sl"),
              factor = unitFactorColumn ? batches.columnIndex(unitFactorColumn) : -1;
    // With the stock rule, a batch with stock for one more unit beyond what the
    // sale holds of it; then the earliest expiry, with every batch tied on it.
    if (stockRuleOn())
        batches.keepRows([&](int r) {
            const Value& sl = batches.valueAt(r, stock);
            const Value needed = factor < 0 ? Value::real(1) : batches.valueAt(r, factor);
            if (sl.isNull() || needed.isNull()) return false;
            const auto key = batchKey(batches, r);
            const auto h = key ? held.find(*key) : held.end();
            return sl.asFloat() >= (h == held.end() ? 0 : h->second) + needed.asFloat();
        });
    if (batches.isEmpty()) return;
    const Value earliest = batches.valueAt(0, expiry);
    batches.keepRows([&](int r) {
        const Value& e = batches.valueAt(r, expiry);
        return e.isNull() ? earliest.isNull()
                          : !earliest.isNull() && e.asText() == earliest.asText();
    });
}

LookupOutcome SaleScreen::setFilterGoods(const std::string& key, RegistrationPrompt& prompt) {
    Notify notify(*this);
    if (warehouses.empty()) {
        ctx_.messages.inform("请添加仓库信息！");
        return LookupOutcome::NoWarehouse;
    }
    TF_DataModule& db = ctx_.db;
    Query& goods = db.Q_PosGoods;
    const std::string K = sqlQuote(key), W = sqlQuote(warehouseCode());
    const std::string placeholder = sqlQuote(kPlaceholderGoods);
    const bool stockRule = stockRuleOn();

    // The goods by code or barcode with its batches in the warehouse, earliest
    // expiry first; the batches it may take are chosen here, with what the sale
    // on the screen already holds.
    db.openSql(goods,
               "select a.*,c.t_yxq,c.t_ph,c.t_scrq,c.t_mjph,c.t_sl,a.dw_name as dwname,"
               "a.g_sptm as sptm from jxc_goods a inner join jxc_tkc c on a.g_sn=c.g_sn "
               "where a.g_sn<>" +
                   placeholder + " and a.g_jy=0 and c.ck_sn=" + W + " and (a.g_sptm=" + K +
                   " or a.g_sn=" + K + ") order by c.t_yxq");
    keepTakeableBatches(goods, nullptr);
    // A code or barcode of goods without a batch to take goes to the partial
    // search; a code of no goods may be a larger unit's or an extra barcode.
    if (goods.isEmpty() && ctx_.params.auxiliaryUnits &&
        db.getSqlValue("select top 1 g_sn from jxc_goods where g_sn<>" + placeholder +
                       " and g_jy=0 and (g_sptm=" + K + " or g_sn=" + K + ")")
            .empty()) {
        auto byBarcodeOf = [&](const char* table, const char* unitName, const char* factor) {
            db.openSql(
                goods,
                std::string("select a.*,c.t_yxq,c.t_ph,c.t_scrq,c.t_mjph,c.t_sl,") + unitName +
                    " as dwname,d.g_sptm as sptm" + factor +
                    " from ((jxc_goods a inner join jxc_tkc c on a.g_sn=c.g_sn) inner join " +
                    table + " d on a.g_sn=d.g_sn) where a.g_sn<>" + placeholder +
                    " and a.g_jy=0 and c.ck_sn=" + W + " and d.g_sptm=" + K + " order by c.t_yxq");
        };
        byBarcodeOf("jxc_goodsdw", "d.dw_name", ",d.g_zhxs as dwzhxs");
        keepTakeableBatches(goods, "dwzhxs");
        if (goods.isEmpty()) {
            byBarcodeOf("jxc_goodstm", "a.dw_name", "");
            keepTakeableBatches(goods, nullptr);
        }
    }
    moreGoods = false;
    if (goods.isEmpty()) {
        // Only the columns the pick list shows and a line needs, and only the
        // first rows of the list (one more tells that more goods match): a
        // broad fragment matches thousands of batches. The goods come first
        // (cross join), so that when every goods is tested they are read in
        // code order, each one's batches in expiry order, until the list is full.
        db.openSql(
            goods,
            "select distinct a.g_sn,a.g_name,a.gg_name,a.color_name,a.g_sccs,a.g_sj,"
            "a.g_lsj,a.g_dzll,a.g_xzsl,a.g_iscf,a.hj_name,c.t_yxq,c.t_ph,c.t_scrq,c.t_mjph,"
            "c.t_sl,a.dw_name as dwname,a.g_sptm as sptm from jxc_goods a cross join jxc_tkc c "
            "where "
            "a.g_sn=c.g_sn and a.g_sn<>" +
                placeholder + " and a.g_jy=0 and c.ck_sn=" + W + " and " +
                db.backend().goodsContaining("a", key) + (stockRule ? " and c.t_sl>0 " : " ") +
                "order by a.g_sn,c.t_yxq limit " + std::to_string(kPickListRows + 1));
        moreGoods = goods.recordCount() > kPickListRows;
    }
    if (goods.isEmpty()) {
        ctx_.messages.inform("仓库里没有所查询的商品信息，请重新输入！");
        return LookupOutcome::NotFound;
    }
    goods.first();
    if (goods.recordCount() > 1) return LookupOutcome::Choose;
    return selectGoods(0, prompt) ? LookupOutcome::Added : LookupOutcome::Declined;
}

bool SaleScreen::selectGoods(int rowIndex, RegistrationPrompt& prompt) {
    Notify notify(*this);
    TF_DataModule& db = ctx_.db;
    const SystemParameters& p = ctx_.params;
    Query& row = db.Q_PosGoods;
    row.moveTo(rowIndex);
    if (row.eof()) return false;
    const std::string goods = row.fieldText("g_sn");
    const std::string unit = row.fieldText("dwname");

    std::optional<std::string> note =
        runLineChecks(ctx_,
                      {row.fieldText("t_ph"), row.fieldText("t_yxq"), row.fieldFloat("g_xzsl"),
                       row.fieldText("g_iscf")},
                      prompt);
    if (!note) return false;

    // Unit: a box unit multiplies quantities; an extra barcode brings its note.
    double factor = 1;
    std::string barcodeNote;
    if (p.auxiliaryUnits) {
        factor = getUnitFactor(ctx_, goods, unit);
        if (factor == 1) {
            barcodeNote =
                db.getSqlValue("select g_tmbz from jxc_goodstm where g_sn=" + sqlQuote(goods) +
                               " and g_sptm=" + sqlQuote(row.fieldText("sptm")));
            if (!barcodeNote.empty()) barcodeNote = " " + barcodeNote;
        }
    }
    const double listPrice =
        factor == 1 ? row.fieldFloat("g_lsj")
                    : numberOrZero(db.getSqlValue("select g_lsj from jxc_goodsdw where dw_name=" +
                                                  sqlQuote(unit) + " and g_sn=" + sqlQuote(goods)));
    // The lookup's row carries every goods column; a pick from the partial
    // search does not, and the goods is read once for its price and cost.
    std::optional<GoodsFacts> facts = GoodsFacts::of(row);
    if (!facts) facts = readGoodsFacts(ctx_, goods);
    const LinePrice priced =
        facts ? linePrice(ctx_, *facts, goods, unit, factor, buyerOf(member)) : LinePrice{};

    // Another till or operator may have taken the number: the sale moves, with
    // the lines already scanned, so none is left behind under the old one.
    // Posted documents are asked about once per sale: with this sale's lines
    // under the number no other till posts it (a till's number skips numbers
    // with working lines, and the posting checks once more under the write
    // lock); another operator's lines under it are still looked for.
    WorkingDocument sale(ctx_, kSaleDocument, saleNumber);
    const bool moved = hasLines() && saleNumber == claimedNumber_ ? sale.claimNumberAmongWorking()
                                                                  : sale.claimNumber();
    saleNumber = claimedNumber_ = sale.number();
    const double cost =
        numberOrZero(getCostPrice(ctx_, facts, goods, warehouseCode(), ctx_.clock.now().date()));

    const SessionState& s = ctx_.session;
    SaleLine line;
    line.number = saleNumber;
    line.goods = goods;
    line.operatorName = s.operatorName;
    line.unit = unit;
    line.barcode = row.fieldText("sptm");
    line.factor = factor;
    line.price = priced.price;
    line.rate = priced.rate;
    line.discountedPrice = priced.price * priced.rate;
    line.qty = 1;
    line.baseQty = factor;
    line.amount = priced.price * priced.rate;
    line.listPrice = listPrice;
    line.baseCost = cost;
    line.unitCost = cost * factor;
    line.totalCost = cost * factor;
    line.expiry = row.fieldText("t_yxq");
    line.batchNumber = row.fieldText("t_ph");
    line.produced = row.fieldText("t_scrq");
    line.sterilisation = row.fieldText("t_mjph");
    line.note = *note;
    line.barcodeNote = barcodeNote;
    registerBuyer(line, s);
    const long long id = insertSaleLine(db, line);
    // Totals first: they round the amounts the grid then shows. The other
    // lines were rounded when they were written.
    roundLineAmounts("id=" + std::to_string(id));
    showTotal();
    if (moved || !db.Q_Posxs.active())
        openGridViewData(saleNumber);
    else
        db.Q_Posxs.appendRowsOf(gridStatement(saleNumber) + " and a.id=" + std::to_string(id));
    warehouseEnabled = false;
    return true;
}

void SaleScreen::roundLineAmounts(const std::string& condition) {
    if (!ctx_.params.roundLineAmounts) return;
    const std::string d = std::to_string(ledgerAmountDecimals(ctx_.params));
    ctx_.db.execSql("update jxc_lsxssp set ls_zje=round(ls_zje," + d + "),ls_je=round(ls_je," + d +
                    "),ls_zcb=round(ls_zcb," + d + ") where " + condition);
}

void SaleScreen::updateBottomHjje() {
    Notify notify(*this);
    roundLineAmounts(workingLinesOf(saleNumber, ctx_.session.operatorName));
    showTotal();
}

void SaleScreen::showTotal() {
    total = WorkingDocument(ctx_, kSaleDocument, saleNumber).total();
    // The sum of no lines is null: the store itself says whether the sale has lines.
    const bool selling = !total.empty();
    if (total.empty()) total = "0";
    status = selling ? "销售状态" : "待销售状态";
    warehouseEnabled = !selling;
    display_.showTotal(total);
}

void SaleScreen::updateBottomJe() {
    Notify notify(*this);
    // This till's lines only: another operator may enter a sale under the same number.
    total = WorkingDocument(ctx_, kSaleDocument, saleNumber).goodsTotal();
}

void SaleScreen::delCurrRec(int row) {
    Notify notify(*this);
    Query& lines = ctx_.db.Q_Posxs;
    if (!lines.isEmpty()) {
        lines.moveTo(row);
        if (!lines.eof())
            ctx_.db.execSql("delete from jxc_lsxssp where id=" + lines.fieldText("id"));
        lines.open();
        lines.last();
    }
    if (lines.isEmpty()) ctx_.session.clearBuyerRegistration();
}

void SaleScreen::delAllRec() {
    Notify notify(*this);
    Query& lines = ctx_.db.Q_Posxs;
    if (lines.isEmpty() || ctx_.messages.askYesNo("您确定要删除所有信息吗！") != Answer::Yes)
        return;
    WorkingDocument(ctx_, kSaleDocument, saleNumber).deleteLines();
    lines.open();
    ctx_.session.clearBuyerRegistration();
}

bool SaleScreen::releaseMember() {
    Notify notify(*this);
    if (hasLines()) {
        ctx_.messages.inform("正在销售商品，不能隐藏会员信息！");
        return false;
    }
    ctx_.session.memberBalance.clear();
    for (std::string* f : {&member.number, &member.name, &member.points, &member.level,
                           &member.discount, &member.balance})
        f->clear();
    return true;
}

}  // namespace pos
