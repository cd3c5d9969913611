#include "Nvx4.Symbol.Meter.h"

#include "DrawnBoundsSupport.h"
#include "MyUtils.Format.h"
#include "MyUtils.GDIPlus.Path.h"
#include "NotationTestSupport.h"
#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Symbol.KeyAndMeters.h"
#include "Nvx4.Symbol.KeySignature.h"
#include "SymbolDrawingTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float Eps = 2e-3f;

// The ink of glyphs lies inside the boxes they are placed in (a digit such
// as 1 fills only part of its box).
void ExpectInside(const TGPRectF& AInner, const TGPRectF& AOuter, float AEps = 0.02f)
{
    EXPECT_FALSE(AInner.IsEmptyArea());
    EXPECT_TRUE(RectLiesWithin(AInner, AOuter, AEps));
}

// Paths built on a measuring target from the default options, which are
// put back afterwards.
class KeyAndMeterSymbolTest : public TSymbolDrawingTest {
protected:
    static TrecNvx4SymbolMeter MeterRec(int32_t AFenZi, int32_t AFenMu, float AScale = 1.0f)
    {
        TrecNvx4SymbolMeter rec;
        rec.Initialize(TrecNvx4Meter::Create(AFenZi, AFenMu), AScale);
        return rec;
    }
    static TGPSizeF Digit() { return TrecNvx4NoteStyleIndex().GetDigitSize(); }
    // Millimetres per design unit for a glyph as tall as the design digit.
    static float Unit() { return Digit().Height / CoreFont_GetSymbolInfoPtr("Digit0")->BlackBox.Height; }
    static float DesignWidth(const char* AShortName)
    {
        return CoreFont_GetSymbolInfoPtr(QString::fromUtf8(AShortName))->BlackBox.Width;
    }
};

TEST_F(KeyAndMeterSymbolTest, MeterGeometry)
{
    const float W = Digit().Width, H = Digit().Height;
    struct Case {
        int32_t FenZi, FenMu;
        float Scale;
        float LineCoef; // line width in digit widths times the scale; 0 for no meter
        bool bSticksOut;
    } cases[] = {
        {3, 4, 1, 1.5f, false},
        {12, 8, 1, 2, false},    // two numerator digits widen the line
        {3, 16, 1, 1.5f, true},  // the denominator does not: its digits stick out
        {6, 8, 0.5f, 1.5f, false},
        {4, 100, 1, 0, false},   // no meter
        {-1, 4, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("%d/%d x%.1f", c.FenZi, c.FenMu, c.Scale).toStdString());
        const TrecNvx4SymbolMeter rec = MeterRec(c.FenZi, c.FenMu, c.Scale);
        TGPRectF bounds;
        float centerY = 99;
        IGPGraphicsPath path;
        TNvx4SymbolMeter::CreatePath_Meter(&rec, bounds, centerY, path, false);
        if (c.LineCoef == 0) {
            EXPECT_EQ(bounds, TGPRectF());
            EXPECT_TRUE(TQkGDIPlusPath::PathIsEmpty(path));
            EXPECT_EQ(centerY, 99) << "untouched";
            continue;
        }
        // Digits 0.7 H high a fifth of H above and below the line, which
        // starts at x = 0 on the middle of the digit height.
        const float line = c.LineCoef * W * c.Scale;
        const float half = 0.7f * H * c.Scale + 0.2f * H;
        ExpectRectNear(bounds, TGPRectF(0, -H / 2 - half, line, 2 * half));
        EXPECT_FLOAT_EQ(centerY, -H / 2);
        const TGPRectF ink = PathBounds(path);
        if (c.bSticksOut) {
            EXPECT_LT(ink.X, bounds.X - 0.1f * W);
            EXPECT_GT(ink.GetRight(), bounds.GetRight() + 0.1f * W);
        } else {
            ExpectInside(ink, bounds);
            EXPECT_NEAR(ink.Width, bounds.Width, Eps) << "the line spans the bounds";
        }
        // Calculating only gives the same bounds and no path.
        TGPRectF calc;
        IGPGraphicsPath none;
        TNvx4SymbolMeter::CreatePath_Meter(&rec, calc, centerY, none, true);
        EXPECT_EQ(calc, bounds);
        EXPECT_TRUE(TQkGDIPlusPath::PathIsEmpty(none));
    }
}

TEST_F(KeyAndMeterSymbolTest, FreeMeterDrawsItsGlyphCentredOnTheDigitsMiddle)
{
    const float W = Digit().Width, H = Digit().Height;
    const TrecNvx4SymbolMeter rec = MeterRec(0, 4);
    TGPRectF bounds;
    float centerY = 0;
    IGPGraphicsPath path;
    TNvx4SymbolMeter::CreatePath_Meter(&rec, bounds, centerY, path, false);
    ExpectRectNear(bounds, TGPRectF(0, -H / 2 - 0.75f * H, 1.5f * W, 1.5f * H));
    ExpectRectNear(PathBounds(path), bounds, 0.02f);
    EXPECT_FLOAT_EQ(centerY, -H / 2);
}

TEST_F(KeyAndMeterSymbolTest, MeterSymbolScalesItsInkButNotItsBounds)
{
    TrecNvx4ABCParseInfo_Meter info;
    int32_t end = -1;
    ASSERT_TRUE(ABC_ParseMeter("12/8{C:1.5}", Whole("12/8{C:1.5}"), info, end));
    info.Value.Scale = 3; // the factory sets scale 1
    PNvx4SymbolMeter meter = ABC_CreateSymbol_Meter(info);
    ASSERT_TRUE(meter);
    EXPECT_EQ(meter->GetSymbolType(), sbstMeter);
    EXPECT_TRUE(meter->IsBasicSymbol());
    EXPECT_EQ(meter->GetMeter(), TrecNvx4Meter::Create(12, 8));
    EXPECT_FLOAT_EQ(meter->SymbolRec.Scale, 1);
    EXPECT_FLOAT_EQ(meter->GetAWCoef(), 1.5f) << "a locked advance width";
    meter->Update(true);
    ASSERT_EQ(meter->ElementsCount(), 1);
    const TGPRectF bounds = meter->GetBounds();
    const TGPRectF ink = meter->GetBlackBox();
    ExpectInside(ink, bounds);
    EXPECT_NEAR(ink.Width, bounds.Width, Eps);

    GetApplicationOptions().General.ScaleForKeyAndMeter = 2;
    meter->Update(true);
    EXPECT_EQ(meter->GetBounds(), bounds);
    const TGPRectF scaled = meter->GetBlackBox();
    EXPECT_NEAR(scaled.X, 0, 0.02f); // scaled about the start of the centre line
    EXPECT_NEAR(scaled.Width, 2 * ink.Width, 0.02f);
    EXPECT_NEAR(scaled.Y + scaled.Height / 2, ink.Y + ink.Height / 2, 0.02f);

    info.Header.aType = pitBarline;
    EXPECT_FALSE(ABC_CreateSymbol_Meter(info));
    info.SetToInvalid();
    EXPECT_FALSE(ABC_CreateSymbol_Meter(info));
}

TEST_F(KeyAndMeterSymbolTest, KeySignatureGlyphsInARow)
{
    const float W = Digit().Width, H = Digit().Height, k = Unit();
    const float oneIs = DesignWidth("调号-1=") * k;
    const float accidental = DesignWidth("Natural") * k;
    const float letter = DesignWidth("调号-C") * k;
    struct Case {
        const char* Name;
        int32_t MainKey, Accidental;
        bool bWithOneIs;
        int32_t Digit;
        float LetterLeft; // 0 for no key
    } cases[] = {
        {"1=bE", 2, -1, true, 1, oneIs + accidental + 0.1f * W},
        {"5=C", 0, 0, true, 5, oneIs + 0.1f * W},
        {"#F", 3, 1, false, 0, accidental + 0.1f * W},
        {"C", 0, 0, false, 0, 0.1f * W},                 // the gap before the letter stays
        {"0=C", 0, 0, true, 0, oneIs + 0.1f * W},         // drawn as 1=C
        {"no key", 7, 0, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TrecNvx4KeySignature key;
        key.MainKey = c.MainKey;
        key.Accidental = c.Accidental;
        key.bWithOneIs = c.bWithOneIs;
        key.DigitWithinOneIs = c.Digit;
        TrecNvx4SymbolKeySignature rec;
        rec.Initialize(key, 1.0f);
        TGPRectF bounds;
        float centerY = 99;
        IGPGraphicsPath path;
        KeySignature_CreatePath(rec, bounds, centerY, path, false);
        if (c.LetterLeft == 0) {
            EXPECT_EQ(bounds, TGPRectF());
            EXPECT_TRUE(TQkGDIPlusPath::PathIsEmpty(path));
            continue;
        }
        EXPECT_FLOAT_EQ(centerY, -H / 2);
        EXPECT_NEAR(bounds.GetRight(), c.LetterLeft + letter, Eps);
        EXPECT_NEAR(bounds.X, c.bWithOneIs || c.Accidental != 0 ? 0 : 0.1f * W, Eps);
        // The letter, as tall as a digit, is centred on the digit's middle.
        EXPECT_NEAR(bounds.GetBottom(), 0, Eps);
        ExpectInside(PathBounds(path), bounds);
    }
    // A smaller scale draws every glyph smaller.
    TrecNvx4KeySignature key;
    key.SetToDefault();
    TrecNvx4SymbolKeySignature full, half;
    full.Initialize(key, 1.0f);
    half.Initialize(key, 0.5f);
    TGPRectF fullBounds, halfBounds;
    float centerY = 0;
    IGPGraphicsPath path;
    KeySignature_CreatePath(full, fullBounds, centerY, path, true);
    KeySignature_CreatePath(half, halfBounds, centerY, path, true);
    EXPECT_NEAR(halfBounds.Height, fullBounds.Height / 2, Eps);
}

TEST_F(KeyAndMeterSymbolTest, TempoMarkRoundsHalfToEvenWithinItsRange)
{
    const float H = GetNormalDigitSize().Height, k = Unit();
    const float note = DesignWidth("速度-J=(4th)") * k;
    const float digit = DesignWidth("通用数字2-0") * k;
    const TGPPointF pos(10, 20);
    struct Case {
        float Tempo;
        int32_t Digits; // 0 draws nothing
    } cases[] = {{9.4f, 0}, {9.5f, 2}, {10.5f, 2}, {99, 2}, {99.5f, 3}, {999.4f, 3}, {999.5f, 0}, {1000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tempo);
        TGPRectF bounds;
        IGPGraphicsPath path;
        float centerY = 0;
        TempoMark_CreatePath(tit4th, pos, bounds, path, false, centerY, c.Tempo);
        if (c.Digits == 0) {
            EXPECT_EQ(bounds, TGPRectF());
            EXPECT_TRUE(TQkGDIPlusPath::PathIsEmpty(path));
            continue;
        }
        ExpectRectNear(bounds, TGPRectF(pos.X, pos.Y - H / 2, note + c.Digits * digit, H));
        EXPECT_FLOAT_EQ(centerY, pos.Y);
        ExpectInside(PathBounds(path), bounds);
    }
    // Another note value changes only the note glyph; an unknown one counts as a quarter.
    TGPRectF dotted, unknown;
    IGPGraphicsPath path;
    float centerY = 0;
    TempoMark_CreatePath(tit4thDot, pos, dotted, path, true, centerY, 60);
    EXPECT_NEAR(dotted.Width, (DesignWidth("速度-J=(4thDot)") - DesignWidth("速度-J=(4th)")) * k + note + 2 * digit, Eps);
    TempoMark_CreatePath(static_cast<TNvx4TempoIsType>(9), pos, unknown, path, true, centerY, 60);
    EXPECT_NEAR(unknown.Width, note + 2 * digit, Eps);
    // The application's tempo scale grows the mark about its start.
    GetApplicationOptions().General.ScaleForTempo = 2;
    TGPRectF scaled;
    TempoMark_CreatePath(tit4th, pos, scaled, path, false, centerY, 60);
    ExpectRectNear(scaled, TGPRectF(pos.X, pos.Y - H, 2 * (note + 2 * digit), 2 * H));
    ExpectInside(PathBounds(path), scaled, 0.04f);
}

TEST_F(KeyAndMeterSymbolTest, KeyAndMetersInOneRow)
{
    const float W = GetNormalDigitSize().Width;
    const TGPPointF pos(5, 30);
    TrecNvx4KeyAndMeters value;
    value.Key.SetToDefault(); // 1=C
    value.Meters = {TrecNvx4Meter::Create(2, 4), TrecNvx4Meter::Create(12, 8)};
    TrecNvx4SymbolKeySignature key;
    key.Initialize(value.Key, 1.0f);
    TGPRectF keyBounds;
    float centerY = 0;
    IGPGraphicsPath path;
    KeySignature_CreatePath(key, keyBounds, centerY, path, true);

    TGPRectF bounds;
    KeyAndMeters_CreatePath(value, pos, bounds, path, false);
    // The key, a digit width, 2/4 (1.5 W), a digit width, 12/8 (2 W).
    EXPECT_NEAR(bounds.X, pos.X, Eps);
    EXPECT_NEAR(bounds.Width, keyBounds.Width + W + 1.5f * W + W + 2 * W, Eps);
    EXPECT_NEAR(bounds.Y + bounds.Height / 2, pos.Y, Eps) << "centred on Pos.Y";
    ExpectInside(PathBounds(path), bounds);

    // Without a valid key the first meter starts at Pos.X.
    value.Key.SetToInvalid();
    KeyAndMeters_CreatePath(value, pos, bounds, path, false);
    EXPECT_NEAR(bounds.X, pos.X, Eps);
    EXPECT_NEAR(bounds.Width, 1.5f * W + W + 2 * W, Eps);
    EXPECT_NEAR(PathBounds(path).X, pos.X, 0.02f);

    GetApplicationOptions().General.ScaleForKeyAndMeter = 1.5f;
    TGPRectF scaled;
    KeyAndMeters_CreatePath(value, pos, scaled, path, true);
    EXPECT_NEAR(scaled.X, pos.X, Eps);
    EXPECT_NEAR(scaled.Width, 1.5f * bounds.Width, Eps);
    EXPECT_NEAR(scaled.Height, 1.5f * bounds.Height, Eps);
    EXPECT_TRUE(TQkGDIPlusPath::PathIsEmpty(path));
}

} // namespace
