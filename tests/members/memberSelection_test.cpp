// The member selection on the demo store: which card is found, what the panel
// shows, and the prices of the sale's working lines for each member.
#include "members/memberSelection.h"

#include <gtest/gtest.h>

#include "support/testStore.h"

namespace pos::test {
namespace {

// The sale whose working lines a selection re-prices; every line the tests add carries this
// number.
constexpr const char* kSale = "XS24061510001";
constexpr const char* kCashier = "收银员";
// Shown once for each refusal that returns NotFound, which covers a wrong password and a disabled
// card as well as an unknown one.
constexpr const char* kNotFound = "会员不存在或密码错误，请重新输入！";
constexpr const char* kExpired = "该会员已到期，不能使用！";

class MemberSelectionTest : public ::testing::Test {
  protected:
    // Fills the shared panel in place and passes the cashier, so only lines of kSale entered by
    // that operator are re-priced.
    MemberChoice select(const std::string& card, const std::string& password) {
        return selectMember(store.ctx, panel, card, password, kSale, kCashier);
    }

    // A working line of the sale; returns its id.
    std::string addLine(const std::string& goods, double price, double qty, double factor = 1,
                        const std::string& gift = "", const std::string& op = kCashier) {
        const std::string p = std::to_string(price), q = std::to_string(qty);
        // Each line starts at rate 1, with its tax and preset prices equal to the price and its
        // amount written as price times quantity for the database to work out, so any later change
        // comes from the selection.
        store.db.execSql(
            "insert into jxc_lsxssp (gl_djh,a_name,g_sn,g_zhxs,ls_dj,ls_taxdj,ls_dzl,ls_dhdj,ls_sl,"
            "ls_zje,t_zp) values ('" +
            std::string(kSale) + "','" + op + "','" + goods + "'," + std::to_string(factor) + "," +
            p + "," + p + ",1," + p + "," + q + "," + p + "*" + q + ",'" + gift + "')");
        // The largest id is taken as the row just inserted.
        return store.value("select max(id) from jxc_lsxssp");
    }

    struct Priced {
        double price, rate, amount, taxPrice;
    };
    // Reads one line's price, rate, amount and tax price through the store's select query, closing
    // the query after copying the four fields.
    Priced line(const std::string& id) {
        store.db.openSelect("select * from jxc_lsxssp where id=" + id);
        Query& q = store.db.QuerySelect;
        Priced p{q.fieldFloat("ls_dj"), q.fieldFloat("ls_dzl"), q.fieldFloat("ls_zje"),
                 q.fieldFloat("ls_taxdj")};
        q.close();
        return p;
    }

    TestStore store;
    MemberPanel panel;
};

TEST_F(MemberSelectionTest, FindsTheEnabledCardWithExactlyThatPassword) {
    // Registration stores what it is given through the light guard: ( ) + - / stay.
    store.db.execSql("update jxc_hyxx set hy_bh='VIP-0008',hy_mm='Ab-1(2)' where hy_sn='100009'");
    // This row is the one the 8800003 case attaches, so a typed it's must match the stored ‘ form.
    store.db.execSql("update jxc_hyxx set hy_mm='it‘s' where hy_sn='100004'");  // typed it's
    struct Case {
        const char* card;
        const char* password;
        MemberChoice choice;
        const char* number;  // the card attached
    } cases[] = {
        {"8800002", "123456", MemberChoice::Attached, "8800002"},
        {" 8800002 ", " 123456 ", MemberChoice::Attached, "8800002"},  // trimmed
        {"8800002", "", MemberChoice::NotFound, ""},
        {"8800002", "12345", MemberChoice::NotFound, ""},
        {"8800001", "", MemberChoice::Attached, "8800001"},  // no password, none typed
        {"8800001", "1", MemberChoice::NotFound, ""},
        {"13800000001", "", MemberChoice::Attached, "8800001"},  // mobile
        {"zw", "", MemberChoice::Attached, "8800001"},           // letter code, any case
        {"张伟", "", MemberChoice::Attached, "8800001"},         // name
        // 李娜 and 李明 share a telephone: the password tells them apart.
        {"057186001111", "123456", MemberChoice::Attached, "8800002"},
        {"057186001111", "", MemberChoice::Attached, "8800007"},
        {"8800006", "", MemberChoice::NotFound, ""},  // disabled
        {"8800005", "", MemberChoice::Expired, ""},   // expired ten days ago
        {"VIP-0008", "Ab-1(2)", MemberChoice::Attached, "VIP-0008"},
        {"VIP-0008", "ab-1(2)", MemberChoice::NotFound, ""},  // passwords are exact
        {"8800003", "it's", MemberChoice::Attached, "8800003"},
        {"' or ''='", "' or ''='", MemberChoice::NotFound, ""},
    };
    for (const Case& c : cases) {
        // The panel and session balance are cleared before each case so that an earlier attachment
        // cannot make a later one pass.
        panel.clear();
        store.session.memberBalance.clear();
        // The messages are counted first, so a refusal must add exactly one message with its text
        // and an attachment must add none.
        const size_t messages = store.messages.shown().size();
        EXPECT_EQ(c.choice, select(c.card, c.password)) << c.card << " / " << c.password;
        EXPECT_EQ(c.number, panel.number) << c.card << " / " << c.password;
        // The session balance is set exactly when a card ends up attached.
        EXPECT_EQ(panel.number.empty(), store.session.memberBalance.empty()) << c.card;
        const char* message = c.choice == MemberChoice::NotFound  ? kNotFound
                              : c.choice == MemberChoice::Expired ? kExpired
                                                                  : nullptr;
        ASSERT_EQ(messages + (message ? 1 : 0), store.messages.shown().size()) << c.card;
        if (message) EXPECT_EQ(message, store.messages.shown().back().text) << c.card;
    }
}

// With 李娜 and 李明 sharing both telephone and password, the first registered card wins; once it is
// disabled, the same search finds the other card.
TEST_F(MemberSelectionTest, AMatchSharedByEnabledCardsGoesToTheFirstRegistered) {
    store.db.execSql("update jxc_hyxx set hy_mm='123456' where hy_bh='8800007'");
    EXPECT_EQ(MemberChoice::Attached, select("057186001111", "123456"));
    EXPECT_EQ("李娜", panel.name);
    // With 李娜's card disabled, the other one answers.
    store.db.execSql("update jxc_hyxx set hy_status=0 where hy_bh='8800002'");
    EXPECT_EQ(MemberChoice::Attached, select("057186001111", "123456"));
    EXPECT_EQ("李明", panel.name);
}

// The store's clock reads 2024-06-15, so an expiry of today still attaches, yesterday is refused,
// and an empty date never expires.
TEST_F(MemberSelectionTest, ACardIsGoodUntilTheEndOfItsExpiryDay) {
    struct Case {
        const char* expiry;
        MemberChoice choice;
    } cases[] = {
        {"2024-06-15", MemberChoice::Attached},  // today
        {"2024-06-14", MemberChoice::Expired},   // yesterday
        {"2025-01-01", MemberChoice::Attached},
        {"", MemberChoice::Attached},  // no expiry date
    };
    for (const Case& c : cases) {
        store.db.execSql(std::string("update jxc_hyxx set hy_dqrq='") + c.expiry +
                         "' where hy_bh='8800005'");
        EXPECT_EQ(c.choice, select("8800005", "")) << c.expiry;
    }
}

TEST_F(MemberSelectionTest, ThePanelShowsTheMemberAndTheLatestSalesPrescription) {
    int count = 0;
    // All the sales belong to member 100003, which is the member code of card 8800002. Only the
    // sphere value differs, so the first prescription value shows which sale was picked.
    auto sale = [&](const char* date, const char* note, const char* sphere) {
        store.db.execSql(
            "insert into jxc_posxsd (gl_djh,hy_sn,pos_xsrq,pos_note,pos_qjz,pos_qjy,pos_zjz,"
            "pos_zjy,pos_zxz,pos_zxy,pos_jzslz,pos_jzsly,pos_tj,pos_add) values ('XS" +
            std::to_string(++count) + "','100003','" + date + "','" + note + "','" + sphere +
            "','-1.50','-0.50','-0.75','180','175','1.0','0.8','62','+1.00')");
    };
    sale("2024-05-01 10:00:00", "", "-2.00");
    sale("2024-06-01 09:00:00", "", "-2.25");  // the latest sale
    sale("2024-03-01 18:00:00", "", "-1.00");
    // This row is dated after the others but carries the note gd, and the panel still shows the
    // 06-01 values, so such rows are passed over.
    sale("2024-06-14", "gd", "");  // held later: no prescription of its own

    // A leftover value checks that the session balance is overwritten with the new member's
    // balance.
    store.session.memberBalance = "stale";
    ASSERT_EQ(MemberChoice::Attached, select("8800002", "123456"));
    EXPECT_EQ("8800002", panel.number);
    EXPECT_EQ("李娜", panel.name);
    EXPECT_EQ("金卡会员", panel.level);
    EXPECT_EQ("0.9", panel.discount);
    EXPECT_EQ("6500", panel.points);
    EXPECT_EQ("1250", panel.balance);
    EXPECT_EQ("13900000002", panel.mobile);
    EXPECT_EQ("1250", store.session.memberBalance);
    // The ten values in the order of the columns, from pos_qjz through pos_add.
    const std::string eyeTest[10] = {"-2.25", "-1.50", "-0.50", "-0.75", "180",
                                     "175",   "1.0",   "0.8",   "62",    "+1.00"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(eyeTest[i], panel.eyeTest[i]) << i;

    // Another member without an earlier sale shows none, nothing of the first one.
    ASSERT_EQ(MemberChoice::Attached, select("8800001", ""));
    EXPECT_EQ("300", store.session.memberBalance);
    for (const std::string& v : panel.eyeTest) EXPECT_EQ("", v);
}

// After 张伟 is attached, a wrong password, a disabled card and an expired card each leave the
// panel, the balance of 300 and the line's 0.95 rate unchanged.
TEST_F(MemberSelectionTest, ARefusedCardLeavesTheSaleAsItWas) {
    const std::string strips = addLine("10000010", 89, 1);
    ASSERT_EQ(MemberChoice::Attached, select("8800001", ""));  // 张伟 at 0.95
    const MemberPanel before = panel;
    for (auto [card, password] :
         {std::pair{"8800002", "x"}, std::pair{"8800006", ""}, std::pair{"8800005", ""}}) {
        EXPECT_NE(MemberChoice::Attached, select(card, password));
        EXPECT_EQ(before.number, panel.number) << card;
        EXPECT_EQ(before.discount, panel.discount) << card;
        EXPECT_EQ("300", store.session.memberBalance) << card;
        EXPECT_DOUBLE_EQ(0.95, line(strips).rate) << card;
    }
}

// One sale re-priced for each member in turn and then for a walk-in
// customer: every state comes from the goods and the member alone.
TEST_F(MemberSelectionTest, EachLineTakesThePriceAndRateOfTheMemberChosen) {
    struct Line {
        const char* what;
        std::string id;
        double qty;
        // For 张伟 (银卡 0.95), 李娜 (金卡 0.9), 王芳 (普通 1), no member.
        double price[4];
        double rate[4];
    } lines[] = {
        {"plain goods", addLine("10000010", 89, 2), 2, {89, 89, 89, 89}, {0.95, 0.9, 1, 1}},
        {"own rate 0.9", addLine("10000034", 45, 2), 2, {45, 45, 45, 45}, {0.95, 0.9, 0.9, 0.9}},
        {"per-level discount",
         addLine("10000009", 199, 1),
         1,
         {199, 199, 199, 199},
         {0.9, 0.85, 1, 1}},
        {"offer without a period", addLine("10000020", 8.5, 2), 2, {7, 7, 7, 7.5}, {1, 1, 1, 1}},
        {"offer within its period", addLine("10000007", 8, 3), 3, {6, 6, 6, 6.5}, {1, 1, 1, 1}},
        {"offer after its period",
         addLine("10000019", 22, 1),
         1,
         {22, 22, 22, 22},
         {0.95, 0.9, 1, 1}},
        {"base unit", addLine("10000008", 10, 4), 4, {10, 10, 10, 10}, {0.95, 0.9, 1, 1}},
        {"box of ten keeps its price",
         addLine("10000008", 95, 2, 10),
         2,
         {95, 95, 95, 95},
         {0.95, 0.9, 1, 1}},
    };
    // The gift line stays at price 0 and the other operator's line keeps rate 1 and 2 × 89 = 178,
    // whichever member is chosen.
    const std::string gift = addLine("10000010", 0, 1, 1, "(赠品)");
    const std::string otherTill = addLine("10000010", 89, 2, 1, "", "管理员");

    const char* members[4] = {"8800001", "8800002", "8800003", ""};
    const char* passwords[4] = {"", "123456", "", ""};
    for (int m = 0; m < 4; ++m) {
        // An empty card removes the member, which re-prices the lines for a walk-in customer.
        const MemberChoice expected = m == 3 ? MemberChoice::Removed : MemberChoice::Attached;
        ASSERT_EQ(expected, select(members[m], passwords[m])) << m;
        for (const Line& l : lines) {
            const Priced p = line(l.id);
            EXPECT_DOUBLE_EQ(l.price[m], p.price) << l.what << " for " << members[m];
            EXPECT_DOUBLE_EQ(l.rate[m], p.rate) << l.what << " for " << members[m];
            // The amount follows quantity × price × rate; for example, plain goods for 张伟 come to
            // 2 × 89 × 0.95 = 169.1.
            EXPECT_NEAR(l.qty * l.price[m] * l.rate[m], p.amount, 1e-9) << l.what;
        }
        EXPECT_DOUBLE_EQ(0, line(gift).price) << members[m];
        EXPECT_DOUBLE_EQ(0, line(gift).amount) << members[m];
        const Priced other = line(otherTill);
        EXPECT_DOUBLE_EQ(1, other.rate) << "another till's line, " << members[m];
        EXPECT_DOUBLE_EQ(178, other.amount) << "another till's line, " << members[m];
    }
    // The price the whole-sale discount starts from follows the new price.
    EXPECT_DOUBLE_EQ(7.5, line(lines[3].id).taxPrice);
}

// 李娜's level has an 0.8 per-level row for the iodine, so she gets the preset 8.5 at 0.8 instead of
// the offer of 7. 张伟's level has no such row, so he gets the offer 7 at rate 1.
TEST_F(MemberSelectionTest, APerLevelDiscountBeatsTheOfferPrice) {
    store.db.execSql("update jxc_goods set g_dxdz=1 where g_sn='10000020'");
    store.db.execSql("insert into jxc_dxdz (hl_sn,g_sn,hl_dxzk) values ('03','10000020',0.8)");
    const std::string iodine = addLine("10000020", 7.5, 1);
    ASSERT_EQ(MemberChoice::Attached, select("8800002", "123456"));
    EXPECT_DOUBLE_EQ(8.5, line(iodine).price);  // the preset price, not the member offer of 7
    EXPECT_DOUBLE_EQ(0.8, line(iodine).rate);
    ASSERT_EQ(MemberChoice::Attached, select("8800001", ""));  // no discount for 银卡
    EXPECT_DOUBLE_EQ(7, line(iodine).price);
    EXPECT_DOUBLE_EQ(1, line(iodine).rate);
}

// On a member day at 0.95, every line of this sale and cashier takes 0.95 at its preset price,
// including the per-level and gift lines, so 2 × 8.5 × 0.95 = 16.15. Removing the member brings
// back rate 1, 17 and 199.
TEST_F(MemberSelectionTest, OnAMemberDayEveryLineTakesTheMemberDayRate) {
    store.params.memberDay = "1";
    store.params.jf_hyrzk = "0.95";
    const std::string iodine = addLine("10000020", 8.5, 2);
    const std::string monitor = addLine("10000009", 199, 1);  // per-level 0.85 for 李娜
    const std::string gift = addLine("10000010", 0, 1, 1, "(赠品)");
    const std::string otherTill = addLine("10000010", 89, 2, 1, "", "管理员");

    ASSERT_EQ(MemberChoice::Attached, select("8800002", "123456"));
    for (const std::string& id : {iodine, monitor, gift}) EXPECT_DOUBLE_EQ(0.95, line(id).rate);
    EXPECT_DOUBLE_EQ(8.5, line(iodine).price);  // no offer price on a member day
    EXPECT_NEAR(2 * 8.5 * 0.95, line(iodine).amount, 1e-9);
    EXPECT_NEAR(199 * 0.95, line(monitor).amount, 1e-9);
    EXPECT_DOUBLE_EQ(0, line(gift).amount);
    EXPECT_DOUBLE_EQ(1, line(otherTill).rate);

    ASSERT_EQ(MemberChoice::Removed, select("", ""));
    EXPECT_TRUE(store.session.memberBalance.empty());
    EXPECT_DOUBLE_EQ(1, line(iodine).rate);
    EXPECT_DOUBLE_EQ(17, line(iodine).amount);
    EXPECT_DOUBLE_EQ(199, line(monitor).amount);
    EXPECT_DOUBLE_EQ(1, line(otherTill).rate);
}

// A level that is missing or has no usable rate, or a member-day rate that is
// not a number: the member is attached without that discount, and every
// statement is well formed (a malformed one would throw).
TEST_F(MemberSelectionTest, AnUnusableRateCountsAsNoDiscount) {
    struct Case {
        const char* what;
        const char* setup;
        const char* memberDay;  // the member-day rate, or null for an ordinary day
        const char* level;      // shown
        const char* discount;   // shown
    } cases[] = {
        {"no such level", "update jxc_hyxx set hl_sn='09' where hy_bh='8800001'", nullptr, "", "1"},
        {"empty rate", "update jxc_hyfl set hl_zk=null where hl_sn='02'", nullptr, "银卡会员", "1"},
        {"text rate", "update jxc_hyfl set hl_zk='0,95' where hl_sn='02'", nullptr, "银卡会员",
         "1"},
        {"zero rate", "update jxc_hyfl set hl_zk=0 where hl_sn='02'", nullptr, "银卡会员", "1"},
        {"empty member-day rate", "", "", "银卡会员", "0.95"},
        {"text member-day rate", "", "0,95", "银卡会员", "0.95"},
    };
    // Each case gets a fresh store so that one setup cannot leak into the next.
    for (const Case& c : cases) {
        TestStore fresh;
        if (*c.setup) fresh.db.execSql(c.setup);
        fresh.params.memberDay = c.memberDay ? "1" : "";
        fresh.params.jf_hyrzk = c.memberDay ? c.memberDay : "";
        // The line starts at rate 0.5 and amount 89, so rate 1 and 178 afterwards show that it was
        // re-priced at full price.
        fresh.db.execSql(
            "insert into jxc_lsxssp (gl_djh,a_name,g_sn,g_zhxs,ls_dj,ls_taxdj,ls_dzl,ls_dhdj,"
            "ls_sl,ls_zje,t_zp) values ('XS1','收银员','10000010',1,89,89,0.5,44.5,2,89,'')");
        MemberPanel shown;
        MemberChoice choice = MemberChoice::NotFound;
        EXPECT_NO_THROW(choice = selectMember(fresh.ctx, shown, "8800001", "", "XS1", "收银员"))
            << c.what;
        EXPECT_EQ(MemberChoice::Attached, choice) << c.what;
        EXPECT_EQ("8800001", shown.number) << c.what;
        EXPECT_EQ(c.level, shown.level) << c.what;
        // In the member-day cases the panel still shows the level's 0.95, yet the line goes to
        // rate 1, so on a member day only the member-day rate prices the lines.
        EXPECT_EQ(c.discount, shown.discount) << c.what;
        EXPECT_EQ("1", fresh.value("select ls_dzl from jxc_lsxssp")) << c.what;
        EXPECT_EQ("178", fresh.value("select ls_zje from jxc_lsxssp")) << c.what;
    }
}

// Attaching by member code (100002 is card 8800001) works even when the level does not exist: the
// discount shows 1 and the balance is still set.
TEST_F(MemberSelectionTest, ARecalledMemberWithoutALevelIsStillAttached) {
    store.db.execSql("update jxc_hyxx set hl_sn='09' where hy_sn='100002'");
    attachMember(store.ctx, panel, "100002");
    EXPECT_EQ("8800001", panel.number);
    EXPECT_EQ("1", panel.discount);
    EXPECT_EQ("300", store.session.memberBalance);
}

}  // namespace
}  // namespace pos::test
