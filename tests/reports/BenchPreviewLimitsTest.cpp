// The report benchmark's preview limits: a preview that never opens misses them (its times, never
// taken, are no fast ones, and no memory was read with it open), one that opens and shows its pages
// meets those that are no times.
#include "bench/ReportPreview.h"
#include "core/Globals.h"
#include "reports/frmReport.h"
#include "tests/fixtures/MessageRecorder.h"
#include "tests/fixtures/SampleData.h"
#include "tests/fixtures/TestDatabase.h"
#include "tests/reports/ListReportWindow.h"
#include "ui/ProgressService.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// The progress display whose 取消 the user pressed at once: the layout stops at its first step.
class CancelledAtOnce final : public ProgressService {
public:
    void start(const QString&, const QString&, int) override {}
    bool setValue(int) override { return false; }
    void finish() override {}
};

} // namespace

TEST(BenchPreviewLimits, APreviewThatNeverOpensMissesThem) {
    TestDatabase base;
    ASSERT_TRUE(SampleData::fillCustomers(base.db(), 300));
    MessageRecorder messages;
    const QScopedValueRollback<clsMDB*> programDb(gMDB, &base.db());
    const std::unique_ptr<frmReport> window =
        listReportWindow(QStringLiteral("select * from customer_info_view order by ciid"));
    window->SelectCond();
    const std::string opened = "preview: it opened with its pages";
    const std::string lastPage = "preview: the jump reached the last page";
    const std::string painted = "preview: every step painted";
    const struct {
        const char* what;
        bool cancelled;
    } cases[] = {{"the layout cancelled: the preview never opens", true}, {"the preview shown", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<ScopedHook<std::unique_ptr<ProgressService>()>> cancel;
        if (c.cancelled)
            cancel.emplace(ProgressService::factory(), [] { return std::make_unique<CancelledAtOnce>(); });
        const bench::PreviewFigures figures = bench::previewOf(*window);
        bench::Limits limits;
        bench::checkPreview(limits, "preview", figures);
        const auto missed = [&](const std::string& label) {
            return std::find(limits.missed().begin(), limits.missed().end(), label) != limits.missed().end();
        };
        EXPECT_EQ(figures.opened, !c.cancelled);
        for (const std::string& label : {opened, lastPage, painted})
            EXPECT_EQ(missed(label), c.cancelled) << label;
        if (c.cancelled) {
            for (const char* label :
                 {"preview: first page", "preview: a page turn", "preview: jump to the last page"})
                EXPECT_TRUE(missed(label)) << label;
            EXPECT_FALSE(figures.openRssMb.measured());
            EXPECT_EQ(limits.finish(), 1);
        } else {
            EXPECT_GT(figures.pages, 1);
            EXPECT_TRUE(figures.openRssMb.measured());
        }
    }
    EXPECT_TRUE(messages.empty()) << messages.texts().join(u'|').toStdString();
}
