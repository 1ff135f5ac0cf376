/*
 * Tests the refund tender panel: open puts the whole refund into cash, setTender changes one
 * tender at a time, and the change text, the confirm check and the final result all follow from
 * the split left by those edits. Each case opens a fresh panel on 35.5, so edits never carry from
 * one case into the next.
 */
#include "returns/refundTenders.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

Money m(const char* text) { return Money::fromText(text); }

TEST(RefundTenders, OpensWithTheWholeTotalInCash) {
    RefundTenders r;
    r.open(m("35.5"), true);
    EXPECT_EQ(m("35.5"), r.tender(Tender::Cash));
    for (Tender t : {Tender::Card, Tender::Bank, Tender::Insurance, Tender::Wechat, Tender::Alipay})
        EXPECT_TRUE(r.tender(t).isZero());
    // Before any edit the change shows as "0"; after a setTender it is shown to two decimals, as
    // the cases below expect.
    EXPECT_EQ("0", r.changeText());
    EXPECT_FALSE(r.checkConfirm());
    // The result keeps the split even with an empty note and printing turned off.
    const RefundResult done = r.result("", false);
    EXPECT_EQ(m("35.5"), done.tender(Tender::Cash));
    EXPECT_EQ("0", done.change);
}

TEST(RefundTenders, TypingFollowsTheRules) {
    struct Edit {
        Tender tender;
        const char* value;
    };
    struct Case {
        const char* name;
        bool member;
        std::vector<Edit> edits;
        // refusal is the message checkConfirm gives, empty when the confirm may go ahead; change
        // is the sum of the tenders less 35.5, so cash lowered to 30 alone gives 30 - 35.5 = -5.50
        // and the short-payment refusal.
        const char *cash, *card, *change, *refusal;
    } cases[] = {
        {"part moved to the card",
         true,
         {{Tender::Cash, "20"}, {Tender::Card, "15.5"}},
         "20",
         "15.5",
         "0.00",
         ""},
        {"the card capped at the total",
         true,
         {{Tender::Cash, "0"}, {Tender::Card, "50"}},
         "0",
         "35.5",
         "0.00",
         ""},
        {"cash lowered alone",
         true,
         {{Tender::Cash, "30"}},
         "30",
         "0",
         "-5.50",
         kShortPaymentMessage},
        {"no member: the card stays 0",
         false,
         {{Tender::Cash, "0"}, {Tender::Card, "35.5"}},
         "0",
         "0",
         "-35.50",
         kShortPaymentMessage},
        {"more than the total is change", true, {{Tender::Cash, "40"}}, "40", "0", "4.50", ""},
        {"split over the other tenders",
         false,
         {{Tender::Cash, "5"},
          {Tender::Bank, "10"},
          {Tender::Insurance, "10"},
          {Tender::Wechat, "5.25"},
          {Tender::Alipay, "5.25"}},
         "5",
         "0",
         "0.00",
         ""},
        {"a negative tender",
         true,
         {{Tender::Cash, "45.5"}, {Tender::Bank, "-10"}},
         "45.5",
         "0",
         "0.00",
         kNegativeTenderMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefundTenders r;
        r.open(m("35.5"), c.member);
        // The card tender opens only for a member sale, so a card edit without a member leaves it
        // at 0.
        EXPECT_EQ(c.member, r.cardEnabled());
        for (const Edit& e : c.edits) r.setTender(e.tender, m(e.value));
        EXPECT_EQ(m(c.cash), r.tender(Tender::Cash));
        EXPECT_EQ(m(c.card), r.tender(Tender::Card));
        EXPECT_EQ(c.change, r.changeText());
        EXPECT_EQ(c.refusal, messageOf(r.checkConfirm()));
    }
}

TEST(RefundTenders, TheResultCarriesTheSplitTheNoteAndThePrintChoice) {
    RefundTenders r;
    r.open(m("12.35"), true);
    r.setTender(Tender::Cash, m("2.35"));
    r.setTender(Tender::Card, m("10"));
    // The two leading spaces count toward the 32 characters before trimming, so 30 characters of
    // the note are kept; the cut counts characters, not bytes.
    const RefundResult done = r.result(
        "  顾客退回未拆封商品，已核对批号与有效期，包装完好无损，同意退货并退款到卡  ", true);
    EXPECT_EQ(m("2.35"), done.tender(Tender::Cash));
    EXPECT_EQ(m("10"), done.tender(Tender::Card));
    // 2.35 in cash plus 10 on the card is exactly 12.35, so there is no change.
    EXPECT_EQ("0.00", done.change);
    EXPECT_TRUE(done.print);
    // Cut to the field's 32 characters, then trimmed.
    EXPECT_EQ("顾客退回未拆封商品，已核对批号与有效期，包装完好无损，同意退", done.note);
}

}  // namespace
}  // namespace pos::test
