/*
 * Covers the named single-instance lock, the compatibility flag kept in a RegistryStore, and month
 * arithmetic on LocalDateTime.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/clock.h"
#include "platform/registryStore.h"
#include "platform/singleInstance.h"

namespace pos {
namespace {

// Names the folder after the test and the process id, and wipes any leftover from an earlier run
// with the same id.
std::filesystem::path scratch(const char* name) {
    auto d = std::filesystem::temp_directory_path() /
             (std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

TEST(SingleInstance, OnlyOneHolderAtATime) {
    auto dir = scratch("pos-lock");
    // Guards with the same name in the same folder compete for one lock. A different name is
    // independent, and release() lets the next caller take it.
    SingleInstanceGuard first("zoposvemtra", dir.string());
    SingleInstanceGuard second("zoposvemtra", dir.string());
    SingleInstanceGuard other("another", dir.string());
    EXPECT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(other.acquire());
    first.release();
    EXPECT_TRUE(second.acquire());
    std::filesystem::remove_all(dir);
}

TEST(Registry, CompatibilityFlagIsWrittenOnceAndKept) {
    auto dir = scratch("pos-registry");
    RegistryStore store((dir / "sub" / "registry").string());
    writeCompatibilityFlag(store, "/opt/pos/pos-terminal");
    EXPECT_EQ("DisableNXShowUI", store.read(kCompatibilityKey, "/opt/pos/pos-terminal"));
    store.write(kCompatibilityKey, "/opt/pos/pos-terminal", "Custom");
    writeCompatibilityFlag(store, "/opt/pos/pos-terminal");  // an existing value is left alone
    EXPECT_EQ("Custom", store.read(kCompatibilityKey, "/opt/pos/pos-terminal"));
    // A path that was never written reads back as nothing.
    EXPECT_FALSE(store.read(kCompatibilityKey, "/other"));

    // A store under /proc cannot be written, and writing the flag there must still not throw.
    RegistryStore unwritable("/proc/no/such/place/registry");
    EXPECT_NO_THROW(writeCompatibilityFlag(unwritable, "/opt/pos/pos-terminal"));
    std::filesystem::remove_all(dir);
}

// A month on or back keeps the day, or takes the month's last day when it is
// shorter, across the turn of the year and leap years.
TEST(Clock, AddMonthsKeepsTheDayOrTakesTheLastOne) {
    struct Case {
        const char* from;
        int months;
        const char* to;
    } cases[] = {
        {"2026-12-13", 12, "2027-12-13"}, {"2026-12-13", -360, "1996-12-13"},
        {"2026-01-13", -1, "2025-12-13"}, {"2026-03-31", -1, "2026-02-28"},
        {"2024-03-31", -1, "2024-02-29"}, {"2024-02-29", 12, "2025-02-28"},
        {"2026-10-31", 1, "2026-11-30"},  {"2026-12-31", 2, "2027-02-28"},
    };
    for (const Case& c : cases) {
        LocalDateTime t;
        ASSERT_TRUE(parseDateTime(c.from, t));
        // For example, 2026-12-31 plus 2 months lands in February 2027, whose last day 28 replaces
        // 31. Likewise, -360 months is exactly thirty years back.
        EXPECT_EQ(c.to, addMonths(t, c.months).date()) << c.from << " " << c.months;
    }
}

}  // namespace
}  // namespace pos
