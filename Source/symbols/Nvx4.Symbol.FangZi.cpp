/*
 * Converts a volta between its notation text and its record, lists the verse numbers that text
 * names, and draws the bracket with its text. The record keeps the raw text, and the real text is
 * parsed out of it whenever it is needed. The symbol class calls one path builder for bounds alone
 * and again for the drawable items, so measuring and drawing share the same parameters. An
 * application option switches between a line along the top and one at mid height, broken around
 * the text.
 */
#include "Nvx4.Symbol.FangZi.h"

#include "MyUtils.Format.h"
#include "MyUtils.Math.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t ContinueTypeRightCount = fzctrNone + 1;
constexpr int32_t ContinueTypeLetterCount = (fzctlTwoMeasure + 1) * ContinueTypeRightCount;
// The old style leaves this much room between the bracket line and the text.
constexpr float OldStyleTextGap = 0.8f;
// More numbers than this in one "a-b" text are no verse list.
constexpr int32_t MaxVerseRangeCount = 1000;

// Packs both types into one letter, the left type counting in steps of four: left 1 and right 2
// give 4 + 2 = 6, the letter G. GetInfoFromABCText undoes this by division and remainder, so the
// enum values are part of the text format.
QChar ContinueTypesLetter(const TrecNvx4FangZiTextInfo& AInfo)
{
    return QChar(u'A' + ContinueTypeRightCount * AInfo.ContinueType_Left + AInfo.ContinueType_Right);
}

// The verse of a Roman numeral text, or 0.
int32_t RomanVerse(const QString& AText)
{
    static const std::array<std::array<QString, 2>, 3> numerals = {{
        {QStringLiteral("I."), QStringLiteral("\u2160.")},
        {QStringLiteral("II."), QStringLiteral("\u2161.")},
        {QStringLiteral("III."), QStringLiteral("\u2162.")},
    }};
    for (size_t i = 0; i < numerals.size(); ++i)
        if (AText == numerals[i][0] || AText == numerals[i][1])
            return static_cast<int32_t>(i) + 1;
    return 0;
}

std::vector<int32_t> VerseRange(const QString& AText, qsizetype ADash)
{
    int32_t a = 0, b = 0;
    // An end below the start is refused before the length is looked at. 1-1000 has a difference of
    // 999 and passes; 1-1001 gives an empty list.
    if (!ABC_TextToInteger(AText.left(ADash), a) || !ABC_TextToInteger(AText.mid(ADash + 1), b) || b < a ||
        static_cast<int64_t>(b) - a >= MaxVerseRangeCount)
        return {};
    std::vector<int32_t> verses;
    for (int32_t v = a; v <= b; ++v)
        verses.push_back(v);
    return verses;
}

std::vector<int32_t> VerseList(const QString& AText)
{
    std::vector<int32_t> verses;
    const QStringList parts = AText.split(u'.');
    // Every part but the last stood before a "."; the last is the remainder.
    for (const QString& part : parts) {
        int32_t v = 0;
        // Parts that are no integer are skipped without failing the others, and repeated numbers
        // are kept. "3.1" gives 1 and 3 after the sort.
        if (ABC_TextToInteger(part, v))
            verses.push_back(v);
    }
    std::sort(verses.begin(), verses.end());
    return verses;
}

} // namespace

// ===========================================================================
// The record
// ===========================================================================

void TrecNvx4SymbolFangZi::Initialize(TNvx4LineSymbolContinueStyle AContinueStyle, float AFangZiLength,
                                      float AFangZiHeight, const QString& AText_ABC)
{
    NoteStyleIndex.SetToDefault();
    ContinueStyle = AContinueStyle;
    FangZiLength = AFangZiLength;
    FangZiHeight = AFangZiHeight;
    Text_ABC = AText_ABC;
}

void TrecNvx4SymbolFangZi::GetFangZiParams(float& AThickness, TGPPointF& TextOffset, float& AFangZiHeight,
                                           TGPRectF& Bounds) const
{
    const TGPSizeF digit = GetNormalDigitSize();
    AThickness = 0.07f * digit.Height;
    TextOffset = TGPPointF(digit.Width, 0);
    // A height within 0.01 of zero stands for the default, which is looked up here and not stored,
    // so such a record follows the current font.
    AFangZiHeight = SameValueEps(0.01f, FangZiHeight, 0) ? TNvx4SymbolFangZi::GetFangZiHeight() : FangZiHeight;
    Bounds = TGPRectF(IsRight() ? -FangZiLength : 0, 0, FangZiLength, AFangZiHeight);
    if (GetApplicationOptions().General.bFangZiUseOldStyle) {
        // The digit 1 is measured in place of the real text, so the offset does not depend on
        // which text is shown. With a height of 6 and a digit box 4 tall it is 3 - 2 = 1.
        TGPRectF one;
        MusicFont_GetCachedTextPath_AtLT(fuFangZiText, QStringLiteral("1"), {0, 0}, one, true);
        TextOffset.Y = AFangZiHeight / 2 - one.Height / 2;
    }
}

TrecNvx4FangZiTextInfo TrecNvx4SymbolFangZi::GetInfoFromABCText(const QString& ABCText)
{
    TrecNvx4FangZiTextInfo info;
    info.RealText = ABCText;
    // The first plus sign ends the real text, so one that belongs to the text has to be escaped.
    // "2.+C-0.75" splits into "2." and "C-0.75".
    const qsizetype plus = ABCText.indexOf(u'+');
    if (plus < 0)
        return info;
    info.RealText = ABCText.left(plus);
    QString rest = ABCText.mid(plus + 1);
    // The letter is optional; without it the types keep their defaults and the rest is read as the
    // offset. C is code 2, so the left type is 2 / 4 = 0 and the right type 2 % 4 = 2, and "-0.75"
    // remains for the number.
    if (!rest.isEmpty() && rest[0] >= u'A' && rest[0].unicode() < u'A' + ContinueTypeLetterCount) {
        const int32_t code = rest[0].unicode() - u'A';
        info.ContinueType_Left = static_cast<TNvx4FangZiContinueType_Left>(code / ContinueTypeRightCount);
        info.ContinueType_Right = static_cast<TNvx4FangZiContinueType_Right>(code % ContinueTypeRightCount);
        rest.remove(0, 1);
    }
    float offset = 0;
    int32_t end = -1;
    if (ABC_ParseFloat(rest, TQkRange::Create(0, static_cast<int32_t>(rest.size())), offset, end, true))
        info.ExtraYOffset = offset;
    return info;
}

QString TrecNvx4SymbolFangZi::GetABCTextFromInfo(const TrecNvx4FangZiTextInfo& AInfo)
{
    QString text = AInfo.RealText;
    text.remove(u' ');
    // Escaping has to come before the suffix is added, or the separating plus would be escaped
    // too.
    text.replace(u'+', ABC_EscapeChar(u'+', false, true));
    if (AInfo.ValueIsDefault_ExtraYOffset() && AInfo.ValueIsDefault_ContinueType())
        return text;
    return Format("%s+%s%.2f", text, ContinueTypesLetter(AInfo), AInfo.ExtraYOffset);
}

std::vector<int32_t> TrecNvx4SymbolFangZi::GetVerseArray() const
{
    return GetVerseArrayFromRealText(ABC_UnescapeText(GetRealText()));
}

std::vector<int32_t> TrecNvx4SymbolFangZi::GetVerseArrayFromRealText(const QString& ARealText)
{
    if (ARealText.isEmpty())
        return {};
    if (const int32_t roman = RomanVerse(ARealText))
        return {roman};
    const qsizetype dash = ARealText.indexOf(u'-');
    return dash >= 0 ? VerseRange(ARealText, dash) : VerseList(ARealText);
}

// ===========================================================================
// The symbol
// ===========================================================================

TNvx4SymbolFangZi::TNvx4SymbolFangZi(const TrecNvx4SymbolFangZi* APRec) { Create(APRec); }

TNvx4SymbolFangZi::~TNvx4SymbolFangZi() = default;

std::unique_ptr<TNvx4SymbolFangZi> TNvx4SymbolFangZi::Create_Full(float ALength_Full, const QString& AText,
                                                                 float AHeight)
{
    TrecNvx4SymbolFangZi rec;
    rec.Initialize(lscsFull, ALength_Full, AHeight, AText);
    return std::make_unique<TNvx4SymbolFangZi>(&rec);
}

std::unique_ptr<TNvx4SymbolFangZi> TNvx4SymbolFangZi::Create_Left(float ALength_Left, const QString& AText,
                                                                 float AHeight)
{
    TrecNvx4SymbolFangZi rec;
    rec.Initialize(lscsLeft, ALength_Left, AHeight, AText);
    return std::make_unique<TNvx4SymbolFangZi>(&rec);
}

std::unique_ptr<TNvx4SymbolFangZi> TNvx4SymbolFangZi::Create_Right(float ALength_Right, float AHeight)
{
    TrecNvx4SymbolFangZi rec;
    rec.Initialize(lscsRight, ALength_Right, AHeight, QString());
    return std::make_unique<TNvx4SymbolFangZi>(&rec);
}

float TNvx4SymbolFangZi::GetFangZiHeight()
{
    const TrecNvx4CachedFontInfoItem* info = MusicFont_GetFontInfoPtr(fuFangZiText);
    return info ? 0.8f * info->LineSpacing : 0;
}

TNvx4SymbolPathes TNvx4SymbolFangZi::CreatePath_FangZi(const TrecNvx4SymbolFangZi& ARec, TGPRectF& Bounds,
                                                       bool bOnlyCalc)
{
    float thickness = 0, H = 0;
    TGPPointF textOffset;
    // Bounds is set before the early return, so a measuring call gets it without building a path.
    // It is the bracket's length by its height and does not grow with the text.
    ARec.GetFangZiParams(thickness, textOffset, H, Bounds);
    if (bOnlyCalc)
        return {};

    TNvx4SymbolPathes items;
    TGPRectF text;
    if (!ARec.IsRight()) {
        const QString shown = ABC_UnescapeText(ARec.GetRealText());
        // The text is laid out before the lines because the old style needs its right edge to know
        // where the bracket line resumes.
        SymbolPathes_AddFill(items, MusicFont_GetCachedTextPath_AtLT(fuFangZiText, shown, textOffset, text, false));
    }
    const auto addLine = [&](std::vector<TGPPointF> APoints) {
        IGPGraphicsPath path = TGPGraphicsPath::Create();
        path->AddLines(APoints);
        SymbolPathes_AddStroke_Solid(items, path, thickness);
    };
    const float L = ARec.FangZiLength;
    if (!GetApplicationOptions().General.bFangZiUseOldStyle) {
        if (ARec.IsFull())
            addLine({{0, H}, {0, 0}, {L, 0}, {L, H}});
        else if (ARec.IsLeft())
            addLine({{0, H}, {0, 0}, {L, 0}});
        else
            addLine({{-L, 0}, {0, 0}, {0, H}});
        return items;
    }
    // The old style: the line at mid height, broken around the text.
    const float mid = H / 2;
    const float afterText = text.GetRight() + OldStyleTextGap;
    if (ARec.IsRight()) {
        addLine({{-L, mid}, {0, mid}, {0, H}});
        return items;
    }
    // With a text from x = 3 to x = 7 the line stops at 2.2 and resumes at 7.8.
    addLine({{0, H}, {0, mid}, {textOffset.X - OldStyleTextGap, mid}});
    if (ARec.IsFull())
        addLine({{afterText, mid}, {L, mid}, {L, H}});
    else
        addLine({{afterText, mid}, {L, mid}});
    return items;
}

int32_t TNvx4SymbolFangZi::GetHeaderBasicIndex() const
{
    const TrecNvx4CalcInfo_WhenAsAttachSymbol& at = CalcInfo.InfoWhenAsAttachSymbol;
    return SymbolRec.IsRight() ? at.SourceIndex2 : at.SourceIndex;
}

void TNvx4SymbolFangZi::CalcBounds(TGPRectF& ABounds)
{
    // CreateElements fills FBounds again from the same record, so both passes agree as long as the
    // record, the font and the options stay unchanged between them.
    CreatePath_FangZi(SymbolRec, FBounds, true);
    ABounds = FBounds;
}

void TNvx4SymbolFangZi::CreateElements() { AddElementsFromSymbolPathes(CreatePath_FangZi(SymbolRec, FBounds, false)); }
