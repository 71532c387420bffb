// No test of this program prints on a printer of the machine it runs on: until a test installs
// printers of its own, the print system in use has none, whatever the machine has installed.
#include "tests/reports/TestPrinters.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class WithoutMachinePrinters : public ::testing::Environment {
public:
    void SetUp() override { m_none = std::make_unique<TestPrinters>(); }
    void TearDown() override { m_none.reset(); }

private:
    std::unique_ptr<TestPrinters> m_none;
};

[[maybe_unused]] const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new WithoutMachinePrinters);

} // namespace
