/*
 * Checks the outline geometry of attached brackets and curly braces, first through the static path
 * builders and then through whole symbols. A record supplies length, style, direction and extra
 * line. GetPathes turns it into path items and reports the gap at the ends, while a symbol needs
 * Update(true) before its elements and boxes are read. Figures inside a path are told apart by
 * their order, so the tests index them: the bracket's outline is first, its thick line second and
 * the extra line last.
 */
#include "Nvx4.Symbol.AttachBrace.h"

#include "GDIPlusTestSupport.h"
#include "SymbolDrawingTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float Eps = 1e-3f;

class AttachBraceSymbolTest : public TSymbolDrawingTest {};

} // namespace

TEST_F(AttachBraceSymbolTest, TheDefaultBracketsThickLineRunsBetweenItsEnds)
{
    float gap = 0;
    // The arguments give a length of 15, a full width of 2.4, the thick line's centre at 1.56, its
    // thickness of 0.3 and no extra line; the gap comes back through the last one.
    const IGPGraphicsPath path = TNvx4SymbolAttachBrace::GetBracketPath(15, 2.4f, 1.56f, 0.3f, 0, gap);
    EXPECT_NEAR(gap, 1.7391f, 1e-4f);
    EXPECT_NEAR(TNvx4SymbolAttachBrace::GetGapBetweenBarlineAndTop(true), 1.7391f, 1e-4f);
    EXPECT_EQ(TNvx4SymbolAttachBrace::GetGapBetweenBarlineAndTop(false), 0);
    ASSERT_EQ(path->GetFigureCount(), 2);
    const TGPRectF outline = path->GetFigure(0)->GetBounds();
    // The tip of each end at the full width.
    EXPECT_NEAR(outline.X, 0, Eps);
    EXPECT_NEAR(outline.GetRight(), 2.4f, Eps);
    EXPECT_NEAR(outline.Y, 0, Eps);
    EXPECT_NEAR(outline.GetBottom(), 15, Eps);
    const TGPRectF line = path->GetFigure(1)->GetBounds();
    EXPECT_NEAR(line.Y, 1.7391f, 1e-4f);
    // The same gap is left at both ends: 15 - 1.7391 = 13.2609.
    EXPECT_NEAR(line.GetBottom(), 13.2609f, 1e-4f);
    // The line is centred on 1.56, so it runs from 1.41 to 1.71.
    EXPECT_NEAR(line.X, 1.56f - 0.15f, Eps);
    EXPECT_NEAR(line.Width, 0.3f, Eps);

    // An extra line above the top.
    const IGPGraphicsPath extra = TNvx4SymbolAttachBrace::GetBracketPath(15, 2.4f, 1.56f, 0.3f, 4, gap);
    ASSERT_EQ(extra->GetFigureCount(), 3);
    EXPECT_NEAR(extra->GetFigure(2)->GetBounds().Y, -4, Eps);
}

TEST_F(AttachBraceSymbolTest, DirectionsTurnTheBracketIntoItsBounds)
{
    struct Case {
        TNvx4AttachBraceDirection Direction;
        bool bHorz;
    } cases[] = {
        {abdRight, false},
        {abdLeft, false},
        {abdUp, true},
        {abdDown, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Direction));
        TrecNvx4SymbolAttachBrace rec;
        rec.Initialize(20, absZhiKuoHao, c.Direction, 0);
        rec.NoteStyleIndex = TrecNvx4NoteStyleIndex();
        const float w = rec.GetWidth();
        float gap = 0;
        const TNvx4SymbolPathes items = TNvx4SymbolAttachBrace::GetPathes(rec, gap);
        ASSERT_EQ(items.size(), 1u);
        const TGPRectF box = items[0].APath->GetBounds();
        ExpectRectNear(box, rec.GetBounds(), Eps);
        // The ends' tips: the first point of the outline's top end sits at
        // the back, the fifth at the tip.
        const TGPPointF back = items[0].APath->GetPathPoints()[0], tip = items[0].APath->GetPathPoints()[4];
        if (c.bHorz)
            EXPECT_NEAR(std::abs(tip.Y - back.Y), w, Eps);
        else
            EXPECT_NEAR(std::abs(tip.X - back.X), w, Eps);
        const TGPPointF toTip(tip.X - back.X, tip.Y - back.Y);
        const TGPPointF pointing = c.Direction == abdRight  ? TGPPointF(1, 0)
                                   : c.Direction == abdLeft ? TGPPointF(-1, 0)
                                   : c.Direction == abdUp   ? TGPPointF(0, -1)
                                                            : TGPPointF(0, 1);
        // A positive dot product means the tip lies on the side the direction names. Y grows
        // downwards, which is why up is (0, -1).
        EXPECT_GT(toTip.X * pointing.X + toTip.Y * pointing.Y, 0);
    }
}

TEST_F(AttachBraceSymbolTest, CurlyBracesAndHiddenStyles)
{
    TrecNvx4SymbolAttachBrace rec;
    rec.Initialize(30, absHuaKuoHao, abdRight, 5);
    TNvx4SymbolAttachBrace plain(&rec);
    plain.Update(true);
    ASSERT_EQ(plain.ElementsCount(), 1);
    // The extra length of 5 in the record has no effect for this curly style: no extra line is
    // reported and the total stays 30.
    EXPECT_FALSE(plain.GetWithExtraLine());
    EXPECT_FLOAT_EQ(plain.GetTotalLength(), 30);
    ExpectRectNear(plain.GetBlackBox(), TGPRectF(0, 0, rec.GetWidth(), 30), 0.02f);
    EXPECT_FALSE(plain.GetHided());

    // The second curly style has its thick line from -5 to the bottom.
    rec.Style = absHuaKuoHao2;
    // Starts at -1 so that the 0 expected below must have been written by GetPathes.
    float gap = -1;
    const TNvx4SymbolPathes items = TNvx4SymbolAttachBrace::GetPathes(rec, gap);
    EXPECT_EQ(gap, 0);
    const IGPGraphicsPath path = items[0].APath;
    // The thick line is the last figure of the path, after the figures of the curly outline.
    const IGPGraphicsPath line = path->GetFigure(path->GetFigureCount() - 1);
    EXPECT_NEAR(line->GetBounds().Y, -5, Eps);
    EXPECT_NEAR(line->GetBounds().GetBottom(), 30, Eps);

    // A hidden style keeps its bounds but is hidden.
    rec.Style = absHuaKuoHao2_Hide;
    TNvx4SymbolAttachBrace hidden(&rec);
    hidden.Update(true);
    EXPECT_TRUE(hidden.GetHided());
    EXPECT_EQ(hidden.GetBounds(), rec.GetBounds());
    EXPECT_EQ(hidden.GetSymbolType(), sbstAttachBrace);
}
