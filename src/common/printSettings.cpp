/*
 * Reads and writes the single jxc_posprint row and turns its blank-lines text into the receipt
 * printer's feed-and-cut step. loadPrintSettings reads the first row through the data module's
 * shared select query and keeps the defaults when the table is empty. savePrintSettings deletes
 * every row and inserts one. receiptCut works on the loaded settings alone.
 */
#include "common/printSettings.h"

#include <algorithm>

#include "common/textGuards.h"
#include "database/dataModule.h"
#include "database/posContext.h"

namespace pos {

PrintSettings loadPrintSettings(PosContext& ctx) {
    PrintSettings s;
    ctx.db.openSelect("select * from jxc_posprint");
    Query& q = ctx.db.QuerySelect;
    if (!q.isEmpty()) {
        // Only the first row is read; any further rows are ignored.
        q.first();
        s.stored = true;
        s.printAfterCheckout = isTrue(q.fieldText("pp_zjdy"));
        s.copies = static_cast<int>(q.fieldInt("pp_fs"));
        s.title1 = q.fieldText("pp_bt1");
        s.title2 = q.fieldText("pp_bt2");
        s.footer1 = q.fieldText("pp_jz1");
        s.footer2 = q.fieldText("pp_jz2");
        // Blanks are trimmed first, so " 0 " still means 58 mm.
        s.paperWidth = trimBlanks(q.fieldText("pp_kd")) == "0" ? 0 : 1;
        s.preview = isTrue(q.fieldText("pp_bzxx"));
        s.openDrawer = isTrue(q.fieldText("pp_dkqx"));
        s.autoCut = isTrue(q.fieldText("pp_zdqz"));
        s.memberInfo = isTrue(q.fieldText("pp_xfjf"));
        s.amountInWords = isTrue(q.fieldText("pp_jedx"));
        s.paymentMethod = isTrue(q.fieldText("pp_fkfs"));
        s.blankLines = q.fieldText("pp_khs");
        s.printMethod = static_cast<int>(q.fieldInt("pp_dyfs"));
        s.printer = static_cast<int>(q.fieldInt("pp_dyj"));
    }
    // Closed whether or not a row was found.
    q.close();
    return s;
}

EscPosCut receiptCut(const PrintSettings& settings) {
    EscPosCut cut;
    const std::string lines = trimBlanks(settings.blankLines);
    // Allowing at most three digits keeps stoi from overflowing, and the count is then capped at
    // 255. So "999" feeds 255 lines, while "", "-1" or "3a" fall back to 5.
    const bool count = !lines.empty() && lines.size() <= 3 &&
                       lines.find_first_not_of("0123456789") == std::string::npos;
    cut.feedLines = count ? std::min(std::stoi(lines), 255) : 5;
    cut.cut = settings.autoCut;
    return cut;
}

void savePrintSettings(PosContext& ctx, const PrintSettings& s) {
    TF_DataModule& db = ctx.db;
    std::string blank = trimBlanks(s.blankLines);
    // Matches receiptCut's fallback for empty text; other text that is not a count is saved as
    // typed.
    if (blank.empty()) blank = "5";
    auto flag = [](bool on) { return Value::boolean(on); };
    // The delete and the insert commit together; if either throws, commit is never reached.
    TF_DataModule::Transaction tx(db);
    db.execSql("delete from jxc_posprint");
    db.backend().insertRow("jxc_posprint", {{"pp_zjdy", flag(s.printAfterCheckout)},
                                            {"pp_dkqx", flag(s.openDrawer)},
                                            {"pp_zdqz", flag(s.autoCut)},
                                            {"pp_xfjf", flag(s.memberInfo)},
                                            {"pp_fkfs", flag(s.paymentMethod)},
                                            {"pp_jedx", flag(s.amountInWords)},
                                            {"pp_bzxx", flag(s.preview)},
                                            {"pp_bt1", Value::text(trimBlanks(s.title1))},
                                            {"pp_bt2", Value::text(trimBlanks(s.title2))},
                                            {"pp_jz1", Value::text(trimBlanks(s.footer1))},
                                            {"pp_jz2", Value::text(trimBlanks(s.footer2))},
                                            {"pp_khs", Value::text(blank)},
                                            {"pp_fs", Value::integer(s.copies)},
                                            {"pp_dyfs", Value::integer(s.printMethod)},
                                            {"pp_dyj", Value::integer(s.printer)},
                                            {"pp_kd", Value::integer(s.paperWidth)}});
    tx.commit();
}

}  // namespace pos
