// The main window's auto-save copies, usage minutes and save reminders,
// driven tick by tick through the general timer's slot.

#include "FakeClock.h"
#include "MainWindowTestSupport.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Basic.UsageInfo.h"
#include "RecordingMelodyDriver.h"
#include "Nvx4.ShellServices.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

class TAutoSaveTest : public TMainWindowTest {
protected:
    // The copies in the auto-save folder once the worker is done, by name.
    QStringList Copies()
    {
        Form->AutoSave_WaitForDone();
        return QDir(PathOf("autosave")).entryList({QStringLiteral("*.~nvxabc")}, QDir::Files, QDir::Name);
    }
    // An empty copy file with its last write AMinutes after a fixed time.
    void WriteOldCopy(const QString& AName, int AMinutes)
    {
        QDir().mkpath(PathOf("autosave"));
        QFile f(PathOf("autosave/" + AName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush(); // a later flush would stamp the time anew
        const QDateTime when = QDateTime(QDate(2020, 1, 1), QTime(0, 0)).addSecs(60LL * AMinutes);
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // The copy AName holds the document's text as a document file holds it.
    bool CopyHoldsText(const QString& AName)
    {
        Form->AutoSave_WaitForDone();
        return ReadBytes(PathOf("autosave/" + AName)) == ABCDocument_TextToFileBytes(Doc().GetLinesText());
    }

    TRecordingMelodyDriver Melody; // playing while a test sets bPlayOn
};

TEST_F(TAutoSaveTest, PeriodicCopiesComeEvery198TicksOnlyForAChangedTextAndNotWhilePlaying)
{
    // The load's copy starts the count again at 1: the attempts come at
    // ticks 198, 396 and 594, or 199 ticks after one skipped for playing.
    struct TRow {
        const char* Name;
        std::set<int> EditBeforeTicks;
        std::set<int> PlayingAtTicks;
        std::vector<int> CopyTicks;
    };
    const TRow rows[] = {
        {"edited once", {1}, {}, {198}},
        {"edited before each attempt", {1, 199, 397}, {}, {198, 396, 594}},
        {"playing at the first attempt", {1}, {198}, {397}},
        {"never edited", {}, {}, {}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        Form.reset();
        QDir(PathOf("autosave")).removeRecursively();
        StartOnDocument("1 2 |");
        ASSERT_EQ(Copies(), QStringList{QStringLiteral("a.01.~nvxabc")});
        std::vector<int> copyTicks;
        qsizetype count = 1;
        for (int tick = 1; tick <= 597; ++tick) {
            if (row.EditBeforeTicks.count(tick))
                AppendText(QStringLiteral(" %1").arg(tick % 7 + 1));
            Melody.bPlayOn = row.PlayingAtTicks.count(tick) > 0;
            Form->tmrGeneralTimer();
            const qsizetype now = Copies().size();
            if (now != count)
                copyTicks.push_back(tick);
            count = now;
        }
        EXPECT_EQ(copyTicks, row.CopyTicks);
    }
    // The newest copy holds the text as it was at its tick.
    EXPECT_TRUE(CopyHoldsText(QStringLiteral("a.01.~nvxabc")));
}

TEST_F(TAutoSaveTest, ACopyIsNamedAfterTheFileOrTheSongTitleMadeSafe)
{
    Start();
    struct TRow {
        const char* Title;
        const char16_t* Copy;
    };
    const TRow rows[] = {
        {"春", u"春.01.~nvxabc"},
        {"A/B", u"A_B.01.~nvxabc"},
        {"  ", u"新建文档.01.~nvxabc"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Title);
        QDir(PathOf("autosave")).removeRecursively();
        User.QuerySaveAnswers = {mrNo};
        ASSERT_TRUE(Form->Operation_CreateNewDoc_FromTitleAndABCText_2(
            QString::fromUtf8(row.Title), TrecNvx4KeySignature(), QStringLiteral("1 2 3 |"), 120,
            TrecNvx4Meter()));
        Form->AutoSave();
        EXPECT_EQ(Copies(), QStringList{QString::fromUtf16(row.Copy)});
    }
    // Control characters and the characters no file name holds.
    EXPECT_EQ(FileNameFromSongTitle(QStringLiteral(" a:b*c?\"d<e>f|g\\h\ti ")), QStringLiteral("a_b_c__d_e_f_g_h_i"));
}

TEST_F(TAutoSaveTest, NumbersWrapAfter99AndOnlyThe30NewestCopiesOfAllDocumentsStay)
{
    // 99 copies of a: the next one is number 01 again, holding the new text.
    for (int n = 1; n <= 99; ++n)
        WriteOldCopy(QStringLiteral("a.%1.~nvxabc").arg(n, 2, 10, QLatin1Char('0')), n);
    StartOnDocument("1 2 |");
    EXPECT_TRUE(CopyHoldsText(QStringLiteral("a.01.~nvxabc")));
    EXPECT_EQ(Copies().size(), AutoSaveKeepCount);

    // 11 old copies of "old" and 20 newer of "b": one more copy of b
    // leaves b's 21 and the 9 newest of old.
    Form.reset();
    QDir(PathOf("autosave")).removeRecursively();
    QStringList expected;
    for (int n = 1; n <= 11; ++n) {
        const QString name = QStringLiteral("old.%1.~nvxabc").arg(n, 2, 10, QLatin1Char('0'));
        WriteOldCopy(name, n);
        if (n > 2)
            expected << name;
    }
    for (int n = 1; n <= 21; ++n) {
        const QString name = QStringLiteral("b.%1.~nvxabc").arg(n, 2, 10, QLatin1Char('0'));
        if (n <= 20)
            WriteOldCopy(name, 100 + n);
        expected << name;
    }
    WriteDoc(PathOf("b.nvxabc"), "3 |");
    CommandLine = {PathOf("b.nvxabc")};
    Start();
    expected.sort();
    EXPECT_EQ(Copies(), expected);
}

TEST_F(TAutoSaveTest, UsageMinutesAreCountedOutsidePlayingAndTypedNotesCounted)
{
    Start();
    GetUsageInfo().SetToDefault();
    for (int tick = 1; tick <= 60; ++tick)
        Form->tmrGeneralTimer();
    Form->AutoSave_WaitForDone();
    EXPECT_EQ(GetUsageInfo().Minutes, 1);
    UsageInfo_LoadFromFile();
    EXPECT_EQ(GetUsageInfo().Minutes, 1) << "the minute is in the file";

    Melody.bPlayOn = true;
    for (int tick = 1; tick <= 60; ++tick)
        Form->tmrGeneralTimer();
    EXPECT_EQ(GetUsageInfo().Minutes, 1);

    const int32_t notes = GetUsageInfo().NotesEntered;
    ASSERT_TRUE(Form->GetEditor()->Operation_InsertSymbol_SingleNote(1, 0, 0, sd4th));
    ASSERT_TRUE(Form->GetEditor()->Operation_InsertSymbol_SingleNote(2, 0, 0, sd4th));
    EXPECT_EQ(GetUsageInfo().NotesEntered, notes + 2);
}

TEST_F(TAutoSaveTest, TheSaveReminderComesOnceAfter300UnsavedSecondsWhileTheWindowIsActive)
{
    TFakeClockScope clock;
    StartOnDocument("1 2 |");
    QWidget other;
    struct TRow {
        const char* Name;
        int64_t Seconds;
        bool bActive;
        QStringList Calls;
    };
    const QString hint = QStringLiteral("Hint %1: ").arg(static_cast<int>(ofhtLongTimeNoSave));
    const TRow rows[] = {
        {"300 s", 300, true, {}},
        {"301 s, active", 301, true, {hint}},
        {"301 s, inactive", 301, false, {}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        AppendText(QStringLiteral(" 3"));
        if (row.bActive) {
            Activate(Form.get());
        } else {
            other.show();
            Activate(&other);
        }
        clock.Clock().Advance(row.Seconds * 1000);
        User.Answers = {false};
        Form->tmrGeneralTimer();
        Form->tmrGeneralTimer();
        EXPECT_EQ(User.Calls, row.Calls);
        User.Calls.clear();
        // Saved: the next change starts a new period.
        ASSERT_TRUE(Form->Operation_SaveFile());
        User.Calls.clear();
    }
    // A yes saves the document.
    AppendText(QStringLiteral(" 4"));
    Activate(Form.get());
    clock.Clock().Advance(301 * 1000);
    User.Answers = {true};
    Form->tmrGeneralTimer();
    EXPECT_FALSE(Doc().GetModified());
    EXPECT_EQ(ReadBytes(PathOf("a.nvxabc")), ABCDocument_TextToFileBytes(Doc().GetLinesText()));
}

} // namespace
