/*
 * Turns one line of the options section into a parameter record and back into text, and copies an
 * accepted record into the global document options. A table with one row per group ties the
 * group's name and value counts to its record and its read and write functions, so the item
 * methods and the line parser only index that table. ABC_ParseOptionItem finds the group by name,
 * resets its record to defaults, then lets a value reader fill the fields in text order. Values
 * are purely positional, so each group's reader and writer must keep the same order.
 */
#include "Nvx4.ABC.SectionOptions.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.PureNoteStyle.h"

#include <QStringList>

#include <array>
#include <limits>

using TOptionItem = TrecNvx4ABCParseInfo_OptionItem;

namespace {

// ---------------------------------------------------------------------------
// Reading the values of a line

// The numbers a value may take.
struct TNumberRange {
    // With nothing given the range is unbounded on both sides. A NaN still fails, since each
    // comparison with it is false.
    double Min = -std::numeric_limits<double>::infinity();
    double Max = std::numeric_limits<double>::infinity();
    bool bMinExclusive = false;

    // Only the lower bound can be exclusive: Above(10) refuses 10 and takes 10.5, while AtLeast(0)
    // takes 0 itself.
    bool Contains(double AValue) const { return (bMinExclusive ? AValue > Min : AValue >= Min) && AValue <= Max; }
};
constexpr TNumberRange AnyNumber() { return {}; }
constexpr TNumberRange AtLeast(double AMin) { return {AMin, std::numeric_limits<double>::infinity(), false}; }
constexpr TNumberRange Above(double AMin) { return {AMin, std::numeric_limits<double>::infinity(), true}; }
constexpr TNumberRange Between(double AMin, double AMax) { return {AMin, AMax, false}; }

// Reads the values of a line in order, one per call, into the fields of a
// parameter record. A call answers false when its value does not parse or
// lies outside its range (the group then fails and stops reading), and true
// when the value was accepted or when no value is left. An accepted value
// gets its token and extends the item's range.
class TOptionValueReader {
public:
    // The reader keeps references to both arguments, so they must outlive it, and the item's
    // ValueRanges must be filled before the first call and stay unchanged until the last.
    TOptionValueReader(const QString& AText, TOptionItem& AItem) : FText(AText), FItem(AItem) {}

    bool Float(float& AField, TNumberRange ARange = AnyNumber())
    {
        // Running out of values counts as success and leaves the field alone, which is how a short
        // line keeps the defaults for everything it does not give.
        if (!HasValue())
            return true;
        float value = 0;
        int32_t end = -1;
        if (!ABC_ParseFloat(FText, Value(), value, end) || !ARange.Contains(value))
            return false;
        // The field is written only after both tests pass, so a refused number leaves the earlier
        // content in place.
        AField = value;
        return Accept();
    }
    // An integer in AMin..AMax; with bOutsideAsZero any integer, one
    // outside the range stored as 0.
    template <typename TField>
    bool Integer(TField& AField, int32_t AMin, int32_t AMax, bool bOutsideAsZero = false)
    {
        if (!HasValue())
            return true;
        int32_t value = 0, end = -1;
        if (!ABC_ParseInteger(FText, Value(), value, end))
            return false;
        // With bounds 0 and 2, a 5 fails the group by default, but is stored as 0 and accepted as
        // a normal value when bOutsideAsZero is set. Text that is no integer fails in either case.
        const bool bInside = value >= AMin && value <= AMax;
        if (!bInside && !bOutsideAsZero)
            return false;
        AField = static_cast<TField>(bInside ? value : 0);
        return Accept();
    }
    bool Boolean(bool& AField)
    {
        if (!HasValue())
            return true;
        bool value = false;
        int32_t end = -1;
        if (!ABC_ParseBoolean(FText, Value(), value, end, true))
            return false;
        AField = value;
        return Accept();
    }
    // A sub-style keyword as a whole word, any case, the longest winning.
    bool SubStyle(TNvx4NoteSubStyle& AField)
    {
        if (!HasValue())
            return true;
        int32_t which = -1, end = -1;
        if (!ABC_MatchLongestKeyword(FText, Value(), ABC_NoteSubStyleKeywords(), true, true, which, end))
            return false;
        // The index of the matched keyword becomes the enum value directly, so the keyword list
        // must stay in the order of TNvx4NoteSubStyle.
        AField = static_cast<TNvx4NoteSubStyle>(which);
        return Accept();
    }
    // Exactly "4th" or "8th"; any other text stands for a sixteenth.
    bool Duration(TNvx4Duration& AField)
    {
        if (!HasValue())
            return true;
        // An invalid range is the one thing that fails here; without this test it would go on to
        // the comparison below, which has no failing outcome.
        if (!ABC_RangeIsValid(FText, Value()))
            return false;
        const QString text = ABC_GetTextOfRange(FText, Value());
        // The comparison is case-sensitive, unlike the keyword matches: "8th" gives sd8th, but
        // "8TH" gives sd16th.
        AField = text == u"4th" ? sd4th : text == u"8th" ? sd8th : sd16th;
        return Accept();
    }

private:
    // A blank value between commas is counted and handed to the parser like any other, not
    // skipped, so later values never slide into an earlier field.
    bool HasValue() const { return FNext < FItem.ValueRanges.size(); }
    const TQkRange& Value() const { return FItem.ValueRanges[FNext]; }
    // Called once a field has been stored. The counter moves last because Value() depends on it;
    // the reference stays good meanwhile, as the token goes into the header's list and not into
    // ValueRanges.
    bool Accept()
    {
        const TQkRange& value = Value();
        FItem.AddTokenItem(ttOptionValue, value);
        // The header range starts as the name alone and grows with each accepted value, so after a
        // failure it ends at the last good one.
        FItem.Header.ABCTextRange.SetEndIndex(value.GetEndIndex());
        ++FNext;
        return true;
    }

    const QString& FText;
    TOptionItem& FItem;
    size_t FNext = 0;
};

// ---------------------------------------------------------------------------
// The groups: the values of each, in the order the text writes them

bool ReadDigit(TOptionValueReader& r, TrecNvx4DocOptionsParam_Digit& p)
{
    // A face beyond the eight digit sets of the core font is refused: it
    // would draw the glyphs of another face.
    return r.Integer(p.Face, dfFace0, dfOther4) && r.Float(p.Height, AtLeast(0)) && r.Float(p.WHRatio, AtLeast(0));
}

// "Paper = 210, 297" sets the page size, and the four margin calls then find no value and leave
// the default margins. The && chain stops at the first bad value, so nothing after it is read.
bool ReadPaper(TOptionValueReader& r, TrecNvx4DocOptionsParam_Paper& p)
{
    return r.Float(p.Width, Above(10)) && r.Float(p.Height, Above(10)) && r.Float(p.MarginLeft, AtLeast(0)) &&
           r.Float(p.MarginRight, AtLeast(0)) && r.Float(p.MarginTop, AtLeast(0)) &&
           r.Float(p.MarginBottom, AtLeast(0));
}

bool ReadHorzSpacingAW(TOptionValueReader& r, TrecNvx4DocOptionsParam_HorzSpacing_AWCoef& p)
{
    // The four leading values come before the coefficient table. The table entries are read
    // whatever bUseAWCoefTable says, so a table that is switched off still survives a load and
    // save.
    if (!(r.Duration(p.RefDuration) && r.Float(p.RefAWCoef, Between(1, 5)) && r.Float(p.PowerFactor, Between(0, 1)) &&
          r.Boolean(p.bUseAWCoefTable)))
        return false;
    // Entries not given keep the default table.
    for (float& entry : p.AWCoefTable)
        if (!r.Float(entry, AtLeast(1)))
            return false;
    return true;
}

bool ReadHorzSpacingGap(TOptionValueReader& r, TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef& p)
{
    // Five distances, then three flags. WriteHorzSpacingGap writes them in this same order, and a
    // new field belongs at the end of both so that older lines keep their meaning.
    return r.Float(p.Note_Note, AtLeast(0)) && r.Float(p.Note_Note_FullBeat, AtLeast(0)) &&
           r.Float(p.Note_Note_NonFullBeat_To4th, AtLeast(0)) && r.Float(p.Note_Barline, AtLeast(0)) &&
           r.Float(p.Note_Other, AtLeast(0)) && r.Boolean(p.bNoteBarlineGapIsFixed) &&
           r.Boolean(p.bCompactGraceAndAccidentalGapX) && r.Boolean(p.bCompactAccompMarkerGapX);
}

bool ReadVertSpacing(TOptionValueReader& r, TrecNvx4DocOptionsParam_VertSpacing& p)
{
    // No range is given, so negative coefficients are accepted here.
    return r.Float(p.GapCoef_TitleBlock_Score) && r.Float(p.GapCoef_Score_Lyric) && r.Float(p.GapCoef_Lyric_Lyric) &&
           r.Float(p.GapCoef_Lyric_Score);
}

bool ReadFitFactor(TOptionValueReader& r, TrecNvx4DocOptionsParam_FitFactor& p)
{
    return r.Float(p.MaxFactorForFitWidth) && r.Boolean(p.bFitWidthForLastLine) && r.Float(p.MaxFactorForFitHeight) &&
           r.Boolean(p.bFitHeightForLastPage);
}

bool ReadArc(TOptionValueReader& r, TrecNvx4DocOptionsParam_Arc& p)
{
    // An out-of-range shape or case number fails the whole group, unlike the compress type of the
    // lyric group, which falls back to 0.
    return r.Integer(p.DefaultShape, assEllipseFill, assFlatStroke) &&
           r.Integer(p.CaseForConvertToFlat, cfactfNever, cfactfWrapOrOutterAndOverLength) &&
           r.Float(p.MaxLengthForConvertToFlat, AtLeast(1)) && r.Float(p.GapCoefY_Arc_Underlay, AtLeast(0)) &&
           r.Float(p.GapCoefY_Arcs, AtLeast(0));
}

bool ReadAccomp(TOptionValueReader& r, TrecNvx4DocOptionsParam_Accomp& p)
{
    return r.SubStyle(p.NoteSubStyle) && r.Boolean(p.bAccompMarkerBreakUnderline);
}

bool ReadChord(TOptionValueReader& r, TrecNvx4DocOptionsParam_Chord& p)
{
    // The three NoteSpacing fields take the fourth to sixth positions; WriteChord leaves those
    // positions to NoteSpacing.ToABCText().
    return r.SubStyle(p.NoteSubStyle) && r.Boolean(p.bUseCommonRightDuration) &&
           r.Float(p.CommonRightDurationPosYCoef) && r.Boolean(p.NoteSpacing.bGapMode) &&
           r.Float(p.NoteSpacing.SpacingCoef_GapMode) && r.Float(p.NoteSpacing.SpacingCoef_NonGapMode) &&
           r.Boolean(p.bEnableSamePitch);
}

bool ReadDrumPitchChar(TOptionValueReader& r, TrecNvx4DocOptionsParam_DrumPitchChar& p)
{
    return r.Float(p.ExternalFont_OffsetCoef.X) && r.Float(p.ExternalFont_OffsetCoef.Y) &&
           r.Float(p.CoreFont_OffsetCoef.X) && r.Float(p.CoreFont_OffsetCoef.Y) && r.Float(p.CoreFont_Scale) &&
           r.Float(p.ExternalFont_ScaleX);
}

bool ReadLyric(TOptionValueReader& r, TrecNvx4DocOptionsParam_Lyric& p)
{
    // The last argument makes an unknown compress type count as 0, so such a number does not cost
    // the line its other three values.
    return r.Boolean(p.bCompressBiaoDian) && r.Float(p.GapBetweenLyrics) && r.Float(p.GapBetweenEnglishLyrics) &&
           r.Integer(p.CompressType, lctNormal, lctCompressY, true);
}

bool ReadSpecialMeter(TOptionValueReader& r, TrecNvx4DocOptionsParam_SpecialMeter& p)
{
    return r.Boolean(p.bUCDVIs4thDotForMeter38);
}

QString WriteDigit(const TrecNvx4DocOptionsParam_Digit& p)
{
    // There is no test for defaults here, as there is for paper and arc, so this group yields a
    // line even when nothing was changed.
    return Format("%d, %.2f, %.2f", p.Face, p.Height, p.WHRatio);
}

// Two decimals, so that a fractional size survives a save.
QString WritePaper(const TrecNvx4DocOptionsParam_Paper& p)
{
    // An empty result makes ToABCText of the item return an empty text in place of a bare "Paper =
    // ".
    if (p.IsDefault_All())
        return {};
    // Margins can be left out only together, and only when they are at their defaults, because
    // reading the short line back resets them to exactly those.
    if (p.IsDefault_AfterHeight())
        return Format("%.2f, %.2f", p.Width, p.Height);
    return Format("%.2f, %.2f, %.2f, %.2f, %.2f, %.2f", p.Width, p.Height, p.MarginLeft, p.MarginRight, p.MarginTop,
                  p.MarginBottom);
}

QString WriteHorzSpacingAW(const TrecNvx4DocOptionsParam_HorzSpacing_AWCoef& p)
{
    // Mirrors TOptionValueReader::Duration: whatever is neither a fourth nor an eighth is written
    // as "16th", which reads back as sd16th.
    const QString duration = p.RefDuration == sd4th ? QStringLiteral("4th")
                             : p.RefDuration == sd8th ? QStringLiteral("8th")
                                                      : QStringLiteral("16th");
    QStringList table;
    // The table is written in full, even when bUseAWCoefTable is off, and each entry takes one
    // value position after the first four.
    for (float entry : p.AWCoefTable)
        table.append(Format("%.3f", entry));
    return Format("%s, %.3f, %.3f, %s, %s", duration, p.RefAWCoef, p.PowerFactor, Boolean_ToABCText(p.bUseAWCoefTable),
                  table.join(u','));
}

QString WriteHorzSpacingGap(const TrecNvx4DocOptionsParam_HorzSpacing_MinGapCoef& p)
{
    return Format("%.3f, %.3f, %.3f, %.3f, %.3f, %s, %s, %s", p.Note_Note, p.Note_Note_FullBeat,
                  p.Note_Note_NonFullBeat_To4th, p.Note_Barline, p.Note_Other,
                  Boolean_ToABCText(p.bNoteBarlineGapIsFixed), Boolean_ToABCText(p.bCompactGraceAndAccidentalGapX),
                  Boolean_ToABCText(p.bCompactAccompMarkerGapX));
}

QString WriteVertSpacing(const TrecNvx4DocOptionsParam_VertSpacing& p)
{
    return Format("%.2f, %.2f, %.2f, %.2f", p.GapCoef_TitleBlock_Score, p.GapCoef_Score_Lyric, p.GapCoef_Lyric_Lyric,
                  p.GapCoef_Lyric_Score);
}

QString WriteFitFactor(const TrecNvx4DocOptionsParam_FitFactor& p)
{
    // All four values are written even at their defaults, because the parser refuses a "FitFactor"
    // line with fewer.
    return Format("%.2f, %s, %.2f, %s", p.MaxFactorForFitWidth, Boolean_ToABCText(p.bFitWidthForLastLine),
                  p.MaxFactorForFitHeight, Boolean_ToABCText(p.bFitHeightForLastPage));
}

QString WriteArc(const TrecNvx4DocOptionsParam_Arc& p)
{
    // The tests run from the shortest form to the longest, giving no line, one value, three values
    // or five. Since values are positional, a changed maximum length alone still has to be written
    // with the shape and the case before it.
    if (p.IsDefault_All())
        return {};
    if (p.IsDefault_After_DefaultShape())
        return Format("%d", p.DefaultShape);
    if (p.IsDefault_After_MaxLengthForConvertToFlat())
        return Format("%d, %d, %.1f", p.DefaultShape, p.CaseForConvertToFlat, p.MaxLengthForConvertToFlat);
    return Format("%d, %d, %.1f, %.2f, %.2f", p.DefaultShape, p.CaseForConvertToFlat, p.MaxLengthForConvertToFlat,
                  p.GapCoefY_Arc_Underlay, p.GapCoefY_Arcs);
}

QString WriteAccomp(const TrecNvx4DocOptionsParam_Accomp& p)
{
    return Format("%s, %s", NoteSubStyle_ToABCText(p.NoteSubStyle), Boolean_ToABCText(p.bAccompMarkerBreakUnderline));
}

QString WriteChord(const TrecNvx4DocOptionsParam_Chord& p)
{
    return Format("%s, %s, %.2f, %s, %s", NoteSubStyle_ToABCText(p.NoteSubStyle),
                  Boolean_ToABCText(p.bUseCommonRightDuration), p.CommonRightDurationPosYCoef,
                  p.NoteSpacing.ToABCText(), Boolean_ToABCText(p.bEnableSamePitch));
}

QString WriteDrumPitchChar(const TrecNvx4DocOptionsParam_DrumPitchChar& p)
{
    return Format("%.2f, %.2f, %.2f, %.2f, %.2f, %.2f", p.ExternalFont_OffsetCoef.X, p.ExternalFont_OffsetCoef.Y,
                  p.CoreFont_OffsetCoef.X, p.CoreFont_OffsetCoef.Y, p.CoreFont_Scale, p.ExternalFont_ScaleX);
}

QString WriteLyric(const TrecNvx4DocOptionsParam_Lyric& p)
{
    // Gaps keep one decimal, so a gap of 1.23 is read back as 1.2.
    return Format("%s, %.1f, %.1f, %d", Boolean_ToABCText(p.bCompressBiaoDian), p.GapBetweenLyrics,
                  p.GapBetweenEnglishLyrics, p.CompressType);
}

QString WriteSpecialMeter(const TrecNvx4DocOptionsParam_SpecialMeter& p)
{
    return Boolean_ToABCText(p.bUCDVIs4thDotForMeter38);
}

// One group: its text facts, its parameter record in the item and in the
// document options, and the reader and writer of its values.
struct TOptionGroup {
    // A line with fewer values than the minimum leaves the group at its defaults. Values past the
    // maximum are ignored, because the reader function never asks for them.
    TrecNvx4SectionOptionItemTypeInfo Info;
    void (*Reset)(TOptionItem& AItem);
    void (*Apply)(const TOptionItem& AItem, TrecNvx4DocOptions& AOptions);
    // False as soon as one value is refused; the record may then be partly filled and must not be
    // applied.
    bool (*Read)(TOptionValueReader& AReader, TOptionItem& AItem);
    QString (*Write)(const TOptionItem& AItem);
};

// Builds a table row from two member pointers and two functions. As they are template arguments,
// the lambdas capture nothing and convert to plain function pointers. A record type that does not
// fit its options field or its functions fails to compile, but a row in the wrong position of the
// table does not.
template <auto AItemField, auto AOptionsField, auto ARead, auto AWrite>
constexpr TOptionGroup Group(const char16_t* AName, int32_t AMinValueCount, int32_t AMaxValueCount)
{
    return {{AName, AMinValueCount, AMaxValueCount},
            [](TOptionItem& AItem) { (AItem.*AItemField).SetToDefault(); },
            [](const TOptionItem& AItem, TrecNvx4DocOptions& AOptions) { AOptions.*AOptionsField = AItem.*AItemField; },
            [](TOptionValueReader& AReader, TOptionItem& AItem) { return ARead(AReader, AItem.*AItemField); },
            [](const TOptionItem& AItem) { return AWrite(AItem.*AItemField); }};
}

using O = TrecNvx4DocOptions;

// Indexed by TNvx4SectionOptionItemType. The number of values each reader
// reads is the group's maximum.
const std::array<TOptionGroup, SectionOptionItemTypeCount> OptionGroups = {
    Group<&TOptionItem::Param_Digit, &O::Param_MainDigit, ReadDigit, WriteDigit>(u"Digit", 1, 3),
    Group<&TOptionItem::Param_Paper, &O::Param_Paper, ReadPaper, WritePaper>(u"Paper", 1, 6),
    Group<&TOptionItem::Param_HorzSpacing_AW, &O::Param_HorzSpacing_AW, ReadHorzSpacingAW, WriteHorzSpacingAW>(
        u"HorzSpacing_AW", 1, 12),
    Group<&TOptionItem::Param_HorzSpacing_Gap, &O::Param_HorzSpacing_Gap, ReadHorzSpacingGap, WriteHorzSpacingGap>(
        u"HorzSpacing_Gap", 1, 8),
    Group<&TOptionItem::Param_VertSpacing, &O::Param_VertSpacing, ReadVertSpacing, WriteVertSpacing>(u"VertSpacing",
                                                                                                     1, 4),
    Group<&TOptionItem::Param_FitFactor, &O::Param_FitFactor, ReadFitFactor, WriteFitFactor>(u"FitFactor", 4, 4),
    Group<&TOptionItem::Param_Arc, &O::Param_Arc, ReadArc, WriteArc>(u"Arc", 1, 5),
    Group<&TOptionItem::Param_Accomp, &O::Param_Accomp, ReadAccomp, WriteAccomp>(u"Accomp", 1, 2),
    Group<&TOptionItem::Param_Chord, &O::Param_Chord, ReadChord, WriteChord>(u"Chord", 1, 7),
    Group<&TOptionItem::Param_DrumPitchChar, &O::Param_DrumPitchChar, ReadDrumPitchChar, WriteDrumPitchChar>(
        u"DrumChar", 5, 6),
    Group<&TOptionItem::Param_Lyric, &O::Param_Lyric, ReadLyric, WriteLyric>(u"Lyric", 3, 4),
    Group<&TOptionItem::Param_SpecialMeter, &O::Param_SpecialMeter, ReadSpecialMeter, WriteSpecialMeter>(
        u"SpecialMeter", 1, 1),
};

// The position of a name in this list is its TNvx4SectionOptionItemType, which lets the parser
// cast a match index straight to the type. The list is built on the first call and shared
// afterwards.
const QStringList& OptionGroupNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const TOptionGroup& group : OptionGroups)
            list.append(QString::fromUtf16(group.Info.Name));
        return list;
    }();
    return names;
}

} // namespace

const TrecNvx4SectionOptionItemTypeInfo& SectionOptionItemType_GetInfo(TNvx4SectionOptionItemType AType)
{
    // The type is used as an index without a bounds test, so it must be one of the real group
    // values and not SectionOptionItemTypeCount. The reference stays valid for the whole run.
    return OptionGroups[AType].Info;
}

// ---------------------------------------------------------------------------
// The item

void TrecNvx4ABCParseInfo_OptionItem::SetToInvalid()
{
    // ItemType and the parameter records are left as they were; Initialize sets the type and
    // resets the one record that goes with it.
    Header.SetToInvalid();
    NameRange.SetToInvalid();
    ValueRanges.clear();
}

void TrecNvx4ABCParseInfo_OptionItem::AddTokenItem(TNvx4ABCTokenType aType, const TQkRange& ARange)
{
    TokenItems_Add(Header.TokenItems, aType, ARange);
}

void TrecNvx4ABCParseInfo_OptionItem::Initialize(TNvx4SectionOptionItemType AType)
{
    ItemType = AType;
    // Only this group's record is reset. When an item is reused for another group the earlier
    // record keeps its values, which does no harm as applying and writing look only at the record
    // of ItemType.
    OptionGroups[AType].Reset(*this);
}

void TrecNvx4ABCParseInfo_OptionItem::ApplyTo(TrecNvx4DocOptions& AOptions) const
{
    // The whole record is assigned, so fields the line did not give overwrite the document's
    // values with defaults instead of keeping what was there.
    OptionGroups[ItemType].Apply(*this, AOptions);
}

QString TrecNvx4ABCParseInfo_OptionItem::ToABCText() const
{
    const QString values = OptionGroups[ItemType].Write(*this);
    if (values.isEmpty())
        return {};
    return Format("%s = %s", OptionGroups[ItemType].Info.Name, values);
}

bool ABC_ParseOptionItem(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_OptionItem& Item,
                         bool bOnlyParse, int32_t& EndIndex)
{
    // Item and EndIndex are put in their failed state first, so every early return below leaves an
    // invalid item and -1.
    Item.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    TQkRange name;
    TRangeArray values;
    int32_t end = -1;
    if (!ABC_ParseNameAndValues(Text, Range, u'=', u',', true, true, name, values, end))
        return false;
    int32_t which = -1;
    // The name must match as a whole word in any case, so "paper" finds the "Paper" group while an
    // unknown name rejects the line.
    if (!ABC_MatchLongestKeyword(Text, name, OptionGroupNames(), true, true, which, end))
        return false;
    const auto type = static_cast<TNvx4SectionOptionItemType>(which);
    const TOptionGroup& group = OptionGroups[type];
    // A fitting line needs all four of its values to be an option line at all.
    if (type == soitFitFactor && static_cast<int32_t>(values.size()) < group.Info.MinValueCount)
        return false;

    Item.Header.aType = pitOption;
    // The name alone is the starting range; the reader's Accept extends it value by value.
    Item.Header.ABCTextRange = name;
    Item.AddTokenItem(ttOpionName, name);
    Item.NameRange = name;
    Item.ValueRanges = std::move(values);
    // Has to come before reading, since values missing from the line rely on the defaults set
    // here.
    Item.Initialize(type);
    // Counts the item's ranges because the local array has just been moved from.
    if (static_cast<int32_t>(Item.ValueRanges.size()) >= group.Info.MinValueCount) {
        TOptionValueReader reader(Text, Item);
        // For "Paper = 210, 5" the width is accepted and the height refused, as it must exceed 10.
        // The document keeps its paper settings, yet the line is still accepted, with one value
        // token and EndIndex at the end of "210".
        if (group.Read(reader, Item) && !bOnlyParse) {
            Item.ApplyTo(GetDocOptions());
            // The rebuild takes no arguments, so the new digit record must already be in the
            // global options when it runs.
            if (type == soitDigit)
                RebuildPureNoteStyles();
        }
    }
    // Equals the end of the name when no value was accepted, either because there were too few or
    // because the first one was bad.
    EndIndex = Item.Header.ABCTextRange.GetEndIndex();
    return true;
}
