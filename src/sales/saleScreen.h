#pragma once
// The sale in progress on the sales screen: its number, the header lists, the
// goods lookup, the pricing of a new line, the totals and the deletion of
// lines. The sales window shows this state and calls these operations; the
// working lines live in jxc_lsxssp under the sale number and the operator.
#include <functional>
#include <string>

#include "common/comboLists.h"
#include "members/memberSelection.h"

namespace pos {

struct PosContext;
class CustomerDisplay;
class RegistrationPrompt;
class Query;

enum class ResetOutcome { Ready, NoGuide, NoWarehouse };
enum class LookupOutcome { NotFound, Added, Declined, Choose, NoWarehouse };

class SaleScreen {
  public:
    SaleScreen(PosContext& ctx, CustomerDisplay& display);

    // Resets for the sale `number`; an empty number starts a new sale.
    ResetOutcome setInitValue(const std::string& number);
    // Opens the working lines of `number` in Q_Posxs.
    void openGridViewData(const std::string& number);
    // Looks goods up by code, barcode, unit barcode, extra barcode or part of
    // a code, name, letter code or barcode. One row found: the line is added
    // at once; several: Choose, the rows are in Q_PosGoods for a pick. A part
    // lists at most kPickListRows batches, in the order of goods code and
    // expiry; moreGoods says that more match (Q_PosGoods then holds one row
    // beyond the list, which the pick list does not show).
    LookupOutcome setFilterGoods(const std::string& key, RegistrationPrompt& prompt);
    static constexpr int kPickListRows = 200;
    // Adds row `row` (0-based) of Q_PosGoods as a line; false when declined.
    bool selectGoods(int row, RegistrationPrompt& prompt);

    void updateBottomHjje();
    void updateBottomJe();
    // Deletes the line at `row` of Q_Posxs (0-based).
    void delCurrRec(int row);
    // Deletes all lines after the cashier confirms.
    void delAllRec();

    // The entry field's text as a lookup key: trimmed, cut at a full-width comma.
    static std::string entryKey(const std::string& text);

    // Detaches the member from the screen; refused (with its message) while the
    // sale has lines.
    bool releaseMember();
    // Attaches the member with internal code `code` (none when empty or unknown).
    void attachMember(const std::string& code);
    // A member is attached to the sale (the member panel shows one).
    bool hasMember() const { return !member.number.empty(); }

    // The guards of the menu: a top-up needs a member; the shift is handed over
    // only between sales. A refusal is shown.
    bool mayTopUp();
    bool mayHandOver();
    // The menu's member top-up: refused as mayTopUp says; otherwise the
    // member's code goes to the top-up window (`showWindow`, modal) through
    // memberSnArg, and once the window says Ok the panel and memberBalance
    // show the member's balance as the store has it now and
    // "会员充值成功！" is shown. True after a top-up.
    bool runTopUp(const std::function<void()>& showWindow);

    // The staff lists of the header and the staff chosen in them.
    void setStaffLists(const ComboItems& optometrists, const ComboItems& processors,
                       const ComboItems& sellers);
    // Saves the grid's font size for every later run.
    void saveGridFontSize(int size);

    std::string warehouseCode() const;
    std::string salespersonCode() const;
    bool hasLines() const;

    // The footer of the line grid: the count of lines, their quantity and amount.
    struct LineSums {
        int count = 0;
        double qty = 0, amount = 0;
    };
    LineSums lineSums() const;

    // Called after an operation changed what the window shows (once for an
    // operation, however many steps it took).
    std::function<void()> changed;

    // The state the window shows.
    std::string saleNumber;  // gldjh
    ComboItems guides;       // comUser
    int guide = -1;
    ComboItems warehouses;  // comCk
    int warehouse = -1;
    bool warehouseEnabled = true;
    std::string total = "0";            // hjje
    std::string status = "待销售状态";  // pos_Status
    int gridFontSize = 14;
    bool moreGoods = false;  // the last partial search matched more than the pick list shows
    MemberPanel member;
    ComboItems optometrists, processors, sellers;  // comYg, comJg, comXs
    int optometrist = -1, processor = -1, seller = -1;

  private:
    // Tells the window once the outermost operation in progress has finished.
    class Notify {
      public:
        explicit Notify(SaleScreen& s) : s_(s) { ++s_.depth_; }
        ~Notify() {
            if (--s_.depth_ == 0 && s_.changed) s_.changed();
        }

      private:
        SaleScreen& s_;
    };
    bool stockRuleOn() const;
    // The line grid's statement for the sale `number`, without its order.
    std::string gridStatement(const std::string& number) const;
    // Keeps the rows of a goods-and-batch lookup (earliest expiry first) that a
    // new line may take: with the stock rule, batches with stock for one more
    // unit (`unitFactorColumn` base units, else 1) beyond what the sale holds;
    // then the earliest expiry, every batch tied on it.
    void keepTakeableBatches(Query& batches, const char* unitFactorColumn);
    // Rounds the amounts of the working lines matching `condition` when the
    // shop rounds line amounts.
    void roundLineAmounts(const std::string& condition);
    // The total, status and display from the lines in the store.
    void showTotal();

    PosContext& ctx_;
    CustomerDisplay& display_;
    int depth_ = 0;
    // The number this till has checked against the posted documents.
    std::string claimedNumber_;
};

}  // namespace pos
