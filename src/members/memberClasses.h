#pragma once
// The member's class by accumulated points, and the spend not yet turned into
// points, as the member account posting, registration and top-up keep them.
#include <string>

namespace pos {

struct PosContext;

// The class (hl_sn) the member `memberSn` belongs to once `points` are added to
// the accumulated points (hy_zjf, as a whole number): the band of jxc_hyfl that
// holds the new total when the member's class follows the points (hy_sj),
// otherwise the class the member has. Empty only when the member is unknown.
std::string getClassAfterPoints(PosContext& ctx, const std::string& memberSn, double points);

// Stores in hy_ye the part of the member's total spend that has not earned a
// point yet (whole yuan modulo the money per point), when the remainder is
// carried and points are on; otherwise leaves it.
void updateMemberRemainder(PosContext& ctx, const std::string& memberSn);

}  // namespace pos
