#pragma once

#include <string>

#include "run/StartCommand.h"
#include "support/TempDir.h"
#include "support/TestHost.h"

namespace padmill::test {

// Runs on a real file system.
class OutputRunTest : public test::TempDirTest {
protected:
    // Accepts the request the way the Start command does, so the names are in the record.
    OutputRequest Accept(const std::string& name, int32_t count, const std::string& sizeText, SizeUnit unit) {
        const StartDecision decision = CheckStartInput(
            info, {dir.File(name), std::to_string(count), sizeText, unit, ContentMode::kText});
        EXPECT_EQ(decision.refusal, std::nullopt);
        EXPECT_TRUE(decision.request.has_value());
        return decision.request.value_or(OutputRequest{});
    }

    VelloxCommonInfo info;
    TestHost host{info};
};

}  // namespace padmill::test
