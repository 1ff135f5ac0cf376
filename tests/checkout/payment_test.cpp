/*
 * Tests the payment settlement. It covers the amount due cut to the configured decimals, the
 * opening split between stored-value card and cash, and the rules each tender field follows when
 * entered or typed. It also covers change and rounding-off, the checks before a save, and the
 * SaleToPost handed to posting. A Payment is opened with the due, the member's balance and the
 * operator's rounding-off limit, and finishOpening must follow before any rule acts. Tender arrays
 * are indexed by the Tender enum in kAll's order, and the helpers turn them into doubles so whole
 * arrays compare in one assertion. tenderUpdating switches the rules off while it is set.
 */
#include "checkout/payment.h"

#include <gtest/gtest.h>

#include "common/numberFormats.h"
#include "sales/customerDisplay.h"
#include "sales/saleScreen.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

// The six tenders, in the order the tender arrays are indexed.
constexpr Tender kAll[] = {Tender::Cash,      Tender::Card,   Tender::Bank,
                           Tender::Insurance, Tender::Wechat, Tender::Alipay};

using Tenders = std::array<double, kTenderCount>;

// The tenders as figures, and figures as tenders.
Tenders figures(const std::array<Money, kTenderCount>& tenders) {
    Tenders t{};
    for (size_t i = 0; i < t.size(); ++i) t[i] = tenders[i].toDouble();
    return t;
}
std::array<Money, kTenderCount> money(const Tenders& figures) {
    std::array<Money, kTenderCount> t{};
    // Figures here have at most two decimals, so they round-trip through Money without loss.
    for (size_t i = 0; i < t.size(); ++i) t[i] = Money::fromDouble(figures[i]);
    return t;
}

// A settlement with the amount due, the balance and the limit given; the
// stored-value split of the opening already applied.
Payment opened(const std::string& due, const std::string& balance = "", double limit = 0) {
    Payment p;
    // Without finishOpening the edit and enter rules stay inert, as the opening test shows.
    p.open(due, balance, Money::fromDouble(limit));
    p.finishOpening();
    return p;
}

TEST(AmountDue, IsCutNeverRounded) {
    struct Case {
        const char *total, *decimals, *due;
    } cases[] = {
        {"99.9", "0", "99"},
        {"12.99", "0", "12"},
        {"15", "0", "15"},
        {"-12.99", "0", "-12"},
        {"-0.5", "0", "0"},
        {"10", "2", "10"},
        {"12.345", "2", "12.34"},
        {"12.345", "1", "12.3"},
        {"12.3", "2", "12.3"},
        {"12.999", "2", "12.99"},
        {"12.5", "3", "12.5"},
        {"7.25", "", "7"},
        {"", "2", ""},
    };
    // The due is cut toward zero and never padded. With 0 decimals, 99.9 gives 99 and -0.5 gives 0
    // rather than -0. With 2 decimals, 12.3 stays 12.3, and an empty decimals setting acts as 0,
    // so 7.25 gives 7. An empty total stays empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.total) + " with " + c.decimals);
        SystemParameters params;
        params.cs_posfkws = c.decimals;
        // decodeSettings turns the cs_posfkws text into paymentDecimals.
        decodeSettings(params);
        EXPECT_EQ(c.due, amountDueText(c.total, params.paymentDecimals));
    }
}

TEST(PaymentOpening, SplitsTheDueBetweenCardAndCash) {
    struct Case {
        const char* balance;
        const char* shownBalance;
        bool cardEnabled;
        double cash, card;
    } cases[] = {
        {"", "0", false, 50, 0},     // no member
        {"0", "0", false, 50, 0},    // a member without stored value
        {"30", "30", true, 20, 30},  // the card pays what it holds
        {"80", "80", true, 0, 50},   // the card pays everything
        {"50", "50", true, 0, 50},
        {"0.00", "0.00", true, 50, 0},  // only an exact "0" closes the card field
    };
    // With a due of 50 and a balance of 30, the card takes 30 and cash takes 20. A balance of 80
    // caps the card at the due, 50, leaving cash 0. Only an empty or an exact 0 balance closes the
    // card field.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("balance '") + c.balance + "'");
        Payment p;
        // Values planted as if left by an earlier opening, to show that open resets tenders,
        // rounding-off, the combined flag and change.
        p.tenders = money({1, 2, 3, 4, 5, 6});  // what an earlier opening left
        p.roundingOff = Money::yuan(7);
        p.combined = true;
        p.change = Money::fromText("9.00");
        p.open("50", c.balance, Money());
        EXPECT_EQ(c.shownBalance, p.balance);
        EXPECT_EQ(c.cardEnabled, p.cardEnabled);
        EXPECT_EQ((Tenders{c.cash, c.card, 0, 0, 0, 0}), figures(p.tenders));
        EXPECT_EQ(0, p.roundingOff.toDouble());
        EXPECT_FALSE(p.combined);
        EXPECT_EQ("0", p.changeText());
    }
}

TEST(PaymentOpening, NothingMovesUntilTheOpeningIsFinished) {
    Payment p;
    p.open("50", "30", Money());
    // Before finishOpening, entering or editing a field leaves the 20/30 split and the change
    // alone. Afterwards, entering Bank moves the whole 50 into it.
    p.enterTender(Tender::Bank);  // the window focusing the cash field meanwhile
    p.editTender(Tender::Card);
    EXPECT_EQ((Tenders{20, 30, 0, 0, 0, 0}), figures(p.tenders));
    EXPECT_EQ("0", p.changeText());
    p.finishOpening();
    p.enterTender(Tender::Bank);
    EXPECT_EQ((Tenders{0, 0, 50, 0, 0, 0}), figures(p.tenders));
}

TEST(PaymentOpening, ReadsTheSettingsFromTheStore) {
    TestStore store;
    store.params.cs_posfkws = "1";
    decodeSettings(store.params);
    store.session.memberBalance = "30";
    Payment p;
    p.open(store.ctx, "50.59");
    // 50.59 cut to one decimal gives 50.5. The card takes the session's balance of 30 and cash the
    // other 20.5, and the session value itself is left as it was.
    EXPECT_EQ("50.5", p.amountDueText());
    EXPECT_EQ((Tenders{20.5, 30, 0, 0, 0, 0}), figures(p.tenders));
    EXPECT_EQ(1, p.roundingOffLimit.toDouble());  // 收银员's limit in the demo
    EXPECT_TRUE(p.receipt.print);
    EXPECT_EQ(1, p.receipt.copies);
    EXPECT_EQ("30", store.session.memberBalance);
}

TEST(PaymentOpening, RoundingOffLimitOfTheOperator) {
    TestStore store;
    struct Case {
        const char *op, *update;
        double limit;
    } cases[] = {
        {"管理员", "", 10},
        {"收银员", "", 1},
        {"收银员", "update jxc_admin set a_zreoje=null where a_name='收银员'", 0},
        {"O'Brien", "insert into jxc_admin (a_name,a_zreoje) values ('O''Brien',2.5)", 2.5},
        {"无此人", "", 0},
    };
    // The cases share one store, so each update stays for the cases after it. The quote in O'Brien
    // must reach the query safely doubled to find the 2.5 row. An unknown name or a null a_zreoje
    // gives a limit of 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        if (*c.update) store.db.execSql(c.update);
        store.session.operatorName = c.op;
        EXPECT_EQ(c.limit, loadRoundingOffLimit(store.ctx).toDouble());
    }
}

TEST(PaymentOpening, ReceiptDefaults) {
    TestStore store;
    struct Case {
        const char* update;
        bool print;
        int copies;
    } cases[] = {
        {"update jxc_posprint set pp_zjdy=0,pp_fs=3", false, 3},
        {"update jxc_posprint set pp_zjdy=1,pp_fs=null", true, 0},
        {"delete from jxc_posprint", false, 0},
    };
    // Run in order on one store. A null pp_fs gives 0 copies, and with the table emptied the
    // defaults are no printing and 0 copies.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.update);
        store.db.execSql(c.update);
        ReceiptDefaults d = loadReceiptDefaults(store.ctx);
        EXPECT_EQ(c.print, d.print);
        EXPECT_EQ(c.copies, d.copies);
    }
}

TEST(PaymentTenders, EnteringAFieldMovesTheWholeDueIntoIt) {
    // Every field, the card included, receives the full 87.5, and the card's 30 from the opening
    // is cleared. The 0.5 rounding-off stays, so change is 87.5 + 0.5 - 87.5 = 0.50.
    for (Tender t : kAll) {
        SCOPED_TRACE(static_cast<int>(t));
        Payment p = opened("87.5", "30");
        p.roundingOff = Money::fromText("0.5");  // kept by the prefill, so it shows as change
        p.enterTender(t);
        Tenders expected{};
        expected[static_cast<size_t>(t)] = 87.5;
        EXPECT_EQ(expected, figures(p.tenders));
        EXPECT_EQ(0.5, p.roundingOff.toDouble());
        EXPECT_EQ("0.50", p.changeText());
    }
}

TEST(PaymentTenders, CombinedSettlementLeavesTheFieldsAsTyped) {
    Payment p = opened("87.5", "30");
    p.combined = true;
    p.tenders = money({50, 30, 0, 0, 0, 0});
    // In combined mode entering a field moves nothing, so change is 50 + 30 - 87.5 = -7.50. Typing
    // 10 into Bank then gives 2.50.
    p.enterTender(Tender::Bank);
    EXPECT_EQ((Tenders{50, 30, 0, 0, 0, 0}), figures(p.tenders));
    EXPECT_EQ("-7.50", p.changeText());  // still missing
    p.tender(Tender::Bank) = Money::yuan(10);
    p.editTender(Tender::Bank);
    EXPECT_EQ((Tenders{50, 30, 10, 0, 0, 0}), figures(p.tenders));
    EXPECT_EQ("2.50", p.changeText());
}

TEST(PaymentTenders, TypingFollowsTheEditRule) {
    struct Case {
        const char* what;
        bool combined;
        Tender edited;
        Tenders before, after;
    } cases[] = {
        {"a value above 0 clears the others",
         false,
         Tender::Wechat,
         {10, 20, 5, 0, 40, 1},
         {0, 0, 0, 0, 40, 0}},
        {"0 clears nothing", false, Tender::Bank, {10, 20, 0, 0, 0, 1}, {10, 20, 0, 0, 0, 1}},
        {"a negative value clears nothing",
         false,
         Tender::Bank,
         {10, 0, -3, 0, 0, 0},
         {10, 0, -3, 0, 0, 0}},
        {"the card is capped at the balance",
         false,
         Tender::Card,
         {10, 45, 0, 0, 0, 0},
         {0, 30, 0, 0, 0, 0}},
        {"capped in combined settlement too",
         true,
         Tender::Card,
         {10, 45, 0, 0, 0, 0},
         {10, 30, 0, 0, 0, 0}},
        {"combined keeps the others",
         true,
         Tender::Cash,
         {10, 20, 5, 0, 0, 0},
         {10, 20, 5, 0, 0, 0}},
        {"the card up to the balance stays",
         false,
         Tender::Card,
         {10, 30, 0, 0, 0, 0},
         {0, 30, 0, 0, 0, 0}},
    };
    // Outside combined mode, a typed value above 0 clears every other field, while 0 or a negative
    // value clears nothing. The card is cut back to the balance of 30 in both modes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Payment p = opened("50", "30");
        p.combined = c.combined;
        p.tenders = money(c.before);
        p.editTender(c.edited);
        EXPECT_EQ(c.after, figures(p.tenders));
    }
}

TEST(PaymentTenders, ChangeIsWhatEverythingPaidExceedsTheDue) {
    struct Case {
        const char* due;
        Tenders tenders;
        double roundingOff;
        const char* change;
    } cases[] = {
        {"87.5", {100, 0, 0, 0, 0, 0}, 0, "12.50"},
        {"87.5", {50, 0, 0, 0, 0, 0}, 0, "-37.50"},
        {"87.5", {50, 30, 7, 0, 0, 0}, 0.5, "0.00"},
        {"0.3", {0.1, 0, 0, 0, 0.2, 0}, 0, "0.00"},     // no -0.00 from binary fractions
        {"1000", {0, 0, 0, 0, 0, 2000}, 0, "1000.00"},  // no grouping
        {"10", {10, 0, 0, 0, 0, 0}, -0.005, "-0.01"},   // half away from zero
    };
    // Change is tenders plus rounding-off minus the due, rounded half away from zero. For
    // instance, 10 - 0.005 - 10 shows -0.01, and 0.1 + 0.2 - 0.3 must show 0.00.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Payment p = opened(c.due);
        p.tenders = money(c.tenders);
        p.roundingOff = Money::fromDouble(c.roundingOff);
        p.updateChange();
        EXPECT_EQ(c.change, p.changeText());
    }
    // No amount due shown: the change stays as it is.
    Payment p = opened("");
    p.tender(Tender::Cash) = Money::yuan(5);
    p.updateChange();
    EXPECT_EQ("0", p.changeText());
}

TEST(PaymentTenders, RoundingOffIsCappedAndTakenFromTheFirstTenderAbove0) {
    struct Case {
        const char* what;
        double limit, typed;
        Tenders before;
        double roundingOff;
        Tenders after;
        const char* change;
    } cases[] = {
        {"within the limit", 10, 0.5, {87.5, 0, 0, 0, 0, 0}, 0.5, {87, 0, 0, 0, 0, 0}, "0.00"},
        {"cut back to the limit", 10, 20, {87.5, 0, 0, 0, 0, 0}, 10, {77.5, 0, 0, 0, 0, 0}, "0.00"},
        {"no lower limit", 10, -2, {87.5, 0, 0, 0, 0, 0}, -2, {89.5, 0, 0, 0, 0, 0}, "0.00"},
        {"an empty a_zreoje allows none",
         0,
         0.5,
         {87.5, 0, 0, 0, 0, 0},
         0,
         {87.5, 0, 0, 0, 0, 0},
         "0.00"},
        {"the first tender above 0 absorbs it",
         10,
         1.5,
         {0, 30, 0, 57.5, 0, 0},
         1.5,
         {0, 28.5, 0, 57.5, 0, 0},
         "0.00"},
        {"against the due, not the tender's own value",
         10,
         1,
         {100, 0, 0, 0, 0, 0},
         1,
         {86.5, 0, 0, 0, 0, 0},
         "0.00"},
        {"the others are kept whatever they sum to",
         10,
         1,
         {0, 0, -5, 0, 60, 40},
         1,
         {0, 0, -5, 0, 51.5, 40},
         "0.00"},
        {"no tender above 0: nothing moves",
         10,
         1,
         {0, 0, 0, 0, 0, 0},
         1,
         {0, 0, 0, 0, 0, 0},
         "-86.50"},
    };
    // Rounding-off is capped at the limit from above only, so 20 becomes 10 but -2 is kept. The
    // first tender above 0 becomes the due minus rounding-off minus the other tenders: with
    // {0,0,-5,0,60,40} and 1, WeChat becomes 87.5 - 1 + 5 - 40 = 51.5. With no tender above 0
    // nothing moves, and change is 1 - 87.5 = -86.50.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Payment p = opened("87.5", "30", c.limit);
        p.combined = true;
        p.tenders = money(c.before);
        p.roundingOff = Money::fromDouble(c.typed);
        p.editRoundingOff();
        EXPECT_EQ(c.roundingOff, p.roundingOff.toDouble());
        EXPECT_EQ(c.after, figures(p.tenders));
        EXPECT_EQ(c.change, p.changeText());
        // The flag is cleared again once the rounding edit has rewritten the fields.
        EXPECT_FALSE(p.tenderUpdating);
    }
}

TEST(PaymentTenders, TheRulesRespectTheUpdatingFlag) {
    Payment p = opened("50", "30");
    // While the flag is set, the card's 45 stays uncapped, entering Bank moves nothing and change
    // stays at 0.
    p.tenderUpdating = true;
    p.tender(Tender::Card) = Money::yuan(45);
    p.editTender(Tender::Card);
    p.enterTender(Tender::Bank);
    p.updateChange();
    EXPECT_EQ((Tenders{20, 45, 0, 0, 0, 0}), figures(p.tenders));
    EXPECT_EQ("0", p.changeText());
}

// The payment window takes the sale from the sales screen's document: its
// number, total, member, warehouse, salesperson and the staff chosen.
TEST(PaymentContextOf, TheSaleAsTheScreenHoldsIt) {
    TestStore store;
    loadSystemParameters(store.ctx, {});
    NoCustomerDisplay display;
    SaleScreen screen(store.ctx, display);
    ASSERT_EQ(ResetOutcome::Ready, screen.setInitValue(""));
    // Customer 100002 in the demo data is member 8800001, 张伟.
    screen.attachMember("100002");
    const ComboItems staff = fillCodeCombo(store.ctx, "jxc_user", "u_name", "u_sn", "id", "");
    ASSERT_GE(staff.size(), 2u);
    // The optometrist and seller get the staff list and the processor an empty one. The seller is
    // moved to index 1, and the optometrist is expected at index 0.
    screen.setStaffLists(staff, {}, staff);
    screen.seller = 1;
    const PaymentContext c = paymentContextOf(screen);
    EXPECT_EQ(screen.saleNumber, c.number);
    EXPECT_EQ("0", c.total);
    EXPECT_EQ("8800001", c.memberNumber);
    EXPECT_EQ("张伟", c.memberName);
    EXPECT_EQ("100001", c.warehouse);
    EXPECT_EQ(screen.salespersonCode(), c.salesperson);
    EXPECT_EQ(staff[0].text, c.optometristName);
    EXPECT_EQ(getComboValue(staff, 0), c.optometristCode);
    EXPECT_EQ("", c.processorName);  // an empty list: nobody
    EXPECT_EQ("", c.processorCode);
    EXPECT_EQ(staff[1].text, c.sellerName);
    EXPECT_EQ(getComboValue(staff, 1), c.sellerCode);
}

class PaymentSave : public ::testing::Test {
  protected:
    TestStore store;
    // Due 87.5, balance 30, limit 10. The constructor sets the settle token, as an open window
    // would.
    Payment p = opened("87.5", "30", 10);

    PaymentSave() { store.session.settleToken = true; }

    // Each message as caption:text, so the tests also check which caption was used.
    std::vector<std::string> shown() const {
        std::vector<std::string> texts;
        for (const auto& s : store.messages.shown()) texts.push_back(s.caption + ":" + s.text);
        return texts;
    }
};

TEST_F(PaymentSave, ChecksInOrder) {
    using V = SaveCheck::Verdict;
    struct Case {
        const char* what;
        const char* token;  // empty: no settlement open, or its save already running
        Tenders tenders;
        const char* change;
        const char* member;
        const char* balance;
        V verdict;
        const char* text;
    } cases[] = {
        {"no settlement open", "", {-1, 0, 0, 0, 0, 0}, "-1", "", "", V::Ignore, ""},
        {"a save already running", "", {-1, 0, 0, 0, 0, 0}, "-1", "", "", V::Ignore, ""},
        {"a negative tender before a short payment",
         "1",
         {-1, 0, 0, 0, 0, 0},
         "-88.50",
         "",
         "",
         V::Refuse,
         kNegativeTenderMessage},
        {"any of the six",
         "1",
         {100, 0, 0, 0, 0, -0.01},
         "12.49",
         "",
         "",
         V::Refuse,
         kNegativeTenderMessage},
        {"short payment",
         "1",
         {87, 0, 0, 0, 0, 0},
         "-0.50",
         "",
         "",
         V::Refuse,
         kShortPaymentMessage},
        {"short before too high",
         "1",
         {200000, 0, 0, 0, 0, 0},
         "-1",
         "",
         "",
         V::Refuse,
         kShortPaymentMessage},
        {"cash too high",
         "1",
         {200000, 0, 0, 0, 0, 0},
         "199912.50",
         "",
         "",
         V::Refuse,
         kCashTooHighMessage},
        {"cash of exactly 99999 passes",
         "1",
         {99999, 0, 0, 0, 0, 0},
         "99911.50",
         "",
         "",
         V::Go,
         ""},
        {"99999.01 does not",
         "1",
         {99999.01, 0, 0, 0, 0, 0},
         "99911.51",
         "",
         "",
         V::Refuse,
         kCashTooHighMessage},
        {"a balance below the due asks",
         "1",
         {57.5, 30, 0, 0, 0, 0},
         "0.00",
         "H001",
         "30",
         V::Ask,
         kLowBalanceQuestion},
        {"asks even when the card pays nothing",
         "1",
         {87.5, 0, 0, 0, 0, 0},
         "0.00",
         "H001",
         "30",
         V::Ask,
         kLowBalanceQuestion},
        {"a balance covering the due",
         "1",
         {0, 87.5, 0, 0, 0, 0},
         "0.00",
         "H001",
         "87.5",
         V::Go,
         ""},
        {"no member shown", "1", {87.5, 0, 0, 0, 0, 0}, "0.00", "", "30", V::Go, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.tenders = money(c.tenders);
        p.change = Money::fromText(c.change);
        // Change is set directly, so the checks read it as given. They run in order: an empty
        // token ignores the save, then negative tenders, then short payment, then cash above
        // 99999. With cash of 200000 but change -1, short payment is reported. A member with a
        // balance below the due, 30 against 87.5, is asked about even if the card pays nothing,
        // while a balance of 87.5 goes.
        SaveCheck check = p.checkSave(*c.token != '\0', c.member, c.balance);
        EXPECT_EQ(c.verdict, check.verdict);
        EXPECT_EQ(c.text, check.text);
    }
}

TEST_F(PaymentSave, CashAbove99999IsRefusedOnlyAboveTheDue) {
    Payment big = opened("150000");
    big.tender(Tender::Cash) = Money::yuan(150000);
    big.change = Money::fromText("0.00");
    // The cash cap is checked against the due: 150000 on a due of 150000 goes, and one cent more
    // is refused.
    EXPECT_EQ(SaveCheck::Verdict::Go, big.checkSave(true, "", "").verdict);
    big.tender(Tender::Cash) = Money::fromText("150000.01");
    EXPECT_EQ(SaveCheck::Verdict::Refuse, big.checkSave(true, "", "").verdict);
}

TEST_F(PaymentSave, TheCardClosedSkipsTheBalanceQuestion) {
    p.cardEnabled = false;
    p.change = Money::fromText("0.00");
    // A closed card field skips the balance question. With the field open, an empty balance counts
    // as 0, which is below the due.
    EXPECT_EQ(SaveCheck::Verdict::Go, p.checkSave(true, "H001", "0").verdict);
    // A member shown with no balance recorded counts as 0.
    p.cardEnabled = true;
    EXPECT_EQ(SaveCheck::Verdict::Ask, p.checkSave(true, "H001", "").verdict);
}

TEST_F(PaymentSave, ConfirmShowsAndAsksThroughTheMessageService) {
    p.change = Money::fromText("-0.50");
    // A short payment is shown under 系统提示 and stops the save.
    EXPECT_EQ(std::nullopt, p.confirmSave(store.ctx, ""));
    EXPECT_EQ(std::vector<std::string>{std::string("系统提示:") + kShortPaymentMessage}, shown());

    store.messages.clear();
    p.change = Money::fromText("0.00");
    store.session.memberBalance = "30";
    store.messages.answer(Answer::No);
    // The low-balance question is shown under 信息提醒 each time. No stops the save, and Yes returns
    // the question text.
    EXPECT_EQ(std::nullopt, p.confirmSave(store.ctx, "H001"));
    store.messages.answer(Answer::Yes);
    EXPECT_EQ(std::optional<std::string>(kLowBalanceQuestion), p.confirmSave(store.ctx, "H001"));
    EXPECT_EQ((std::vector<std::string>{std::string("信息提醒:") + kLowBalanceQuestion,
                                        std::string("信息提醒:") + kLowBalanceQuestion}),
              shown());

    store.messages.clear();
    // With no member the save goes on with an empty text and nothing shown. Without the token it
    // stops silently.
    EXPECT_EQ(std::optional<std::string>(""), p.confirmSave(store.ctx, ""));
    store.session.settleToken = false;
    EXPECT_EQ(std::nullopt, p.confirmSave(store.ctx, ""));
    EXPECT_TRUE(shown().empty());
}

TEST(PaymentPosting, TheSaleHandedToThePosting) {
    Payment p = opened("87.5", "30", 10);
    p.tenders = money({7, 30, 20, 10, 11, 9});
    p.roundingOff = Money::fromText("0.5");
    // Tenders sum to 87, plus 0.5 rounding-off, against a due of 87.5, so change is 0.
    p.updateChange();

    PaymentContext sale;
    sale.number = "XS240615001";
    sale.memberNumber = "H001";
    sale.warehouse = "100001";
    sale.salesperson = "-1";
    sale.optometristName = "王医生";
    sale.optometristCode = "Y01";
    sale.processorName = "李师傅";
    sale.processorCode = "J01";
    sale.sellerName = "赵店员";
    sale.sellerCode = "X01";

    CustomerEntry customer;
    customer.name = " 张三 ";
    customer.phone = "138 ";
    customer.optical = {" -1.25", "-1.50 ", "", "", "90", "", "", "", "62 ", " +1"};
    customer.remark = "  镜框自备 ";
    customer.purpose = "近视";
    customer.pickupDate = "2024-06-22";

    // The customer fields, the optical values and the extra remark are trimmed. The remark is the
    // question, one blank, then the trimmed extra text, and the tenders and staff pass through
    // unchanged.
    SaleToPost s = p.saleToPost(sale, customer, kLowBalanceQuestion, "  送货上门  ");
    EXPECT_EQ("XS240615001", s.number);
    EXPECT_EQ("87.5", s.amountDue.toText());
    EXPECT_EQ((Tenders{7, 30, 20, 10, 11, 9}),
              figures({s.cash, s.card, s.bank, s.insurance, s.wechat, s.alipay}));
    EXPECT_EQ(0.5, s.roundingOff.toDouble());
    // Formatted with a pattern, so a tiny binary remainder still reads 0.00.
    EXPECT_EQ("0.00", formatWithPattern(s.change.toDouble(), "0.00"));
    EXPECT_EQ(std::string(kLowBalanceQuestion) + " 送货上门", s.remark);
    EXPECT_EQ("张三", s.customerName);
    EXPECT_EQ("138", s.customerPhone);
    EXPECT_EQ((std::array<std::string, 10>{"-1.25", "-1.50", "", "", "90", "", "", "", "62", "+1"}),
              s.optical);
    EXPECT_EQ("镜框自备", s.opticalRemark);
    EXPECT_EQ("近视", s.purpose);
    EXPECT_EQ("2024-06-22", s.pickupDate);
    EXPECT_EQ("100001", s.warehouse);
    EXPECT_EQ("-1", s.salesperson);
    EXPECT_EQ("王医生", s.optometristName);
    EXPECT_EQ("Y01", s.optometristCode);
    EXPECT_EQ("李师傅", s.processorName);
    EXPECT_EQ("J01", s.processorCode);
    EXPECT_EQ("赵店员", s.sellerName);
    EXPECT_EQ("X01", s.sellerCode);
    EXPECT_EQ("H001", s.memberNumber);

    // Without the question the remark starts with the separating blank.
    EXPECT_EQ(" 送货上门", p.saleToPost(sale, customer, "", "送货上门").remark);
    // An all-blank extra remark trims to empty, leaving only the separating blank.
    EXPECT_EQ(" ", p.saleToPost(sale, customer, "", "   ").remark);
}

}  // namespace
}  // namespace pos::test
