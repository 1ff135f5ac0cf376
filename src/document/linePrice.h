#pragma once
// The price of a goods for a customer: the one rule that the scan of a new line
// and the re-pricing of a sale after a member is attached or removed both go
// through, and the price, unit and cost lookups it rests on.
#include <optional>
#include <string>

namespace pos {

struct PosContext;
struct SystemParameters;
class Query;

// What the price and the cost of a line read of the goods' own row, taken
// from a row the caller has already read (the scan's lookup selects every
// goods column) so that a scan reads the goods master once.
struct GoodsFacts {
    double price = 0;           // g_sj
    double ownRate = 1;         // g_dzll
    bool offer = false;         // g_tjsp
    bool offerLimited = false;  // g_tjqx: the offer holds from g_ks to g_js
    std::string offerFrom, offerTo;
    double offerPrice = 0, memberOfferPrice = 0;      // g_tj, g_hyj
    bool fixedCost = false;                           // g_gdcbj: the cost is g_jj
    std::string purchasePrice, averagePurchasePrice;  // g_jj, g_pjjj as stored

    // From the current row of a query over jxc_goods' columns; nothing when
    // the query lacks one of them.
    static std::optional<GoodsFacts> of(const Query& row);
};

// The facts of `goods` read from the goods master; nothing when it is not there.
std::optional<GoodsFacts> readGoodsFacts(PosContext& ctx, const std::string& goods);

// Who buys: a walk-in customer, or a member of a class with the class's rate.
struct Buyer {
    bool member = false;
    std::string card;      // hy_bh: the member's class gives the per-class goods rates
    double classRate = 1;  // hl_zk as the member bar shows it
};

struct LinePrice {
    double price = 0;  // ls_dj: the unit price before the rate
    double rate = 1;   // ls_dzl
};

// The price and rate of one `unit` of `goods` (`factor` base units) for `buyer`:
// - the price: the goods' price (g_sj), or, when the shop prices by quotation
//   and last sale (cs_xsdj), getPrice; a larger unit's price is getUnitPrice;
// - on a member day a member gets the member-day rate and a walk-in customer
//   none; nothing else applies;
// - other days the rate is the per-class rate of the goods for the buyer's
//   class (walk-in customers: the row of the empty class) when there is one,
//   else the member's class rate, else the goods' own rate (g_dzll);
// - an offer (g_tjsp, within its period when it has one) where no per-class
//   rate applies: the offer price for walk-in customers (g_tj) or members
//   (g_hyj), when set, replaces the price of a base unit, at rate 1; a larger
//   unit keeps its own price at rate 1 (the offer price is one base unit's);
// - a rate of 0 or less is 1.
// Nothing when the goods is not in the goods master.
std::optional<LinePrice> linePrice(PosContext& ctx, const std::string& goods,
                                   const std::string& unit, double factor, const Buyer& buyer);
// The same for goods whose row the caller has read.
LinePrice linePrice(PosContext& ctx, const GoodsFacts& facts, const std::string& goods,
                    const std::string& unit, double factor, const Buyer& buyer);

// The member-day rate (jf_hyrzk); 1 when it is missing, unreadable or not above 0.
double memberDayRate(const SystemParameters& params);

// A stored rate as the pricing uses it: missing, unreadable or not above 0 is 1.
double rateOf(const std::string& stored);

// The customer's price of the goods' base unit: the newest quotation, else the
// last posted sale price in the base unit, else the price column of the
// customer's price type, else g_sj; rounded to the price decimals, as text.
std::string getPrice(PosContext& ctx, const std::string& customer, const std::string& goods);
// The customer's price of a larger unit: the last posted sale price in that
// unit (cs_xsdj), else the unit's price column; rounded to the price decimals.
std::string getUnitPrice(PosContext& ctx, const std::string& customer, const std::string& goods,
                         const std::string& unit);
// Base units per `unit` of the goods; 1 when the unit is not one of its larger units.
double getUnitFactor(PosContext& ctx, const std::string& goods, const std::string& unit);
// The cost of one base unit on `date`: the fixed cost, else the goods ledger's
// average cost on or before the date (the first after it), else the
// warehouse's stock cost, else the goods' average purchase price; rounded to
// the price decimals.
std::string getCostPrice(PosContext& ctx, const std::string& goods, const std::string& warehouse,
                         const std::string& date);
// The same for goods whose row the caller has read (nothing: not in the master).
std::string getCostPrice(PosContext& ctx, const std::optional<GoodsFacts>& facts,
                         const std::string& goods, const std::string& warehouse,
                         const std::string& date);

}  // namespace pos
