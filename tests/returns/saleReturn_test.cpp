#include "returns/saleReturn.h"

#include <gtest/gtest.h>

#include "checkout/payment.h"
#include "database/dbError.h"
#include "returns/saleToReturn.h"
#include "sales/heldSales.h"

namespace pos::test {
namespace {

TEST(RefundTotal, RoundsUpToThePaymentDecimals) {
    TestStore store;
    struct Case {
        const char* decimals;
        const char* lines;
        const char* refund;
    } cases[] = {
        {"2", "12.345", "12.35"}, {"0", "12.01", "13"}, {"1", "12.34", "12.4"},
        {"2", "12.34", "12.34"},  {"0", "13", "13"},    {"1", "12.3", "12.3"},
        {"", "0.2", "1"},  // an empty setting pays whole yuan
    };
    for (const Case& c : cases) {
        store.params.cs_posfkws = c.decimals;
        decodeSettings(store.params);
        EXPECT_EQ(c.refund, refundTotalOf(m(c.lines), store.params.paymentDecimals).toText())
            << c.decimals << " " << c.lines;
    }
}

// What cannot be returned is refused with its message, and the return keeps
// the sale and the lines it had.
TEST_F(SaleReturnTest, SalesThatCannotBeReturnedAreRefused) {
    scan("2001000000128");
    const std::string sale = sell();
    scan("2001000000128");
    const std::string held = screen.saleNumber;
    ASSERT_TRUE(posGD(store.ctx, screen));
    setUpMember(store, true);
    scan("2001000000111");
    const std::string bonus = sell("0", "8800001");  // releases the due instalment
    ASSERT_EQ("1", v("select pos_zftype from jxc_posxsd where gl_djh='" + bonus + "'"));
    ASSERT_FALSE(ret.setPosxsd(sale));
    const std::string earlier = ret.confirm(refund(m("3")));
    scan("2001000000104");
    const std::string loaded = sell();
    ASSERT_FALSE(ret.setPosxsd(loaded));

    struct Case {
        std::string text;
        const char* message;
    } cases[] = {
        {"XS24061599999", kNoSuchSaleMessage},
        {held, kNoSuchSaleMessage},
        {bonus, kBonusSaleMessage},
        {earlier, kReturnRecordMessage},
        {sale, kFullyReturnedMessage},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.message, refused(ret.setPosxsd(c.text))) << c.text;
        EXPECT_EQ(loaded, ret.sale().number);
        EXPECT_EQ("10000010:1", lines());
    }
}

// A sale paid with a rounding-off, returned whole, gives back what was paid:
// its rounding line (a line of its own, or spread over the lines) comes along.
TEST_F(SaleReturnTest, AFullReturnRefundsWhatWasPaid) {
    struct Case {
        const char* mode;  // cs_xsjgts
        const char* roundingOff;
        const char* paid;
    } cases[] = {{"1", "0.3", "88.7"}, {"0", "1", "88"}};
    for (const Case& c : cases) {
        store.params.cs_xsjgts = c.mode;
        decodeSettings(store.params);
        scan("2001000000104");
        const std::string sale = sell(c.roundingOff);
        ASSERT_FALSE(ret.setPosxsd(sale));
        EXPECT_EQ(c.paid, ret.refundTotal().toText());
        const std::string n = ret.confirm(refund(ret.refundTotal()));
        const std::string w = " where gl_djh='" + n + "'";
        EXPECT_EQ(std::string("-") + c.paid, v("select pos_yfje from jxc_posxsd" + w)) << c.mode;
        EXPECT_EQ(std::string("-") + c.paid, v("select sum(pos_zje) from jxc_posxssp" + w));
        EXPECT_EQ(std::string("-") + c.paid, v("select xj_je from jxc_xjyh" + w));
        // The rounding line books no stock.
        EXPECT_EQ("0", v("select count(*) from jxc_goodslist" + w + " and g_sn='00000000'"));
    }
}

// The quantity panel: more than 0, at most what is still returnable of the
// line; a lowered quantity may be raised again up to that. The line's amount
// is its share of what the sale's line came to.
TEST_F(SaleReturnTest, TheQuantityPanelKeepsWithinWhatIsLeft) {
    scan("2001000000128");
    setSoldQuantity("10000012", 3);  // 3 packs of swabs, 9
    const std::string sale = sell();
    ASSERT_FALSE(ret.setPosxsd(sale));
    ASSERT_FALSE(ret.setQuantity(line("10000012"), 1));
    EXPECT_EQ("3", ret.refundTotal().toText());
    ret.confirm(refund(m("3")));

    ASSERT_FALSE(ret.setPosxsd(sale));
    const long long id = line("10000012");
    EXPECT_EQ(2, ret.returnableQuantity(id));
    struct Case {
        double quantity;
        const char* message;  // empty: taken
        const char* amount;
    } cases[] = {
        {0, kQuantityNotPositiveMessage, "6"},
        {-1, kQuantityNotPositiveMessage, "6"},
        {3, kQuantityAboveSoldMessage, "6"},
        {2.5, kQuantityAboveSoldMessage, "6"},
        {1, "", "3"},
        {2, "", "6"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.message, refused(ret.setQuantity(id, c.quantity))) << c.quantity;
        EXPECT_EQ(c.amount, ret.refundTotal().toText()) << c.quantity;
    }
    EXPECT_EQ("2", v("select th_zsl from jxc_xsthsp where id=" + std::to_string(id)));
}

// A sale is returned in parts, each part at most once: a partial return, a
// second return of the rest, then nothing is left. Lines of one goods and
// batch count together; the rounding-off goes back once, with the first part.
TEST_F(SaleReturnTest, ASaleIsReturnedInPartsAndNoMore) {
    store.params.cs_xsjgts = "1";  // the rounding-off as a line of its own
    decodeSettings(store.params);
    scan("2001000000104");  // 血糖试纸 89
    scan("2001000000104");  // the same strips again, a line of its own
    scan("2001000000128");  // 医用棉签 3
    const std::string sale = sell("0.3");

    ASSERT_FALSE(ret.setPosxsd(sale));
    EXPECT_EQ("10000010:1 10000010:1 10000012:1 00000000:0", lines());
    store.messages.answer(Answer::Yes);
    ASSERT_TRUE(ret.delCurrRec(line("10000010")));
    EXPECT_EQ("91.7", ret.refundTotal().toText());
    const std::string first = ret.confirm(refund(m("91.7")));
    EXPECT_EQ(sale, v("select gl_djh2 from jxc_xsthd where gl_djh='" + first + "'"));
    EXPECT_EQ(sale, v("select max(gl_djh2) from jxc_goodslist where gl_djh='" + first + "'"));

    ASSERT_FALSE(ret.setPosxsd(sale));
    EXPECT_EQ("10000010:1", lines());
    EXPECT_EQ(1, ret.returnableQuantity(line("10000010")));
    EXPECT_EQ("89", ret.refundTotal().toText());
    const std::string second = ret.confirm(refund(m("89")));
    EXPECT_NE(first, second);

    EXPECT_EQ(kFullyReturnedMessage, refused(ret.setPosxsd(sale)));
    EXPECT_FALSE(ret.hasLines());
    EXPECT_EQ("-180.7", v("select sum(pos_yfje) from jxc_posxsd where gl_djh in ('" + first +
                          "','" + second + "')"));
}

// A return never takes money from the customer: swabs of 3 returned with a
// rounding-off of 5 come to less than nothing, and are refused until the
// rounding line goes or more goods come back.
TEST_F(SaleReturnTest, ARefundBelowNothingIsRefused) {
    store.params.cs_xsjgts = "1";  // the rounding-off as a line of its own
    decodeSettings(store.params);
    scan("2001000000104");  // 血糖试纸 89
    scan("2001000000128");  // 医用棉签 3
    const std::string sale = sell("5");
    ASSERT_FALSE(ret.setPosxsd(sale));
    store.messages.answer(Answer::Yes);
    ASSERT_TRUE(ret.delCurrRec(line("10000010")));
    EXPECT_EQ("-2", ret.refundTotal().toText());
    EXPECT_EQ(kRefundNotPositiveMessage, refused(checkRefundTotal(ret.refundTotal())));
    const std::string before = state();
    try {
        ret.confirm(refund(m("0")));
        ADD_FAILURE() << "a negative refund was confirmed";
    } catch (const Refusal& e) {
        EXPECT_EQ(kRefundNotPositiveMessage, e.message());
    }
    EXPECT_EQ(before, state());
    store.messages.answer(Answer::Yes);
    ASSERT_TRUE(ret.delCurrRec(line("00000000")));
    EXPECT_FALSE(checkRefundTotal(ret.refundTotal()));
}

// The goods filter: a line shows when the text is part of its letter code,
// name, code or model, letters in any case.
TEST_F(SaleReturnTest, TheGoodsFilterMatchesCodeNameLetterCodeOrModel) {
    scan("2001000000104");  // 血糖试纸, 10000010
    scan("2001000000128");  // 医用棉签 50支, 10000012, YYMQ
    ASSERT_FALSE(ret.setPosxsd(sell()));
    const Query& lines = store.db.Q_Posth;
    const struct {
        const char* typed;
        bool strips, swabs;
    } cases[] = {{"", true, true},          {" mq ", false, true}, {"棉签", false, true},
                 {"10000010", true, false}, {"50支", false, true}, {"没有", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.strips, lineMatchesFilter(lines, 0, c.typed)) << c.typed;
        EXPECT_EQ(c.swabs, lineMatchesFilter(lines, 1, c.typed)) << c.typed;
    }
}

// The refund is paid out as the tenders say, and only as far as they may go.
TEST_F(SaleReturnTest, TheRefundIsCheckedBeforeAnythingIsWritten) {
    setUpMember(store, false);
    scan("2001000000128");
    const std::string walkIn = sell();
    scan("2001000000111");
    const std::string member = sell("0", "8800001");
    struct Case {
        const std::string& sale;
        RefundResult tenders;
        const char* message;
    } cases[] = {
        {walkIn, refund(m("2")), kRefundShortMessage},
        {walkIn, refund(m("-1"), m("0")), kNegativeTenderMessage},
        {walkIn, refund(m("0"), m("3")), kCardRefundWithoutMemberMessage},
        {member, refund(m("0"), m("25.01")), kCardRefundAboveTotalMessage},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(ret.setPosxsd(c.sale));
        const std::string before = state();
        try {
            ret.confirm(c.tenders);
            ADD_FAILURE() << "confirmed " << c.message;
        } catch (const Refusal& e) {
            EXPECT_EQ(c.message, e.message());
        }
        EXPECT_EQ(before, state());
        EXPECT_TRUE(ret.hasLines());
    }
    // Overpaid in cash: the rest is the change.
    const std::string n = ret.confirm(refund(m("30")));
    EXPECT_EQ("5", v("select pos_zlje from jxc_posxsd where gl_djh='" + n + "'"));
}

// 张伟 pays 139 (strips 89 earning 5 fixed points, two thermometers 50 earning
// 5 and a reward of 1), 50 of it from his stored value. Returned whole, 50
// going back to the card: his points, spend, visits, class and stored value
// are what they were before the sale.
TEST_F(SaleReturnTest, AMemberSalePaidPartlyByCardReturned) {
    setUpMember(store, false);
    const std::string member = memberRow(store);
    scan("2001000000104");
    scan("2001000000111");
    scan("2001000000111");
    const std::string sale = sell("0", "8800001", m("50"));
    ASSERT_EQ("990|1005|12944.5|47|251|4|02", memberRow(store));

    ASSERT_FALSE(ret.setPosxsd(sale));
    EXPECT_TRUE(ret.hasMember());
    EXPECT_EQ("8800001", ret.sale().memberNumber);
    const std::string n = ret.confirm(refund(m("89"), m("50")));
    const std::string w = " where gl_djh='" + n + "'";
    EXPECT_EQ(member, memberRow(store));
    EXPECT_EQ("100002", v("select hy_sn from jxc_posxsd" + w));
    EXPECT_EQ("-50", v("select pos_czk from jxc_posxsd" + w));
    EXPECT_EQ("-89", v("select pos_xj from jxc_posxsd" + w));
    EXPECT_EQ("-10", v("select pos_bcjf from jxc_posxsd" + w));
}

// Starting a return clears what this operator left under its number (a till
// closed without answering), never another operator's lines.
TEST_F(SaleReturnTest, StartingAReturnClearsOnlyThisOperatorsLeftovers) {
    const std::string n = ret.number();
    store.db.execSql("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_sl) values ('" + n +
                     "','10000012','收银员',1),('" + n + "','10000012','管理员',1)");
    ret.activate();
    EXPECT_EQ(n, ret.number());
    EXPECT_FALSE(ret.hasLines());
    EXPECT_EQ("管理员", v("select a_name from jxc_xsthsp where gl_djh='" + n + "'"));
}

// A failure late in the confirm (the stock month, the posting's last step)
// leaves every table as it was and the lines for another try.
TEST_F(SaleReturnTest, AFailureLateInTheConfirmLeavesNothing) {
    setUpMember(store, false);
    scan("2001000000104");
    const std::string sale = sell("0", "8800001", m("40"));
    ASSERT_FALSE(ret.setPosxsd(sale));
    const std::string number = ret.number(), before = state();
    store.db.execSql("alter table jxc_kcjs rename to jxc_kcjs_away");
    EXPECT_THROW(ret.confirm(refund(m("49"), m("40"))), DbError);
    store.db.execSql("alter table jxc_kcjs_away rename to jxc_kcjs");
    EXPECT_EQ(before, state());
    EXPECT_EQ(number, ret.number());
    ret.openLines();
    EXPECT_EQ("10000010:1", lines());

    EXPECT_EQ(number, ret.confirm(refund(m("49"), m("40"))));
    EXPECT_EQ("1", v("select count(*) from jxc_xsthd where gl_djh='" + number + "'"));
}

// Two tills load the same sale and confirm its last unit at the same moment:
// the first returns it, the second is refused under its write lock with
// nothing written, and can no longer load the sale.
TEST_F(SaleReturnTest, TwoTillsReturningTheLastUnitReturnItOnce) {
    scan("2001000000128");
    const std::string sale = sell();
    Till other(store, "管理员");
    SaleReturn b(other.ctx);
    b.activate();
    EXPECT_EQ(ret.number(), b.number());  // both start with the same number
    ASSERT_FALSE(ret.setPosxsd(sale));
    ASSERT_FALSE(b.setPosxsd(sale));  // this till's lines use it: the other moves on
    EXPECT_NE(ret.number(), b.number());
    b.activate();  // the same number again, and this till's lines stay
    EXPECT_EQ(ret.number(), b.number());
    ASSERT_FALSE(b.setPosxsd(sale));
    ret.openLines();
    EXPECT_EQ("10000012:1", lines());

    const std::string posted = ret.confirm(refund(m("3")));
    const std::string before = state();
    try {
        b.confirm(refund(m("3")));
        ADD_FAILURE() << "returned twice";
    } catch (const Refusal& e) {
        EXPECT_EQ(kReturnedMeanwhileMessage, e.message());
    }
    EXPECT_EQ(before, state());
    EXPECT_EQ("1", v("select count(*) from jxc_xsthd where gl_djh2='" + sale + "'"));
    EXPECT_EQ(posted, v("select gl_djh from jxc_xsthd where gl_djh2='" + sale + "'"));
    EXPECT_EQ(kFullyReturnedMessage, messageOf(b.setPosxsd(sale)));
}

}  // namespace
}  // namespace pos::test
