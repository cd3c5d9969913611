#include "Nvx4.Symbol.ChordName.h"

#include "DrawnBoundsSupport.h"
#include "MyUtils.GDIPlus.Transform.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "SymbolDrawingTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr float Eps = 1e-3f;

TEST(ChordNameKeysTest, KeysNameSingleGlyphs)
{
    struct TRow {
        const char* Key;
        char16_t Glyph;
    };
    const TRow rows[] = {
        {"A", 0xF716}, {"C", 0xF718}, {"G", 0xF71C}, {"o1", 0xF70D}, {"O1", 0xF70D}, {"o7", 0xF713},
        {"R1", 0xF71D}, {"R7", 0xF723}, {"r1", 0xF724}, {"r7", 0xF72A},
        // Not keys: other letters, cases and numbers.
        {"H", 0}, {"c", 0}, {"o8", 0}, {"R0", 0}, {"Cm", 0}, {"", 0},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Key);
        EXPECT_EQ(ChordName_GetKeyGlyph(QString::fromUtf8(row.Key)), row.Glyph);
    }
}

TEST(ChordNameKeysTest, FrameKeywordIsTakenFromTheStart)
{
    struct TRow {
        const char* Text;
        int32_t Type;
        const char* Rest;
    };
    const TRow rows[] = {
        {"[frame0]C", 0, "C"},      {"[frame5][C]m", 5, "[C]m"}, {"[frame]C7", 6, "C7"},
        {"[FRAME2]Am", 2, "Am"},    {"[frame6]C", -1, "[frame6]C"}, {"C[frame1]", -1, "C[frame1]"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Text);
        QString text = QString::fromUtf8(row.Text);
        EXPECT_EQ(ChordName_TakeFrameKeyword(text), row.Type);
        EXPECT_EQ(text, QString::fromUtf8(row.Rest));
    }
}

class ChordNameTest : public TSymbolDrawingTest {
protected:
    void SetUp() override
    {
        TSymbolDrawingTest::SetUp();
        Hc = GMusicFont()->GetCoreFont_FontInfoPtr()->GetHeight();
        Hd = DigitHeightCoefToValue(1);
        s = Hd / Hc;
    }

    // A run of the chord glyph range with its left end on (AX, baseline + ADy).
    TGPRectF Run(const QString& AText, float AX, float ADy, float AScale, IGPGraphicsPath* APath = nullptr) const
    {
        TGPRectF box;
        IGPGraphicsPath path = GMusicFont()->CoreFont_GetTextPath_AtPos_Scale_String(
            DestGraphics_Get(), AText, {AX, Baseline() + ADy}, rpLeftBaseline, AScale, AScale, box,
            CoreFontUnicode_TextStart_x0021, APath == nullptr);
        if (APath)
            *APath = path;
        return box;
    }
    float Baseline() const { return P.Y + Hd / 2; }

    static TGPRectF Chord(const char* AText, const TGPPointF& APt, IGPGraphicsPath* APath = nullptr)
    {
        TGPRectF bounds;
        IGPGraphicsPath path = TextElement_CreatePath_ChordName(QString::fromUtf8(AText), APt, bounds, APath == nullptr);
        if (APath)
            *APath = path;
        return bounds;
    }
    TGPRectF Chord(const char* AText, IGPGraphicsPath* APath = nullptr) const { return Chord(AText, P, APath); }

    const TGPPointF P{12, 30};
    float Hc = 0, Hd = 0, s = 0;
};

TEST_F(ChordNameTest, PlainTextIsOneRunOfTheChordRangeAtTheDigitsHeight)
{
    IGPGraphicsPath path, expectedPath;
    const TGPRectF bounds = Chord("Cmaj7", &path);
    ExpectRectNear(bounds, Run(QStringLiteral("Cmaj7"), P.X, 0, s, &expectedPath));
    ExpectRectNear(path->GetBounds(), expectedPath->GetBounds());
    // The run stands on the baseline half a digit below the pen.
    EXPECT_GT(path->GetBounds().GetBottom(), Baseline() - 0.3f * Hd);
    EXPECT_LT(path->GetBounds().Y, Baseline() - 0.5f * Hd);
    // Measuring gives the same box and no path.
    ExpectRectNear(Chord("Cmaj7"), bounds);
}

TEST_F(ChordNameTest, BracketGroupsAreGlyphsSuperscriptsSubscriptsAndStacks)
{
    const float small = 0.7f * s;
    // A key alone: its glyph at the main scale.
    {
        IGPGraphicsPath glyph;
        const TGPRectF box = ChordName_AddCoreGlyph(glyph, 0xF718, {P.X, Baseline()}, s, false);
        IGPGraphicsPath path;
        ExpectRectNear(Chord("[C]", &path), box);
        ExpectRectNear(path->GetBounds(), glyph->GetBounds());
    }
    // Any other upper part alone: a superscript of the small scale.
    ExpectRectNear(Chord("[Cm]"), Run(QStringLiteral("Cm"), P.X, -0.35f * Hc, small));
    // "[o1]" and "[o2]" in a superscript are the range's first two glyphs.
    ExpectRectNear(Chord("[7[o1]]"), Run(QStringLiteral("7!"), P.X, -0.35f * Hc, small));
    // A lower part alone: a subscript.
    ExpectRectNear(Chord("[,9]"), Run(QStringLiteral("9"), P.X, 0.05f * Hc, small));
    // Both: a stack, each part from the pen.
    TGPRectF stack = Run(QStringLiteral("7"), P.X, -0.55f * Hc, small);
    RectF_AddRect(stack, Run(QStringLiteral("b9"), P.X, 0.25f * Hc, small), false, false);
    ExpectRectNear(Chord("[7,b9]"), stack);
    // Parts are trimmed; a lone comma draws nothing.
    ExpectRectNear(Chord("[ 7 , b9 ]"), stack);
    IGPGraphicsPath nothing;
    EXPECT_TRUE(Chord("[,]", &nothing).IsEmptyArea());
    EXPECT_TRUE(nothing == nullptr || nothing->GetPointCount() == 0);
}

TEST_F(ChordNameTest, PiecesFollowOneAnother)
{
    const float small = 0.7f * s;
    const TGPRectF root = Run(QStringLiteral("C"), P.X, 0, s);
    const TGPRectF upper = Run(QStringLiteral("m"), root.GetRight(), -0.35f * Hc, small);
    const TGPRectF bounds = Chord("C[m][,9]");
    const TGPRectF sub = Run(QStringLiteral("9"), upper.GetRight(), 0.05f * Hc, small);
    EXPECT_NEAR(bounds.X, root.X, Eps);
    EXPECT_NEAR(bounds.GetRight(), sub.GetRight(), Eps);
    EXPECT_NEAR(bounds.Y, std::min(root.Y, upper.Y), Eps);
    // An unmatched bracket makes the rest, bracket and all, a plain run.
    ExpectRectNear(Chord("C[m"), Run(QStringLiteral("C[m"), P.X, 0, s));
}

TEST_F(ChordNameTest, NarrowerPartOfAStackMovesRight)
{
    IGPGraphicsPath stacked, upper, lower;
    Chord("[7,b9sus]", &stacked);
    const TGPRectF a = Run(QStringLiteral("7"), P.X, -0.55f * Hc, 0.7f * s, &upper);
    const TGPRectF b = Run(QStringLiteral("b9sus"), P.X, 0.25f * Hc, 0.7f * s, &lower);
    ASSERT_LT(a.Width, b.Width);
    const float shift = std::sqrt(b.Width / a.Width - 1) * 0.4f * a.Width;
    // The upper ink moved by the shift; the lower did not.
    IGPGraphicsPath top = TGPGraphicsPath::Create();
    for (int32_t i = 0; i < stacked->GetFigureCount(); ++i) {
        const IGPGraphicsPath figure = stacked->GetFigure(i);
        if (figure->GetBounds().GetBottom() < Baseline() - 0.2f * Hc)
            top->AddPath(figure, false);
    }
    EXPECT_NEAR(top->GetBounds().X, upper->GetBounds().X + shift, Eps);
    EXPECT_NEAR(stacked->GetBounds().GetRight(), std::max(lower->GetBounds().GetRight(),
                                                          upper->GetBounds().GetRight() + shift),
                Eps);
}

TEST_F(ChordNameTest, FrameShrinksTheNameAboutThePen)
{
    // "[frame]" is taken away and changes nothing.
    ExpectRectNear(Chord("[frame]C7"), Chord("C7"));

    const TGPRectF plain = Chord("C7");
    TGPRectF frame(plain.X, Baseline() - Hd, plain.Width, Hd);
    frame.Inflate(0.7f, 0.7f);
    const TGPRectF expected = TQkGDIPlusTransform::Rect_ScaleAt(frame, P, 0.85f, 0.85f);
    for (int32_t type = 0; type <= 5; ++type) {
        SCOPED_TRACE(type);
        const QByteArray text = "[frame" + QByteArray::number(type) + "]C7";
        IGPGraphicsPath path;
        const TGPRectF bounds = Chord(text.constData(), &path);
        ExpectRectNear(bounds, expected);
        // The frame's ink stays within its box (the outline is 0.2 x 0.85 thick).
        if (type != 5) {
            EXPECT_TRUE(RectLiesWithin(path->GetBounds(), bounds, 0.1f));
        }
        // Measuring gives the same box.
        ExpectRectNear(Chord(text.constData()), bounds);
    }
    // Drawn, the framed name keeps its ink inside its box.
    IGPGraphicsPath path;
    const TGPRectF bounds = Chord("[frame1]C[m7]", &path);
    const TGPRectF ink = InkBoxOfPath(path, {P.X - 2, P.Y - 10, 30, 20});
    EXPECT_TRUE(RectLiesWithin(ink, bounds, 0.15f));
}

} // namespace
