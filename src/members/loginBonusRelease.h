#pragma once

namespace pos {

struct PosContext;

// The login-time release of deferred top-up bonuses (jxc_hyxf): from the 10th
// of a month on, each monthly schedule (mode 1) releases in one row the
// months that have passed since its last release, as far as its remaining
// bonus covers whole months; each daily schedule (mode 3) likewise every day.
// Monthly and daily reductions (modes 2 and 4) shrink what is left without
// crediting it. The release rows of one run share one "XF" number of today,
// and their amounts are credited to the members' stored value. The whole
// release is one transaction, so two tills logging in together never release
// an instalment twice; it never stops the login: a failure leaves nothing of
// the release and is written to the standard error.
void releaseMemberBonus(PosContext& ctx);

}  // namespace pos
