/*
 * Reads the {cpo:P...} play marks of the score text and turns them into play orders, tempo curves,
 * voice and volume changes or drum patterns. The mark reader picks the kind from the letter after
 * the P, reads the pass digits up to the "=", and hands the rest to the one record that matches
 * the kind. The readers reset their record first and leave it invalid when nothing usable is
 * found, so callers test IsInvalid instead of a return value. Tempo and rhythm records can then be
 * expanded into timed points or MIDI items, whereas pass and order records are written back as
 * text.
 */
#include "Nvx4.ABC.ComplexPlay.h"

#include "MyUtils.Format.h"
#include "MyUtils.Math.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.Basic.TextScan.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The preset patterns, each its steps joined by ", ": the drums of a step
// joined by "+", a blank and the step's length in quarters ("0" is a rest).
constexpr const char16_t* PopularRhythms[] = {
    u"大鼓+镲 0.5, 镲 0.5, 小鼓+镲 0.5, 镲 0.5, 大鼓+镲 0.5, 大鼓+镲 0.5, 小鼓+镲 0.5, 镲 0.5",
    u"大鼓+镲 1, 小鼓+镲 1, 大鼓+镲 0.5, 大鼓 0.5, 小鼓+镲 1",
    u"大鼓+镲 0.5, 大鼓+镲 0.5, 小鼓+镲 0.5, 大鼓+镲 0.5, 镲 0.5, 大鼓+镲 0.5, 小鼓+镲 0.5, 开镲 0.5",
    u"大鼓+镲 0.5, 大鼓 0.5, 小鼓+镲 0.5, 大鼓 0.5, 镲 0.5, 大鼓 0.5, 小鼓+镲 1",
    u"大鼓+镲 1, 小鼓+镲 1, 大鼓+镲 0.5, 大鼓 0.5, 小鼓 0.5, 大鼓+镲 0.5",
    u"大鼓+镲 0.5, 镲 0.5, 小鼓 0.5, 大鼓+镲 0.5, 镲 0.5, 镲 0.5, 小鼓+镲 0.5, 镲 0.5",
    u"大鼓+镲 0.5, 大鼓+镲 0.5, 小鼓+镲 0.5, 镲 0.5, 大鼓+镲 0.5, 大鼓+镲 0.5, 小鼓+镲 0.5, 镲 0.5",
    u"大鼓+镲 0.5, 镲 0.5, 小鼓+镲 0.5, 镲 0.25, 大鼓 0.25, 大鼓+镲 0.5, 大鼓+镲 0.5, 小鼓+镲 0.5, 镲 0.5",
    u"大鼓+镲 1, 小鼓+镲 1, 镲 0.5, 大鼓 0.5, 大鼓+镲 1",
    u"大鼓+镲 0.5, 镲 0.5, 小鼓+镲 0.5, 大鼓+镲 0.5, 大鼓+镲 0.5, 镲 0.5, 小鼓+镲 0.5, 镲 0.5",
    u"大鼓+镲 0.5, 镲 0.5, 小鼓+镲 0.5, 大鼓+镲 0.5, 大鼓+镲 0.5, 镲 0.5, 小鼓+镲 0.5, 大鼓+镲 0.5",
    u"大鼓+镲 1, 小鼓+镲 0.5, 大鼓 0.5, 大鼓+镲 1, 小鼓+镲 0.5, 大鼓 0.5",
    u"大鼓+镲 0.5, 镲 0.5, 小鼓+镲 0.5, 大鼓+镲 0.5, 镲 0.5, 小鼓+镲 0.5, 大鼓+镲 0.5, 镲 0.5",
    u"大鼓+镲 0.25, 镲 0.25, 镲 0.25, 镲 0.25, 小鼓+镲 0.25, 镲 0.25, 大鼓+镲 0.25, 镲 0.25, 大鼓+镲 0.25, 镲 0.25, 镲 0.25, 镲 0.25, 小鼓+镲 0.25, 镲 0.25, 镲 0.25, 镲 0.25",
    u"大鼓+镲 0.5, 镲 0.25, 镲 0.25, 小鼓+镲 0.5, 大鼓+镲 0.25, 大鼓+开镲 0.25, 0 0.5, 大鼓+镲 0.5, 小鼓+镲 0.5, 镲 0.5",
    u"大鼓+镲 0.5, 镲 0.25, 大鼓 0.25, 小鼓+镲 0.5, 大鼓+镲 0.5, 大鼓+镲 0.5, 镲 0.5, 小鼓+镲 0.5, 镲 0.5",
    u"大鼓+镲 0.5, 镲 0.25, 大鼓 0.25, 小鼓+镲 0.5, 大鼓+镲 0.5, 镲 0.25, 小鼓 0.25, 大鼓+镲 0.5, 小鼓+镲 0.5, 大鼓+镲 0.5",
    u"大鼓+开镲 0.5, 大鼓 0.5, 小鼓+开镲 0.5, 大鼓 0.5, 大鼓+开镲 0.5, 大鼓 0.5, 小鼓+开镲 0.5, 大鼓 0.5",
    u"小鼓+镲 0.5, 大鼓 0.5, 小鼓+镲 0.5, 大鼓 0.5, 小鼓+镲 0.25, 大鼓 0.5, 大鼓 0.25, 小鼓+镲 0.5, 大鼓 0.5",
    u"大鼓 1, 大鼓 1, 大鼓 0.5, 小鼓+丁镲 0.5, 大鼓 0.5, 小鼓+丁镲 0.5",
    u"大鼓+边击+镲 0.5, 镲 0.5, 边击+镲 0.5, 镲 0.5, 边击+镲 0.5, 镲 0.5, 边击+镲 0.5, 大鼓+镲 0.5",
    u"大鼓+边击+镲 0.5, 镲 0.5, 边击+镲 0.5, 镲 0.5, 边击+镲 0.5, 大鼓+开镲 0.5, 边击+镲 0.5, 大鼓+开镲 0.5",
    u"大鼓+镲 0.5, 镲 0.5, 大鼓+小鼓+镲 0.5, 镲 0.5, 大鼓+镲 0.5, 镲 0.5, 大鼓+小鼓+镲 0.5, 镲 0.5",
    u"大鼓+镲 0.25, 镲 0.25, 镲 0.25, 镲 0.25, 大鼓+小鼓 0.25, 镲 0.25, 镲 0.25, 镲 0.25, 大鼓+镲 0.25, 镲 0.25, 镲 0.25, 镲 0.25, 大鼓+小鼓 0.25, 镲 0.25, 镲 0.25, 镲 0.25",
    u"大鼓 0.5, 通1 0.5, 大鼓+小鼓 0.5, 通1 0.5, 大鼓 0.5, 通1 0.5, 大鼓+小鼓 0.5, 镲 0.5",
    u"大鼓+镲 0.5, 镲 0.25, 镲 0.25, 大鼓+小鼓+镲 0.5, 镲 0.25, 镲 0.25, 大鼓+镲 0.5, 镲 0.25, 镲 0.25, 大鼓+小鼓+镲 0.5, 镲 0.25, 镲 0.25",
    u"大鼓+镲 1, 小鼓+镲 1, 小鼓+镲 1",
    u"大鼓+镲 0.5, 镲 0.5, 小鼓+镲 0.5, 镲 0.5, 小鼓+镲 0.5, 镲 0.5",
    u"大鼓+小鼓 1, 大鼓+小鼓 1, 大鼓+小鼓 1, 大鼓+小鼓 0.5, 小鼓 0.166, 小鼓 0.166, 小鼓 0.166",
    u"大鼓+小鼓 1.5, 小鼓 0.5, 大鼓+小鼓 1, 小鼓 0.166, 小鼓 0.166, 小鼓 0.166, 小鼓 0.166, 小鼓 0.166, 小鼓 0.166",
    u"大鼓+小鼓 0.5, 小鼓 1, 小鼓 0.5, 大鼓+小鼓 1, 小鼓 0.166, 小鼓 0.166, 小鼓 0.166, 小鼓 0.166, 小鼓 0.166, 小鼓 0.166",
    u"大鼓+小鼓 0.5, 小鼓 0.25, 小鼓 0.25, 小鼓 0.5, 小鼓 0.5, 小鼓 0.5, 小鼓 0.5, 大鼓+小鼓 0.5, 小鼓 0.5",
    u"镲 0.5, 镲 0.5, 大鼓+边击+镲 0.5, 镲 0.25, 镲 0.25, 镲 0.5, 镲 0.5, 大鼓+边击+镲 0.5, 镲 0.5",
    u"0 0.5, 镲 0.25, 镲 0.25, 大鼓+边击 0.5, 镲 0.25, 镲 0.25, 0 0.5, 镲 0.25, 镲 0.25, 大鼓+边击 0.5, 镲 0.25, 镲 0.25",
    u"大鼓+边击+镲 0.5, 镲 0.5, 踏镲+镲 0.5, 大鼓+边击+镲 0.5, 大鼓+镲 0.5, 镲 0.5, 踏镲+边击+镲 0.5, 大鼓+镲 0.5",
    u"大鼓+镲 0.5, 镲 0.5, 踏镲+边击+镲 0.5, 大鼓+镲 0.5, 大鼓+镲 0.5, 边击+镲 0.5, 踏镲+镲 0.5, 大鼓+镲 0.5",
    u"大鼓+镲 0.5, 边击+镲 0.5, 踏镲+镲 0.5, 大鼓+镲 0.5, 大鼓+镲 0.5, 镲 0.5, 踏镲+边击+镲 0.5, 大鼓+镲 0.5",
    u"大鼓+边击+镲 0.5, 镲 0.5, 踏镲+镲 0.5, 大鼓+边击+镲 0.5, 大鼓+镲 0.5, 边击+镲 0.5, 踏镲+镲 0.5, 大鼓+镲 0.5",
    u"大鼓+边击+镲 0.5, 镲 0.5, 踏镲+边击+镲 0.5, 大鼓+镲 0.5, 大鼓+镲 0.5, 边击+镲 0.5, 踏镲+镲 0.5, 大鼓+镲 0.5",
    u"大鼓+边击+镲 0.5, 镲 0.5, 边击+镲 0.5, 镲 0.5, 大鼓+边击+镲 0.5, 镲 0.5, 镲 0.5, 边击+镲 0.5",
    u"大鼓+镲 0.5, 边击+镲 0.5, 镲 0.5, 边击+镲 0.5, 大鼓+边击+镲 0.5, 边击+镲 0.5, 边击+镲 0.5, 镲 0.5",
    u"大鼓+边击+镲 0.5, 镲 0.5, 边击+镲 0.5, 大鼓+镲 0.5, 大鼓+边击+镲 0.5, 镲 0.5, 边击+镲 0.5, 大鼓+镲 0.5",
    u"大鼓+镲 0.5, 镲 0.5, 边击+镲 0.5, 镲 0.5, 大鼓+镲 0.5, 镲 0.5, 边击+镲 0.5, 镲 0.5",
    u"大鼓+镲 0.25, 镲 0.25, 边击+镲 0.25, 镲 0.25, 大鼓+镲 0.25, 镲 0.25, 边击+镲 0.25, 边击+镲 0.25, 大鼓+镲 0.25, 镲 0.25, 边击+镲 0.25, 镲 0.25, 大鼓+镲 0.25, 镲 0.25, 边击+镲 0.25, 边击+镲 0.25",
    u"大鼓+镲 0.25, 镲 0.25, 镲 0.25, 镲 0.25, 大鼓+镲 0.25, 镲 0.25, 镲 0.25, 镲 0.25, 大鼓+镲 0.25, 镲 0.25, 镲 0.25, 镲 0.25, 大鼓+镲 0.25, 镲 0.25, 镲 0.25, 镲 0.25",
    u"大鼓+闭镲 0.5, 开镲 0.5, 大鼓+小鼓+闭镲 0.5, 开镲 0.5, 大鼓+闭镲 0.5, 开镲 0.5, 大鼓+小鼓+闭镲 0.5, 开镲 0.5",
    u"大鼓 0.5, 丁镲 0.5, 大鼓+小鼓 0.5, 丁镲 0.5, 大鼓 0.5, 丁镲 0.5, 大鼓+小鼓 0.5, 丁镲 0.5",
    u"大鼓+小鼓 1, 小鼓+镲 0.5, 镲 0.5, 小鼓+镲 0.5, 大鼓+镲 0.5, 小鼓+镲 0.5, 大鼓+镲 0.5",
};

// Same step format as the table above. A pattern is known in the text only by its position,
// FillIn1 being the first entry, so inserting or reordering entries changes what existing scores
// play.
constexpr const char16_t* FillInRhythms[] = {
    u"大鼓+小鼓 0.5, 小鼓 0.5, 大鼓+通1 0.5, 通1 0.5, 大鼓+通2 0.5, 通2 0.5, 大鼓+通3 0.5, 通3 0.5",
    u"大鼓+小鼓+开镲 1, 0 1, 0 1, 0 1",
    u"小鼓+大鼓 0.5, 小鼓+大鼓 0.5, 小鼓+通1 0.5, 小鼓+通1 0.5, 小鼓+通2 0.5, 小鼓+通2 0.5, 小鼓+通3 0.5, 小鼓+通3 0.5",
    u"大鼓+小鼓 1, 小鼓 0.5, 小鼓 0.5, 0 0.5, 小鼓 0.5, 小鼓 1",
    u"大鼓+小鼓 1, 通1 0.5, 通1 0.5, 0 0.5, 通2 0.5, 通3 1",
    u"大鼓+小鼓 0.5, 小鼓 0.5, 0 0.5, 小鼓 0.5, 0 0.5, 小鼓 0.5, 小鼓 1",
    u"大鼓+小鼓 0.5, 通1 0.5, 0 0.5, 通2 0.5, 0 0.5, 通3 0.5, 通3 1",
    u"小鼓 0.5, 大鼓 0.5, 0 0.5, 大鼓 0.5, 0 0.5, 大鼓 0.5, 小鼓+通3 1",
    u"大鼓+小鼓+丁镲 1, 小鼓+通1 0.5, 小鼓+通1 0.5, 0 0.5, 小鼓+通2 0.5, 小鼓+通3 1",
    u"大鼓+镲 0.5, 镲 0.5, 大鼓+小鼓+镲 0.5, 镲 0.5, 大鼓+小鼓 0.5, 小鼓 0.5, 大鼓+小鼓 0.25, 小鼓 0.25, 小鼓 0.25, 小鼓 0.25, 小鼓 0.25",
    u"大鼓+镲 0.5, 镲 0.5, 大鼓+小鼓+镲 0.5, 镲 0.5, 大鼓+小鼓 0.5, 通1 0.5, 大鼓+小鼓 0.25, 小鼓 0.25, 通1 0.5",
    u"大鼓+小鼓 0.25, 小鼓 0.25, 小鼓 0.5, 大鼓+小鼓 0.25, 小鼓 0.25, 小鼓 0.5, 大鼓+小鼓 0.5, 小鼓 0.25, 小鼓 0.25, 大鼓+小鼓 0.25, 小鼓 0.25, 小鼓 0.5",
    u"大鼓+小鼓 0.5, 小鼓 0.5, 大鼓+小鼓 0.25, 小鼓 0.25, 小鼓 0.5, 大鼓+小鼓 0.25, 小鼓 0.25, 小鼓 0.25, 小鼓 0.25, 大鼓+小鼓 0.25, 小鼓 0.25, 小鼓 0.5",
    u"大鼓+小鼓 0.25, 小鼓 0.25, 通1 0.5, 大鼓+小鼓 0.25, 小鼓 0.25, 通1 0.25, 大鼓+小鼓 0.5, 小鼓 0.25, 小鼓 0.25, 大鼓+小鼓 0.25, 通1 0.25, 通3 0.5",
    u"大鼓+小鼓 0.5, 通1 0.5, 大鼓+小鼓 0.25, 小鼓 0.25, 通1 0.25, 大鼓+小鼓 0.25, 小鼓 0.25, 通1 0.25, 通1 0.25, 大鼓+通2 0.25, 通2 0.25, 通3 0.5",
};

// The whole text as one range.
TQkRange WholeRange(const QString& AText) { return TQkRange::Create(0, static_cast<int32_t>(AText.size())); }

// The fields of AText between ASeparator, brace groups kept whole and every
// field trimmed (a blank field is (-1, 0)).
TRangeArray SplitFields(const QString& AText, QChar ASeparator)
{
    TRangeArray fields;
    // Keeping brace groups whole lets a rhythm such as "NewDefault,{(大鼓)_,(镲)_}" split into two
    // fields, with the commas inside the braces left for a second split.
    ABC_SplitRange(AText, WholeRange(AText), ASeparator, true, true, fields);
    return fields;
}

// The field as a whole integer.
bool FieldToInteger(const QString& AText, const TQkRange& AField, int32_t& AValue)
{
    return AField.IsNonEmpty() && ABC_TextToInteger(ABC_GetTextOfRange(AText, AField), AValue);
}

// "Popular7" with APrefix "Popular" gives 7: the number 1..100 written
// without leading zeros right after the prefix.
bool ReadPresetNumber(const QString& AText, const QString& APrefix, int32_t& ANumber)
{
    if (!AText.startsWith(APrefix))
        return false;
    const QString digits = AText.mid(APrefix.size());
    int32_t n = 0;
    // Comparing with the number written afresh rejects spellings such as "07", which parse but
    // differ from "7". The limit of 100 is wider than the tables; the NormalMode_SetTo methods
    // check the real table size.
    if (!ABC_TextToInteger(digits, n) || n < 1 || n > 100 || digits != QString::number(n))
        return false;
    ANumber = n;
    return true;
}

// The steps of one preset pattern text.
void AddPresetSteps(TrecComplexRhythmDataItems& AItems, const char16_t* APattern)
{
    // A step is cut at its last blank: "大鼓+镲 0.5" gives the names "大鼓+镲" and the length 0.5. The
    // separator is a comma with a blank, so a table entry lacking that blank would fuse two steps.
    for (const QString& step : QString::fromUtf16(APattern).split(QStringLiteral(", "))) {
        const qsizetype blank = step.lastIndexOf(u' ');
        double length = 0;
        StrToFloatC(QStringView(step).mid(blank + 1), length);
        AItems.NormalMode_AddItem(step.left(blank), static_cast<float>(length));
    }
}

} // namespace

// ===========================================================================
// Passes
// ===========================================================================

void TrecPassIndex::FromABCText(const QString& AText)
{
    // "0" and "-1" stand for all passes and must be tested before the digit loop, which would
    // otherwise read "-1" as the first pass alone.
    SetToInvalid();
    if (AText == u"0" || AText == u"-1") {
        SetToAny();
        return;
    }
    // Each digit is a pass of its own, counted from 1 in the text and from 0 in Value: "13" sets
    // indexes 0 and 2. Other characters are skipped.
    for (QChar c : AText)
        if (c >= u'1' && c <= u'9')
            Add(c.unicode() - u'1');
}

// Writes what FromABCText reads: indexes 0 and 2 give "13", a full set gives "-1". With no pass
// set the text is empty.
QString TrecPassIndex::ToABCText() const
{
    if (IsAny())
        return QStringLiteral("-1");
    QString text;
    for (int32_t i = 0; i < PassCount; ++i)
        if (Value[i])
            text += QChar(u'1' + i);
    return text;
}

// Leaves the text empty for all passes, so that a label reads "PT" and not "PT-1".
QString TrecPassIndex::ToHMIText() const { return IsAny() ? QString() : ToABCText(); }

// An index outside the passes answers false; the bounds are tested first because Value is indexed
// directly.
bool TrecPassIndex::Include(int32_t APassIndex) const
{
    return APassIndex >= 0 && APassIndex < PassCount && Value[APassIndex];
}

// Sets or clears one pass and leaves the others as they are, so it does not reset the record. An
// index out of range is ignored.
void TrecPassIndex::Initialize(int32_t aIndex, bool aValue)
{
    if (aIndex >= 0 && aIndex < PassCount)
        Value[aIndex] = aValue;
}

// There is no separate flag for "any": a record whose passes were all set one by one is the same
// as one set to any, and is written as "-1".
bool TrecPassIndex::IsAny() const { return std::all_of(Value.begin(), Value.end(), [](bool b) { return b; }); }

// One set pass is enough. A record without passes makes the whole mark invalid.
bool TrecPassIndex::IsValid() const { return std::any_of(Value.begin(), Value.end(), [](bool b) { return b; }); }

void TrecPassIndex::SetToSinglePass(int32_t APassIndex)
{
    // Clearing first drops passes set earlier; without it the new pass would be added to them.
    SetToInvalid();
    Add(APassIndex);
}

// ===========================================================================
// Play order
// ===========================================================================

void TrecNvx5RepeatRangeArray::FromABCText(const QString& AText)
{
    SetToInvalid();
    if (AText.size() < 3)
        return;
    for (const TQkRange& field : SplitFields(AText, u',')) {
        if (!field.IsNonEmpty())
            continue;
        const QString item = ABC_GetTextOfRange(AText, field);
        const TRangeArray ends = SplitFields(item, u'-');
        int32_t first = 0;
        int32_t last = 0;
        // A field without a dash has one end, which is then both front and back: in "2-4,7" the
        // second field is measure 7 alone. A field that cannot be read is skipped and the
        // following ones still count.
        if (ends.empty() || ends.size() > 2 || !FieldToInteger(item, ends.front(), first) ||
            !FieldToInteger(item, ends.back(), last))
            continue;
        // Measures are counted from 1 in the text; a measure 0 or a range
        // ending before it starts is no range.
        if (first >= 1 && last >= first)
            AddItem(TQkRange::Create2(first - 1, last - 1));
    }
}

// Writes the complete mark, while FromABCText takes only the part after the "=". The zero-based
// range 1 to 3 is written "2-4", and a single measure as "7-7". An empty range becomes a blank
// field, which the reader skips, so it is lost on reading back.
QString TrecNvx5RepeatRangeArray::ToABCText() const
{
    QStringList items;
    for (const TQkRange& range : RangeArray)
        items << (range.IsNonEmpty() ? Format("%d-%d", range.StartIndex + 1, range.GetEndIndex() + 1) : QString());
    return Format("{%sPO=%s}", "cpo:", items.join(u','));
}

// Empty ranges are dropped here, but SetItem can still store one, so code walking RangeArray must
// allow for them.
void TrecNvx5RepeatRangeArray::AddItem(const TQkRange& AItem)
{
    if (AItem.IsNonEmpty())
        RangeArray.push_back(AItem);
}

void TrecNvx5RepeatRangeArray::DeleteItem(int32_t AItemIndex)
{
    if (AItemIndex >= 0 && AItemIndex < GetItemsCount())
        RangeArray.erase(RangeArray.begin() + AItemIndex);
}

// An index out of range answers the invalid range instead of failing, so the caller can test the
// result with IsNonEmpty.
TQkRange TrecNvx5RepeatRangeArray::GetItem(int32_t ItemIndex) const
{
    return ItemIndex >= 0 && ItemIndex < GetItemsCount() ? RangeArray[ItemIndex] : TQkRange::Invalid();
}

// Replaces an existing entry only and never grows the array. The value is stored unchecked, even
// an empty range, which keeps the positions of the other entries.
void TrecNvx5RepeatRangeArray::SetItem(int32_t ItemIndex, const TQkRange& Value)
{
    if (ItemIndex >= 0 && ItemIndex < GetItemsCount())
        RangeArray[ItemIndex] = Value;
}

// An order holding nothing but empty ranges is as invalid as one without entries.
bool TrecNvx5RepeatRangeArray::IsInvalid() const
{
    return std::none_of(RangeArray.begin(), RangeArray.end(), [](const TQkRange& r) { return r.IsNonEmpty(); });
}

void TrecNvx5RepeatRangeArray::TryMerge()
{
    // A join never changes the start of the joined range, so the pair before
    // it stays unjoinable: one pass from the left leaves no joinable pair.
    std::vector<TQkRange> merged;
    // Only neighbours in playing order that follow on without a gap are joined: 0-3, 4-7, 2-5
    // becomes 0-7, 2-5. The last one stays apart because it jumps back. Empty ranges are kept and
    // also separate their neighbours.
    for (const TQkRange& range : RangeArray) {
        if (!merged.empty() && merged.back().IsNonEmpty() && range.IsNonEmpty() &&
            merged.back().GetEndIndex() + 1 == range.StartIndex)
            merged.back().SetEndIndex(range.GetEndIndex());
        else
            merged.push_back(range);
    }
    RangeArray = std::move(merged);
}

// ===========================================================================
// Tempo
// ===========================================================================

namespace {

// A ramp is sampled at most this often, whatever interval is asked for.
constexpr double MaxTempoSteps = 10000;
// A sample this close to the end of the ramp is its last.
constexpr double TempoEndSnap = 0.1;

// Field AIndex read as a number; AValue keeps its value when it cannot be read.
bool ReadFloatField(const QString& AText, const TRangeArray& AFields, size_t AIndex, float& AValue)
{
    // Read into a local first, because ABC_ParseFloat sets its output to 0 before parsing and
    // would wipe the caller's value on failure.
    float value = 0;
    int32_t end = -1;
    if (AIndex >= AFields.size() || !AFields[AIndex].IsNonEmpty() ||
        !ABC_ParseFloat(AText, AFields[AIndex], value, end))
        return false;
    AValue = value;
    return true;
}

} // namespace

// Fields in order: start tempo, end tempo, length of the change, delay before it, final tempo. A
// single field is a constant tempo; with more than one, the end tempo must be readable too.
void TrecComplexTempo::FromABCText(const QString& AText)
{
    SetToInvalid();
    const TRangeArray fields = SplitFields(AText, u',');
    float start = 0;
    if (!ReadFloatField(AText, fields, 0, start))
        return;
    if (fields.size() == 1) {
        InitToSimpleTempo(start);
        return;
    }
    TempoStart = start;
    // TempoStart is already stored at this point, so a failure has to reset the record again.
    if (!ReadFloatField(AText, fields, 1, TempoEnd)) {
        SetToInvalid();
        return;
    }
    // The results are ignored on purpose: a missing or unreadable field keeps the value
    // SetToInvalid gave it, and the later fields are still read.
    ReadFloatField(AText, fields, 2, TimeContinue);
    ReadFloatField(AText, fields, 3, TimeDelay);
    ReadFloatField(AText, fields, 4, TempoFinal);
}

// Gives only the data after the "=", not the whole mark. The short form omits delay and final
// tempo, which on reading take the values of SetToInvalid. Four significant digits are kept, so
// 123.46 is written as 123.5.
QString TrecComplexTempo::ToABCText() const
{
    if (IsNormalTempo())
        return Format("%.4g,%.4g,%.4g", TempoStart, TempoEnd, TimeContinue);
    return Format("%.4g,%.4g,%.4g,%.4g,%.4g", TempoStart, TempoEnd, TimeContinue, TimeDelay, TempoFinal);
}

// Slows down to half the given tempo, 120 to 60 for example; the times stay as SetToInvalid leaves
// them.
void TrecComplexTempo::InitToJianMan(float InitTempo)
{
    SetToInvalid();
    TempoStart = InitTempo;
    TempoEnd = InitTempo / 2;
}

void TrecComplexTempo::InitToSimpleTempo(float Value)
{
    SetToInvalid();
    TempoStart = Value;
    TempoEnd = Value;
}

// Written as the negation of the valid case so that a NaN in a field, for which each comparison is
// false, also counts as invalid. GetTempoArray relies on this check: it divides by TimeContinue
// and takes the logarithm of the tempo ratio. A TempoFinal of 0 is allowed and means there is
// none.
bool TrecComplexTempo::IsInvalid() const
{
    return !(TimeDelay >= 0 && TimeContinue > 0 && TempoStart > 0 && TempoEnd > 0 && TempoFinal >= 0);
}

// Fills two parallel arrays: entry i of TempoArray holds from time i of AtTimeArray. Both are
// cleared first and stay empty for an invalid record.
void TrecComplexTempo::GetTempoArray(float Interval, std::vector<float>& AtTimeArray,
                                     std::vector<float>& TempoArray) const
{
    AtTimeArray.clear();
    TempoArray.clear();
    if (IsInvalid())
        return;
    const auto addPoint = [&](double ATime, double ATempo) {
        AtTimeArray.push_back(static_cast<float>(ATime));
        TempoArray.push_back(static_cast<float>(ATempo));
    };
    const double rampEnd = static_cast<double>(TimeDelay) + TimeContinue;
    // With equal tempos there is nothing to sample, so one point is enough, followed by the final
    // tempo at the end of the span if there is one.
    if (TempoEnd == TempoStart) {
        addPoint(TimeDelay, TempoStart);
        if (TempoFinal > 0)
            addPoint(rampEnd, TempoFinal);
        return;
    }
    // An interval of zero or less, or one finer than the sampling limit,
    // would never reach the end: such a ramp is taken in larger steps.
    const double step = Interval > 0 ? std::max<double>(Interval, TimeContinue / MaxTempoSteps) : TimeContinue;
    // The tempo changes by the same ratio per step, not by the same amount. From 120 to 60 over a
    // length of 8 with step 2 the factor is 0.5 to the power 2/8, about 0.841, giving 120, 100.9,
    // 84.9, 71.4 and 60.
    const double factor = std::exp(std::log(static_cast<double>(TempoEnd) / TempoStart) / TimeContinue * step);
    double tempo = TempoStart;
    for (int64_t i = 0;; ++i) {
        // The time is computed from the index and not summed up, so rounding errors do not build
        // up over thousands of steps.
        const double time = TimeDelay + static_cast<double>(i) * step;
        addPoint(time, tempo);
        if (std::abs(time - rampEnd) <= TempoEndSnap)
            break;
        tempo *= factor;
        // When the next sample would pass the end, the ramp is closed exactly at its end with
        // TempoEnd. With no delay, length 8 and step 3, the times are 0, 3, 6 and 8. This also
        // guarantees that the loop ends, since step is above zero.
        if (TimeDelay + static_cast<double>(i + 1) * step > rampEnd) {
            addPoint(rampEnd, TempoEnd);
            break;
        }
    }
    // The final tempo gets the same time as the last ramp point, so the tempo jumps there. Its
    // place after that point matters: a reader going through the arrays in order ends on
    // TempoFinal.
    if (TempoFinal > 0)
        addPoint(AtTimeArray.back(), TempoFinal);
}

// ===========================================================================
// Voice, volume and transposition
// ===========================================================================

namespace {

// Merges the play code into ATarget when it makes a record of that kind valid.
template <typename TRec>
bool MergePlayCode(TRec& ATarget, const QString& ACode)
{
    // A fresh record is read so that ATarget is untouched when the code is of another kind. The
    // return value tells the caller whether to go on trying.
    TRec rec;
    if (!rec.FromABCText_SingleItem(ACode) || !rec.IsValid())
        return false;
    ATarget.Merge(rec);
    return true;
}

} // namespace

void TrecComplexVoiceVolumeTranspose::FromABCText(const QString& AText)
{
    SetToInvalid();
    if (!ABC_TextIsInBraces(AText))
        return;
    const QString inner = AText.mid(1, AText.size() - 2);
    for (const TQkRange& field : SplitFields(inner, u',')) {
        if (!field.IsNonEmpty())
            continue;
        const QString code = ABC_GetTextOfRange(inner, field);
        // The chain stops at the first kind that accepts the code, so the order decides if two
        // kinds could read the same code. Several codes of one kind are merged into its record,
        // and a code that no kind accepts is dropped.
        MergePlayCode(Voice, code) || MergePlayCode(Volume, code) || MergePlayCode(Transpose, code) ||
            MergePlayCode(Effect, code) || MergePlayCode(Expression, code) || MergePlayCode(Controller, code);
    }
}

// One valid part is enough for the mark to count.
bool TrecComplexVoiceVolumeTranspose::IsInvalid() const
{
    return !Voice.IsValid() && !Volume.IsValid() && !Expression.IsValid() && !Transpose.IsValid() &&
           !Effect.IsValid() && !Controller.IsValid();
}

// ===========================================================================
// Rhythm
// ===========================================================================

const std::array<QString, ComplexRhythmTypeCount>& ComplexRhythmTypeKeywords()
{
    // The order must match the values of TComplexRhythmType, because
    // TrecComplexRhythm::FromABCText casts the position found here to that type.
    static const std::array<QString, ComplexRhythmTypeCount> Keywords = {
        QStringLiteral("InitHMI"),    QStringLiteral("InitNone"), QStringLiteral("InitDefault"),
        QStringLiteral("NewDefault"), QStringLiteral("FillIn"),   QStringLiteral("InsertCrash"),
    };
    return Keywords;
}

// Reads one step written as drum names in parentheses followed by length marks, such as "(大鼓+镲)_".
// Without the opening or its matching closing parenthesis the step stays invalid.
void TrecComplexRhythmDataItem::FromABCText(const QString& AText)
{
    SetToInvalid();
    if (!AText.startsWith(u'('))
        return;
    const int32_t close = ABC_FindMatchingClose(AText, WholeRange(AText), QStringLiteral("("), QStringLiteral(")"));
    if (close < 0)
        return;
    const QStringView marks = QStringView(AText).mid(close + 1);
    float duration = 1.0f;
    // Starting from one quarter, each dash adds a quarter: "--" gives 3. Dashes take precedence,
    // and other marks are then ignored. Without dashes each "_" halves and each "." multiplies by
    // 1.5, so "_." gives 0.75.
    if (const qsizetype dashes = marks.count(u'-'); dashes > 0) {
        duration = static_cast<float>(dashes + 1);
    } else {
        for (QChar c : marks) {
            if (c == u'_')
                duration *= 0.5f;
            else if (c == u'.')
                duration *= 1.5f;
        }
    }
    InitializeFromShortNameWithPlus(AText.mid(1, close - 1), duration);
}

void TrecComplexRhythmDataItem::InitializeFromShortNameWithPlus(const QString& ShortNameWithPlus,
                                                               float ADuration_4th)
{
    SetToInvalid();
    // A name without a drum number is skipped, not reported, and the step keeps its length even if
    // no note is left.
    for (const QString& name : ShortNameWithPlus.split(u'+')) {
        const int32_t note = TrecNvx5Voice::GetGMDrumProgramFromShortName(name.trimmed());
        if (note >= 0)
            Notes.push_back(static_cast<uint8_t>(note));
    }
    Duration_4th = ADuration_4th;
}

// Tries the forms in turn: metronome data, a preset name such as "Popular7", then a list of steps
// in braces. The first that fits decides, and bSimpleMode records whether the metronome data or
// the step list is in use.
void TrecComplexRhythmDataItems::FromABCText(const QString& AText)
{
    SetToInvalid();
    TrecNvx5MakeBufferOptions_MetronomeData metronome;
    if (metronome.FromABCText(AText)) {
        bSimpleMode = true;
        Data_SimpleMode = metronome;
        return;
    }
    int32_t number = 0;
    if (ReadPresetNumber(AText, QStringLiteral("Popular"), number)) {
        // Presets are numbered from 1 in the text and from 0 in the tables, so "Popular7" is entry
        // 6. A number past the end of the table leaves the pattern empty, hence invalid.
        NormalMode_SetToPopularType(number - 1);
        return;
    }
    if (ReadPresetNumber(AText, QStringLiteral("FillIn"), number)) {
        NormalMode_SetToFillInType(number - 1);
        return;
    }
    if (!ABC_TextIsInBraces(AText))
        return;
    const QString inner = AText.mid(1, AText.size() - 2);
    for (const TQkRange& field : SplitFields(inner, u',')) {
        TrecComplexRhythmDataItem item;
        if (field.IsNonEmpty())
            item.FromABCText(ABC_GetTextOfRange(inner, field));
        // An invalid step is left out completely and takes no time, so the steps after it move
        // forward.
        if (!item.IsInvalid())
            NormalMode_AddItem(item);
    }
}

void TrecComplexRhythmDataItems::SetToInvalid()
{
    bSimpleMode = false;
    Data_SimpleMode.SetToInvalid();
    Data_NormalMode.clear();
}

// Only the data of the current mode is looked at; the other is not in use.
bool TrecComplexRhythmDataItems::IsInvalid() const
{
    return bSimpleMode ? Data_SimpleMode.IsInvalid() : Data_NormalMode.empty();
}

void TrecComplexRhythmDataItems::NormalMode_AddItem(const TrecComplexRhythmDataItem& AItem)
{
    Data_NormalMode.push_back(AItem);
}

void TrecComplexRhythmDataItems::NormalMode_AddItem(const QString& ShortNameWithPlus, float ADuration_4th)
{
    TrecComplexRhythmDataItem item;
    item.InitializeFromShortNameWithPlus(ShortNameWithPlus, ADuration_4th);
    NormalMode_AddItem(item);
}

void TrecComplexRhythmDataItems::NormalMode_SetToPopularType(int32_t AType)
{
    // The old content is cleared before the range check, so an unknown type empties the record and
    // does not keep the former pattern.
    SetToInvalid();
    if (AType >= 0 && AType < static_cast<int32_t>(std::size(PopularRhythms)))
        AddPresetSteps(*this, PopularRhythms[AType]);
}

void TrecComplexRhythmDataItems::NormalMode_SetToFillInType(int32_t AType)
{
    SetToInvalid();
    if (AType >= 0 && AType < static_cast<int32_t>(std::size(FillInRhythms)))
        AddPresetSteps(*this, FillInRhythms[AType]);
}

TrecMidiDataBufferItems TrecComplexRhythmDataItems::GetMidiBufferItems(const TrecNvx4Meter& AMeter, float MaxDuration,
                                                                      uint8_t Vel) const
{
    TrecMidiDataBufferItems items;
    if (IsInvalid() || !AMeter.IsValid() || MaxDuration <= 0)
        return items;
    if (bSimpleMode)
        return Data_SimpleMode.GetMidiBufferItems(AMeter, MaxDuration, Vel);
    // Lays the step list out once, starting at 0 and each step beginning where the last ended:
    // lengths 1, 0.5 and 0.5 start at 0, 1 and 1.5. In this mode the meter and MaxDuration only
    // serve the check above.
    float atTime = 0;
    for (const TrecComplexRhythmDataItem& step : Data_NormalMode) {
        if (step.IsInvalid())
            continue;
        TrecMidiDataBufferItem item;
        // A rest is added as an item of its own and moves the time on like a sounding step; only
        // sounding steps receive the velocity.
        if (step.IsRest()) {
            item.SetToRest();
        } else {
            for (uint8_t note : step.Notes)
                item.AddNote(note);
            item.vel = Vel;
        }
        item.AtTime_4th = atTime;
        item.Duration_4th = step.Duration_4th;
        items.AddItem(item);
        atTime += step.Duration_4th;
    }
    return items;
}

void TrecComplexRhythm::FromABCText(const QString& AText)
{
    SetToInvalid();
    const TRangeArray fields = SplitFields(AText, u',');
    if (fields.empty() || !fields.front().IsNonEmpty())
        return;
    const auto& keywords = ComplexRhythmTypeKeywords();
    // The keyword must match exactly, including case.
    const auto it = std::find(keywords.begin(), keywords.end(), ABC_GetTextOfRange(AText, fields.front()));
    if (it == keywords.end())
        return;
    bValid = true;
    aType = static_cast<TComplexRhythmType>(it - keywords.begin());
    // The pattern is optional: the keyword alone sets bValid, so "InitNone" or "InsertCrash" needs
    // no second field.
    if (fields.size() >= 2 && fields[1].IsNonEmpty())
        RhythmData.FromABCText(ABC_GetTextOfRange(AText, fields[1]));
}

bool TrecComplexRhythm::IsInitParam() const
{
    return bValid && (aType == crtInit_HMI || aType == crtInit_NoRhythm || aType == crtInit_DefaultRhythm);
}

// The kinds that use a pattern. For the others GetMidiBufferItems answers an empty list, even if a
// second field was read into RhythmData.
bool TrecComplexRhythm::WithRhythmData() const
{
    return bValid && (aType == crtInit_DefaultRhythm || aType == crtNewDefaultRhythm || aType == crtFillInRhythm);
}

TrecMidiDataBufferItems TrecComplexRhythm::GetMidiBufferItems(const TrecNvx4Meter& AMeter, float MaxDuration,
                                                             uint8_t Vel) const
{
    if (!WithRhythmData())
        return {};
    return RhythmData.GetMidiBufferItems(AMeter, MaxDuration, Vel);
}

// ===========================================================================
// The mark
// ===========================================================================

void TrecComplexPlay::FromABCText(const QString& ABCText)
{
    SetToInvalid();
    static const QString Head = QStringLiteral("{cpo:P");
    // Tested on the text as given, before blanks are removed, so a blank inside the "{cpo:P" head
    // means it is no mark.
    if (!ABCText.startsWith(Head) || !ABCText.endsWith(u'}'))
        return;
    QString text = ABCText;
    text.removeIf([](QChar c) { return ABC_IsBlankChar(c); });
    // U+FF0C is the full-width comma of Chinese input; it is turned into the plain one that the
    // field splitting looks for.
    text.replace(QChar(0xFF0C), u',');
    const qsizetype typePos = Head.size();
    switch (ABC_CharAt(text, static_cast<int32_t>(typePos)).unicode()) {
    case u'O': aType = cptOrder; break;
    case u'R': aType = cptRhythm; break;
    case u'T': aType = cptTempo; break;
    case u'V': aType = cptVoiceVolumeTranspose; break;
    default: return;
    }
    const qsizetype assign = text.indexOf(u'=', typePos + 1);
    if (assign < 0)
        return;
    // The text between the kind letter and the "=": "{cpo:PT13=120,60,8}" gives "13". If it is
    // empty the mark applies to all passes; if it holds no usable digit, no pass is set and the
    // mark is invalid.
    const QString passes = text.mid(typePos + 1, assign - typePos - 1);
    if (passes.isEmpty())
        recPassIndex.SetToAny();
    else
        recPassIndex.FromABCText(passes);
    // The count leaves off the closing brace. In the 19 characters of "{cpo:PT13=120,60,8}" the
    // "=" is at 9, so 19 - 9 - 2 = 8 characters are taken: "120,60,8".
    const QString data = text.mid(assign + 1, text.size() - assign - 2);
    switch (aType) {
    case cptOrder: Order.FromABCText(data); break;
    case cptRhythm: Rhythm.FromABCText(data); break;
    case cptTempo: Tempo.FromABCText(data); break;
    case cptVoiceVolumeTranspose: VoiceVolumeTranspose.FromABCText(data); break;
    }
}

// The short label of the mark: a tempo for passes 1 and 3 gives "PT13", for all passes "PT". A
// play order is labelled without its passes.
QString TrecComplexPlay::ToHMIText() const
{
    switch (aType) {
    case cptOrder: return QStringLiteral("PO");
    case cptRhythm: return Format("PR%s", recPassIndex.ToHMIText());
    case cptTempo: return Format("PT%s", recPassIndex.ToHMIText());
    case cptVoiceVolumeTranspose: return Format("PV%s", recPassIndex.ToHMIText());
    }
    return {};
}

// A mark needs at least one pass and valid data of its own kind; the records of the other kinds
// are not consulted.
bool TrecComplexPlay::IsInvalid() const
{
    if (!recPassIndex.IsValid())
        return true;
    switch (aType) {
    case cptOrder: return Order.IsInvalid();
    case cptRhythm: return Rhythm.IsInvalid();
    case cptTempo: return Tempo.IsInvalid();
    case cptVoiceVolumeTranspose: return VoiceVolumeTranspose.IsInvalid();
    }
    return true;
}

bool ABC_ParseTextElement_ComplexPlay(const QString& Text, const TQkRange& Range, TrecComplexPlay& ComplexPlay,
                                      int32_t& EndIndex)
{
    ComplexPlay.SetToInvalid();
    EndIndex = -1;
    if (!ABC_RangeIsValid(Text, Range))
        return false;
    // Range covers the mark without its braces, so they are put back for FromABCText, which
    // insists on them.
    ComplexPlay.FromABCText(Format("{%s}", ABC_GetTextOfRange(Text, Range)));
    // A mark can fail after its kind and passes were stored, so it is reset to give the caller
    // neutral values, as the readers of the score text promise.
    if (ComplexPlay.IsInvalid()) {
        ComplexPlay.SetToInvalid();
        return false;
    }
    EndIndex = Range.GetEndIndex();
    return true;
}
