#pragma once
// The gift redemption: a member exchanges points for gift goods (g_iszp, priced
// in points by g_zpjf), which leave the warehouse as a redemption document
// ("DH"). The lines in progress live in jxc_dhzp under the document number and
// the operator; the confirm writes the header (jxc_dhd), takes the points, books
// the gifts' cost as an expense, moves them out of stock through the goods
// ledger and logs it, all in one transaction. A walk-in customer ("普通顾客")
// may take only gifts worth 0 points.
#include <string>

#include "common/comboLists.h"
#include "document/workingDocument.h"

namespace pos {

struct PosContext;

// The member code a walk-in redemption is booked under.
inline constexpr const char* kWalkInMember = "100001";
inline constexpr const char* kWalkInName = "普通顾客";

// The member the window shows.
struct RedemptionMember {
    std::string code;    // hy_sn; empty while no member was looked up
    std::string card;    // hy_bh
    std::string name;    // hy_name
    std::string level;   // hl_name
    std::string points;  // hy_jf as looked up
};

enum class AddOutcome { Added, NoMember, Refused, Nothing };
enum class RedemptionClose { Close, Stay };

class GiftRedemption {
  public:
    explicit GiftRedemption(PosContext& ctx);

    // A new document: a number, no member, the operator's warehouses with the
    // default one chosen, and the lines (Q_Dhzp) left under that number.
    void activate();

    // Looks the member up by card, telephone or mobile as the till's member
    // selection does (the same guard of the typed text, enabled cards only, a
    // member without a level row found too), without a password; false with
    // its message when there is none.
    bool lookUpMember(const std::string& typed);
    // Ticks or unticks the walk-in customer; ticking forgets the member.
    void setWalkIn(bool on);

    // Fills the gift picker (Q_GoodsCX): gifts in use with a stock row in the
    // chosen warehouse whose code, name or letter code contains `typed`
    // (case-insensitive; all gifts when it is empty).
    void searchGifts(const std::string& typed);
    // Adds one of the picker's row `row` (0-based) to the lines, or one more of
    // it when it is there already.
    AddOutcome addGift(int row);

    // The line at `row` of Q_Dhzp (0-based): its gift's name and quantity.
    std::string lineName(int row) const;
    std::string lineQuantity(int row) const;
    // Sets the quantity of the line at `row`; false (with its message) for 0 or less.
    bool setQuantity(int row, double quantity);
    // Deletes the line at `row` after the cashier confirms; true when deleted.
    bool deleteLine(int row);

    // Posts the document; true when it is in the books (the window then starts
    // the next one). A refusal is shown and changes nothing; a store error goes
    // up after everything of the confirm was rolled back.
    bool confirm();

    // Closing with lines asks whether to save: Yes confirms, No deletes the
    // operator's lines, Cancel stays. The lists are closed when the window goes.
    RedemptionClose close();

    bool hasLines() const;
    std::string warehouseCode() const;
    // The warehouse stays as it is while the document has lines.
    bool warehouseEnabled() const { return !hasLines(); }

    // Opens the lines of the document in Q_Dhzp.
    void openLines();

    // What the window shows.
    std::string number;  // 兑换单号
    bool walkIn = false;
    RedemptionMember member;
    ComboItems warehouses;  // comCk
    int warehouse = -1;

  private:
    // Writes the document; throws a Refusal when it may not go through.
    void post();
    // The document in progress under the current number.
    WorkingDocument document() const;

    PosContext& ctx_;
};

}  // namespace pos
