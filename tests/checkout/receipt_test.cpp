/*
 * Tests printReceipt, which turns a posted sale into a ReceiptDocument: the template's name and
 * path, the width, copies and preview, the variables the template reads, the line data set and the
 * rendered layout. ReceiptTest starts a sale on the shared screen, scans one goods, posts it with
 * postSale and prints it by number from kTemplateDir. Each result therefore depends on the
 * jxc_posprint row and the sale record in the store at the moment of printing. The demo, discount
 * and return receipts are also compared with golden folders through expectGoldenCase.
 */
#include "checkout/receipt.h"

#include <gtest/gtest.h>

#include "checkout/payment.h"
#include "checkout/salePosting.h"
#include "common/defaultLookups.h"
#include "common/reportEscPos.h"
#include "login/supervisor.h"
#include "sales/customerDisplay.h"
#include "sales/lineChecks.h"
#include "sales/lineEdit.h"
#include "sales/saleScreen.h"
#include "support/reportGoldenCheck.h"
#include "support/saleOnScreen.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

// The amount handed over in each tender of one sale, where zero means that tender was not used.
// change is text because sale() passes it through Money::fromText.
struct Tenders {
    double cash = 0, wechat = 0, bank = 0, alipay = 0;
    std::string change = "0";
};

class ReceiptTest : public SaleOnScreen {
  protected:
    // Builds the posting from what the screen shows now: its number, its total as the amount due,
    // its warehouse and its chosen guide. It must be called after the lines are scanned.
    SaleToPost sale(const Tenders& t) {
        SaleToPost s;
        s.number = screen.saleNumber;
        s.amountDue = Money::fromText(screen.total);
        s.cash = Money::fromDouble(t.cash);
        s.wechat = Money::fromDouble(t.wechat);
        s.bank = Money::fromDouble(t.bank);
        s.alipay = Money::fromDouble(t.alipay);
        s.change = Money::fromText(t.change);
        s.warehouse = screen.warehouseCode();
        s.salesperson = getComboValue(screen.guides, screen.guide);
        return s;
    }
    // A new sale of one goods at `price`, posted with the tenders.
    std::string postOne(double price, const Tenders& t) {
        // Reprices the thermometer before it is scanned, so the one-line sale totals exactly
        // price. For example, postOne(89, …) gives a due of 89 for every tender case.
        store.db.execSql("update jxc_goods set g_sj=" + std::to_string(price) +
                         " where g_sn='10000011'");
        // Starts a new sale on each call, so repeated postings in one test never reuse a number.
        EXPECT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
        scan("2001000000111");  // 电子体温计
        return postSale(store.ctx, sale(t));
    }
    // Prints by sale number with whatever jxc_posprint holds at the time of the call. In the cases
    // below, a copies value of -1 selects the optical slip template.
    ReceiptDocument receipt(const std::string& number, int copies) {
        return printReceipt(store.ctx, number, copies, kTemplateDir);
    }
};

// A single nonzero tender names that tender and any two name the combination. When all tenders are
// zero, zffs is empty rather than a method name.
TEST_F(ReceiptTest, PaymentMethodNamesTheTenderOrACombination) {
    const struct {
        Tenders tenders;
        const char* text;
    } cases[] = {
        {{.cash = 89}, "现金结账"},
        {{.cash = 50, .wechat = 39}, "联合结账"},
        {{.wechat = 89}, "微信结账"},
        {{.bank = 89}, "银行卡结账"},
        {{.alipay = 89}, "支付宝结账"},
        {{.bank = 40, .alipay = 49}, "联合结账"},
        {{}, ""},  // nothing tendered
    };
    // Each case posts its own new sale, so n is different every time and is streamed out to
    // identify a failure.
    for (const auto& c : cases) {
        const std::string n = postOne(89, c.tenders);
        const ReceiptDocument doc = receipt(n, 1);
        EXPECT_EQ(c.text, doc.variables.at("zffs")) << n;
    }
}

// sfje is what the customer handed over: the amount paid plus the change.
TEST_F(ReceiptTest, TenderedChangeAndCapitals) {
    // The due is 87.5 in every case. Cash 100 with change 12.5 gives sfje 100, which is 87.5 +
    // 12.5. With change "0", zlje is empty rather than "0".
    const struct {
        double cash;
        const char* change;
        const char* sfje;
        const char* zlje;
    } cases[] = {
        {100, "12.5", "100", "12.5"},
        {87.5, "0", "87.5", ""},
        {92.5, "5", "92.5", "5"},
    };
    for (const auto& c : cases) {
        const std::string n = postOne(87.5, {.cash = c.cash, .change = c.change});
        const ReceiptDocument doc = receipt(n, 1);
        EXPECT_EQ(c.sfje, doc.variables.at("sfje")) << c.cash;
        EXPECT_EQ(c.zlje, doc.variables.at("zlje")) << c.cash;
        EXPECT_EQ("87.5", doc.variables.at("yfje"));
        // Only the first two characters of fkje are compared with the cash truncated to an
        // integer: 100 gives "10", 87.5 gives "87" and 92.5 gives "92".
        EXPECT_EQ(std::to_string(static_cast<int>(c.cash)).substr(0, 2),
                  doc.variables.at("fkje").substr(0, 2));
        EXPECT_EQ("捌拾柒元伍角", doc.variables.at("yf"));
        EXPECT_EQ("捌拾柒元伍角", doc.variables.at("sf"));  // pos_sfje: paid, without change
        // mlje stays "0" whatever the cash and change.
        EXPECT_EQ("0", doc.variables.at("mlje"));
    }
}

// The record keeps the remark as the payment window stored it (with the
// balance question the cashier confirmed); the receipt prints only what the
// cashier typed.
TEST_F(ReceiptTest, TheReceiptPrintsOnlyTheCashiersOwnRemark) {
    // A stored remark is the question, then a space, then the cashier's text. The question and
    // that space are dropped; text without the question prints as it stands.
    const std::string question = kLowBalanceQuestion;
    const struct {
        std::string stored;
        const char* printed;
    } cases[] = {
        {question + " 明天取货", "明天取货"},
        {question + " ", ""},
        {" 明天取货", "明天取货"},
        {" ", ""},
        {"后台备注", "后台备注"},  // written elsewhere: printed as it stands
    };
    // The remark is set straight on SaleToPost, so each case controls the exact stored text.
    for (const auto& c : cases) {
        EXPECT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
        scan("2001000000111");
        SaleToPost s = sale({.cash = 200});
        s.remark = c.stored;
        const std::string n = postSale(store.ctx, s);
        // The record keeps the remark verbatim, question included, while the receipt below does
        // not.
        EXPECT_EQ(c.stored,
                  store.value("select pos_note from jxc_posxsd where gl_djh='" + n + "'"));
        EXPECT_EQ(c.printed, receipt(n, 1).variables.at("Note")) << c.stored;
    }
}

// One sale is posted once, and each case only updates the settings row. Updates build up, so a
// pp_bzxx written in one case is still in force for the cases after it.
TEST_F(ReceiptTest, CopiesPreviewAndTheTemplateTaken) {
    const std::string n = postOne(25, {.cash = 25});
    auto setting = [&](const std::string& set) {
        store.db.execSql("update jxc_posprint set " + set);
    };
    // Preview follows the last pp_bzxx written and width the last pp_kd. A pp_kd of 1, null or
    // empty gives posxp at 48, and 0 gives posxp58 at 32. Copies of -1 take pospjd once at either
    // width.
    const struct {
        const char* settings;  // after the demo's (80 mm, preview on)
        int copies;
        const char* templateName;
        int width;
        int printed;
        bool preview;
    } cases[] = {
        {"pp_kd=1", 2, "posxp", 48, 2, true},
        {"pp_bzxx=0", 2, "posxp", 48, 2, false},
        {"pp_bzxx=0", 0, "posxp", 48, 0, false},  // prints nothing
        {"pp_bzxx=1", 0, "posxp", 48, 0, true},   // but the preview shows it
        {"pp_kd=0", 1, "posxp58", 32, 1, true},
        {"pp_kd=0", -1, "pospjd", 32, 1, true},  // the optical slip, once, even at 58 mm
        {"pp_kd=1", -1, "pospjd", 48, 1, true},
        {"pp_kd=null", 1, "posxp", 48, 1, true},  // nobody chose a width: 80 mm
        {"pp_kd=''", 1, "posxp", 48, 1, true},
    };
    for (const auto& c : cases) {
        setting(c.settings);
        const ReceiptDocument doc = receipt(n, c.copies);
        SCOPED_TRACE(std::string(c.settings) + " copies " + std::to_string(c.copies));
        EXPECT_EQ(c.templateName, doc.templateName);
        // The path joins the folder string straight to the name and ".rpt", so the folder argument
        // carries its own trailing slash, as "no-such-folder/" does.
        EXPECT_EQ(kTemplateDir + c.templateName + ".rpt", doc.templatePath);
        EXPECT_EQ(c.width, doc.width);
        EXPECT_EQ(c.printed, doc.copies);
        EXPECT_EQ(c.preview, doc.preview);
        EXPECT_FALSE(doc.layout.empty());
        // The rendered layout takes the document's width: 48 for posxp and 32 for posxp58 here.
        EXPECT_EQ(c.width, doc.layout.width);
    }

    // Without settings: 80 mm, no titles, no preview.
    store.db.execSql("delete from jxc_posprint");
    ReceiptDocument doc = receipt(n, 1);
    EXPECT_EQ("posxp", doc.templateName);
    EXPECT_FALSE(doc.preview);
    // at() throws on a missing key, so these checks also prove that the title variables stay
    // defined when there is no settings row.
    EXPECT_EQ("", doc.variables.at("bt1"));
    EXPECT_EQ("", doc.variables.at("jz2"));

    // A missing template prints an empty document; the variables are still set.
    doc = printReceipt(store.ctx, n, 1, "no-such-folder/");
    EXPECT_TRUE(doc.layout.empty());
    EXPECT_EQ("25", doc.variables.at("yfje"));
    // The one scanned goods gives exactly one row in the line data set, even though nothing was
    // rendered.
    EXPECT_EQ(1, doc.lines.rows.size());
    EXPECT_FALSE(store.db.Q_GoodsPrin.active());  // closed after rendering
}

// A sale without a member leaves every member variable defined but empty. A sale to 8800001 fills
// them from that member's account as it stands after the posting.
TEST_F(ReceiptTest, MemberVariablesAreTheAccountAfterThePosting) {
    std::string n = postOne(25, {.cash = 25});
    ReceiptDocument doc = receipt(n, 1);
    for (const char* v : {"hybh", "hyye", "hyjf", "hytele", "hymobile", "hyname", "bcjf", "zjf"})
        EXPECT_EQ("", doc.variables.at(v)) << v;

    EXPECT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
    scan("2001000000111");
    SaleToPost s = sale({.cash = 25});
    s.memberNumber = "8800001";
    n = postSale(store.ctx, s);
    doc = receipt(n, 1);
    EXPECT_EQ("8800001", doc.variables.at("hybh"));
    EXPECT_EQ("张伟", doc.variables.at("hyname"));
    EXPECT_EQ("13800000001", doc.variables.at("hymobile"));
    // Read after posting, so the expected points already include what this sale added.
    const std::string points = store.value("select hy_jf from jxc_hyxx where hy_bh='8800001'");
    EXPECT_EQ(points, doc.variables.at("hyjf"));
    EXPECT_EQ(store.value("select pos_bcjf from jxc_posxsd where gl_djh='" + n + "'"),
              doc.variables.at("bcjf"));
    // zjf is only checked as present, because its value depends on the member's history in the
    // demo store.
    EXPECT_NE("", doc.variables.at("zjf"));
}

// The demo sale's receipts against the golden files: the variables and lines
// printReceipt gives the template (input.txt) and what it prints.
TEST_F(ReceiptTest, DemoSaleReceipts) {
    scan("2001000000111");  // 电子体温计 25
    scan("2001000000128");  // 医用棉签 3
    scan("2001000000128");
    scan("2001000000142");  // 保温杯 59
    scan("2001000000135");  // 环保购物袋 1
    // The tenders match the 91 due: 50 cash plus 41 by WeChat, where 25 + 3 + 3 + 59 + 1 = 91.
    SaleToPost s = sale({.cash = 50, .wechat = 41});
    s.change = Money::fromText("0");
    s.memberNumber = "8800001";
    s.customerName = "陈静";
    s.customerPhone = "13612345678";
    // Ten optical values stored for the slip template, compared only through the golden files.
    s.optical = {"-2.00", "-2.25", "-0.50", "-0.75", "180", "175", "1.0", "1.0", "62", ""};
    s.purpose = "远用";
    s.pickupDate = "2024-06-18";
    s.opticalRemark = "防蓝光镜片";
    s.optometristName = "林验光";
    s.processorName = "周加工";
    s.sellerName = "吴销售";
    const std::string n = postSale(store.ctx, s);
    // Stops before the golden comparisons if the demo prices no longer total 91, since every
    // golden file assumes that record.
    ASSERT_EQ("91", store.value("select pos_yfje from jxc_posxsd where gl_djh='" + n + "'"));

    // Each folder is checked with its own width and copies. The optical slip goes through copies
    // -1 and is compared with the escpos flag off.
    const struct {
        const char* folder;
        const char* width;
        int copies;
        bool escpos;
    } cases[] = {
        {"receipt_80", "1", 1, true},
        {"receipt_58", "0", 1, true},
        {"optical_slip", "1", -1, false},
    };
    for (const auto& c : cases) {
        store.db.execSql(std::string("update jxc_posprint set pp_kd=") + c.width);
        const ReceiptDocument doc = receipt(n, c.copies);
        // The golden input is rebuilt from the document itself, with the lines under kDataSet1, so
        // the folder holds both what printReceipt produced and what the template printed.
        ReportCase input{doc.templateName, doc.width, c.escpos, doc.variables, {}};
        input.dataSets[kDataSet1] = doc.lines;
        expectGoldenCase(c.folder, input, doc.layout);
    }
}

// Ignores every supervisor request. With cashierMayChangePrices set, the price edit below opens
// anyway.
class NoSupervisor : public SupervisorPrompt {
  public:
    void ask(const std::string&) override {}
};

// A discounted line's amount is below its price × quantity: the receipt says
// what the lines cost at their prices and what the customer saved; batch and
// expiry print under each line. Without a discount there is nothing to explain.
TEST_F(ReceiptTest, ADiscountIsExplainedOnTheReceipt) {
    // Lets the cashier change prices, which the rate edit on the panel needs.
    store.ctx.params.cashierMayChangePrices = true;
    scan("2001000000128");  // 医用棉签 3
    scan("2001000000111");  // 电子体温计 25
    // A first sale without any discount, used as the comparison case.
    const std::string plain = postSale(store.ctx, sale({.cash = 28}));
    const ReceiptDocument undiscounted = receipt(plain, 1);
    EXPECT_EQ("28", undiscounted.variables.at("yjhj"));
    EXPECT_EQ("0", undiscounted.variables.at("yhhj"));
    for (const ReportLine& l : undiscounted.layout.lines)
        EXPECT_EQ(std::string::npos, l.text.find("优惠")) << l.text;

    ASSERT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
    scan("2001000000128");
    scan("2001000000111");
    Query& lines = store.db.Q_Posxs;
    // Looks up the thermometer's row in the on-screen lines by goods code rather than trusting
    // scan order. The index stays -1 if the row is missing.
    int thermometer = -1;
    for (int r = 0; r < lines.recordCount(); ++r) {
        lines.moveTo(r);
        if (lines.fieldText("g_sn") == "10000011") thermometer = r;
    }
    NoSupervisor nobody;
    std::optional<LineEditPanel> panel =
        openLineEdit(store.ctx, screen, thermometer, LineEditMode::Price, nobody);
    ASSERT_TRUE(panel.has_value());
    // A rate of 0.8 is applied through rateEdited before the quantity rises to 2, so the line
    // becomes 25 × 2 × 0.8 = 40.
    panel->rate = 0.8;
    rateEdited(*panel);
    panel->newQty = 2;
    ASSERT_EQ(LineEditOutcome::Saved, saveLineEdit(store.ctx, screen, *panel));
    ASSERT_EQ("43", screen.total);  // 25 × 2 × 0.8 + 3
    // Pays 50 for 43 with 7 change.
    const std::string n = postSale(store.ctx, sale({.cash = 50, .change = "7"}));

    const struct {
        const char* folder;
        const char* width;
    } cases[] = {{"receipt_discount_80", "1"}, {"receipt_discount_58", "0"}};
    for (const auto& c : cases) {
        store.db.execSql(std::string("update jxc_posprint set pp_kd=") + c.width);
        const ReceiptDocument doc = receipt(n, 1);
        EXPECT_EQ("53", doc.variables.at("yjhj"));  // 25 × 2 + 3
        // The saving is the undiscounted total less the paid one: 53 − 43 = 10.
        EXPECT_EQ("10", doc.variables.at("yhhj"));
        ReportCase input{doc.templateName, doc.width, true, doc.variables, {}};
        input.dataSets[kDataSet1] = doc.lines;
        expectGoldenCase(c.folder, input, doc.layout);
    }
}

// A return record prints the return receipt: the refund as a positive amount
// and how it went back; the lines as the record holds them (negative).
TEST_F(ReceiptTest, AReturnRecordPrintsTheReturnReceipt) {
    scan("2001000000111");  // 电子体温计 25
    scan("2001000000128");  // 医用棉签 3
    scan("2001000000142");  // 保温杯 59
    // The sale to 8800001 is 25 + 3 + 59 = 87, paid in cash.
    SaleToPost s = sale({.cash = 87});
    s.memberNumber = "8800001";
    const std::string n = postSale(store.ctx, s);
    // The negative record a return of the thermometer and the swabs writes.
    const std::string r = "XT24061510001";
    // Copies the sale's header as a record of -28 with pos_zffs 1, split -20 pos_xj and -8
    // pos_czk. Those two nonzero tenders are why zffs below reads as the combination.
    store.db.execSql(
        "insert into jxc_posxsd (gl_djh,hy_sn,kh_sn,ck_sn,u_sn,pos_xsrq,pos_yfje,pos_sfje,"
        "pos_mlje,pos_yhje,pos_yhzkje,a_name,pos_note,pos_zffs,pos_xj,pos_czk,pos_yhk,pos_djq,"
        "pos_wxje,pos_zfbje,pos_zlje,pos_zjf,pos_bcjf,pos_jfye) select '" +
        r +
        "',hy_sn,kh_sn,ck_sn,u_sn,'2024-06-15 11:00:00',-28,-28,0,0,0,a_name,'',1,-20,-8,0,0,0,"
        "0,'0',0,0,0 from jxc_posxsd where gl_djh='" +
        n + "'");
    // Copies only the thermometer and swab lines, negating quantities and amounts (25 + 3 = 28),
    // in the sale's id order.
    store.db.execSql(
        "insert into jxc_posxssp (gl_djh,g_sn,pos_dj,pos_sl,pos_zje,pos_dzl,pos_zhje,a_name,"
        "t_yxq,t_ph,t_mjph,t_scrq,pos_cbj,pos_zcb,pos_lsj,pos_zsl,dw_name,g_sptm,g_zhxs,t_zp,"
        "g_tmbz) select '" +
        r +
        "',g_sn,pos_dj,-pos_sl,-pos_zje,pos_dzl,-pos_zhje,a_name,t_yxq,t_ph,t_mjph,t_scrq,"
        "pos_cbj,-pos_zcb,pos_lsj,-pos_zsl,dw_name,g_sptm,g_zhxs,t_zp,g_tmbz from jxc_posxssp "
        "where gl_djh='" +
        n + "' and g_sn in ('10000011','10000012') order by id");

    // The original sale still prints the ordinary template and defines no thje.
    const ReceiptDocument sold = receipt(n, 1);
    EXPECT_EQ("posxp", sold.templateName);
    EXPECT_EQ(0u, sold.variables.count("thje"));
    const struct {
        const char* folder;
        const char* width;
        const char* templateName;
    } cases[] = {{"return_80", "1", "posth"}, {"return_58", "0", "posth58"}};
    for (const auto& c : cases) {
        store.db.execSql(std::string("update jxc_posprint set pp_kd=") + c.width);
        const ReceiptDocument doc = receipt(r, 1);
        EXPECT_EQ(c.templateName, doc.templateName);
        // thje prints the refund as positive 28, although the record holds -28.
        EXPECT_EQ("28", doc.variables.at("thje"));
        EXPECT_EQ("联合结账", doc.variables.at("zffs"));
        ReportCase input{doc.templateName, doc.width, false, doc.variables, {}};
        input.dataSets[kDataSet1] = doc.lines;
        expectGoldenCase(c.folder, input, doc.layout);
    }
}

}  // namespace
}  // namespace pos::test
