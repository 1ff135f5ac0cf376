/*
 * Each golden case is one folder under the golden directory holding the formatted input, the
 * laid-out text and, only for ESC/POS cases, the printer bytes.
 */
#pragma once
// Compares a rendered document with its golden case (support/reportGolden.h),
// or rewrites the case when REPORT_GOLDEN_UPDATE=1.
#include <gtest/gtest.h>

#include <string>

#include "common/reportEscPos.h"
#include "support/reportGolden.h"

namespace pos::test {

inline void expectGoldenCase(const std::string& folder, const ReportCase& input,
                             const ReportLayout& layout) {
    const std::filesystem::path dir = kReportGoldenDir / folder;
    // In update mode nothing is compared, so the test passes whatever the layout now renders.
    if (updatingGoldens()) {
        writeGolden(dir / "input.txt", formatCase(input));
        writeGolden(dir / "expected.txt", layoutText(layout));
        if (input.escpos) writeGolden(dir / "expected.escpos", escPosBytes(layout));
        return;
    }
    // The input is compared too, so a folder recorded for a different case fails here.
    EXPECT_EQ(readGolden(dir / "input.txt"), formatCase(input)) << folder;
    EXPECT_EQ(readGolden(dir / "expected.txt"), layoutText(layout)) << folder;
    if (input.escpos) {
        EXPECT_EQ(readGolden(dir / "expected.escpos"), escPosBytes(layout)) << folder;
    }
}

}  // namespace pos::test
