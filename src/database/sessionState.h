#pragma once
// What the run knows of its operator, the current sale and the values the
// windows hand to each other. Texts are empty when not set.
#include <string>

namespace pos {

// The administrator role: its operators may authorise and see every warehouse.
inline constexpr const char* kAdministratorRole = "100001";

// Registration and top-up say Ok; the sales screen opening the print
// settings says FromSalesScreen.
enum class DialogResult { None, Ok, FromSalesScreen };

struct SessionState {
    // The operator accepted at login.
    std::string operatorName;    // a_name
    std::string operatorCode;    // a_sn
    std::string roleCode;        // r_sn; "100001" is the administrator role
    bool loginAccepted = false;  // an operator was accepted

    std::string shiftStart;     // "yyyy-mm-dd hh:mm:ss"
    std::string memberBalance;  // non-empty exactly while a member is attached to the sale

    // Buyer registration of restricted or prescription goods in the current sale.
    std::string buyerName;
    std::string buyerIdCard;
    std::string prescriptionNo;
    std::string buyerAddress;
    std::string buyerMobile;
    std::string pharmacistName;

    // Values the windows hand to each other.
    bool payKeyBusy = false;     // while the payment key is handled
    bool settleToken = false;    // from opening the payment window to its first save
    std::string supervisorName;  // the authorising supervisor; empty when refused
    std::string supervisorRole;
    // What a window hands back to the one that opened it.
    DialogResult dialogResult = DialogResult::None;
    bool handoverDone = false;  // after a completed shift handover
    std::string memberSnArg;    // hy_sn handed to the top-up window

    void clearBuyerRegistration() {
        buyerName.clear();
        buyerIdCard.clear();
        prescriptionNo.clear();
        buyerAddress.clear();
        buyerMobile.clear();
        pharmacistName.clear();
    }
};

}  // namespace pos
