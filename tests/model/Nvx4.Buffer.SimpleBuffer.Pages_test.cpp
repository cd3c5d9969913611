// The vertical layout of a compiled score: paragraphs, baselines, pages and
// their vertical justification, the title block above the first line, and
// the page title blocks that introduce a line.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "ModelTestSupport.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Memo.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Positions are sums of floats, so they are compared within a thousandth instead of exactly.
constexpr float Eps = 1e-3f;

// The distance between two ordinary lines: a coefficient times the digit height. The options are
// read at each call, so the result follows those in force at that moment.
float LyricToScoreGap() { return GetDocOptions().Param_VertSpacing.GapCoef_Lyric_Score * GetNormalDigitSize().Height; }

// The gap from line ALine - 1's bottom to line ALine's top.
float GapAbove(const TNvx4SimpleBuffer& AModel, int32_t ALine)
{
    // ALine must be at least 1, and both lines must stand on the same page: the tops start again
    // from the layout top on each page, so a difference across a page break is no gap.
    return AModel.Line_GetTop(ALine) - AModel.Line_GetBottom(ALine - 1);
}

// The tops of the score's lines.
std::vector<float> LineTops(const TNvx4SimpleBuffer& AModel)
{
    std::vector<float> tops;
    for (int32_t line = 0; line < AModel.Line_GetCount(); ++line)
        tops.push_back(AModel.Line_GetTop(line));
    return tops;
}

// A layout area of AHeight under the default top margin.
std::function<void(TrecNvx4DocOptions&)> LayoutHeight(float AHeight)
{
    // The margins are added to the paper's height because the layout area is what is left between
    // them. LayoutHeight(2) therefore leaves exactly 2 for the lines. The height is captured by
    // value, as the function runs after this call has returned.
    return [AHeight](TrecNvx4DocOptions& AOptions) {
        TrecNvx4DocOptionsParam_Paper& paper = AOptions.Param_Paper;
        paper.Height = paper.MarginTop + AHeight + paper.MarginBottom;
    };
}

// ---------------------------------------------------------------------------
// The total bounds of the basic symbols

void ExpectRectNear(const TGPRectF& AActual, const TGPRectF& AExpected)
{
    // The four edges are compared rather than position and size, so a failure names the side that
    // is off.
    EXPECT_NEAR(AActual.GetLeft(), AExpected.GetLeft(), Eps);
    EXPECT_NEAR(AActual.GetTop(), AExpected.GetTop(), Eps);
    EXPECT_NEAR(AActual.GetRight(), AExpected.GetRight(), Eps);
    EXPECT_NEAR(AActual.GetBottom(), AExpected.GetBottom(), Eps);
}

// The layout takes each basic symbol's total bounds (its own with its
// lyrics, articulations, arcs, voltas and attachments) in the walks that
// need them, not in whole passes of their own: after the build every
// symbol's total bounds are what they would be taken from scratch, and
// every line's bounds join them where the symbols stand.
TEST(SimpleBufferPagesTest, TheTotalBoundsOfEverySymbolAreThoseOfWhatHangsOnItAtTheEnd)
{
    QStringList texts = {
        VoiceDoc("1 2_ 3_ (4 5) | [135]- {DunYin}6 $ 7 1g"),
        ScoreDoc({".Voice", "1 2 3 $(True,12) 4 5 6", ".Words", "W1:abcdefgh b c d e f", ".Attachments",
                  "Often@1,1(0.00,-1.70) = Force-mp, {}"}),
    };
    const QDir demo(QStringLiteral(TONLET_SOURCE_DIR "/resources/demo"));
    for (const QString& name : demo.entryList({QStringLiteral("*.nvxabc")}, QDir::Files, QDir::Name)) {
        QString text;
        // A demo that does not load as a score ends the test here, before its text could be
        // compiled.
        ASSERT_EQ(ABCDocument_Load(demo.filePath(name), text), TNvx4DocumentReadStatus::Score);
        texts.append(text);
    }
    for (int32_t t = 0; t < texts.size(); ++t) {
        // Traces 0 and 1 are the two texts written above; from 2 on they are the demo files in
        // order of name.
        SCOPED_TRACE(t);
        TCompiledScore score(texts[t]);
        TNvx4SimpleBuffer& model = score.Model;
        for (int32_t i = 0; i < model.Basic_GetCount(); ++i) {
            SCOPED_TRACE(i);
            TNvx4Symbol& symbol = *TNvx4SimpleBufferTestAccess::Basic_GetWritableSymbol(model, i);
            // This has to be a copy: the update below writes its result into the same field, and a
            // reference would compare the new bounds with themselves.
            const TrecNvx4CalcInfo_BoundsInfo built = symbol.CalcInfo.Bounds_Total;
            symbol.Update_Bounds_Total(true);
            ExpectRectNear(built.Layout, symbol.CalcInfo.Bounds_Total.Layout);
            ExpectRectNear(built.Black, symbol.CalcInfo.Bounds_Total.Black);
        }
        for (int32_t line = 0; line < model.Line_GetCount(); ++line) {
            SCOPED_TRACE(line);
            const TrecNvx4LineInfoItem& item = model.Layout().LineInfoArray[line];
            // Joined starts from the default bounds, so that only what the line's symbols take up
            // goes into the union.
            TrecNvx4CalcInfo_BoundsInfo joined;
            joined.SetToDefault();
            for (int32_t i = item.BasicIndexRange.StartIndex; i <= item.BasicIndexRange.GetEndIndex(); ++i) {
                // A symbol's bounds are relative to its own position. They are copied and then
                // shifted to where the symbol stands, which leaves the model's own value as it
                // was.
                TrecNvx4CalcInfo_BoundsInfo bounds = model.Basic_GetSymbol(i)->CalcInfo.Bounds_Total;
                bounds.MyOffset(model.Basic_GetSymbol(i)->GetPos());
                joined.MyUnion(bounds, false, false);
            }
            // The line's bounds still come from the build, while the symbols' totals were
            // recomputed in the loop above. This therefore also shows that the build joined final
            // totals and not earlier, smaller ones.
            ExpectRectNear(item.Bounds.Layout, joined.Layout);
            ExpectRectNear(item.Bounds.Black, joined.Black);
        }
    }
}

// ---------------------------------------------------------------------------
// Lines in the column

TEST(SimpleBufferPagesTest, LinesStandOnTheirBaselinesAtTheLeftMargin)
{
    TCompiledScore score(VoiceDoc("1 2 $ $ 3 4 $(False,0,2) 5 6 $(False,6) 7 1"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Line_GetCount(), 5);
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    const float gap = LyricToScoreGap();
    EXPECT_NEAR(model.Line_GetTop(0), model.Layout().FirstLineTop_Min, Eps);
    // Without a title block nothing stands above the music, so the first line may begin right at
    // the top margin.
    EXPECT_NEAR(model.Layout().FirstLineTop_Min, paper.MarginTop, Eps);
    // An empty line has half the gap above and below it; a paragraph's end
    // its own gap coefficient.
    EXPECT_NEAR(GapAbove(model, 1), gap / 2, Eps);
    EXPECT_NEAR(GapAbove(model, 2), gap / 2, Eps);
    EXPECT_NEAR(GapAbove(model, 3), 2 * gap, Eps);
    EXPECT_NEAR(GapAbove(model, 4), gap, Eps);
    for (int32_t line = 0; line < model.Line_GetCount(); ++line) {
        SCOPED_TRACE(line);
        const TQkRange range = model.Line_GetBasicIndexRange(line);
        for (int32_t i = range.StartIndex; i <= range.GetEndIndex(); ++i)
            EXPECT_NEAR(model.Basic_GetSymbol(i)->GetPos().Y, model.Line_GetLineBaseY(line), Eps);
        // The line holds what its symbols take up.
        const TNvx4Symbol& first = *model.Basic_GetSymbol(range.StartIndex);
        // A symbol's position is its reference point, not its left edge. The line begins further
        // left by the first symbol's left width.
        EXPECT_NEAR(model.Line_GetLineRect(line).GetLeft(), first.GetPos().X - first.GetLeftWidth(), Eps);
    }
    // Lines of an indented paragraph put their first reference point at the
    // indent; the others their left edge on the margin.
    EXPECT_NEAR(model.Basic_GetSymbol(model.Line_GetFirstBasicIndex(3))->GetPos().X, paper.MarginLeft + 6, Eps);
    EXPECT_NEAR(model.Paragraph_GetRealIndentValue(3), 6, Eps);
    for (int32_t line : {0, 1, 2, 4})
        EXPECT_NEAR(model.Layout_GetLineLeft(line), paper.MarginLeft, Eps);
    // A line's first lyric line lies the score-to-lyric gap below its lowest symbol.
    const TrecNvx4LineInfoItem& line0 = model.Layout().LineInfoArray[0];
    // The offsets are measured from the baseline with Y growing downwards, so the top one is zero
    // or negative and the bottom one zero or positive.
    EXPECT_LE(line0.VertOffset_BasicSymbol_Top, 0);
    EXPECT_GE(line0.VertOffset_BasicSymbol_Bottom, 0);
    EXPECT_NEAR(line0.VertOffset_FirstLyricLine,
                line0.VertOffset_BasicSymbol_Bottom +
                    GetDocOptions().Param_VertSpacing.GapCoef_Score_Lyric * GetNormalDigitSize().Height,
                Eps);
    // Lyric lines count from 0, so index 2 lies two line spacings below the first one.
    EXPECT_NEAR(model.LineInfoArray_Get_VertOffset(0, 2),
                line0.VertOffset_FirstLyricLine + 2 * GetDocOptions().GetLyricTextLineTotalSpacing(), Eps);
}

// ---------------------------------------------------------------------------
// Pages

TEST(SimpleBufferPagesTest, ALineTallerThanThePageStandsAloneOnIt)
{
    // A layout height of 2 is less than any of these lines needs. Each line must still be given a
    // page, as the first line of a page is accepted even when it does not fit.
    TCompiledScore score(VoiceDoc("1 2 $ 3 4 | 5 $ 6 7"), ChangeDocOptions(LayoutHeight(2)));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Line_GetCount(), 3);
    ASSERT_EQ(model.GetPagesCount(), 3);
    const float top = GetDocOptions().Param_Paper.GetLayoutTop();
    for (int32_t page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(model.Page_GetLineIndexRange(page), TQkRange::Create(page, 1));
        EXPECT_EQ(model.GetPageIndexFromLineIndex(page), page);
        // Every page's first line starts at the top of its layout area.
        EXPECT_NEAR(model.Line_GetTop(page), top, Eps);
        const TrecNvx4PageInfoItem& info = model.Layout().PageInfoArray[page];
        EXPECT_EQ(info.BasicIndexRange, model.Line_GetBasicIndexRange(page));
        // With a single line on the page, the page's bounds are just that line's rectangle.
        EXPECT_EQ(info.Bounds.Layout, model.Line_GetLineRect(page));
    }
    EXPECT_EQ(model.Layout().PageInfoArray[1].MeasureIndexRange, TQkRange::Create(1, 2));
    EXPECT_EQ(model.GetPageIndexFromBasicIndex(model.Basic_GetLast()), 2);
}

TEST(SimpleBufferPagesTest, APageBreakEndsThePageAndLinesFillTheNextFromItsTop)
{
    TCompiledScore score(VoiceDoc("1 2 $(False,0,1,True) 3 4 $ 5 6"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.GetPagesCount(), 2);
    EXPECT_EQ(model.Page_GetLineIndexRange(0), TQkRange::Create(0, 1));
    EXPECT_EQ(model.Page_GetLineIndexRange(1), TQkRange::Create(1, 2));
    EXPECT_NEAR(model.Line_GetTop(1), GetDocOptions().Param_Paper.GetLayoutTop(), Eps);
    EXPECT_NEAR(GapAbove(model, 2), LyricToScoreGap(), Eps);
    EXPECT_TRUE(model.Paragraph_GetPageBreak(0));
    EXPECT_EQ(model.Page_GetParagraphIndexRange(1, false), TQkRange::Create(1, 2));
    // The paragraph carrying the break is the last one on its page; the break does not pass to the
    // paragraph after it.
    EXPECT_EQ(model.Page_GetLastParagraph(0, true), 0);
}

TEST(SimpleBufferPagesTest, VerticalJustificationNeedsAPageBreakToo)
{
    // Two lines fill the page's height; the third starts the next page.
    const QString voice = QStringLiteral("1 2 $ 3 4 $(False,0,1,%1,True) 5 6 $ 7");
    float used = 0;
    std::vector<float> natural;
    {
        TCompiledScore tall(VoiceDoc(voice.arg(QStringLiteral("False")).toUtf8().constData()));
        used = tall.Model.Line_GetBottom(1) - tall.Model.Line_GetTop(0);
        natural = LineTops(tall.Model);
    }
    for (bool bPageBreak : {false, true}) {
        SCOPED_TRACE(bPageBreak);
        TCompiledScore score(VoiceDoc(voice.arg(bPageBreak ? QStringLiteral("True") : QStringLiteral("False"))
                                          .toUtf8()
                                          .constData()),
                             ChangeDocOptions(LayoutHeight(used + 1)));
        const TNvx4SimpleBuffer& model = score.Model;
        // The layout area is one unit higher than the two lines, too little for a third. Both runs
        // thus put the same lines on page 0, with or without the break.
        ASSERT_EQ(model.Page_GetLineIndexRange(0), TQkRange::Create(0, 2));
        EXPECT_EQ(model.Page_GetLastParagraph(0, true), 1);
        EXPECT_EQ(model.Paragraph_GetJustifyVert(1), bPageBreak);
        // The second line moves down by the free height, at most the height the lines use.
        const float extra =
            std::min(used, GetDocOptions().Param_Paper.GetLayoutBottom() - model.Layout().FirstLineTop_Min - used);
        EXPECT_NEAR(model.Line_GetTop(0), natural[0], Eps);
        EXPECT_NEAR(model.Line_GetTop(1), natural[1] + (bPageBreak ? extra : 0), Eps);
    }
}

TEST(SimpleBufferPagesTest, UnderATitleBlockTheFirstLineMovesDownToo)
{
    const char* voice = "1 2 $ 3 4 $(False,0,1,True,%1) 5 6";
    for (bool bTitle : {false, true}) {
        SCOPED_TRACE(bTitle);
        auto doc = [&](bool bJustify) {
            const QString v = QString::fromUtf8(voice).arg(bJustify ? QStringLiteral("True") : QStringLiteral("False"));
            // The bytes are kept in a variable because constData points into them and must stay
            // valid until ScoreDoc has read them.
            const QByteArray text = v.toUtf8();
            return bTitle ? ScoreDoc({".Title", "Title = {我的歌}", ".Voice", text.constData()})
                          : ScoreDoc({".Voice", text.constData()});
        };
        std::vector<float> natural;
        float used = 0;
        {
            // The same score without justification gives the natural tops. It has the same title
            // block, so the differences measured below come from the justification alone.
            TCompiledScore plain(doc(false));
            natural = LineTops(plain.Model);
            used = plain.Model.Line_GetBottom(1) - plain.Model.Line_GetTop(0);
        }
        TCompiledScore score(doc(true));
        const TNvx4SimpleBuffer& model = score.Model;
        ASSERT_EQ(model.Layout().bWithTitleBlock, bTitle);
        // The room is counted from where the first line may begin, which is already below the
        // title block if there is one.
        const float avail = GetDocOptions().Param_Paper.GetLayoutBottom() - model.Layout().FirstLineTop_Min;
        const float extra = std::min(used, avail - used);
        const float step = bTitle ? extra / 2 : extra;
        EXPECT_NEAR(model.Line_GetTop(0), natural[0] + (bTitle ? step : 0), Eps);
        EXPECT_NEAR(model.Line_GetTop(1), natural[1] + (bTitle ? 2 * step : step), Eps);
        // Page 1 is not justified: its line stands at the top.
        EXPECT_NEAR(model.Line_GetTop(2), natural[2], Eps);
    }
}

// ---------------------------------------------------------------------------
// Title block

TEST(SimpleBufferPagesTest, TheFirstLineStandsBelowTheTitleBlock)
{
    struct TCase {
        const char* Name;
        bool bTitle;
        // Zero means no fixed height. Any other value is reserved above the music even when the
        // score has no title.
        float FixedHeight;
    };
    const TCase cases[] = {
        {"no title", false, 0},
        {"no title, fixed height", false, 30},
        {"title", true, 0},
        {"title, fixed height", true, 30},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString text = c.bTitle ? ScoreDoc({".Title", "Title = {我的歌}", "KeyAndMeters = {1=D,3/4}", ".Voice", "1 2 3"})
                                      : VoiceDoc("1 2 3");
        // The text goes in together with a change of the options, since the height reserved for
        // the title block is an option and not part of the score text built here.
        TCompiledScore score(text, ChangeDocOptions([&](TrecNvx4DocOptions& AOptions) {
                                 AOptions.TitleBlock_HeightForLayout = c.FixedHeight;
                             }));
        const TNvx4SimpleBuffer& model = score.Model;
        const TrecNvx4DocOptions& options = GetDocOptions();
        const float top = options.Param_Paper.MarginTop;
        const float gap = options.Param_VertSpacing.GapCoef_TitleBlock_Score * GetNormalDigitSize().Height;
        EXPECT_EQ(model.Layout().bWithTitleBlock, c.bTitle);
        // The fixed height is asked first and wins over the title's real bounds: with 30, the
        // first line starts at top + 30 + gap whether there is a title or not. The title's own
        // bottom counts only without a fixed height, and with neither the line starts at the
        // margin with no gap added.
        float expected = top;
        if (c.FixedHeight != 0)
            expected = top + c.FixedHeight + gap;
        else if (c.bTitle)
            expected = model.Layout().TitleBlockBounds.GetBottom() + gap;
        EXPECT_NEAR(model.Layout().FirstLineTop_Min, expected, Eps);
        EXPECT_NEAR(model.Line_GetTop(0), expected, Eps);
        // One group of paths per title line; the title's has its path.
        ASSERT_EQ(model.Layout().TitleBlockPathes.size(), 7u);
        EXPECT_EQ(model.Layout().TitleItemsBoundsArray.size(), 7u);
        // The seven groups exist even without a title block; group 1, the title's, is then just
        // empty.
        EXPECT_EQ(model.Layout().TitleBlockPathes[1].size(), c.bTitle ? 1u : 0u);
        // The title block's meter is where the music starts.
        const TrecNvx4Meter meter = c.bTitle ? TrecNvx4Meter::Create(3, 4) : TrecNvx4Meter::Create(4, 4);
        // With no title block to set it, the meter starts as 4/4.
        EXPECT_EQ(model.Measure_GetMeter(0), meter);
        EXPECT_EQ(model.Measure_GetFinalMeter(0), meter);
        EXPECT_EQ(model.Layout().SectionInfoArray[0].InitMeterAndKeyAndTempo_FromTitleBlock.Meter, meter);
    }
}

// ---------------------------------------------------------------------------
// Page title blocks

// Places ASymbol with its middle at AMiddleY on page APage, as the page
// section would place it.
int32_t AddPageSymbol(TCompiledScore& AScore, PNvx4Symbol ASymbol, int32_t APage, float AMiddleY)
{
    // The bounds are relative to the symbol's reference point, which need not be its top. For a
    // middle of 50, a top of -3 and a height of 10, Y becomes 50 + 3 - 5 = 48, and the symbol
    // reaches from 45 to 55.
    const TGPRectF bounds = ASymbol->GetBounds();
    TrecNvx4SectiontItemWithParseInfo_Page item;
    item.Value.Header.Location = TrecNvx4PagePos::Create(APage, TGPPointF(30, AMiddleY - bounds.GetTop() - bounds.Height / 2));
    // The entry must be appended before the symbol is linked to it, because the link below uses
    // the index of the last entry.
    AScore.Buffer.Section_Page.Buffer.push_back(item);
    ASymbol->SetPos(item.Value.Header.Location.PosAtPage);
    ASymbol->CalcInfo.SymbolABCTextInfo.InitializeForPage(AScore.Buffer.Section_Page.GetCount() - 1);
    // The symbol's ownership passes to the model here, so its position and text info have to be
    // set before. The result is the symbol's index in the page buffer, which the queries take.
    return TNvx4SimpleBufferTestAccess::PageBuffer_AddItem(AScore.Model, std::move(ASymbol));
}

// A page title block of a G key, 6/8 and 90 beats a minute.
int32_t AddPageTitleBlock(TCompiledScore& AScore, int32_t APage, float AMiddleY)
{
    TrecNvx4SymbolTitleBlock rec;
    rec.SetToDefault();
    rec.TitleBuffer.ABCTextArray[tbitTitle] = QStringLiteral("Part two");
    rec.TitleBuffer.ABCTextArray[tbitKeyAndMeters] = QStringLiteral("{1=G,6/8}");
    rec.TitleBuffer.ABCTextArray[tbitExpression] = QStringLiteral("{J=90}");
    auto block = std::make_unique<TNvx4SymbolTitleBlock>(&rec);
    // The block is brought up to date before it is handed on, since AddPageSymbol reads its bounds
    // to find the middle.
    block->Update(true);
    return AddPageSymbol(AScore, std::move(block), APage, AMiddleY);
}

// A box standing for a memo.
int32_t AddPageMemo(TCompiledScore& AScore, int32_t APage, float AMiddleY)
{
    return AddPageSymbol(AScore, std::make_unique<TTestBoxSymbol<sbstMemo>>(TGPRectF(0, 0, 40, 4)), APage, AMiddleY);
}

TEST(SimpleBufferPagesTest, APageTitleBlockIntroducesTheEmptyLineBelowIt)
{
    // Lines: 0 notes, 1 empty, 2 notes, 3 empty, 4 notes.
    TCompiledScore score(VoiceDoc("1 2 $ $ 3 4 $ $ 5 6"));
    TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Line_GetCount(), 5);
    // Halfway between the baselines of ALine - 1 and ALine. A block is put 5 above this point, so
    // the limit of 5 below its middle falls exactly on it. With baselines at 40 and 60 the block's
    // middle is 45 and the limit 50: the line at 40 is passed over and the line at 60 is taken.
    auto between = [&](int32_t ALine) { return (model.Line_GetLineBaseY(ALine - 1) + model.Line_GetLineBaseY(ALine)) / 2; };
    // The first line more than 5 mm below the block's middle is taken.
    const int32_t overEmpty = AddPageTitleBlock(score, 0, between(1) - 5);
    const int32_t overNotes = AddPageTitleBlock(score, 0, between(2) - 5);
    const int32_t memo = AddPageMemo(score, 0, between(1) - 5);
    // The score's lines all stand on page 0, so a block on page 1 has no line below it to attach
    // to.
    const int32_t elsewhere = AddPageTitleBlock(score, 1, between(1) - 5);
    EXPECT_EQ(model.GetAttachPosForPageTitleBlock(overEmpty), model.Line_GetFirstBasicIndex(1));
    EXPECT_EQ(model.GetAttachPosForPageTitleBlock(overNotes), -1);
    EXPECT_EQ(model.GetAttachPosForPageTitleBlock(memo), -1);
    EXPECT_EQ(model.GetAttachPosForPageTitleBlock(elsewhere), -1);
    EXPECT_EQ(model.GetAttachPosForPageTitleBlock(-1), -1);

    // The symbols come back in the order in which they were added, and a memo is listed along with
    // the title blocks.
    EXPECT_EQ(model.PageBuffer_GetAllPageSymbolsAtPage(0), (std::vector<int32_t>{overEmpty, overNotes, memo}));
    EXPECT_TRUE(model.PageBuffer_GetAllPageSymbolsAtPage(1).empty());
    EXPECT_EQ(model.PageBuffer_GetPageIndex(elsewhere), 1);
    EXPECT_EQ(model.Page_GetSymbolBounds_RectAtPage(memo).PageIndex, 0);
    EXPECT_FALSE(model.Page_GetSymbolBounds_RectAtPage(99).IsValid());

    // Of the three title blocks only the one with an attach position is listed; those that
    // answered -1 are left out.
    const auto items = model.GetPageTitleBlockInfoArray_WithAttachPos();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].PageBufferIndex, overEmpty);
    EXPECT_EQ(items[0].AttachPos_BasicIndex, 3);
    EXPECT_EQ(items[0].AttachPos_LineIndex, 1);
    // What the block's texts set.
    const TrecNvx5MeterAndKeyAndTempo& set = items[0].MeterAndKeyAndTempo;
    EXPECT_EQ(set.Meter, TrecNvx4Meter::Create(6, 8));
    // G lies seven semitones above C, which counts as 0.
    EXPECT_EQ(set.Key.ToKey12(), 7);
    EXPECT_FLOAT_EQ(set.Tempo, 90);

    // A title block of another meter restarts the meter at the return it introduces.
    TNvx4SimpleBufferTestAccess::Layout(model).PageTitleBlockInfoArray_WithAttachPos = items;
    // The blocks were added after the layout was built, so the list had to be stored in it by
    // hand. The change queries below read that stored list.
    TrecNvx4Meter meter;
    EXPECT_TRUE(model.Basic_WithMeterChange(3, meter));
    EXPECT_EQ(meter, TrecNvx4Meter::Create(6, 8));
    TrecNvx5MeterAndKeyAndTempo value;
    EXPECT_TRUE(model.Line_WithMeterAndKeyAndTempoChange_FromPageTitleBlock(1, value));
    EXPECT_FALSE(model.Line_WithMeterAndKeyAndTempoChange_FromPageTitleBlock(3, value));
}

// ---------------------------------------------------------------------------
// Paragraph and page queries

TEST(SimpleBufferPagesTest, ParagraphQueriesAnswerFromTheirReturns)
{
    // The symbols count from 0: 1, 2, the bar line, 3 and the first return are 0 to 4, the lone
    // return is 5, then 4, 5 and their return are 6 to 8, and the last note is 9. That makes four
    // paragraphs, each on one line, and the last one has no return.
    TCompiledScore score(VoiceDoc("1 2 | 3 $(True,4,1.5) $ 4 5 $(False,0,1,False,True) 6"));
    TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.GetParagraphsCount(), 4);
    EXPECT_EQ(model.Layout().ParagraphRangeArray[0], TQkRange::Create2(0, 4));
    EXPECT_EQ(model.Paragraph_GetBasicIndexRange(1), TQkRange::Create(5, 1));
    EXPECT_EQ(model.Paragraph_GetMeasureIndexRange(0), TQkRange::Create2(0, 1));
    // A paragraph that is only a return has no measures.
    EXPECT_EQ(model.Paragraph_GetMeasureIndexRange(1), TQkRange::Invalid());
    EXPECT_TRUE(model.Paragraph_IsEmpty(1));
    EXPECT_FALSE(model.Paragraph_IsEmpty(0));
    EXPECT_EQ(model.Paragraph_GetLineIndexRange(1), TQkRange::Create(1, 1));
    EXPECT_EQ(model.Paragraph_GetLineCount(0), 1);
    EXPECT_EQ(model.Paragraph_GetMeasureCount(0), 2);
    // Symbol 6 is the first of paragraph 2, which ends with its return at 8.
    EXPECT_EQ(model.Paragraph_GetLastBasicIndexFromBasicIndex(6), 8);
    EXPECT_TRUE(model.Paragraph_GetJustifyHorz(0));
    EXPECT_NEAR(model.Paragraph_GetIndentValue(0), 4, Eps);
    EXPECT_NEAR(model.Paragraph_GetParagraphGapCoef(0), 1.5f, Eps);
    // Vertical justification without a page break counts for nothing.
    EXPECT_FALSE(model.Paragraph_GetJustifyVert(2));
    // The last paragraph has no return: the default options.
    EXPECT_EQ(model.Paragraph_GetPrivateOptions(3), TrecNvx4SymbolReturnPrivateOptions());
    EXPECT_TRUE(model.ParagraphIsJustifyHorzFromMeasureIndex(1));
    EXPECT_FALSE(model.ParagraphIsJustifyHorzFromLineIndex(2));
    // Symbol 3 lies in paragraph 0 and symbol 7 in paragraph 2; the empty paragraph between them
    // is included.
    EXPECT_EQ(model.GetParagraphIndexRangeFromBasicIndexRange(TQkRange::Create2(3, 7)), TQkRange::Create2(0, 2));
    EXPECT_EQ(model.GetParagraphIndexRangeFromLineIndexRange(TQkRange::Create2(1, 3)), TQkRange::Create2(1, 3));
    EXPECT_TRUE(model.Range_AtSameLine(TQkRange::Create2(0, 4)));
    EXPECT_FALSE(model.Range_AtSameLine(TQkRange::Create2(4, 5)));
    EXPECT_EQ(model.Page_GetParagraphIndexRange(0, true), TQkRange::Create2(0, 3));

    // The selection's paragraphs, or the caret's.
    model.InternalStatus.Selection.InitializeFromBasicIndexRange(TQkRange::Create2(1, 6));
    EXPECT_EQ(model.GetParagraphIndexRangeFromSelection(), TQkRange::Create2(0, 2));
    // All the selected paragraphs must be justified. Paragraph 0 is, but 1 and 2 are not.
    EXPECT_FALSE(model.AllParagraphJustifyHorzIsTrue(true));
    model.InternalStatus.Selection.InitializeFromBasicIndexRange(TQkRange::Create2(0, 3));
    EXPECT_TRUE(model.AllParagraphJustifyHorzIsTrue(true));
    // An empty selection is just the caret. An index far past the end is taken as standing in the
    // last paragraph.
    model.InternalStatus.Selection.InitializeToEmpty(99, false);
    EXPECT_EQ(model.GetParagraphIndexOfCaret(), 3);

    // Out of range: the defaults.
    for (int32_t p : {-1, 4}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(model.Paragraph_GetBasicIndexRange(p), TQkRange::Invalid());
        EXPECT_EQ(model.Paragraph_GetFirstBasicIndex(p), -1);
        EXPECT_EQ(model.Paragraph_GetFirstLineIndex(p), -1);
        EXPECT_EQ(model.Paragraph_GetLineCount(p), 0);
        EXPECT_EQ(model.Paragraph_GetIndentValue(p), 0);
        EXPECT_EQ(model.Paragraph_GetParagraphGapCoef(p), 0);
        // The two gap queries differ out of range: this one falls back to a neutral factor of 1,
        // the one above to 0.
        EXPECT_EQ(model.Paragraph_GetGapCoef(p), 1.0f);
        EXPECT_TRUE(model.Paragraph_IsEmpty(p));
        EXPECT_EQ(model.Page_GetParagraphIndexRange(p, false), TQkRange::Invalid());
        // The line indexes tried here are 9 and 14, both past the four lines of the score.
        EXPECT_EQ(model.LineInfoArray_Get_VertOffset(p + 10, 0), 0);
    }
    EXPECT_FALSE(model.Page_CheckIndex(1));
    // The range starts on a valid page but reaches page 1, which does not exist, so the whole
    // range is refused.
    EXPECT_FALSE(model.Page_CheckIndex(TQkRange::Create(0, 2)));

    // An empty score reports one page while its PageInfoArray has no entry. A page index that
    // passes Page_CheckIndex is therefore not enough to index that array.
    TCompiledScore empty(VoiceDoc(""));
    EXPECT_EQ(empty.Model.GetPagesCount(), 1);
    EXPECT_TRUE(empty.Model.Page_CheckIndex(0));
    EXPECT_TRUE(empty.Model.Layout().PageInfoArray.empty());
    EXPECT_EQ(empty.Model.Page_GetLastParagraph(0, false), -1);
}

TEST(SimpleBufferPagesTest, LineRectanglesSpanTheLayoutWidth)
{
    TCompiledScore score(VoiceDoc("$ 1 2 $ 0 0 $ 3 4 $ $"));
    const TNvx4SimpleBuffer& model = score.Model;
    ASSERT_EQ(model.Line_GetCount(), 5);
    const TrecNvx4DocOptionsParam_Paper& paper = GetDocOptions().Param_Paper;
    const TQkRange all = TQkRange::Create(0, 5);
    // The two numbers widen the rectangle sideways and up and down. The flags leave out lines
    // lacking notes, empty lines at the start and empty lines at the end.
    const TGPRectF full = model.GetTotalLineRectFromLineRange(all, 0, 0, false, false, false);
    EXPECT_NEAR(full.GetLeft(), paper.GetLayoutLeft(), Eps);
    EXPECT_NEAR(full.GetRight(), paper.GetLayoutRight(), Eps);
    EXPECT_NEAR(full.GetTop(), model.Line_GetTop(0), Eps);
    EXPECT_NEAR(full.GetBottom(), model.Line_GetBottom(4), Eps);
    // Without the empty lines at the ends, or without lines lacking notes.
    const TGPRectF inner = model.GetTotalLineRectFromLineRange(all, 0, 0, false, true, true);
    EXPECT_NEAR(inner.GetTop(), model.Line_GetTop(1), Eps);
    EXPECT_NEAR(inner.GetBottom(), model.Line_GetBottom(3), Eps);
    const TGPRectF notes = model.GetTotalLineRectFromLineRange(all, 0, 0, true, false, false);
    EXPECT_NEAR(notes.GetBottom(), model.Line_GetBottom(3), Eps);
    EXPECT_NEAR(notes.GetTop(), model.Line_GetTop(1), Eps);
    // Widened by digit sizes, within the page.
    const TGPRectF wide = model.GetTotalLineRectFromLineRange(all, 1, 1, false, false, false);
    EXPECT_NEAR(wide.GetLeft(), paper.GetLayoutLeft() - GetNormalDigitSize().Width, Eps);
    EXPECT_NEAR(wide.GetTop(), model.Line_GetTop(0) - GetNormalDigitSize().Height, Eps);
    const TGPRectF huge = model.GetTotalLineRectFromLineRange(all, 100, 100, false, false, false);
    // A widening of 100 digit sizes goes beyond the paper on all sides and is cut back to exactly
    // the paper's rectangle.
    EXPECT_EQ(huge, paper.GetPaperRect());
    EXPECT_TRUE(model.GetTotalLineRectFromLineRange(TQkRange::Create(5, 1), 0, 0, false, false, false).IsEmptyArea());
    // Symbol 0 is the return of the empty first line, so symbol 1 is the first note. The wider
    // tolerance allows for small differences between the symbols that start the lines.
    EXPECT_NEAR(model.LineRange_GetMaxLeftWidth(all), model.Basic_GetSymbol(1)->GetLeftWidth(), 0.5f);

    // The song on its page, and in the view where the page stands.
    const TGPRectF song = model.GetTotalLineRect_FromPageIndexAndSongIndex(0, 0, 0, 0, false, false, false);
    EXPECT_EQ(song, full);
    TrecNvx4ViewContext view;
    // The view has no page rectangles yet, so there is nowhere to place the song and the result is
    // empty.
    EXPECT_TRUE(
        model.GetTotalLineRect_FromPageIndexAndSongIndex_View(view, 0, 0, 0, 0, false, false, false).IsEmptyArea());
    // The page stands at (100, 50) in its real size, so the view only shifts the rectangle and
    // does not scale it.
    view.PageRectArray_View = {TGPRectF(100, 50, paper.Width, paper.Height)};
    const TGPRectF onView = model.GetTotalLineRect_ForAllPage_View(view, 0, 0, 0, false, false, false);
    EXPECT_NEAR(onView.X, full.X + 100, Eps);
    EXPECT_NEAR(onView.Y, full.Y + 50, Eps);
    EXPECT_NEAR(onView.Width, full.Width, Eps);
}

} // namespace
