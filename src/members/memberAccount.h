#pragma once
#include <string>

#include "database/money.h"

namespace pos {

struct PosContext;

// What a member's account is posted for.
enum class PostingKind { Sale, Return };

// The member's account after a sale or a return whose POS
// header (jxc_posxsd) is already written under `number`: the top-up bonus
// instalments a sale releases, points earned or taken back (by amount, fixed
// points of special goods, birthday or promotion multiple), accumulated
// points and class, total spend, visits, the stored-value card payment of a
// sale, the bonus group's stored-value reward, the POS header's pos_bcjf,
// pos_zjf and pos_jfye, and the spend remainder. Runs inside the caller's
// transaction (or its own when there is none): a failure leaves none of it.
void postMemberAccount(PosContext& ctx, const std::string& number, const std::string& memberSn,
                       PostingKind kind);

// Whether a sale on `saleDay` falls within `days` days of the birthday
// `birthday` (both "yyyy-mm-dd"; 0 days: the birthday itself). The birthday of
// the year before and after counts too, so a window crosses the turn of the
// year; a 29 February birthday falls on 28 February in other years. False for
// a date that cannot be read.
bool birthdayApplies(const std::string& saleDay, const std::string& birthday, int days);

// The member's text message after the sale `number` of `amount` (due less
// the rounding-off) has committed: the purchase template filled with the
// member as the posting left him and the sale's points, when text messages
// are on with a gateway account and the member has a mobile number. Never
// throws: a failure is written to the standard error.
void sendPurchaseNotice(PosContext& ctx, const std::string& number, const std::string& memberSn,
                        Money amount);

}  // namespace pos
