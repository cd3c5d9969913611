/*
 * Checks the usage record: its day numbers, its score and level, its 16-byte file, and the marker
 * file that exists while the program runs. Tests work on the one global record through a
 * reference, so they save it first and put it back afterwards. File tests run in a temporary
 * program folder, writing either through the save functions or as raw bytes, then loading and
 * comparing. Saving from another thread goes through a copied snapshot and a file name, both taken
 * beforehand.
 */
#include "Nvx4.Basic.UsageInfo.h"

#include "TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <thread>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray ReadAll(const QString& AFileName)
{
    QFile f(AFileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A temporary program folder, and the global record as it was afterwards.
class UsageInfoFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FFolder.IsValid()); }
    // Runs before the members are destroyed, so the global record is restored while the temporary
    // folder still exists.
    void TearDown() override { GetUsageInfo() = FSaved; }

    TTempProgramFolder FFolder;
    TrecNvx4UsageInfo FSaved = GetUsageInfo();
};

TEST(UsageInfoTest, DaysCountFromTheEndOf1899)
{
    EXPECT_DOUBLE_EQ(DateTime_ToDays(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    // 30 December is day 0, so 1 January is day 2, and noon adds a half.
    EXPECT_DOUBLE_EQ(DateTime_ToDays(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    const QDateTime t(QDate(2024, 6, 1), QTime(8, 30, 15));
    EXPECT_EQ(DateTime_FromDays(DateTime_ToDays(t)), t);
}

TEST(UsageInfoTest, ScoreCountsUseAndIdleDays)
{
    const QDateTime now(QDate(2024, 6, 11), QTime(9, 0));
    // Score is minutes plus notes, less one point for every 20 idle minutes: 13,800 / 20 = 690.
    // The levels checked here fit 500 points each, so 470 is still level 0.
    TrecNvx4UsageInfo info;
    info.FirstStart = DateTime_ToDays(now.addDays(-10));
    info.Minutes = 600;
    info.NotesEntered = 560;
    // idle = 14,400 - 600 = 13,800 minutes; 600 + 560 - 690.
    EXPECT_EQ(info.GetScore(now), 470);
    EXPECT_EQ(info.GetLevel(now), 0);
    // Whole days only: nine and a half days are nine.
    info.FirstStart = DateTime_ToDays(now.addSecs(-(9 * 24 + 12) * 3600));
    // Nine days are 12,960 minutes; less the 600 used, 12,360 are idle, which costs 618 points.
    EXPECT_EQ(info.GetScore(now), 600 + 560 - 618);
    // A first start in the future idles nothing; levels truncate towards zero.
    info.FirstStart = DateTime_ToDays(now.addDays(3));
    info.Minutes = 1000;
    info.NotesEntered = 0;
    EXPECT_EQ(info.GetLevel(now), 2);
    info.FirstStart = DateTime_ToDays(now.addDays(-100));
    info.Minutes = 0;
    // 100 days hold 144,000 idle minutes, which cost 7,200 points. Divided by 500 that is -14.4,
    // cut to -14.
    EXPECT_EQ(info.GetScore(now), -7200);
    EXPECT_EQ(info.GetLevel(now), -14);

    TrecNvx4UsageInfo& global = GetUsageInfo();
    const TrecNvx4UsageInfo saved = global;
    global.FirstStart = DateTime_ToDays(QDateTime::currentDateTime().addDays(-10));
    global.Minutes = 600;
    global.NotesEntered = 560;
    EXPECT_EQ(UsageInfo_GetLevelText(), "LV0");
    global.NotesEntered = 1500;
    // The score is now 600 + 1500 - 690 = 1410, which is level 2.
    EXPECT_EQ(UsageInfo_GetLevelText(), "LV2");
    global = saved;
}

TEST_F(UsageInfoFileTest, RecordReadsBackAndOddFilesAreIgnored)
{
    TrecNvx4UsageInfo& info = GetUsageInfo();
    info.FirstStart = 45000.25;
    info.Minutes = 123;
    info.NotesEntered = 4567;
    UsageInfo_IncMinutes();
    UsageInfo_IncNotesEntered();
    ASSERT_TRUE(UsageInfo_SaveToFile());
    const QByteArray bytes = ReadAll(FFolder.FilePath(UsageInfoFileName));
    ASSERT_EQ(bytes.size(), 16);
    // The first 8 bytes hold the start day, then come two little-endian 32-bit counters: 0x7C is
    // 124 and 0x11D8 is 4568, each one more than was set.
    EXPECT_EQ(bytes.mid(8), QByteArray("\x7C\x00\x00\x00\xD8\x11\x00\x00", 8));

    // The reference names the global record, so this clears it and the values checked next can
    // only come from the file.
    info = TrecNvx4UsageInfo();
    UsageInfo_LoadFromFile();
    EXPECT_DOUBLE_EQ(info.FirstStart, 45000.25);
    EXPECT_EQ(info.Minutes, 124);
    EXPECT_EQ(info.NotesEntered, 4568);

    const double now = DateTime_ToDays(QDateTime::currentDateTime());
    // One byte too few and one too many: either way the load starts a new record at the present
    // time. The tolerance of 0.01 day is about 14 minutes.
    for (int size : {15, 17}) {
        QByteArray odd = bytes;
        odd.resize(size, '\0');
        ASSERT_TRUE(FFolder.WriteFile(UsageInfoFileName, odd));
        UsageInfo_LoadFromFile();
        EXPECT_NEAR(info.FirstStart, now, 0.01) << size;
        EXPECT_EQ(info.Minutes, 0) << size;
        EXPECT_EQ(info.NotesEntered, 0) << size;
    }
}

// Records from damaged or crafted files: every field at its extremes loads
// into a record whose score and counters stay defined.
TEST_F(UsageInfoFileTest, CraftedRecordsLoadWithinRangeAndCountersSaturate)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A first start is kept from day 0 to day 2958465, which is 31 December 9999, both included;
    // anything else, NaN too, becomes the present time. Negative counters become 0.
    const struct {
        double FirstStart;
        int32_t Minutes, Notes;
        bool bFirstStartKept;
    } cases[] = {{1e300, INT32_MAX, INT32_MAX, false}, {-1e300, INT32_MIN, INT32_MIN, false},
                 {inf, 0, 0, false},                   {nan, 5, 5, false},
                 {-0.5, 1, 1, false},                  {2958466.0, 1, 1, false},
                 {0.0, INT32_MAX, 0, true},            {2958465.0, 0, INT32_MAX, true}};
    const double now = DateTime_ToDays(QDateTime::currentDateTime());
    TrecNvx4UsageInfo& info = GetUsageInfo();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FirstStart);
        QByteArray bytes(16, '\0');
        memcpy(bytes.data(), &c.FirstStart, 8);
        memcpy(bytes.data() + 8, &c.Minutes, 4);
        memcpy(bytes.data() + 12, &c.Notes, 4);
        ASSERT_TRUE(FFolder.WriteFile(UsageInfoFileName, bytes));
        UsageInfo_LoadFromFile();
        if (c.bFirstStartKept)
            EXPECT_EQ(info.FirstStart, c.FirstStart);
        else
            EXPECT_NEAR(info.FirstStart, now, 0.01);
        EXPECT_EQ(info.Minutes, std::max(c.Minutes, 0));
        EXPECT_EQ(info.NotesEntered, std::max(c.Notes, 0));
        // A counter at INT32_MAX must stay there, since wrapping round would make it negative and
        // fail the checks below.
        UsageInfo_IncMinutes();
        UsageInfo_IncNotesEntered();
        EXPECT_GE(info.Minutes, 1);
        EXPECT_GE(info.NotesEntered, 1);
        UsageInfo_GetLevelText();
        // From day 0 to this date is about 4.26 billion minutes, more than a signed 32-bit integer
        // holds, so the score is tried with idle time at its extremes.
        const QDateTime farFuture(QDate(9999, 12, 31), QTime(23, 59));
        EXPECT_GE(info.GetScore(farFuture), INT32_MIN);
        EXPECT_LE(info.GetScore(QDateTime(QDate(1800, 1, 1), QTime(0, 0))), INT32_MAX);
    }
    EXPECT_FALSE(DateTime_FromDays(nan).isValid());
    EXPECT_FALSE(DateTime_FromDays(-1e300).isValid());
    EXPECT_FALSE(DateTime_FromDays(1e300).isValid());
    // The last day is valid up to its end, so a half past the highest whole number still converts.
    EXPECT_EQ(DateTime_FromDays(2958465.5), QDateTime(QDate(9999, 12, 31), QTime(12, 0)));
}

// The shell's worker saves a snapshot while the main thread goes on counting:
// the file holds the snapshot, whatever the main thread did meanwhile.
TEST_F(UsageInfoFileTest, WorkerSavesTheSnapshotItWasGiven)
{
    TrecNvx4UsageInfo& info = GetUsageInfo();
    info.Minutes = 10;
    info.NotesEntered = 20;
    const TrecNvx4UsageInfo snapshot = UsageInfo_GetSnapshot();
    const QString fileName = UsageInfo_GetFileName();
    std::atomic<bool> bSaved{false};
    // The worker uses only the snapshot and the file name, never the global record that the loop
    // below is changing.
    std::thread worker([&] { bSaved = UsageInfo_SaveSnapshotToFile(snapshot, fileName); });
    for (int i = 0; i < 1000; ++i)
        UsageInfo_IncNotesEntered();
    worker.join();
    EXPECT_TRUE(bSaved);
    // The live count stood at 1020 after the loop. Loading replaces it with the saved 20, which
    // shows that the file holds the snapshot.
    UsageInfo_LoadFromFile();
    EXPECT_EQ(info.Minutes, 10);
    EXPECT_EQ(info.NotesEntered, 20);

    // A save that cannot be done leaves what was there.
    const QByteArray before = ReadAll(fileName);
    // A value that differs from the file's 20, so a failed save that still wrote something would
    // show in the bytes.
    info.NotesEntered = 99;
    EXPECT_FALSE(UsageInfo_SaveSnapshotToFile(info, FFolder.FilePath("missing/") + UsageInfoFileName));
    EXPECT_FALSE(UsageInfo_SaveSnapshotToFile(info, QString()));
    EXPECT_EQ(ReadAll(fileName), before);
}

TEST(RunMarkerTest, WrittenAtStartAndDeletedAtNormalClose)
{
    {
        TTempProgramFolder folder;
        ASSERT_TRUE(folder.IsValid());
        EXPECT_FALSE(Log_Exists());
        ASSERT_TRUE(Log_Clear());
        EXPECT_TRUE(Log_Exists());
        // The marker holds nothing but the UTF-16 little-endian byte order mark.
        EXPECT_EQ(ReadAll(folder.FilePath(LogFileName)), QByteArray("\xFF\xFE", 2));
        ASSERT_TRUE(Log_Clear()); // a marker left by a crash is replaced
        EXPECT_TRUE(Log_Delete());
        EXPECT_FALSE(Log_Exists());
        // The marker is already gone, and deleting nothing is reported as failure.
        EXPECT_FALSE(Log_Delete());
    }
    // Without a program folder nothing is written to the working directory.
    const QString saved = GetProgramFolder();
    // With an empty folder the bare file name would be a relative path, so the marker functions
    // must refuse; the last check looks in the working directory itself.
    SetProgramFolder(QString());
    EXPECT_FALSE(Log_Clear());
    EXPECT_FALSE(Log_Exists());
    EXPECT_FALSE(QFileInfo::exists(LogFileName));
    SetProgramFolder(saved);
}

} // namespace
