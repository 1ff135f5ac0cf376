#pragma once
// The order of the checkout's steps, so that a window runs each sequence with
// one call: the pay key of the sales screen and the save of the payment window.
#include <functional>
#include <optional>
#include <string>

#include "checkout/payment.h"
#include "checkout/salePosting.h"
#include "sales/saleScreen.h"

namespace pos {

struct PosContext;

// The pay key: the total from the lines in the store (the screen may show an
// unrounded one after a quantity edit), the checks of the whole sale, the
// drawer when the shop opens it on payment, then the payment window
// (`settle`, true when it posted the sale). A posted sale is in the books, so
// the screen moves on to a new sale whatever followed: returns how that one
// started, nothing when the sale was not posted.
std::optional<ResetOutcome> paySale(PosContext& ctx, SaleScreen& sale,
                                    const std::function<bool(const PaymentContext&)>& settle);

// What the payment window does at the steps of its save.
struct SaveSteps {
    // Returns the number the sale is in the books under.
    std::function<std::string(PosContext&, const SaleToPost&)> posting = postSale;
    std::function<void()> postingStarts;  // the window disables its save
    std::function<void()> posted;         // the window closes
    // The prints the cashier asked for, by the posted number; empty when not wanted.
    std::function<void(const std::string& number)> receipt;
    std::function<void(const std::string& number)> opticalSlip;
};

enum class SaveOutcome { Refused, Failed, Posted };

// The payment window's save: the settlement's checks, the posting under the
// settle token (cleared while it runs, so a second save or Esc does nothing),
// then the prints. A failed posting wrote nothing: its error is shown, the
// token set again and the member's balance taken as the posting found it, so
// the cashier can pay again. A print's error is shown and the sale still
// counts as paid. A store that cannot be used at all goes up to the
// application's handler.
SaveOutcome savePayment(PosContext& ctx, Payment& payment, const PaymentContext& sale,
                        const CustomerEntry& customer, const std::string& note,
                        const SaveSteps& steps);

}  // namespace pos
