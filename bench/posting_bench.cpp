// Measures the posting of a paid 20-line sale on a large store (100,000 goods,
// 1,000,000 posted sale lines, 2,000 cash journal rows already today): the time
// from confirm to committed, median and 99th percentile, and the statements
// it sends; then again with a member attached who pays part by stored value;
// then the return of 10 lines of each sale without a member.
// Targets (for a store of a million goods): a sale posted in 20 ms at the
// median and at the 99th percentile.
//
//   bench/posting_bench [--store=PATH] [--sales=N]
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <utility>

#include "admin/bigStore.h"
#include "benchSupport.h"
#include "checkout/salePosting.h"
#include "common/stockLedger.h"
#include "database/dataModule.h"
#include "database/posContext.h"
#include "database/sessionState.h"
#include "database/systemParameters.h"
#include "members/memberAccount.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "returns/saleReturn.h"
#include "sales/customerDisplay.h"
#include "sales/saleScreen.h"

int main(int argc, char** argv) {
    std::string storePath;
    int sales = 100;
    if (!readBenchOptions(argc, argv, "posting_bench", "--sales", storePath, sales)) return 2;
    const pos::LocalDateTime day{2026, 12, 11, 10, 0, 0};
    std::filesystem::path tempDir;
    storePath = benchStore(storePath, "posting-bench", day, tempDir);

    BenchTerminal terminal(storePath, day);
    CountingBackend& counter = *terminal.counter;
    pos::TF_DataModule& db = terminal.db;
    pos::PosContext& ctx = terminal.ctx;
    pos::loadSystemParameters(ctx, {});

    // A busy day: 2,000 cash journal rows already today.
    {
        pos::TF_DataModule::Transaction tx(db);
        for (int i = 0; i < 2000; ++i)
            db.execSql(
                "insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,xj_kmmc,xj_chk,xj_ljje) "
                "values ('" +
                day.date() + "','XS" + std::to_string(i) + "','商品销售',10,'现金','1',0)");
        pos::recalcCashJournal(ctx, "现金", day.date());  // their balances, as a store has them
        tx.commit();
    }

    std::vector<std::string> barcodes = plainBarcodes(db, day);
    if (barcodes.size() < 20) {
        std::fprintf(stderr, "too few plain goods in the store\n");
        return 1;
    }

    pos::NoCustomerDisplay display;
    EmptyRegistration prompt;
    pos::SaleScreen screen(ctx, display);
    std::mt19937 random(7);
    // Sales with and without a member take turns, so that both series see the
    // store alike. With a member (张伟, 8800001: points, reward, level,
    // instalments) 1 of each sale is paid from the stored value.
    Series plain, withMember, memberSteps, commits;
    std::vector<std::string> plainSales;
    for (int s = 0; s < 2 * sales; ++s) {
        const std::string member = s % 2 ? "8800001" : "";
        screen.setInitValue("");
        for (int i = 0; i < 20; ++i)
            screen.setFilterGoods(barcodes[random() % barcodes.size()], prompt);
        pos::SaleToPost sale;
        sale.number = screen.saleNumber;
        sale.amountDue = pos::Money::fromText(screen.total);
        sale.card = pos::Money::yuan(member.empty() ? 0 : 1);
        sale.cash = pos::Money::fromText(screen.total) - sale.card;
        sale.change = pos::Money::fromText("0.00");
        sale.warehouse = screen.warehouseCode();
        sale.salesperson = pos::getComboValue(screen.guides, screen.guide);
        sale.memberNumber = member;
        Series& posting = member.empty() ? plain : withMember;
        const long long before = counter.statements;
        const auto t0 = Steady::now();
        const std::string posted = pos::postSale(ctx, sale);
        posting.ms.push_back(msSince(t0));
        posting.statements.push_back(counter.statements - before);
        if (member.empty()) commits.ms.push_back(counter.lastCommitMs);
        if (member.empty()) plainSales.push_back(posted);
        if (!member.empty()) {
            // The member's steps alone, once more on the record just posted,
            // inside a transaction that is then rolled back (as in the
            // posting, no commit of their own).
            pos::TF_DataModule::Transaction tx(db);
            const long long start = counter.statements;
            const auto t1 = Steady::now();
            pos::postMemberAccount(ctx, posted, "100002", pos::PostingKind::Sale);
            memberSteps.ms.push_back(msSince(t1));
            memberSteps.statements.push_back(counter.statements - start);
        }
    }

    // Returns of 10 lines of each plain sale: from confirm to committed.
    Series returns;
    pos::SaleReturn saleReturn(ctx);
    saleReturn.activate();
    for (const std::string& sold : plainSales) {
        if (saleReturn.setPosxsd(sold)) continue;
        const std::string lines = "gl_djh='" + saleReturn.number() + "'";
        db.execSql("delete from jxc_xsthsp where " + lines +
                   " and id>(select min(id)+9 from jxc_xsthsp where " + lines + ")");
        pos::RefundResult refund;
        refund.tenders[static_cast<size_t>(pos::Tender::Cash)] = saleReturn.refundTotal();
        const long long before = counter.statements;
        const auto t0 = Steady::now();
        saleReturn.confirm(refund);
        returns.ms.push_back(msSince(t0));
        returns.statements.push_back(counter.statements - before);
    }

    std::printf("\nPosting of a 20-line sale (%d sales each; 2,000 cash journal rows today)\n",
                sales);
    for (const auto& [name, series] :
         {std::pair{"no member  ", &plain}, std::pair{"with member", &withMember}})
        std::printf("  %s  median %.2f ms   p99 %.2f ms   max %.2f ms   statements %s\n", name,
                    series->percentile(0.5), series->percentile(0.99), series->max(),
                    series->statementRange().c_str());
    std::printf("  of which the commit (no member)  median %.2f ms   p99 %.2f ms\n",
                commits.percentile(0.5), commits.percentile(0.99));
    std::printf("  member account posting alone  median %.2f ms   p99 %.2f ms   statements %s\n",
                memberSteps.percentile(0.5), memberSteps.percentile(0.99),
                memberSteps.statementRange().c_str());
    std::printf("The member's steps add %.2f ms at the median, %.2f ms at the 99th percentile\n",
                withMember.percentile(0.5) - plain.percentile(0.5),
                withMember.percentile(0.99) - plain.percentile(0.99));
    std::printf("Posting of a 10-line return (%zu returns)\n", returns.ms.size());
    std::printf("  return       median %.2f ms   p99 %.2f ms   max %.2f ms   statements %s\n",
                returns.percentile(0.5), returns.percentile(0.99), returns.max(),
                returns.statementRange().c_str());
    std::printf("\nTargets\n");
    printTarget("posting a 20-line sale, median", plain.percentile(0.5), 20, "ms");
    printTarget("posting a 20-line sale, p99", plain.percentile(0.99), 20, "ms");
    if (!tempDir.empty()) std::filesystem::remove_all(tempDir);
    return 0;
}
