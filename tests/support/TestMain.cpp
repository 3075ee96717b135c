// Every test runs in a fresh runtime, so no test can depend on another.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {
class FreshRuntime : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { _rt = std::make_unique<engine::Runtime>(); }
    void OnTestEnd(const testing::TestInfo&) override { _rt.reset(); }
    std::unique_ptr<engine::Runtime> _rt;
};
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshRuntime);
    return RUN_ALL_TESTS();
}
