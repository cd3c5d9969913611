// The health-check report: its lines, numbers, points, totals and verdicts,
// and which item a clicked line stands for.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "ModelTestSupport.h"
#include "MyUtils.Format.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using TResult = TrecNvx4SimpleBufferRulesCheckResult;

// A model whose check results are only those AFill sets.
struct TReportedScore : TCompiledScore {
    // The compile may leave results of its own, so they are replaced by a default result before
    // AFill runs. AFill is called once, inside the constructor, so a lambda that captures locals
    // by reference does not outlive them.
    explicit TReportedScore(const std::function<void(TResult&)>& AFill) : TCompiledScore(VoiceDoc("1 2 3 4 |"))
    {
        TResult& result = TNvx4SimpleBufferTestAccess::RulesCheckResult(Model);
        result = TResult();
        AFill(result);
    }
};

QStringList Lines(const TNvx4SimpleBuffer& AModel, int32_t AType)
{
    return AModel.HealthCheckup_GetResultStringsFromType(AType);
}

} // namespace

TEST(HealthReportTest, ACleanScoreIsNormalInEveryTypeAndItsSizeNamesTheVerdict)
{
    struct TCase {
        const char* Voice;
        int32_t Symbols;
        const char* Verdict;
    };
    // Both voices have no faults and zero points, so the verdict can differ only through the score
    // itself: 25 symbols earn one wording, 13 the other.
    const TCase cases[] = {
        {"1 2 3 4 | 5 6 7 1 | 1 2 3 4 | 5 6 7 1 | 1- 2 3 |] $(True)", 25, "完美无瑕，惊为天人"},
        {"1- 2- | 3- 4- | 5- 6- | 7- 1g- |] $(True)", 13, "横空出世，一尘不染"},
    };
    for (const TCase& c : cases) {
        TCompiledScore score(VoiceDoc(c.Voice));
        score.Model.RulesCheck(false);
        EXPECT_EQ(score.Model.HealthCheckup_GetAllSymbolCount(), c.Symbols);
        for (int32_t type = 0; type <= 3; ++type)
            EXPECT_EQ(Lines(score.Model, type), QStringList{QStringLiteral("正常.")}) << type;
        // The counts start at -1 so that the zeros expected below must have been written by the
        // call.
        int32_t items = -1, scores = -1;
        QString verdict;
        score.Model.HealthCheckup_GetAllItemsCountAndScores(items, scores, verdict);
        EXPECT_EQ(items, 0);
        EXPECT_EQ(scores, 0);
        EXPECT_EQ(verdict, QString::fromUtf8(c.Verdict));
    }
}

// Two faults of different types add up: 50 points for the measure under type 1 and 10 for the
// lyric under type 2 make 60. Each type's list starts its own numbering at #01 and ends with an
// empty line and its own total.
TEST(HealthReportTest, AMeasureFarOffItsMeterAndAMisplacedLyricCostSixtyPoints)
{
    TCompiledScore score(WordsDoc("1 2 3 4 5_ | 1 2 3 4 |", {"W1@1,1:a b/ c"}));
    int32_t items = 0, scores = 0;
    QString verdict;
    score.Model.HealthCheckup_GetAllItemsCountAndScores(items, scores, verdict);
    EXPECT_EQ(items, 2);
    EXPECT_EQ(scores, 60);
    EXPECT_EQ(verdict, QStringLiteral("+ 偶有小恙，自行调理"));
    EXPECT_EQ(Lines(score.Model, 1),
              (QStringList{QStringLiteral("#01 小节时值严重错误. (1) +50"), QString(), QStringLiteral("合计1条，50分")}));
    // Buffer indexes count from 0 while the report prints them from 1, hence c + 1 in the expected
    // line.
    const int32_t c = score.Model.Lyric_Find(0, 3);
    EXPECT_EQ(Lines(score.Model, 2), (QStringList{Format(u"#01 歌词对位错误. (%d) +10", c + 1), QString(),
                                                  QStringLiteral("合计1条，10分")}));
    QString result;
    // With these 60 points the full check refuses the score, and its text opens with the heading
    // for the number of problems.
    EXPECT_FALSE(score.Model.RulesCheck_Full(result));
    EXPECT_TRUE(result.startsWith(QStringLiteral("问题数量: "))) << result.toStdString();
}

TEST(HealthReportTest, FiftyPointsAreTheLineBetweenAMinorFlawAndAnAilment)
{
    struct TCase {
        float Distance;
        int32_t Scores;
        const char* Verdict;
        bool bFull;
    };
    // An attachment too far costs its distance / 5 points.
    for (const TCase& c : {TCase{250, 50, "+ 偶有小恙，自行调理", false}, TCase{245, 49, "璧玉微瑕，无伤大雅", true},
                           TCase{500, 100, "++ 病在肌肤，门诊吃药", false},
                           TCase{5000, 1000, "+++++ 病入膏肓，千疮百孔", false}}) {
        TReportedScore score([&](TResult& R) { R.RulesCheckResult_ErrorArray_TooFar.push_back({0, c.Distance, 0}); });
        int32_t items = 0, scores = 0;
        QString verdict;
        score.Model.HealthCheckup_GetAllItemsCountAndScores(items, scores, verdict);
        EXPECT_EQ(scores, c.Scores);
        EXPECT_EQ(verdict, QString::fromUtf8(c.Verdict));
        EXPECT_EQ(scores < 50, c.bFull);
    }
}

TEST(HealthReportTest, TheTempoFlagAloneIsLineOneOfTheTitleTypeAndClickingItNamesIt)
{
    TReportedScore score([](TResult& R) { R.RulesCheckResult_Error_TitleBlock_Tempo = true; });
    EXPECT_EQ(Lines(score.Model, 0), (QStringList{QStringLiteral("#01 速度表情不规范！ +10"), QString(),
                                                  QStringLiteral("合计1条，10分")}));
    TNvx4RulesCheckResult_ErrorID id = rcreNone;
    int32_t index = -1;
    // The arguments are the type and the row counted from 0, so row 0 is the line printed as #01.
    // The tempo fault is a single flag and not an array entry, and it answers with index 0.
    score.Model.HealthCheckup_GetItemClickedInfoFromType(0, 0, id, index);
    EXPECT_EQ(id, rcreTitleBlock_Tempo);
    // The rows are 0 for the item, 1 for the empty line and 2 for the total. The same variables
    // are passed again, so the call must overwrite the earlier answer with rcreNone and -1.
    EXPECT_EQ(index, 0);
    // The empty line and the total stand for no item.
    score.Model.HealthCheckup_GetItemClickedInfoFromType(0, 2, id, index);
    EXPECT_EQ(id, rcreNone);
    EXPECT_EQ(index, -1);
}

TEST(HealthReportTest, LineAndNoteItemsDescribeThemselvesWithTheirPoints)
{
    TReportedScore score([](TResult& R) {
        // The first value is an index, so 4 is printed as (5). The last value 7 gives the text
        // with three parts and 31 points; a last value of 8 has no description at all, as the end
        // of this test shows.
        R.RulesCheckResult_ErrorArray_Line.push_back({4, 0, 7});
        // The first note entry is a warning that costs nothing, yet it takes a line and counts in
        // the total: two items, 0 + 10 = 10 points.
        R.RulesCheckResult_ErrorArray_Note.push_back({2, 1, 0});
        R.RulesCheckResult_ErrorArray_Note.push_back({5, 0, 1});
    });
    EXPECT_EQ(Lines(score.Model, 3), (QStringList{QStringLiteral("#01 行末未对齐/无小节线/有锁定. (5) +31"), QString(),
                                                  QStringLiteral("合计1条，31分")}));
    EXPECT_EQ(Lines(score.Model, 1),
              (QStringList{QStringLiteral("#01 警告: 音程大跳超过8度. (3) +0"),
                           QStringLiteral("#02 休止符不能带有增时线. (6) +10"), QString(), QStringLiteral("合计2条，10分")}));
    TNvx4RulesCheckResult_ErrorID id = rcreNone;
    int32_t index = -1;
    // Row 1 is the second note entry, the rest. The id is rcreInterval even so, and the index is
    // the entry's place in the note array, not the symbol's index in the score.
    score.Model.HealthCheckup_GetItemClickedInfoFromType(1, 1, id, index);
    EXPECT_EQ(id, rcreInterval);
    EXPECT_EQ(index, 1);
    EXPECT_EQ((TrecNvx4RulesCheckItem_Line{0, 0, 8}.GetDescription()), QString());
}

TEST(HealthReportTest, NumbersHaveAtLeastTwoDigits)
{
    // Entry k becomes list row k, numbered k + 1: row 8 reads #09 with a leading zero, and row 99
    // reads #100 without being cut.
    TReportedScore score([](TResult& R) {
        for (int32_t k = 0; k < 100; ++k)
            R.RulesCheckResult_ErrorArray_PitchAccidental.push_back({k});
    });
    const QStringList lines = Lines(score.Model, 1);
    // 100 items, the empty line and the total make 102. The assertion ends the test on a shorter
    // list, since reading row 99 would then be out of range.
    ASSERT_EQ(lines.size(), 102);
    EXPECT_EQ(lines[8], QStringLiteral("#09 存在#3/b4/#7/b1. (9) +10"));
    EXPECT_EQ(lines[99], QStringLiteral("#100 存在#3/b4/#7/b1. (100) +10"));
    EXPECT_EQ(lines.last(), QStringLiteral("合计100条，1000分"));
}
