#pragma once
// The member attached to the sale in progress, as the member panel of the
// sales screen shows it, and the attaching of a member by its code.
#include <string>

namespace pos {

struct PosContext;

// The member panel of the sales screen (filled by the member selection).
struct MemberPanel {
    std::string number;       // hy_bh: non-empty while a member is attached
    std::string name;         // hy_name
    std::string level;        // hl_name
    std::string discount;     // hl_zk: the member level's rate
    std::string points;       // hy_jf
    std::string balance;      // hy_zhye
    std::string mobile;       // hy_mobile
    std::string eyeTest[10];  // sphere, cylinder, axis, corrected vision (left, right), pd, add
    void clear() { *this = MemberPanel{}; }
};

// Attaches the member with internal code `code` (hy_sn) to `panel` as the
// member selection does, and sets memberBalance; no member when the code is
// empty or no longer names a member.
void attachMember(PosContext& ctx, MemberPanel& panel, const std::string& code);

}  // namespace pos
