/*
 * Owns the store backend and every shared and bound query built on it. It opens the store file,
 * runs single statements and nests transactions through a depth counter kept on the module. Only
 * the outermost Transaction begins and ends the backend transaction; inner ones only count. Any
 * scope left without commit marks the whole nest failed, so the outermost commit rolls back and
 * throws instead of saving.
 */
#include "database/dataModule.h"

#include "database/dbError.h"
#include "database/sqliteBackend.h"
#include "platform/diagnostics.h"

namespace pos {

// The SQLite backend is built with the clock, and the rest is left to the constructor taking a
// backend.
TF_DataModule::TF_DataModule(const Clock& clock, std::string dataDir)
    : TF_DataModule(std::make_unique<SqliteBackend>(clock), std::move(dataDir)) {}

// The queries take *backend_, which is already set because backend_ is declared before them in the
// class and members initialise in declaration order, whatever the order of this list.
TF_DataModule::TF_DataModule(std::unique_ptr<StoreBackend> backend, std::string dataDir)
    : backend_(std::move(backend)),
      dataDir_(std::move(dataDir)),
      QueryTmp(*backend_, "QueryTmp"),
      QuerySelect(*backend_, "QuerySelect"),
      QueryTmp2(*backend_, "QueryTmp2"),
      Q_Posxs(*backend_, "Q_Posxs",
              "select a.*,b.g_name,b.gg_name,b.dw_name,b.g_sccs,b.color_name from jxc_lsxssp "
              "a,jxc_goods b where a.g_sn=b.g_sn order by a.id"),
      Q_PosGoods(*backend_, "Q_PosGoods",
                 "select distinct a.*,c.t_yxq,c.t_ph,c.t_scrq,c.t_sl from jxc_goods a,jxc_kcsp "
                 "b,jxc_tkc c where a.g_sn=b.g_sn and a.g_sn=c.g_sn"),
      Q_PosJg(*backend_, "Q_PosJg"),
      Q_PosJg2(*backend_, "Q_PosJg2",
               "select a.*,b.g_name,a.pos_dj*a.pos_dzl as dhdj from jxc_posxssp a,jxc_goods b "
               "where a.g_sn=b.g_sn"),
      Q_PosDyxp(*backend_, "Q_PosDyxp",
                "select a.*,b.hy_name,b.hy_bh from jxc_posxsd a left outer join jxc_hyxx b on "
                "a.hy_sn=b.hy_sn"),
      Q_PosDyxp2(*backend_, "Q_PosDyxp2",
                 "select a.*,b.g_name,a.pos_dj*a.pos_dzl as dhdj from jxc_posxssp a,jxc_goods b "
                 "where a.g_sn=b.g_sn"),
      Q_Posth(*backend_, "Q_Posth",
              "select a.*,b.g_name from jxc_posthsp a,jxc_goods b where a.g_sn=b.g_sn"),
      Q_Poslsz(*backend_, "Q_Poslsz",
               "select a.*,b.u_name from jxc_posxsd a,jxc_user b where a.u_sn=b.u_sn"),
      Q_Poslsz2(*backend_, "Q_Poslsz2",
                "select a.*,b.g_name,b.dw_name,b.gg_name,b.color_name,c.hy_bh,c.hy_name,d.pos_xsrq "
                "from jxc_posxssp a,jxc_goods b,jxc_hyxx c,jxc_posxsd d where a.g_sn=b.g_sn and "
                "a.gl_djh=d.gl_djh and d.hy_sn=c.hy_sn "),
      Q_PosxsSyy(*backend_, "Q_PosxsSyy",
                 "select a.g_sn,sum(a.pos_sl) as sl,sum(pos_zje) as zje,max(c.g_name) as gname "
                 "from jxc_posxssp a,jxc_posxsd b,jxc_goods c where a.gl_djh=b.gl_djh and "
                 "a.g_sn=c.g_sn group by a.g_sn"),
      Q_Jbgl(*backend_, "Q_Jbgl", "select * from jxc_jbgl order by id "),
      Q_Dhzp(*backend_, "Q_Dhzp",
             "select a.*,b.g_name from jxc_dhzp a,jxc_goods b where a.g_sn=b.g_sn"),
      Q_GoodsCX(*backend_, "Q_GoodsCX",
                "select a.g_sn,a.g_name,a.g_jm,a.g_sccs,a.g_bz,a.dw_name,a.color_name,a.gg_name,"
                "b.gc_name from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.g_jy=0 "
                "order by a.id"),
      Q_GoodsPrin(*backend_, "Q_GoodsPrin", "select * from jxc_blfysp") {}

TF_DataModule::~TF_DataModule() = default;

void TF_DataModule::connectDatabase(const std::string& file) {
    std::string dir = dataDir_;
    // A folder without a trailing slash gets one, so "data" and "jxc.db" give "data/jxc.db"; an
    // empty folder leaves the file name as it is.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    openPath(dir + file);
}

void TF_DataModule::openPath(const std::string& path) {
    // The three shared queries are closed before the connection they read from goes away; the
    // bound queries are not touched here.
    for (Query* q : {&QueryTmp, &QuerySelect, &QueryTmp2}) q->close();
    backend_->close();
    backend_->open(path);
    // path_ changes only after open returned, so a failed open leaves the old path while the
    // backend stays closed.
    path_ = path;
}

void TF_DataModule::setSql(Query& q, const std::string& statement) { q.setSqlText(statement); }

std::string TF_DataModule::getSqlValue(const std::string& statement) {
    // Reads through the backend's firstValue, returning its first value as text.
    return backend_->firstValue(statement).asText();
}

long long TF_DataModule::execSql(const std::string& statement) {
    return backend_->execute(statement);
}

void TF_DataModule::openSelect(const std::string& statement) { openSql(QuerySelect, statement); }

void TF_DataModule::openSql(Query& q, const std::string& statement) {
    setSql(q, statement);
    q.open();
}

TF_DataModule::Transaction::Transaction(TF_DataModule& dm, Commit commit) : dm_(dm) {
    // Only the outermost scope starts a backend transaction, so its Commit kind decides for the
    // whole nest and the kind of an inner scope is ignored.
    if (dm_.txDepth_ == 0) {
        if (commit == Commit::Working)
            dm_.backend_->beginWorking();
        else
            dm_.backend_->begin();
        // A new outermost transaction starts clean of any failure left by an earlier nest.
        dm_.txFailed_ = false;
    }
    ++dm_.txDepth_;
}

void TF_DataModule::Transaction::commit() {
    // A second commit on the same scope does nothing, and the destructor then skips it as well.
    if (done_) return;
    done_ = true;
    // An inner commit only lowers the depth; the outermost one does the work.
    if (--dm_.txDepth_ > 0) return;
    // An inner scope left without commit set txFailed_, so the nest rolls back and throws even
    // though this outermost scope committed. For example, if an inner posting threw and was
    // caught, the outer commit still saves nothing.
    if (dm_.txFailed_) {
        dm_.backend_->rollback();
        throw DbError("the posting was abandoned and nothing of it was saved");
    }
    // If the backend commit throws, the transaction is rolled back before the error is passed on,
    // so none of the work remains half open.
    try {
        dm_.backend_->commit();
    } catch (...) {
        dm_.backend_->rollback();
        throw;
    }
}

// Example: an outer and an inner scope, with the inner one left by an exception. The inner
// destructor sets txFailed_ and lowers the depth from 2 to 1. The outer destructor lowers it to 0
// and rolls back.
TF_DataModule::Transaction::~Transaction() {
    if (done_) return;
    // Left without commit: an error is on its way up. Nothing of the work stays.
    dm_.txFailed_ = true;
    // Only the last scope to leave rolls back; scopes further out will see txFailed_ on their
    // commit.
    if (--dm_.txDepth_ == 0) {
        try {
            dm_.backend_->rollback();
        } catch (const std::exception& e) {
            // Not thrown over the error on its way up, which is the one to report.
            logIgnored("rolling back a posting", e.what());
        }
    }
}

}  // namespace pos
