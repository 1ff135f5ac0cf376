#pragma once
// What a posted document books besides its goods: a cash journal row, a
// customer account row and, when the shop keeps one, an invoice register row,
// each followed by the recomputation of its running balances. A sale and a
// return book the same rows, each with its own kind and signs.
#include <optional>
#include <string>

namespace pos {

struct PosContext;

// A document's header as the bookings read it: the header row with the names
// of its salesperson, customer and warehouse. Amounts are number text.
struct BookedDocument {
    std::string number;
    std::string date;  // the document date, "yyyy-mm-dd" (a sale's may carry its time)
    std::string due, paid, invoiced, invoiceNo;
    std::string customer, customerName;
    std::string salesperson, salespersonName;
    std::string warehouse, warehouseName;
    std::string account;  // the money account (现金 …)
    std::string note;
    std::string settlement;  // "0": settled later
};

// What kind of document books: the cash journal's kind, the account's code and text.
struct BookingKind {
    const char* cashKind;
    const char* code;
    const char* text;
};
inline constexpr BookingKind kSaleBooking{"商品销售", "XS", "商品销售单"};
inline constexpr BookingKind kReturnBooking{"顾客退货", "XT", "顾客退货单"};

// Header `number` of `table`, whose columns carry `prefix` ("ls_" for
// ls_yfje, ls_xsrq …); nothing when the header, its salesperson, customer or
// warehouse row is missing.
std::optional<BookedDocument> readBookedDocument(PosContext& ctx, const std::string& table,
                                                 const std::string& prefix,
                                                 const std::string& number);

// The cash journal row of the amount paid (a bound insert), then the money
// account's balances from the document date on.
void bookCashJournal(PosContext& ctx, const BookedDocument& doc, const BookingKind& kind);

// The customer account row of the amount due `due` with the provisional
// balance `balance`, then the customer's balances from the document date on.
void bookCustomerAccount(PosContext& ctx, const BookedDocument& doc, const BookingKind& kind,
                         const std::string& due, double balance);

// The invoice register row of the amount due `due` (the balance grows by due
// less invoiced unless the document settles later), then the customer's
// invoice balances from the document date on.
void bookInvoiceRegister(PosContext& ctx, const BookedDocument& doc, const BookingKind& kind,
                         const std::string& due);

}  // namespace pos
