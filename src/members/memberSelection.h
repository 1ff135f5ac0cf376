#pragma once
// The member attached to the sale in progress, as the member panel of the
// sales screen shows it: the member selection (the member dialog's confirm,
// with the re-pricing of the sale's working lines) and the attaching of a
// member by its code.
#include <string>

#include "document/linePrice.h"

namespace pos {

struct PosContext;

// The member panel of the sales screen (filled by the member selection).
struct MemberPanel {
    std::string number;       // hy_bh: non-empty while a member is attached
    std::string name;         // hy_name
    std::string level;        // hl_name
    std::string discount;     // the member level's rate as the pricing uses it (hl_zk)
    std::string points;       // hy_jf
    std::string balance;      // hy_zhye
    std::string mobile;       // hy_mobile
    std::string eyeTest[10];  // sphere, cylinder, axis, corrected vision (left, right), pd, add
    void clear() { *this = MemberPanel{}; }
};

// The buyer a line is priced for: the member on the panel, or a walk-in customer.
Buyer buyerOf(const MemberPanel& panel);

enum class MemberChoice {
    Attached,  // the member is on the panel, the lines carry the member's prices
    Removed,   // the card field was empty: no member, walk-in prices
    NotFound,  // no enabled card with that text and password; nothing changed
    Expired,   // the card's expiry date has passed; nothing changed
};

// The member dialog's confirm for the working lines of sale `saleNumber` of
// `operatorName`. `cardText` is a card number, telephone, mobile, letter code
// or name; among the enabled members it names whose password is exactly
// `password`, the first registered wins. The member goes on `panel` with the
// prescription of the member's latest sale, memberBalance is set and the
// lines are re-priced: on a member day every line at the member-day rate,
// otherwise line by line (per-level goods discount, else the level's rate,
// else the goods' own rate; an offer price where no per-level discount
// applies). An empty `cardText` removes the member and re-prices for a walk-in
// customer. A refusal shows its message and leaves panel, memberBalance and
// lines as they were.
MemberChoice selectMember(PosContext& ctx, MemberPanel& panel, const std::string& cardText,
                          const std::string& password, const std::string& saleNumber,
                          const std::string& operatorName);

// The one way a typed member text is looked up, at the till and in the gift
// redemption alike. The text is trimmed and guarded as the member
// registration stores it (so a card "VIP-0008" is found as registered);
// among the enabled members it names, the first registered wins.
enum class MemberMatch {
    CardOrPhone,  // card number, telephone or mobile
    AnyName,      // those, the letter code or the name
};
std::string memberLookupKey(const std::string& typed);
// The id (jxc_hyxx.id) of the member `key` (from memberLookupKey) names,
// whose password is exactly `*password` when one is given; empty when none
// or when the key is empty.
std::string findMemberId(PosContext& ctx, const std::string& key, MemberMatch match,
                         const std::string* password = nullptr);
// A select of jxc_hyxx (a.) with its level's hl_zk and hl_name (b.) under
// `condition`; a member whose level row is missing is found, without a level.
std::string memberWithLevel(const std::string& condition);

// Attaches the member with internal code `code` (hy_sn) to `panel` as the
// member selection does, and sets memberBalance; no member when the code is
// empty or no longer names a member.
void attachMember(PosContext& ctx, MemberPanel& panel, const std::string& code);

}  // namespace pos
