// The timing-results window: the two cache counts, then the report's lines;
// no window without a report.

#include "DialogTestSupport.h"
#include "frmShowFineTimerResults.h"

#include <QPlainTextEdit>

namespace {

using FineTimerResultsTest = TDialogTest;

TEST_F(FineTimerResultsTest, TheWindowListsTheCacheCountsAndThenTheReport)
{
    const QStringList report = {QStringLiteral("Compile  12 ms"), QStringLiteral("  Build  7 ms")};
    QString shown;
    Runner.Then(QStringLiteral("TFormShowFineTimerResults"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("FineTimer Results"));
        // Resizable.
        EXPECT_LT(d.minimumWidth(), d.maximumWidth());
        shown = Child<QPlainTextEdit>(d, "memResults")->toPlainText();
    }, TModalEnd::Esc);
    ShowFormShowFineTimerResults(&report, 17, 4);
    EXPECT_EQ(shown.split(u'\n'), (QStringList{QStringLiteral("CachedItemCount_TextPath = 17"),
                                                QStringLiteral("CachedItemCount_CoreCharPath = 4"),
                                                QStringLiteral("Compile  12 ms"), QStringLiteral("  Build  7 ms")}));
    // No report, no window: the runner would fail on an unexpected one.
    ShowFormShowFineTimerResults(nullptr, 17, 4);
    EXPECT_EQ(Runner.Log.size(), 1);
}

} // namespace
