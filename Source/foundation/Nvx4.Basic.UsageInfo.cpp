/*
 * Keeps a single usage record in memory, derives a score and level from it, and moves it to and
 * from a small binary file. Times pass through a day-count double, so the age of the record is a
 * plain subtraction. Loading and the counters change the shared record, while saving works from a
 * copy of it. The log functions are separate: they create, remove or look for a marker file and
 * share only the program folder lookup.
 */
#include "Nvx4.Basic.UsageInfo.h"

#include "MyUtils.Format.h"
#include "MyUtils.Math.h"
#include "MyUtils.Windows.h"
#include "Nvx4.Basic.Common.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t MSecsPerDay = 24LL * 60 * 60 * 1000;
// The days of 30 December 1899 and of 31 December 9999: the dates a usage
// record can hold.
constexpr double DaysFirst = 0.0;
constexpr double DaysLast = 2958465.0;

QDate DaysEpoch() { return QDate(1899, 12, 30); }

QString ProgramFile(const char* AName) { return ProgramFolder_GetFileName(QLatin1String(AName)); }

} // namespace

double DateTime_ToDays(const QDateTime& ADateTime)
{
    const QDateTime local = ADateTime.toLocalTime();
    // 31 December 1899 at 06:00 gives 1 + 21,600,000 / 86,400,000 = 1.25.
    return static_cast<double>(DaysEpoch().daysTo(local.date())) +
           static_cast<double>(local.time().msecsSinceStartOfDay()) / MSecsPerDay;
}

QDateTime DateTime_FromDays(double ADays)
{
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. The upper bound is one day past DaysLast to admit times during that last day.
    if (!(ADays >= DaysFirst && ADays < DaysLast + 1))
        return {};
    const double whole = std::floor(ADays);
    // Rounding can yield a full 86,400,000 ms, which no QTime can hold; adding it to midnight
    // carries into the next day instead.
    const auto msecs = static_cast<int>(std::llround((ADays - whole) * MSecsPerDay));
    return QDateTime(DaysEpoch().addDays(static_cast<qint64>(whole)), QTime(0, 0)).addMSecs(msecs);
}

void TrecNvx4UsageInfo::SetToDefault()
{
    FirstStart = DateTime_ToDays(QDateTime::currentDateTime());
    Minutes = 0;
    NotesEntered = 0;
}

int32_t TrecNvx4UsageInfo::GetScore(const QDateTime& ANow) const
{
    // Whole days, limited to the dates a record can hold, so that no field
    // value leaves the integer range.
    const double span = std::floor(DateTime_ToDays(ANow) - FirstStart);
    // A first start in the future or a NaN span counts as 0 days. The limit comes before the cast,
    // since converting an oversized double to an integer is undefined.
    const int64_t days = span > 0 ? static_cast<int64_t>(std::min(span, DaysLast - DaysFirst)) : 0;
    const int64_t idle = std::max<int64_t>(days * 24 * 60 - Minutes, 0);
    // With 10 days, 600 minutes and 3000 notes, idle is 14400 - 600 = 13800, the deduction 690 and
    // the score 2910, which is level 5.
    const int64_t score = static_cast<int64_t>(Minutes) + NotesEntered - Round(0.05 * static_cast<double>(idle));
    return static_cast<int32_t>(std::clamp<int64_t>(score, INT32_MIN, INT32_MAX));
}

// The division truncates toward zero, so scores from -499 to 499 are all level 0.
int32_t TrecNvx4UsageInfo::GetLevel(const QDateTime& ANow) const { return GetScore(ANow) / 500; }

void TrecNvx4UsageInfo::ImageTransfer(const TNvx4RawImageIO& io)
{
    io.Field(0, FirstStart);
    io.Field(8, Minutes);
    io.Field(12, NotesEntered);
    // The corrections below apply to values just read; writing leaves the record untouched, which
    // lets a const snapshot be saved.
    if (io.IsWriting())
        return;
    // A damaged or crafted file: a first start outside the dates a record
    // can hold counts from now, and negative counters from zero.
    if (!(FirstStart >= DaysFirst && FirstStart <= DaysLast))
        FirstStart = DateTime_ToDays(QDateTime::currentDateTime());
    Minutes = std::max(Minutes, 0);
    NotesEntered = std::max(NotesEntered, 0);
}

TrecNvx4UsageInfo& GetUsageInfo()
{
    static TrecNvx4UsageInfo info = [] {
        TrecNvx4UsageInfo fresh;
        fresh.SetToDefault();
        return fresh;
    }();
    return info;
}

QString UsageInfo_GetFileName() { return ProgramFile(UsageInfoFileName); }

void UsageInfo_LoadFromFile() { RawImage_LoadFromFile(UsageInfo_GetFileName(), GetUsageInfo()); }

bool UsageInfo_SaveToFile() { return UsageInfo_SaveSnapshotToFile(UsageInfo_GetSnapshot(), UsageInfo_GetFileName()); }

TrecNvx4UsageInfo UsageInfo_GetSnapshot() { return GetUsageInfo(); }

bool UsageInfo_SaveSnapshotToFile(const TrecNvx4UsageInfo& ASnapshot, const QString& AFileName)
{
    return RawImage_SaveToFile(AFileName, ASnapshot);
}

namespace {

// Counting stops at the largest value a counter holds.
void IncSaturated(int32_t& ACounter)
{
    // Tested before the increment because signed overflow is undefined.
    if (ACounter < INT32_MAX)
        ++ACounter;
}

} // namespace

void UsageInfo_IncMinutes() { IncSaturated(GetUsageInfo().Minutes); }

void UsageInfo_IncNotesEntered() { IncSaturated(GetUsageInfo().NotesEntered); }

int32_t UsageInfo_GetScore() { return GetUsageInfo().GetScore(QDateTime::currentDateTime()); }

int32_t UsageInfo_GetLevel() { return GetUsageInfo().GetLevel(QDateTime::currentDateTime()); }

QString UsageInfo_GetLevelText() { return Format("LV%d", UsageInfo_GetLevel()); }

bool Log_Clear()
{
    const QString fileName = ProgramFile(LogFileName);
    // The length is given explicitly, so the array holds exactly these two bytes.
    static const QByteArray Utf16Bom("\xFF\xFE", 2);
    return !fileName.isEmpty() && WriteWholeFile(fileName, Utf16Bom);
}

bool Log_Delete()
{
    const QString fileName = ProgramFile(LogFileName);
    return !fileName.isEmpty() && QFile::remove(fileName);
}

bool Log_Exists()
{
    const QString fileName = ProgramFile(LogFileName);
    return !fileName.isEmpty() && QFileInfo(fileName).isFile();
}
