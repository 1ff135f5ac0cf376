#pragma once
// A second till on the same store file, with an operator of its own and a
// sales screen of its own.
#include <string>

#include "support/saleOnScreen.h"
#include "support/testStore.h"

namespace pos::test {

struct Till {
    Till(TestStore& store, const std::string& operatorName)
        : db(store.clock, ""), ctx{db, session, params, store.clock, messages} {
        db.openPath(store.path());
        session.operatorName = operatorName;
        session.roleCode = "100001";
        loadSystemParameters(ctx, {});
    }
    ~Till() { db.backend().close(); }
    SessionState session;
    SystemParameters params;
    ScriptedMessages messages;
    TF_DataModule db;
    PosContext ctx;
    NoCustomerDisplay display;
    NoRegistration prompt;
    SaleScreen screen{ctx, display};
};

}  // namespace pos::test
