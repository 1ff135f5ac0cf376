#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "database/sqliteBackend.h"
#include "database/storeFiles.h"
#include "support/testStore.h"

namespace pos::test {
namespace {

// A file system layer over the machine's own that counts what reaches the disk:
// the syncs of the log and of the store file, and the writes into the store file.
struct DiskCounts {
    int logSyncs = 0;
    int storeSyncs = 0;
    int storeWrites = 0;
};

DiskCounts counts;
sqlite3_vfs* realVfs = nullptr;

struct CountedFile {
    sqlite3_file base;
    bool log;
    bool store;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

CountedFile* counted(sqlite3_file* f) { return reinterpret_cast<CountedFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return counted(f)->real(); }

int cClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int cRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xRead(real(f), b, n, o);
}
int cWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    if (counted(f)->store) ++counts.storeWrites;
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int cTruncate(sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); }
int cSync(sqlite3_file* f, int flags) {
    if (counted(f)->log) ++counts.logSyncs;
    if (counted(f)->store) ++counts.storeSyncs;
    return real(f)->pMethods->xSync(real(f), flags);
}
int cFileSize(sqlite3_file* f, sqlite3_int64* s) {
    return real(f)->pMethods->xFileSize(real(f), s);
}
int cLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int cUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int cCheckLock(sqlite3_file* f, int* r) {
    return real(f)->pMethods->xCheckReservedLock(real(f), r);
}
int cControl(sqlite3_file* f, int op, void* a) {
    return real(f)->pMethods->xFileControl(real(f), op, a);
}
int cSector(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int cDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int cShmMap(sqlite3_file* f, int i, int sz, int w, void volatile** p) {
    return real(f)->pMethods->xShmMap(real(f), i, sz, w, p);
}
int cShmLock(sqlite3_file* f, int o, int n, int fl) {
    return real(f)->pMethods->xShmLock(real(f), o, n, fl);
}
void cShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int cShmUnmap(sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); }
int cFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    return real(f)->pMethods->xFetch(real(f), o, n, p);
}
int cUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), o, p);
}

const sqlite3_io_methods countedMethods = {3,           cClose,    cRead,   cWrite,  cTruncate,
                                           cSync,       cFileSize, cLock,   cUnlock, cCheckLock,
                                           cControl,    cSector,   cDevice, cShmMap, cShmLock,
                                           cShmBarrier, cShmUnmap, cFetch,  cUnfetch};

int cOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    CountedFile* c = counted(f);
    c->base.pMethods = nullptr;
    c->log = (flags & SQLITE_OPEN_WAL) != 0;
    c->store = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    int rc = realVfs->xOpen(realVfs, name, c->real(), flags, outFlags);
    if (c->real()->pMethods) c->base.pMethods = &countedMethods;
    return rc;
}

// Installed as the default for the life of a test; the store is opened again
// through it.
class CountedDisk {
  public:
    CountedDisk() {
        realVfs = sqlite3_vfs_find(nullptr);
        vfs_ = *realVfs;
        vfs_.zName = "counted";
        vfs_.szOsFile = static_cast<int>(sizeof(CountedFile)) + realVfs->szOsFile;
        vfs_.xOpen = cOpen;
        vfs_.pNext = nullptr;
        sqlite3_vfs_register(&vfs_, 1);
        counts = {};
    }
    ~CountedDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(realVfs, 1);
    }

  private:
    sqlite3_vfs vfs_{};
};

class StoreDurabilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store.db.execSql("create table t_w (id integer primary key, txt text)");
        store.db.openPath(store.path());  // now through the counting layer
    }
    void TearDown() override { store.db.backend().close(); }

    void writeLine() {
        store.db.execSql("insert into t_w (txt) values ('" + std::string(200, 'x') + "')");
    }

    TestStore store{false};
    CountedDisk disk;
};

TEST_F(StoreDurabilityTest, OnlyAPostingCommitWaitsForTheDisk) {
    // A working line, alone or in a working transaction: in the log, not synced.
    // (The first write to a fresh log syncs the log's header, once.)
    writeLine();
    counts = {};
    writeLine();
    {
        TF_DataModule::Transaction tx(store.db, TF_DataModule::Transaction::Commit::Working);
        writeLine();
        tx.commit();
    }
    EXPECT_EQ(0, counts.logSyncs);

    // A posting's commit is on the disk when it returns, and takes the earlier
    // working lines with it.
    {
        TF_DataModule::Transaction tx(store.db);
        writeLine();
        tx.commit();
    }
    EXPECT_GE(counts.logSyncs, 1);

    // The connection is back to writing working lines without a sync, also after
    // a posting that was abandoned.
    try {
        TF_DataModule::Transaction tx(store.db);
        writeLine();
        throw std::runtime_error("abandoned");
    } catch (const std::runtime_error&) {
    }
    counts = {};
    writeLine();
    EXPECT_EQ(0, counts.logSyncs);
    EXPECT_EQ("5", store.value("select count(*) from t_w"));
}

TEST_F(StoreDurabilityTest, TheLogStaysBoundedAndNoPostingFoldsIt) {
    auto& backend = static_cast<SqliteBackend&>(store.db.backend());
    const int limit = 40;
    backend.setWalLimit(limit);
    const auto log = std::filesystem::path(store.path() + "-wal");
    // A frame is a page and its header; a commit adds a few pages past the limit.
    const auto pageSize = std::stoll(store.value("pragma page_size"));
    const auto bound = static_cast<std::uintmax_t>((limit + 8) * (pageSize + 24) + 32);
    for (int i = 0; i < 400; ++i) writeLine();
    EXPECT_LE(std::filesystem::file_size(log), bound);
    EXPECT_GT(counts.storeWrites, 0);  // folded into the store along the way

    // Past the limit, a posting's commit still leaves the store file alone.
    backend.setWalLimit(1'000'000);
    for (int i = 0; i < 60; ++i) writeLine();
    backend.setWalLimit(limit);
    counts = {};
    {
        TF_DataModule::Transaction tx(store.db);
        writeLine();
        tx.commit();
    }
    EXPECT_EQ(0, counts.storeWrites);

    // The idle checkpoint folds it; so does the next working line past the limit.
    backend.checkpoint();
    EXPECT_GT(counts.storeWrites, 0);
    EXPECT_EQ("461", store.value("select count(*) from t_w"));
}

TEST(StoreFiles, NewStoresCarryPlannerStatistics) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("stats-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    FixedClock clock{testNow()};
    createEmptyStore((dir / "empty.db").string());
    createDemoStore((dir / "demo.db").string(), clock);
    for (const char* name : {"empty.db", "demo.db"}) {
        TF_DataModule db(clock, dir.string());
        db.connectDatabase(name);
        EXPECT_EQ("1", db.getSqlValue("select count(*) from sqlite_master where "
                                      "name='sqlite_stat1'"))
            << name;
    }
    TF_DataModule demo(clock, dir.string());
    demo.connectDatabase("demo.db");
    EXPECT_NE("0", demo.getSqlValue("select count(*) from sqlite_stat1 where tbl='jxc_goods'"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pos::test
