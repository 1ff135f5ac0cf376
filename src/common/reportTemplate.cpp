/*
 * Parses template text line by line into a tree of ReportItems that the renderer walks. A plain
 * line becomes a Text item. Leading @ words either set style (alignment, bold, double size, a
 * one-line @if: condition) or make the line a command. @band…@end and an @if:name alone on its
 * line open nested bodies, tracked on a stack of open bodies; @columns sets the column specs that
 * each later @row copies. Problems go to the template's warnings as "line N: …".
 */
#include "common/reportTemplate.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace pos {
namespace {

std::string trim(const std::string& s) {
    // Trims blanks and tabs only; an all-blank string becomes empty.
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    const std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// The first word of `s` (up to a blank) and the rest after the blanks.
std::pair<std::string, std::string> splitWord(const std::string& s) {
    const std::size_t end = s.find_first_of(" \t");
    if (end == std::string::npos) return {s, {}};
    const std::size_t rest = s.find_first_not_of(" \t", end);
    return {s.substr(0, end), rest == std::string::npos ? std::string() : s.substr(rest)};
}

std::vector<ReportColumn> parseColumns(const std::string& specs) {
    std::vector<ReportColumn> columns;
    std::istringstream in(specs);
    std::string word;
    while (in >> word) {
        ReportColumn c;
        std::size_t i = 0;
        // "*" gives width 0, a column sharing the leftover room. Otherwise the leading digits give
        // the width, and a missing or zero width becomes 1.
        if (i < word.size() && word[i] == '*') {
            ++i;
        } else {
            while (i < word.size() && word[i] >= '0' && word[i] <= '9')
                c.width = c.width * 10 + (word[i++] - '0');
            if (c.width == 0) c.width = 1;
        }
        // Flags follow in any order and the last alignment wins: "12>~" is 12 wide, right-aligned
        // and wrapping, and "<>" means right.
        for (; i < word.size(); ++i) {
            if (word[i] == '<') c.align = Align::Left;
            if (word[i] == '>') c.align = Align::Right;
            if (word[i] == '^') c.align = Align::Centre;
            if (word[i] == '~') c.wrap = true;
        }
        columns.push_back(c);
    }
    return columns;
}

std::vector<std::string> splitCells(const std::string& s) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        // There is no way to put a '|' inside a cell. Every '|' starts a new trimmed cell, so
        // "a||b" gives "a", "" and "b", and a line always has at least one cell.
        const std::size_t bar = s.find('|', start);
        cells.push_back(trim(s.substr(start, bar == std::string::npos ? bar : bar - start)));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return cells;
}

}  // namespace

ReportTemplate parseReportTemplate(const std::string& text) {
    ReportTemplate t;
    // The open bands and @if blocks, innermost last.
    struct Open {
        std::vector<ReportItem>* items;
        const ReportItem* owner;
    };
    // Items are appended only to the innermost open body, so a vector holding an open band or
    // block never grows while it is open. That keeps these stored pointers valid.
    std::vector<Open> open{{&t.items, nullptr}};
    // Until the first @columns, a row has one default column; columnsLine 0 means none was given.
    std::vector<ReportColumn> columns{ReportColumn{}};
    int columnsLine = 0;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto warn = [&t, &lineNo](const std::string& what) {
        t.warnings.push_back("line " + std::to_string(lineNo) + ": " + what);
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // Drops the carriage return of a CRLF file so that commands and text compare cleanly.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (lineNo == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0)
            raw.erase(0, 3);  // a byte-order mark an editor may have written
        // Only a '#' in the first column marks a comment line; an indented '#' prints.
        if (!raw.empty() && raw[0] == '#') continue;

        const std::string whole = trim(raw);
        // "@if:name" alone (after trimming) opens a block up to @endif; "@if:name text" is a
        // condition on that one line, handled below.
        if (whole.rfind("@if:", 0) == 0 && whole.find_first_of(" \t") == std::string::npos) {
            // Alone on its line: a block up to @endif.
            ReportItem block;
            block.kind = ReportItem::Kind::Block;
            block.condition = whole.substr(4);
            block.line = lineNo;
            if (block.condition.empty()) warn("@if: without a name");
            open.back().items->push_back(std::move(block));
            ReportItem& added = open.back().items->back();
            open.push_back({&added.body, &added});
            continue;
        }
        if (whole == "@endif") {
            // Only an open @if block can be closed here: inside a band with no block open, @endif
            // is a warning and the band stays open.
            if (open.back().owner && open.back().owner->kind == ReportItem::Kind::Block)
                open.pop_back();
            else
                warn("@endif without @if");
            continue;
        }

        ReportItem item;
        item.line = lineNo;
        // Commands are read from the untrimmed line, so a line starting with a blank is printed as
        // text even if an @ word follows.
        std::string rest = raw;
        bool command = false;
        while (!rest.empty() && rest[0] == '@') {
            auto [word, after] = splitWord(rest);
            if (word == "@center") {
                item.align = Align::Centre;
            } else if (word == "@right") {
                item.align = Align::Right;
            } else if (word == "@left") {
                item.align = Align::Left;
            } else if (word == "@bold") {
                item.bold = true;
            } else if (word == "@double") {
                item.doubleSize = true;
            } else if (word.rfind("@if:", 0) == 0) {
                item.condition = word.substr(4);
                if (item.condition.empty()) warn("@if: without a name");
            } else if (word == "@text") {
                // The rest is literal: keep its own leading blanks after one separator.
                const std::size_t cut = rest.size() > 5 && rest[5] == ' ' ? 6 : 5;
                rest = rest.substr(cut);
                break;
            } else if (word == "@rule") {
                item.kind = ReportItem::Kind::Rule;
                // Only the first word after @rule is the rule text; none gives "-".
                item.text = after.empty() ? std::string("-") : splitWord(after).first;
                command = true;
            } else if (word == "@blank") {
                item.kind = ReportItem::Kind::Blank;
                // A count that is negative or not a number becomes 0.
                item.count = after.empty() ? 1 : std::max(0, std::atoi(after.c_str()));
                command = true;
            } else if (word == "@cut") {
                item.kind = ReportItem::Kind::Cut;
                command = true;
            } else if (word == "@drawer") {
                item.kind = ReportItem::Kind::Drawer;
                command = true;
            } else if (word == "@barcode" || word == "@qr" || word == "@image") {
                item.kind = word == "@barcode" ? ReportItem::Kind::Barcode
                            : word == "@qr"    ? ReportItem::Kind::Qr
                                               : ReportItem::Kind::Image;
                item.text = trim(after);
                command = true;
            } else if (word == "@columns") {
                if (!item.condition.empty())
                    warn("@if:" + item.condition +
                         " does not apply to @columns: they hold for the @row lines after them");
                // Columns hold for every @row after this line until the next @columns; an empty
                // spec falls back to one default column.
                columns = parseColumns(after);
                if (columns.empty()) columns.push_back(ReportColumn{});
                columnsLine = lineNo;
                rest.clear();
                command = true;
                item.kind = ReportItem::Kind::Blank;
                // A count of -1 marks a command that adds no item; see the check after the loop.
                item.count = -1;  // nothing to print
            } else if (word == "@row") {
                item.kind = ReportItem::Kind::Row;
                item.cells = splitCells(after);
                // Each row copies the columns in force when it is parsed, so a later @columns does
                // not change it.
                item.columns = columns;
                item.columnsLine = columnsLine;
                command = true;
            } else if (word == "@band") {
                item.kind = ReportItem::Kind::Band;
                item.text = splitWord(after).first;
                command = true;
            } else if (word == "@end") {
                // Closes the innermost band, and any @if block left open inside it.
                auto band = std::find_if(open.rbegin(), open.rend(), [](const Open& o) {
                    return o.owner && o.owner->kind == ReportItem::Kind::Band;
                });
                if (band == open.rend()) {
                    warn("@end without @band");
                } else {
                    for (auto o = open.rbegin(); o != band; ++o)
                        warn("@if:" + o->owner->condition + " of line " +
                             std::to_string(o->owner->line) + " is not closed by @endif");
                    // Drops the band and every @if block still open inside it.
                    open.erase(band.base() - 1, open.end());
                }
                item.count = -1;
                item.kind = ReportItem::Kind::Blank;
                command = true;
            } else {
                // The unknown word and everything after it print as text, with the styles already
                // read still applied: "@bold @foo x" prints "@foo x" in bold.
                warn("unknown command " + word + " (printed as text)");
                break;  // not a command of ours: print it as it stands
            }
            if (command) break;
            // A style word was read; go on with the words after it.
            rest = after;
        }
        if (command) {
            if (item.kind == ReportItem::Kind::Blank && item.count < 0) continue;
            open.back().items->push_back(std::move(item));
            ReportItem& added = open.back().items->back();
            // A band opens its body for the lines that follow, up to @end.
            if (added.kind == ReportItem::Kind::Band) open.push_back({&added.body, &added});
            continue;
        }
        // A line made only of style words leaves an empty text, which prints as one empty line.
        item.kind = ReportItem::Kind::Text;
        item.text = rest;
        open.back().items->push_back(std::move(item));
    }
    // Bands still open at the end are accepted silently; only open @if blocks get a warning.
    for (const Open& o : open)
        if (o.owner && o.owner->kind == ReportItem::Kind::Block)
            t.warnings.push_back("line " + std::to_string(o.owner->line) +
                                 ": @if:" + o.owner->condition + " is not closed by @endif");
    return t;
}

}  // namespace pos
