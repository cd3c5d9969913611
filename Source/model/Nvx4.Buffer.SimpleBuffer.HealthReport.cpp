// The health-check report: the full rules check's items as numbered lines
// of four check types with the points each costs, the totals with a verdict,
// and the mark of the item the user clicked in the report.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "MyUtils.Format.h"
#include "MyUtils.GDIPlus.Drawing.h"

#include <QStringList>

#include <array>

namespace {

// Collects the lines of one check type: numbers them, adds up the points
// and remembers which item the clicked line stands for.
class TReportLines {
public:
    // The two references stay bound to the caller's variables, so those must outlive this object.
    // Both are written as soon as it is built, before a line is added.
    TReportLines(int32_t AItemIndexClicked, TNvx4RulesCheckResult_ErrorID& AErrorID, int32_t& AErrorItemIndex)
        : FClicked(AItemIndexClicked), FErrorID(AErrorID), FErrorItemIndex(AErrorItemIndex)
    {
        // Resetting here means a click that meets no item leaves rcreNone and -1 behind instead of
        // whatever the caller passed in.
        FErrorID = rcreNone;
        FErrorItemIndex = -1;
    }

    // One line "#NN " + AText for an item costing AScore points.
    void Add(const QString& AText, int32_t AScore, TNvx4RulesCheckResult_ErrorID AID, int32_t AItemIndex)
    {
        // The comparison comes before the increment, so clicks count from 0 while the printed
        // numbers count from 1: a click index of 2 selects the line "#03". An index of -1 matches
        // no line.
        if (FClicked == FCount) {
            FErrorID = AID;
            FErrorItemIndex = AItemIndex;
        }
        ++FCount;
        FScores += AScore;
        // AText is joined on after formatting, so a percent sign inside a description is not taken
        // for a placeholder.
        FLines << Format(u"#%.02d ", FCount) + AText;
    }

    // The lines with their total, or "正常." without items.
    QStringList Finish(int32_t& ItemsCount, int32_t& Scores)
    {
        // Both totals are handed out before the early return, so a type without items reports 0
        // and 0.
        ItemsCount = FCount;
        Scores = FScores;
        if (FCount == 0)
            return {QStringLiteral("正常.")};
        // The blank line and the total make the list two longer than the item count. With 3 items
        // the list has 5 lines, and a click index of 3 or 4 matches no item. Because the lines are
        // appended to the member, call this once per object.
        FLines << QString() << Format(u"合计%d条，%d分", FCount, FScores);
        return FLines;
    }

private:
    // Zero-based position among the added items, or -1 when no click is being resolved.
    int32_t FClicked;
    TNvx4RulesCheckResult_ErrorID& FErrorID;
    int32_t& FErrorItemIndex;
    int32_t FCount = 0;
    int32_t FScores = 0;
    QStringList FLines;
};

// Points for one measure by the severity of its duration error. Severities not listed cost
// nothing.
int32_t MeasureScore(TNvx4DVErrorType AType)
{
    switch (AType) {
    case detBigError:
        return 50;
    case detError:
        return 10;
    case detMaybe:
        return 1;
    default:
        return 0;
    }
}

// One band of the verdict table. MinScore is inclusive, and Text points to a string literal, so
// nothing has to be freed.
struct TVerdict {
    int32_t MinScore;
    const char16_t* Text;
};

// From the highest band down; 0 points are told apart by the symbol count.
constexpr std::array<TVerdict, 6> Verdicts{{
    {1000, u"+++++ 病入膏肓，千疮百孔"},
    {500, u"++++ 病在骨髓，重症监护"},
    {200, u"+++ 病在肠胃，住院治疗"},
    {100, u"++ 病在肌肤，门诊吃药"},
    {50, u"+ 偶有小恙，自行调理"},
    {1, u"璧玉微瑕，无伤大雅"},
}};

// Picks the first band whose minimum the points reach. With 120 points the bands 1000, 500 and 200
// fail and the 100 band gives the text.
QString Verdict(int32_t AScores, int32_t ASymbolCount)
{
    // The first match wins, so the table has to stay in descending order; a low band placed
    // earlier would hide the ones after it.
    for (const TVerdict& v : Verdicts)
        if (AScores >= v.MinScore)
            return QString::fromUtf16(v.Text);
    // Reached when not even the 1-point band matched. 19 symbols give the first text, 20 give the
    // second.
    return ASymbolCount < 20 ? QStringLiteral("横空出世，一尘不染") : QStringLiteral("完美无瑕，惊为天人");
}

} // namespace

// Turns the stored check result into report lines for one type. The text, count, score and click
// queries below all go through here, so they number the items alike. ErrorItemIndex is the
// position inside the error array that ErrorID names, not the line number in the report.
QStringList TNvx4SimpleBuffer::HealthCheckup_GetResultFromType(int32_t CheckType, int32_t& ItemsCount, int32_t& Scores,
                                                               int32_t ItemIndexClicked,
                                                               TNvx4RulesCheckResult_ErrorID& ErrorID,
                                                               int32_t& ErrorItemIndex) const
{
    const TrecNvx4SimpleBufferRulesCheckResult& r = FRulesCheckResult;
    // Building the collector already resets ErrorID and ErrorItemIndex, so they are defined even
    // for an unknown CheckType.
    TReportLines lines(ItemIndexClicked, ErrorID, ErrorItemIndex);
    // For texts with two placeholders: first the number in brackets, then the points.
    const auto numbered = [](const char16_t* AText, int32_t ANumber, int32_t AScore) {
        return Format(QStringView(AText), ANumber, AScore);
    };
    switch (CheckType) {
    // These three are plain flags without an array behind them, so the item index is 0 and the ID
    // alone tells them apart. Together they cost at most 5 + 50 + 10 = 65 points.
    case 0:
        // The points appear twice, once for the text and once for the sum; change both together or
        // the line and the total disagree.
        if (r.RulesCheckResult_Error_TitleBlock_SongNameScatterAlign)
            lines.Add(Format(u"警告:标题(曲名)没有分散对齐！ +%d", 5), 5, rcreTitleBlock_SongNameScatterAlign, 0);
        if (r.RulesCheckResult_Error_TitleBlock_KeyAndMeters)
            lines.Add(Format(u"调号拍号不规范！ +%d", 50), 50, rcreTitleBlock_KeyAndMeters, 0);
        if (r.RulesCheckResult_Error_TitleBlock_Tempo)
            lines.Add(Format(u"速度表情不规范！ +%d", 10), 10, rcreTitleBlock_Tempo, 0);
        break;
    case 1: {
        for (size_t k = 0; k < r.RulesCheckResult_ErrorArray_Note.size(); ++k) {
            const TrecNvx4RulesCheckItem_Note& item = r.RulesCheckResult_ErrorArray_Note[k];
            lines.Add(item.GetDescription(), item.GetScore(), rcreInterval, static_cast<int32_t>(k));
        }
        // The array holds measure indexes alone; how severe each one is gets looked up in the
        // layout.
        const std::vector<int32_t>& measures = r.RulesCheckResult_ErrorArray_MeasureDVSum;
        // Each call walks the whole array for one severity, and k stays the position in the full
        // array. For measures {4, 9} where only 9 is detError, the detError pass prints measure 10
        // with +10 and records item index 1.
        const auto addMeasures = [&](TNvx4DVErrorType AType, const char16_t* AText) {
            for (size_t k = 0; k < measures.size(); ++k) {
                const int32_t m = measures[k];
                // The index check must come first, because m subscripts the layout's measure array
                // directly.
                if (Measure_CheckIndex(m) && Layout().MeasureInfoArray[m].ErrorType == AType)
                    lines.Add(numbered(AText, m + 1, MeasureScore(AType)), MeasureScore(AType), rcreMeasureDVSum,
                              static_cast<int32_t>(k));
            }
        };
        addMeasures(detBigError, u"小节时值严重错误. (%d) +%d");
        for (size_t k = 0; k < r.RulesCheckResult_ErrorArray_Barline.size(); ++k)
            lines.Add(numbered(u"小节线用法错误. (%d) +%d", r.RulesCheckResult_ErrorArray_Barline[k].SymbolIndex, 20), 20,
                      rcreBarline, static_cast<int32_t>(k));
        for (size_t k = 0; k < r.RulesCheckResult_ErrorArray_Arc.size(); ++k)
            lines.Add(numbered(u"连线(弧线)用法错误. (%d) +%d", r.RulesCheckResult_ErrorArray_Arc[k].SymbolIndex, 10), 10,
                      rcreArc, static_cast<int32_t>(k));
        // The milder duration errors come after the barline and arc items, so from the severe ones
        // down to here the points per line run 50, 20, 10, 10, 1.
        addMeasures(detError, u"小节时值不匹配. (%d) +%d");
        addMeasures(detMaybe, u"小节时值模糊匹配. (%d) +%d");
        for (size_t k = 0; k < r.RulesCheckResult_ErrorArray_AccompMarker.size(); ++k) {
            const TrecNvx4RulesCheckItem_AccompMarker& item = r.RulesCheckResult_ErrorArray_AccompMarker[k];
            lines.Add(numbered(u"伴奏圆括号不匹配. (%d) +%d", item.SymbolIndex + 1, item.GetScore()), item.GetScore(),
                      rcreAccompMarker, static_cast<int32_t>(k));
        }
        for (size_t k = 0; k < r.RulesCheckResult_ErrorArray_PitchAccidental.size(); ++k) {
            const TrecNvx4RulesCheckItem_PitchAccidental& item = r.RulesCheckResult_ErrorArray_PitchAccidental[k];
            lines.Add(numbered(u"存在#3/b4/#7/b1. (%d) +%d", item.SymbolIndex + 1, item.GetScore()), item.GetScore(),
                      rcrePitchAccidental, static_cast<int32_t>(k));
        }
        break;
    }
    case 2: {
        // Here the result carries the points themselves rather than a flag; zero or less produces
        // no line.
        const int32_t verseScore = r.RulesCheckResult_Error_Lyric_VerseSizeSocre;
        if (verseScore > 0)
            lines.Add(Format(u"平均每段歌词字符数量太少！ +%d", verseScore), verseScore, rcreLyircVerseTooSmall, 0);
        for (size_t k = 0; k < r.RulesCheckResult_ErrorArray_LyricOverlap.size(); ++k) {
            // Verse indexes count from 0 and are printed from 1: verses 0 and 2 appear as "(1,3)
            // +50".
            const TrecNvx4RulesCheckItem_LyricOverlap& item = r.RulesCheckResult_ErrorArray_LyricOverlap[k];
            lines.Add(Format(u"歌词段落重叠. (%d,%d) +%d", item.VerseIndex1 + 1, item.VerseIndex2 + 1, 50), 50,
                      rcreLyricOverlap, static_cast<int32_t>(k));
        }
        for (size_t k = 0; k < r.RulesCheckResult_ErrorArray_LyricLocate.size(); ++k)
            lines.Add(numbered(u"歌词对位错误. (%d) +%d", r.RulesCheckResult_ErrorArray_LyricLocate[k] + 1, 10), 10,
                      rcreLyricLocate, static_cast<int32_t>(k));
        break;
    }
    case 3: {
        // These items supply both their wording and their points, so nothing is formatted here.
        for (size_t k = 0; k < r.RulesCheckResult_ErrorArray_Line.size(); ++k) {
            const TrecNvx4RulesCheckItem_Line& item = r.RulesCheckResult_ErrorArray_Line[k];
            lines.Add(item.GetDescription(), item.GetScore(), rcreLine, static_cast<int32_t>(k));
        }
        for (size_t k = 0; k < r.RulesCheckResult_ErrorArray_AttachSymbolFullOverlay.size(); ++k) {
            const TrecNvx4RulesCheckItem_AttachSymbolFullOverlay& item =
                r.RulesCheckResult_ErrorArray_AttachSymbolFullOverlay[k];
            lines.Add(Format(u"附属符号完全重合. (%d,%d) +%d", item.AttachIndex1 + 1, item.AttachIndex2 + 1,
                             item.GetScore()),
                      item.GetScore(), rcreAttachSymbolFullOverlay, static_cast<int32_t>(k));
        }
        // Serves both out-of-layout arrays. Their item indexes overlap, so the ID passed in is
        // what tells a clicked attached symbol from a clicked page symbol.
        const auto addOutOfLayout = [&](const std::vector<TrecNvx4RulesCheckItem_OutOfPageLayout>& AItems,
                                        const char16_t* AText, TNvx4RulesCheckResult_ErrorID AID) {
            for (size_t k = 0; k < AItems.size(); ++k)
                lines.Add(numbered(AText, AItems[k].SymbolIndex + 1, AItems[k].GetScore()), AItems[k].GetScore(), AID,
                          static_cast<int32_t>(k));
        };
        addOutOfLayout(r.RulesCheckResult_ErrorArray_OutOfPageLayout_AttachSymbol, u"附属符号超出版心. (%d) +%d",
                       rcreOutOfPageLayout_AttachSymbol);
        addOutOfLayout(r.RulesCheckResult_ErrorArray_OutOfPageLayout_PageSymbol, u"页面符号超出版心. (%d) +%d",
                       rcreOutOfPageLayout_PageSymbol);
        for (size_t k = 0; k < r.RulesCheckResult_ErrorArray_TooFar.size(); ++k) {
            const TrecNvx4RulesCheckItem_TooFar& item = r.RulesCheckResult_ErrorArray_TooFar[k];
            lines.Add(numbered(u"附属符号偏离太远. (%d) +%d", item.AttachIndex + 1, item.GetScore()), item.GetScore(),
                      rcreTooFar, static_cast<int32_t>(k));
        }
        for (size_t k = 0; k < r.RulesCheckResult_ErrorArray_SystemAlign.size(); ++k) {
            const TrecNvx4RulesCheckItem_SystemAlign& item = r.RulesCheckResult_ErrorArray_SystemAlign[k];
            lines.Add(numbered(u"多声部没有节拍对齐. (%d) +%d", item.SystemLineIndex + 1, item.GetScore()),
                      item.GetScore(), rcreSystemAlign, static_cast<int32_t>(k));
        }
        for (size_t k = 0; k < r.RulesCheckResult_ErrorArray_Brace.size(); ++k) {
            const TrecNvx4RulesCheckItem_Brace& item = r.RulesCheckResult_ErrorArray_Brace[k];
            lines.Add(item.GetDescription(), item.GetScore(), rcreBracePos, static_cast<int32_t>(k));
        }
        for (size_t k = 0; k < r.RulesCheckResult_ErrorArray_FangZi.size(); ++k) {
            const TrecNvx4RulesCheckItem_FangZi& item = r.RulesCheckResult_ErrorArray_FangZi[k];
            lines.Add(numbered(u"同一行内的房子之间没有对齐. (%d) +%d", item.LineIndex + 1, item.GetScore()),
                      item.GetScore(), rcreFangZi, static_cast<int32_t>(k));
        }
        break;
    }
    // An unknown type adds nothing and ends as a type without problems, with zero count and zero
    // points.
    default:
        break;
    }
    return lines.Finish(ItemsCount, Scores);
}

// Passes -1 as the clicked index, so no item is looked up, and drops the other outputs.
QStringList TNvx4SimpleBuffer::HealthCheckup_GetResultStringsFromType(int32_t CheckType) const
{
    int32_t count = 0, scores = 0, index = -1;
    TNvx4RulesCheckResult_ErrorID id = rcreNone;
    return HealthCheckup_GetResultFromType(CheckType, count, scores, -1, id, index);
}

// Counts the items, not the strings: the list also holds the total lines, and one line even when
// there are no items.
int32_t TNvx4SimpleBuffer::HealthCheckup_GetResultItemsCountFromType(int32_t CheckType) const
{
    int32_t count = 0, scores = 0, index = -1;
    TNvx4RulesCheckResult_ErrorID id = rcreNone;
    HealthCheckup_GetResultFromType(CheckType, count, scores, -1, id, index);
    return count;
}

// Builds the complete report of the type just to read its sum, so the figure equals the one
// printed in the total line.
int32_t TNvx4SimpleBuffer::HealthCheckup_GetResultScoresFromType(int32_t CheckType) const
{
    int32_t count = 0, scores = 0, index = -1;
    TNvx4RulesCheckResult_ErrorID id = rcreNone;
    HealthCheckup_GetResultFromType(CheckType, count, scores, -1, id, index);
    return scores;
}

// Maps a click back to its error. CheckType has to be the type whose list was clicked, since
// numbering restarts with each type. A click on the blank or total line yields rcreNone and -1.
void TNvx4SimpleBuffer::HealthCheckup_GetItemClickedInfoFromType(int32_t CheckType, int32_t ItemIndexClicked,
                                                                 TNvx4RulesCheckResult_ErrorID& ErrorID,
                                                                 int32_t& ErrorItemIndex) const
{
    int32_t count = 0, scores = 0;
    HealthCheckup_GetResultFromType(CheckType, count, scores, ItemIndexClicked, ErrorID, ErrorItemIndex);
}

// Adds up all four types and words the result. Points of 65, 0, 50 and 10 make 125, which falls
// into the band from 100.
void TNvx4SimpleBuffer::HealthCheckup_GetAllItemsCountAndScores(int32_t& ItemsCount, int32_t& Scores,
                                                                QString& ShortDescription) const
{
    ItemsCount = 0;
    Scores = 0;
    // The bounds mirror the cases of the switch in HealthCheckup_GetResultFromType; a new check
    // type is left out of the totals until this limit is raised.
    for (int32_t type = 0; type <= 3; ++type) {
        int32_t count = 0, scores = 0, index = -1;
        TNvx4RulesCheckResult_ErrorID id = rcreNone;
        HealthCheckup_GetResultFromType(type, count, scores, -1, id, index);
        ItemsCount += count;
        Scores += scores;
    }
    // The symbol count influences the wording only when no points were found.
    ShortDescription = Verdict(Scores, HealthCheckup_GetAllSymbolCount());
}

int32_t TNvx4SimpleBuffer::HealthCheckup_GetAllSymbolCount() const
{
    return Basic_GetCount() + Attach_GetCount() + PageBuffer_GetCount();
}

// Replaces the whole array, so the mark of the previously clicked item disappears.
void TNvx4SimpleBuffer::HealthCheckup_PageRectArray_SetToSingleRect(const TrecNvx4RectAtPage& ARectAtPage)
{
    FRulesCheckResult.HealthCheckup_IndicatorForItemClicked_PageRectArray.assign(1, ARectAtPage);
}

// Frames the marked rectangles that lie on the given page. Without a graphics object or with an
// invalid page index nothing is drawn.
void TNvx4SimpleBuffer::Draw_HealthCheckupIndicator(const IGPGraphics& g, int32_t APageIndex) const
{
    if (!g || !Page_CheckIndex(APageIndex))
        return;
    for (const TrecNvx4RectAtPage& rect : FRulesCheckResult.HealthCheckup_IndicatorForItemClicked_PageRectArray) {
        if (rect.PageIndex != APageIndex)
            continue;
        // Works on a copy, so repeated redraws do not make the stored rectangle grow.
        TGPRectF grown = rect.Rect;
        grown.Inflate(1, 1);
        // Red at alpha 128 of 255, about half transparent, so the notation beneath stays visible.
        TQkGDIPlusDrawing::DrawRectangle_Dashed(g, grown, GPColor_SetAlpha(0xFFFF0000u, 128), 0.5f);
    }
}

// Runs the check and sums it up in one line. The text is filled in whether or not the score
// passes.
bool TNvx4SimpleBuffer::RulesCheck_Full(QString& sResult)
{
    // Must come before the totals, which read nothing but the stored result.
    RulesCheck(false);
    int32_t count = 0, scores = 0;
    QString verdict;
    HealthCheckup_GetAllItemsCountAndScores(count, scores, verdict);
    sResult = Format(u"问题数量: %d; 疾病指数: %d; %s", count, scores, verdict);
    // 49 points still pass and 50 do not, so a single severe measure duration error is enough to
    // fail.
    return scores < 50;
}
