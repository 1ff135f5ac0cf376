// The export of a list to a spreadsheet: the written file is opened again
// (unzip) and its cells read from the sheet's XML.
#include "common/ui/gridExport.h"

#include <QHeaderView>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <map>

#include "support/testStore.h"

using namespace pos;

namespace {

// One member of the written file, as text.
QString member(const QString& file, const QString& name) {
    QProcess unzip;
    // unzip -p writes the named member to standard output; the unzip program must be found on the
    // path.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
    // On failure or a non-zero exit the member reads as empty, so its reader sees no elements.
    if (!unzip.waitForFinished() || unzip.exitCode() != 0) return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

struct Cell {
    QString type;    // "s" for a shared string, empty for a number
    QString value;   // the text of a string, the number of a number
    QString format;  // the number format's code
    bool bold = false;
};

struct Sheet {
    std::map<QString, Cell> cells;  // by reference, "A1"
    bool headerFrozen = false;
};

// One reader makes three passes: shared strings, styles, then the sheet. It is cleared and
// refilled between passes, and the first two must come first because cells refer to both by index.
Sheet readSheet(const QString& file) {
    std::vector<QString> strings;
    QXmlStreamReader xml(member(file, "xl/sharedStrings.xml"));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si") strings.emplace_back();
        // A shared string item can hold several t runs, which are joined into the item most
        // recently opened.
        if (xml.isStartElement() && xml.name() == u"t") strings.back() += xml.readElementText();
    }

    // The formats a cell's style index stands for; 0.00 is a built-in one.
    std::map<int, QString> codes = {{0, "General"}, {2, "0.00"}};
    std::vector<bool> boldFonts;
    std::vector<std::pair<int, int>> styles;  // number format, font
    bool inCellStyles = false;
    xml.clear();
    xml.addData(member(file, "xl/styles.xml"));
    while (!xml.atEnd()) {
        xml.readNext();
        // Only xf elements inside cellXfs are counted, because other style lists also use xf;
        // their order gives the index a cell's s attribute names.
        if (xml.isEndElement() && xml.name() == u"cellXfs") inCellStyles = false;
        if (!xml.isStartElement()) continue;
        const auto a = xml.attributes();
        if (xml.name() == u"numFmt")
            codes[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
        // Each font gets one entry in order, so fontId indexes boldFonts; a b child marks the
        // latest font bold.
        if (xml.name() == u"font") boldFonts.push_back(false);
        if (xml.name() == u"b" && !boldFonts.empty()) boldFonts.back() = true;
        if (xml.name() == u"cellXfs") inCellStyles = true;
        if (inCellStyles && xml.name() == u"xf")
            styles.emplace_back(a.value("numFmtId").toInt(), a.value("fontId").toInt());
    }

    Sheet sheet;
    xml.clear();
    xml.addData(member(file, "xl/worksheets/sheet1.xml"));
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto a = xml.attributes();
        if (xml.name() == u"pane")
            sheet.headerFrozen = a.value("state") == u"frozen" && a.value("ySplit") == u"1";
        if (xml.name() == u"c") {
            ref = a.value("r").toString();
            Cell& c = sheet.cells[ref];
            c.type = a.value("t").toString();
            // A cell without an s attribute reads as 0, the first style; for example s="1" takes
            // styles[1] and its format and font.
            const auto [format, font] = styles.at(a.value("s").toInt());
            c.format = codes[format];
            c.bold = boldFonts.at(static_cast<size_t>(font));
        }
        if (xml.name() == u"v") {
            Cell& c = sheet.cells[ref];
            c.value = xml.readElementText();
            // For a shared-string cell, v holds an index into strings, so the text replaces that
            // index.
            if (c.type == u"s") c.value = strings.at(c.value.toULongLong());
        }
    }
    return sheet;
}

// The first two columns have no kind; the expectations below show them written as strings that
// keep their leading zeros.
const std::vector<QueryModel::Column> kColumns = {{"商品编号", "g_sn"},
                                                  {"条码", "g_sptm"},
                                                  {"零售价", "g_sj", ColumnKind::Money},
                                                  {"库存", "g_kc", ColumnKind::Quantity},
                                                  {"特价开始", "g_ks", ColumnKind::Date},
                                                  {"特价结束", "g_js", ColumnKind::Date}};

// Two goods of the store: codes with leading zeros, a price of 12.5, a date,
// a date-time and a date that cannot be read.
void openGoods(test::TestStore& store) {
    store.db.execSql(
        "insert into jxc_goods (g_sn, g_name, g_sptm, g_sj, g_kc, g_ks, g_js) values "
        "('0012345', '测试药品', '0012345', 12.5, 3, '2024-06-15', '2024-06-30 08:05:09')");
    store.db.execSql(
        "insert into jxc_goods (g_sn, g_name, g_sptm, g_sj, g_kc, g_ks, g_js) values "
        "('0012346', '测试药品二', '', 0.1, 0.5, '不详', '')");
    // The open query in store.db.QuerySelect is what writeSpreadsheet reads; ordering by g_sn puts
    // 0012345 in row 2 and 0012346 in row 3.
    store.db.openSelect("select * from jxc_goods where g_sn like '001234%' order by g_sn");
}

}  // namespace

class GridExportTest : public QObject {
    Q_OBJECT
  private slots:
    void writesEachColumnAsItsKind() {
        test::TestStore store;
        openGoods(store);
        QTemporaryDir dir;
        const QString file = dir.filePath("商品_2024-06-15.xlsx");
        QVERIFY(writeSpreadsheet(file.toStdString(), "商品", kColumns, store.db.QuerySelect,
                                 store.messages));
        QVERIFY(store.messages.shown().empty());
        // After a successful write, no temporary file named with ".part" may remain beside the
        // export.
        QVERIFY(!QFile::exists(file + ".part"));

        const Sheet sheet = readSheet(file);
        QVERIFY(sheet.headerFrozen);
        QVERIFY(member(file, "xl/workbook.xml").contains("name=\"商品\""));
        struct Expected {
            const char* ref;
            const char* type;
            QString value;
            const char* format;
        };
        const Expected expected[] = {
            {"A1", "s", "商品编号", "General"},
            {"F1", "s", "特价结束", "General"},
            {"A2", "s", "0012345", "General"},
            {"B2", "s", "0012345", "General"},
            {"C2", "", "12.5", "0.00"},
            {"D2", "", "3", "General"},
            {"E2", "", "45458", "yyyy-mm-dd"},  // 2024-06-15
            {"A3", "s", "0012346", "General"},
            {"C3", "", "0.1", "0.00"},
            {"D3", "", "0.5", "General"},
            {"E3", "s", "不详", "General"},  // not a date: kept as written
        };
        for (const Expected& e : expected) {
            QVERIFY2(sheet.cells.count(e.ref), e.ref);
            const Cell& c = sheet.cells.at(e.ref);
            QCOMPARE(c.type, QString(e.type));
            QCOMPARE(c.value, e.value);
            QCOMPARE(c.format, QString(e.format));
            // Only the header row is bold; e.ref[1] is the row digit for these one-letter,
            // one-digit refs, so "A1" expects bold and "C2" does not.
            QCOMPARE(c.bold, e.ref[1] == '1');
        }
        // 2024-06-30 08:05:09 as a day and its fraction.
        const Cell& dateTime = sheet.cells.at("F2");
        QCOMPARE(dateTime.type, QString());
        QCOMPARE(dateTime.format, QString("yyyy-mm-dd hh:mm:ss"));
        // Worked value: 08:05:09 is 8*3600 + 5*60 + 9 = 29109 seconds, over 86400 seconds a day;
        // 1e-6 allows for floating-point error.
        QVERIFY(qAbs(dateTime.value.toDouble() - (45473 + 29109.0 / 86400)) < 1e-6);
        // Empty values leave the cell empty.
        QVERIFY(!sheet.cells.count("B3"));
        // Both the empty barcode (B3) and the empty g_js (F3) must leave no cell element.
        QVERIFY(!sheet.cells.count("F3"));
    }

    void exportsTheColumnsAViewShowsInItsOrder() {
        test::TestStore store;
        openGoods(store);
        QTableView view;
        QueryModel model(store.db.QuerySelect, kColumns);
        view.setModel(&model);
        // moveSection changes only the visual order, and shownColumns is expected to follow it and
        // skip hidden columns, leaving 5 of 6.
        view.horizontalHeader()->moveSection(2, 0);  // the price first
        view.setColumnHidden(1, true);               // no barcode

        const std::vector<QueryModel::Column> shown = shownColumns(view);
        QCOMPARE(shown.size(), size_t(5));
        QCOMPARE(QString::fromStdString(shown[0].field), QString("g_sj"));
        QVERIFY(shown[0].kind == ColumnKind::Money);
        QCOMPARE(QString::fromStdString(shown[1].caption), QString("商品编号"));
        QCOMPARE(QString::fromStdString(shown[2].field), QString("g_kc"));

        QTemporaryDir dir;
        const QString file = dir.filePath("list.xlsx");
        QVERIFY(writeSpreadsheet(file.toStdString(), "list", shown, store.db.QuerySelect,
                                 store.messages));
        const Sheet sheet = readSheet(file);
        QCOMPARE(sheet.cells.at("A1").value, QString("零售价"));
        QCOMPARE(sheet.cells.at("A2").format, QString("0.00"));
        // With the barcode hidden, column B now holds the goods code.
        QCOMPARE(sheet.cells.at("B2").value, QString("0012345"));
        QCOMPARE(sheet.cells.at("C1").value, QString("库存"));
    }

    void aFileThatCannotBeWrittenIsReportedAndNotLeftBehind() {
        QTemporaryDir dir;
        const std::filesystem::path root = dir.path().toStdString();
        // A list already exported under the name of one case stays as it was.
        std::filesystem::create_directory(root / "blocked.xlsx.part");
        std::ofstream(root / "blocked.xlsx") << "earlier export";
        // A folder with the export's own name must also be refused, though the folder has content
        // inside.
        std::filesystem::create_directory(root / "folder.xlsx");
        std::ofstream(root / "folder.xlsx" / "inside") << "x";
        struct Case {
            std::filesystem::path file;
            const char* message;
        };
        const Case cases[] = {
            {root / "missing" / "list.xlsx", "导出失败，文件夹不存在："},
            {root / "blocked.xlsx", "导出失败，不能写入文件："},  // its temporary is taken
            {root / "folder.xlsx", "导出失败，不能写入文件："},   // a folder of that name
        };
        for (const Case& c : cases) {
            test::TestStore store;
            openGoods(store);
            QVERIFY(!writeSpreadsheet(c.file.string(), "list", kColumns, store.db.QuerySelect,
                                      store.messages));
            // Each failure must show exactly one message, naming the kind of failure and the
            // folder the file was meant for.
            QCOMPARE(store.messages.shown().size(), size_t(1));
            const std::string& text = store.messages.shown()[0].text;
            QVERIFY2(text.starts_with(c.message), text.c_str());
            QVERIFY2(text.find(c.file.parent_path().string()) != std::string::npos, text.c_str());
        }
        // A failed export must not create the missing folder.
        QVERIFY(!std::filesystem::exists(root / "missing"));
        std::ifstream earlier(root / "blocked.xlsx");
        std::string kept;
        std::getline(earlier, kept);
        QCOMPARE(QString::fromStdString(kept), QString("earlier export"));
        // The folder case must leave no temporary behind.
        QVERIFY(!std::filesystem::exists(root / "folder.xlsx.part"));
    }

    void proposesTheWindowsNameAndTodaysDate() {
        // FixedClock pins the clock to test::testNow, so the proposed name is predictable: the
        // window's title, an underscore, the date and ".xlsx".
        FixedClock clock(test::testNow());
        QCOMPARE(QString::fromStdString(proposedExportName("销售单", clock)),
                 QString("销售单_2024-06-15.xlsx"));
    }
};

QTEST_MAIN(GridExportTest)
#include "gridExport_test.moc"
