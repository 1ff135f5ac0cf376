/*
 * Exports the grid of a QueryModel to an .xlsx workbook with libxlsxwriter. exportGrid asks for a
 * file name, and shownColumns collects the visible columns in their on-screen order.
 * writeSpreadsheet builds the workbook under a ".part" name and renames it over the target.
 * buildWorkbook writes a bold header row, writes each column's cells according to the column's
 * ColumnKind, sizes each column from its longest text and freezes the header row. Every failure
 * reaches the user through the message service and returns false.
 */
#include "common/ui/gridExport.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTableView>
#include <algorithm>
#include <filesystem>

#include "database/posContext.h"
#include "database/query.h"
#include "platform/clock.h"
#include "platform/messages.h"

namespace pos {

namespace {

namespace fs = std::filesystem;

// All four formats belong to the workbook and are freed with it by workbook_close. money uses two
// decimals, and the two date formats differ only in the time part.
struct Formats {
    lxw_format* header;
    lxw_format* money;
    lxw_format* date;
    lxw_format* dateTime;
};

lxw_format* numberFormat(lxw_workbook* book, const char* pattern) {
    lxw_format* f = workbook_add_format(book);
    format_set_num_format(f, pattern);
    return f;
}

// Width in the sheet's character cells: a Chinese character takes two.
double textWidth(const std::string& text) {
    double width = 0;
    for (unsigned char c : text) {
        // Characters are counted by skipping UTF-8 continuation bytes. A lead byte of 0xE0 or more
        // counts 2, and ASCII or two-byte characters count 1. For example, "ab中" gives 1+1+2 = 4.
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        width += c >= 0xE0 ? 2 : 1;
    }
    return width;
}

// One cell as its column's kind wants it; a value that does not read as that
// kind is written as the text it is.
lxw_error writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, ColumnKind kind,
                    const Value& v, const Formats& f) {
    const std::string text = v.asText();
    // An empty value leaves the cell blank, whatever the column's kind.
    if (text.empty()) return LXW_NO_ERROR;
    switch (kind) {
        case ColumnKind::Text:
            break;
        case ColumnKind::Money:
        case ColumnKind::Quantity:
        case ColumnKind::Number: {
            double d = 0;
            if (!parseNumber(text, d)) break;
            // Only money gets the 0.00 format; quantities and other numbers are written with no
            // format.
            return worksheet_write_number(sheet, row, col, d,
                                          kind == ColumnKind::Money ? f.money : nullptr);
        }
        case ColumnKind::Date: {
            LocalDateTime t;
            if (!parseDateTime(text, t)) break;
            // lxw_datetime takes the seconds as a double.
            lxw_datetime d{t.year, t.month, t.day, t.hour, t.minute, double(t.second)};
            // A colon in the source text decides between the date-only and the date-and-time
            // format.
            const bool withTime = text.find(':') != std::string::npos;
            return worksheet_write_datetime(sheet, row, col, &d, withTime ? f.dateTime : f.date);
        }
    }
    // Text columns, and values that fail to parse as their kind, are written here as plain
    // strings.
    return worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
}

// Builds the workbook into `file`; the first error met, if any.
lxw_error buildWorkbook(const std::string& file, const std::string& title,
                        const std::vector<QueryModel::Column>& columns, const Query& rows) {
    lxw_workbook* book = workbook_new(file.c_str());
    if (!book) return LXW_ERROR_MEMORY_MALLOC_FAILED;
    // When the sheet-name check rejects the title, nullptr gives the sheet the library's default
    // name.
    const bool titleFits = workbook_validate_sheet_name(book, title.c_str()) == LXW_NO_ERROR;
    lxw_worksheet* sheet = workbook_add_worksheet(book, titleFits ? title.c_str() : nullptr);
    Formats f{workbook_add_format(book), numberFormat(book, "0.00"),
              numberFormat(book, "yyyy-mm-dd"), numberFormat(book, "yyyy-mm-dd hh:mm:ss")};
    format_set_bold(f.header);

    lxw_error error = LXW_NO_ERROR;
    // Only the first error is kept. Writing goes on after an error, so workbook_close still runs
    // and frees the book.
    auto keep = [&error](lxw_error e) {
        if (error == LXW_NO_ERROR) error = e;
    };
    for (size_t c = 0; c < columns.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        const QueryModel::Column& column = columns[c];
        keep(worksheet_write_string(sheet, 0, col, column.caption.c_str(), f.header));
        const int field = rows.columnIndex(column.field);
        double width = textWidth(column.caption);
        // Query record r goes to sheet row r+1, below the header row.
        for (int r = 0; r < rows.recordCount(); ++r) {
            const Value v = rows.valueAt(r, field);
            keep(writeCell(sheet, static_cast<lxw_row_t>(r + 1), col, column.kind, v, f));
            width = std::max(width, textWidth(v.asText()));
        }
        // The width is clamped to 6..50 and then padded by 2. Text 60 wide gives 52; a caption of
        // two Chinese characters (width 4) gives 8.
        keep(worksheet_set_column(sheet, col, col, std::clamp(width, 6.0, 50.0) + 2, nullptr));
    }
    worksheet_freeze_panes(sheet, 1, 0);
    const lxw_error closed = workbook_close(book);  // writes the file; frees the book
    // A write error is reported ahead of the result of closing; the close result is returned only
    // when every write succeeded.
    return error != LXW_NO_ERROR ? error : closed;
}

}  // namespace

std::vector<QueryModel::Column> shownColumns(const QTableView& view) {
    const auto* model = qobject_cast<const QueryModel*>(view.model());
    // A view over any other model exports no columns.
    if (!model) return {};
    const QHeaderView& header = *view.horizontalHeader();
    std::vector<QueryModel::Column> columns;
    // Walking visual positions makes the export follow columns in the order the user arranged
    // them. Each position is mapped back to its logical index in gridColumns.
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical))
            columns.push_back(model->gridColumns()[static_cast<size_t>(logical)]);
    }
    return columns;
}

bool writeSpreadsheet(const std::string& path, const std::string& title,
                      const std::vector<QueryModel::Column>& columns, const Query& rows,
                      MessageService& messages) {
    const fs::path target(path);
    std::error_code ec;
    // A bare file name has no parent path and skips this check. The error_code overload keeps
    // is_directory from throwing.
    if (target.has_parent_path() && !fs::is_directory(target.parent_path(), ec)) {
        messages.inform("导出失败，文件夹不存在：" + target.parent_path().string());
        return false;
    }
    // Written beside the target and moved over it only when complete, so a
    // failure never leaves a half-written file under the chosen name.
    const std::string part = path + ".part";
    const lxw_error error = buildWorkbook(part, title, columns, rows);
    // The rename runs only after a clean build, and its error lands in ec.
    if (error == LXW_NO_ERROR) fs::rename(part, target, ec);
    if (error != LXW_NO_ERROR || ec) {
        // The ".part" file is removed after either kind of failure, and an error from the removal
        // is ignored.
        fs::remove(part, ec);
        std::string reason = "文件可能正被其他程序打开，或没有写入的权限。";
        // Failures to create the file or a temporary file keep the hint about another program or
        // permissions; other library errors show the text from lxw_strerror.
        if (error != LXW_NO_ERROR && error != LXW_ERROR_CREATING_XLSX_FILE &&
            error != LXW_ERROR_CREATING_TMPFILE)
            reason = lxw_strerror(error);
        messages.inform("导出失败，不能写入文件：" + path + "\n" + reason);
        return false;
    }
    return true;
}

std::string proposedExportName(const std::string& title, const Clock& clock) {
    // The clock's date text is inserted as it comes, between "_" and the extension.
    return title + "_" + clock.now().date() + ".xlsx";
}

bool exportGrid(PosContext& ctx, const QTableView& view, const std::string& title,
                QWidget* parent) {
    const auto* model = qobject_cast<const QueryModel*>(view.model());
    if (!model) return false;
    // The dialog opens in the user's documents folder with the proposed name already filled in.
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QString path = QFileDialog::getSaveFileName(
        parent, QStringLiteral("导出"),
        folder.filePath(QString::fromStdString(proposedExportName(title, ctx.clock))),
        QStringLiteral("Excel 文件 (*.xlsx)"));
    // An empty path means the dialog was cancelled; nothing is written.
    if (path.isEmpty()) return false;
    // The extension check ignores case, so "report.XLSX" is kept as typed.
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    // Every record of the model's query is written, in the columns the view shows.
    if (!writeSpreadsheet(path.toStdString(), title, shownColumns(view), model->query(),
                          ctx.messages))
        return false;
    ctx.messages.inform("已导出到：" + path.toStdString());
    return true;
}

}  // namespace pos
