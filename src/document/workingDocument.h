#pragma once
// A document in progress: the lines a till enters under a document number and
// its operator before the document is posted (a sale's jxc_lsxssp, a gift
// redemption's jxc_dhzp, a return's jxc_xsthsp). Several tills share the store
// and two that start a document at the same moment get the same number, so the
// lines of a document are always those of its number *and* its operator, and a
// posting claims its number under its write lock before it writes.
#include <string>
#include <vector>

namespace pos {

struct PosContext;

// Where a kind of document keeps its number: the working lines being entered
// under it (which carry their operator, a_name) and the tables of what is
// posted or held under it.
struct DocumentKind {
    const char* prefix;
    const char* workingLines;
    std::vector<const char*> posted;
};
inline const DocumentKind kSaleDocument{
    "XS", "jxc_lsxssp", {"jxc_posxsd", "jxc_lsxsd", "jxc_posxssp", "jxc_lsxssptemp"}};
inline const DocumentKind kReturnDocument{"XT", "jxc_xsthsp", {"jxc_xsthd", "jxc_posthsp"}};
inline const DocumentKind kRedemptionDocument{"DH", "jxc_dhzp", {"jxc_dhd"}};

// The condition that picks the working lines of document `number` of
// `operatorName` ("gl_djh='…' and a_name='…'"); `alias` prefixes both columns.
std::string workingLinesOf(const std::string& number, const std::string& operatorName,
                           const std::string& alias = "");

// True when `number` is already used by a posted document or by another
// operator's working lines, so the current operator may not post under it.
bool isNumberTaken(PosContext& ctx, const DocumentKind& kind, const std::string& number);
// Only the second half: another operator's working lines use `number`.
bool isNumberWorkedByOthers(PosContext& ctx, const DocumentKind& kind, const std::string& number);

// The same for a number of any kind: a sale, return or redemption number by
// its kind, any other by the working lines of table.column.
bool isDjhUsed(PosContext& ctx, const std::string& table, const std::string& column,
               const std::string& number);

// The next number for today that nothing uses yet, other tills' working lines
// included.
std::string getFreeNumber(PosContext& ctx, const DocumentKind& kind);

// The current operator's document in progress of one kind.
class WorkingDocument {
  public:
    WorkingDocument(PosContext& ctx, const DocumentKind& kind, std::string number);

    const std::string& number() const { return number_; }
    // The condition of this document's lines; `alias` prefixes the columns.
    std::string lines(const std::string& alias = "") const;

    // When a posted document or another operator's lines use the number, the
    // lines move to the next free number, which becomes this document's.
    // True when the number changed. Run inside the posting's transaction, no
    // other till can take the new number before the posting is written.
    bool claimNumber();
    // The same where the posted documents were already checked for this
    // number (a later line of the same sale): only other operators' lines.
    bool claimNumberAmongWorking();
    // Moves the lines to number `to`, which becomes this document's.
    void moveLinesTo(const std::string& to);
    // Deletes the lines.
    void deleteLines();

    // For a sale: the sum of the line amounts rounded to two decimals as the
    // screen shows it; empty when there are no lines.
    std::string total() const;
    // For a sale: the sum of the goods lines' amounts (the rounding line left
    // out), unrounded; "0" when there are none.
    std::string goodsTotal() const;

  private:
    PosContext& ctx_;
    const DocumentKind& kind_;
    std::string number_;
};

}  // namespace pos
