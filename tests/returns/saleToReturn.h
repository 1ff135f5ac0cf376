#pragma once
// Sales made by the real path and a return of them in progress, for the tests
// of the return and its posting.
#include <gtest/gtest.h>

#include <string>

#include "checkout/salePosting.h"
#include "returns/saleReturn.h"
#include "support/memberOnStore.h"
#include "support/saleOnScreen.h"
#include "support/secondTill.h"
#include "support/testStore.h"

namespace pos::test {

// Money from a number text.
inline Money m(const char* text) { return Money::fromText(text); }

// A refund all in cash, or split between cash and the stored-value card.
inline RefundResult refund(Money cash, Money card = {}) {
    RefundResult t;
    t.tenders[static_cast<size_t>(Tender::Cash)] = cash;
    t.tenders[static_cast<size_t>(Tender::Card)] = card;
    return t;
}

class SaleReturnTest : public SaleOnScreen {
  protected:
    void SetUp() override {
        SaleOnScreen::SetUp();
        ret.activate();
    }

    // Pays the sale on the screen (less `roundingOff`, `card` from the
    // member's stored value, the rest in cash) and starts a new one; the
    // sale's number.
    std::string sell(const char* roundingOff = "0", const std::string& member = "",
                     Money card = {}) {
        SaleToPost s;
        s.number = screen.saleNumber;
        s.amountDue = Money::fromText(screen.total);
        s.roundingOff = m(roundingOff);
        s.card = card;
        s.cash = s.amountDue - s.roundingOff - card;
        s.warehouse = screen.warehouseCode();
        s.salesperson = getComboValue(screen.guides, screen.guide);
        s.memberNumber = member;
        const std::string n = postSale(store.ctx, s);
        EXPECT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
        return n;
    }
    // The working line of `goods` on the screen sells `quantity` of it.
    void setSoldQuantity(const char* goods, int quantity) {
        store.db.execSql("update jxc_lsxssp set ls_sl=" + std::to_string(quantity) +
                         ",ls_zje=ls_zje*" + std::to_string(quantity) + ",ls_je=ls_je*" +
                         std::to_string(quantity) + ",ls_zsl=ls_zsl*" + std::to_string(quantity) +
                         " where g_sn='" + goods + "' and gl_djh='" + screen.saleNumber + "'");
        screen.updateBottomJe();
    }

    std::string v(const std::string& sql) { return store.value(sql); }
    // The id of the return's (first) line of `goods`.
    long long line(const char* goods) {
        return std::stoll(v("select min(id) from jxc_xsthsp where gl_djh='" + ret.number() +
                            "' and g_sn='" + goods + "'"));
    }
    // "goods:quantity" of the return's lines, in line order.
    std::string lines() {
        std::string r;
        Query& q = store.db.Q_Posth;
        for (q.first(); !q.eof(); q.next())
            r += (r.empty() ? "" : " ") + q.fieldText("g_sn") + ":" + q.fieldText("th_sl");
        return r;
    }
    // Row counts and sums of every table a return writes.
    std::string state() {
        std::string r;
        for (const char* t :
             {"jxc_posxsd", "jxc_posxssp", "jxc_xsthd", "jxc_xjyh", "jxc_ysyfk", "jxc_fpdjb",
              "jxc_goodslist", "jxc_kcsp", "jxc_tkc", "jxc_log", "jxc_kcjs"})
            r += std::string(t) + "=" + v(std::string("select count(*) from ") + t) + " ";
        r += "stock=" + v("select sum(kc_sl) from jxc_kcsp") +
             " batches=" + v("select sum(t_sl) from jxc_tkc") +
             " goods=" + v("select sum(g_kc) from jxc_goods") + " member=" + memberRow(store);
        return r;
    }
    std::string refused(const Check& check) { return messageOf(check); }

    SaleReturn ret{store.ctx};
};

}  // namespace pos::test
