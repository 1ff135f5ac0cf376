#pragma once
// The checks that run while a line is added to the sale (expired batch,
// narcotic-containing goods, prescription goods, the buyer's registration),
// and the two checks of the whole sale before payment.
#include <optional>
#include <string>

#include "document/workingDocument.h"
#include "platform/refusal.h"

namespace pos {

struct PosContext;

// What the checks need of the lookup row being added.
struct LineCheckRow {
    std::string batchNo;           // t_ph
    std::string expiry;            // t_yxq ("yyyy-MM", "yyyy-MM-dd"; "0000-00" none)
    double maxQty = 0;             // g_xzsl; above 0 marks narcotic-containing goods
    std::string prescriptionFlag;  // g_iscf
};

// The registration as typed in the registration window (untrimmed, unguarded).
struct BuyerRegistration {
    std::string name, idCard, prescriptionNo, address, mobile, pharmacist;
};

// Shows the registration window modally and returns what was typed, however
// the window was closed.
class RegistrationPrompt {
  public:
    virtual ~RegistrationPrompt() = default;
    virtual BuyerRegistration ask() = 0;
};

// Runs the expiry, narcotic and prescription checks (asking through
// ctx.messages) and, for restricted goods while no buyer is registered, the
// registration. nullopt: the cashier declined and the line is not added.
// Otherwise the note for the line's t_cfsm ("" when no warning was shown).
std::optional<std::string> runLineChecks(PosContext& ctx, const LineCheckRow& row,
                                         RegistrationPrompt& prompt);

// Refuses payment when a goods of this till's sale exceeds its per-sale limit.
Check checkMaxQty(PosContext& ctx, const std::string& saleNumber);

// Refuses when this till's sale takes more from a batch than it holds. With
// negative stock allowed (cs_kc) the message is a question instead.
Check checkBatchStock(PosContext& ctx, const std::string& saleNumber, const std::string& warehouse,
                      const DocumentKind& kind);

// The pharmacist review of the registration window: refused (the window stays
// open) unless the pharmacist's name and password are right.
Check checkPharmacist(PosContext& ctx, const std::string& name, const std::string& password);

}  // namespace pos
