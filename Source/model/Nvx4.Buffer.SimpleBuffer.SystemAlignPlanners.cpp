// The planners that lay the lines of one part group out as a system: the
// beat-by-beat alignment of the lines, the system brace at their start and
// the part names before them.
//
// The alignment works on beat keys: a symbol's key is its measure within
// the line, its onset in the measure and its class (what stands before the
// notes at an onset, the notes, the barline that closes the measure). All
// lines share the keys of the measures they have in common; the gap between
// two neighbouring keys is the widest any line needs there, a symbol's need
// spread over the keys it spans in proportion to time. Each line's first
// symbol keeps its place; every other key gets one page x for all lines.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.DocOptions.h"

#include <algorithm>
#include <cmath>

namespace {

using TModel = TNvx4SimpleBuffer;

// Durations (quarters) closer than this are equal.
constexpr float BeatEps = 0.01f;
// A part name's right edge keeps this far (digit widths) before the line.
constexpr float PartNameGapCoef = 1.5f;

// Where a symbol stands in the time of its line.
struct TBeatKey {
    int32_t Measure = 0; // within the line
    float Onset = 0;     // quarters from the measure's start
    int32_t Class = 1;   // 0 before the notes, 1 a note, 2 the closing barline
};

bool KeyLess(const TBeatKey& A, const TBeatKey& B)
{
    if (A.Measure != B.Measure)
        return A.Measure < B.Measure;
    if (std::fabs(A.Onset - B.Onset) >= BeatEps)
        return A.Onset < B.Onset;
    return A.Class < B.Class;
}

bool KeyEqual(const TBeatKey& A, const TBeatKey& B) { return !KeyLess(A, B) && !KeyLess(B, A); }

// A run of a line's symbols with one key: its first symbol, its count and
// the width the run needs (the symbols' advances as they stand).
struct TBeatGroup {
    int32_t First = 0;
    int32_t Count = 0;
    float Width = 0;
    size_t Key = 0; // index into the shared keys
    TBeatKey BeatKey;
};

TBeatKey KeyOfSymbol(const TModel& AModel, int32_t ABasicIndex, int32_t AFirstMeasure)
{
    TBeatKey key;
    key.Measure = std::max(0, AModel.GetMeasureIndexFromBasicIndex(ABasicIndex) - AFirstMeasure);
    key.Onset = AModel.Basic_GetDVSumWithinMeasure_Before(ABasicIndex);
    if (AModel.Basic_IsBarline(ABasicIndex))
        key.Class = 2;
    else
        key.Class = AModel.GetTotalDuration(TQkRange::Create(ABasicIndex, 1)) >= BeatEps ? 1 : 0;
    return key;
}

// The runs of one line, in order.
std::vector<TBeatGroup> GroupsOfLine(const TModel& AModel, int32_t ALine)
{
    std::vector<TBeatGroup> groups;
    const TQkRange range = AModel.Line_GetBasicIndexRange_NoReturn(ALine);
    const int32_t firstMeasure = AModel.Line_GetMeasureRange(ALine).StartIndex;
    for (int32_t i = range.StartIndex; range.IsNonEmpty() && i <= range.GetEndIndex(); ++i) {
        const TBeatKey key = KeyOfSymbol(AModel, i, firstMeasure);
        const TNvx4Symbol* symbol = AModel.Basic_GetSymbol(i);
        const float aw = symbol ? symbol->GetAW() : 0;
        if (!groups.empty() && KeyEqual(groups.back().BeatKey, key)) {
            ++groups.back().Count;
            groups.back().Width += aw;
            continue;
        }
        groups.push_back({i, 1, aw, 0, key});
    }
    return groups;
}

// The time of a key from the line's start, by the shared measure durations.
float TimeOfKey(const TBeatKey& AKey, const std::vector<float>& AMeasureStarts)
{
    const size_t k = std::min(static_cast<size_t>(AKey.Measure), AMeasureStarts.size() - 1);
    return AMeasureStarts[k] + AKey.Onset;
}

// The gaps between neighbouring keys each line needs, the widest kept: a
// run's width spread over the keys up to the next run by time (evenly when
// no time passes between them).
std::vector<float> GapsNeeded(const std::vector<std::vector<TBeatGroup>>& ALines, const std::vector<TBeatKey>& AKeys,
                              const std::vector<float>& AMeasureStarts)
{
    std::vector<float> gaps(AKeys.size(), 0.0f);
    for (const std::vector<TBeatGroup>& groups : ALines)
        for (size_t g = 0; g + 1 < groups.size(); ++g) {
            const size_t a = groups[g].Key, b = groups[g + 1].Key;
            const float span = TimeOfKey(AKeys[b], AMeasureStarts) - TimeOfKey(AKeys[a], AMeasureStarts);
            for (size_t i = a; i < b; ++i) {
                const float share =
                    span >= BeatEps
                        ? (TimeOfKey(AKeys[i + 1], AMeasureStarts) - TimeOfKey(AKeys[i], AMeasureStarts)) / span
                        : 1.0f / static_cast<float>(b - a);
                gaps[i] = std::max(gaps[i], groups[g].Width * share);
            }
        }
    return gaps;
}

// The coefficient (digit widths) of an advance of AWidth mm for the symbol's own digit size.
float AWCoefOfWidth(const TNvx4Symbol& ASymbol, float AWidth)
{
    const float aw = ASymbol.GetAW();
    return aw > 1e-4f ? ASymbol.GetAWCoef() * AWidth / aw : ValueToDigitWidthCoef(AWidth);
}

} // namespace

bool TNvx4SimpleBuffer::AlignLines_CanAlignBeats_FromLineRange(const TQkRange& ALineRange,
                                                               TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Line_CheckIndex(ALineRange))
        return false;
    const std::vector<int32_t> lines = AlignLines_GetLinesFromLineRange(ALineRange);
    if (lines.size() < 2)
        return false;
    // The measures the lines share: equal counts and durations, as the align check demands.
    const int32_t measureCount = Line_GetMeasureCount(lines[0]);
    if (measureCount <= 0)
        return false;
    std::vector<float> measureStarts(1, 0.0f);
    for (int32_t k = 0; k < measureCount; ++k) {
        const float d = Measure_GetDVSum(Line_GetMeasureRange(lines[0]).StartIndex + k);
        for (int32_t line : lines)
            if (Line_GetMeasureCount(line) != measureCount ||
                std::fabs(Measure_GetDVSum(Line_GetMeasureRange(line).StartIndex + k) - d) >= BeatEps)
                return false;
        measureStarts.push_back(measureStarts.back() + d);
    }

    std::vector<std::vector<TBeatGroup>> groups;
    std::vector<TBeatKey> keys;
    for (int32_t line : lines) {
        groups.push_back(GroupsOfLine(*this, line));
        for (const TBeatGroup& group : groups.back())
            keys.push_back(group.BeatKey);
    }
    std::sort(keys.begin(), keys.end(), KeyLess);
    keys.erase(std::unique(keys.begin(), keys.end(), KeyEqual), keys.end());
    for (std::vector<TBeatGroup>& line : groups)
        for (TBeatGroup& group : line)
            group.Key = static_cast<size_t>(std::lower_bound(keys.begin(), keys.end(), group.BeatKey, KeyLess) -
                                            keys.begin());

    // One page x per key: the first from the rightmost line start.
    const std::vector<float> gaps = GapsNeeded(groups, keys, measureStarts);
    std::vector<float> keyX(keys.size(), 0.0f);
    for (const std::vector<TBeatGroup>& line : groups)
        if (!line.empty())
            keyX[0] = std::max(keyX[0], Basic_GetSymbol(line.front().First)->GetPos().X);
    for (size_t i = 1; i < keys.size(); ++i)
        keyX[i] = keyX[i - 1] + gaps[i - 1];

    for (const std::vector<TBeatGroup>& line : groups)
        for (size_t g = 0; g + 1 < line.size(); ++g) {
            const TBeatGroup& group = line[g];
            float x = g == 0 ? Basic_GetSymbol(group.First)->GetPos().X : keyX[group.Key];
            for (int32_t i = group.First; i < group.First + group.Count; ++i) {
                const TNvx4Symbol& symbol = *Basic_GetSymbol(i);
                const bool bLastOfRun = i == group.First + group.Count - 1;
                const float width = bLastOfRun ? keyX[line[g + 1].Key] - x : symbol.GetAW();
                x += width;
                TrecNvx4ABCTextReplaceItem item;
                if (CanChangeAWCoef(i, nicaAWCoef_SetToValue, AWCoefOfWidth(symbol, width), item))
                    ABCTextReplaceItems_Add(TextReplaceItems, item);
            }
        }
    return !TextReplaceItems.empty();
}

// ===========================================================================
// System brace and part names
// ===========================================================================

bool TNvx4SimpleBuffer::System_CanAddSystemBrace_FromLineRange(const TQkRange& ALineRange, bool bHide,
                                                               TrecNvx4ABCTextReplaceItem& TextReplaceItem,
                                                               TNvx4AttachBraceStyle AStyle,
                                                               int32_t APartCount_ForExtraLine) const
{
    TextReplaceItem.SetToInvalid();
    if (!Line_CheckIndex(ALineRange) || AlignLines_GetLinesFromLineRange(ALineRange).size() < 2)
        return false;
    const TQkRange lines = GetNonEmptyLineRangeFromLineIndexRange(ALineRange);
    // The plain curly brace draws no extra line.
    const int32_t extraParts = BraceStyle_ToShow(AStyle) == absHuaKuoHao ? 0 : APartCount_ForExtraLine;
    TrecNvx4BracePosInfo placement;
    if (!GetBracePosInfo_ForAutoPlacement_FromLineRange(lines, extraParts, AStyle, placement) ||
        !Basic_CheckIndex(placement.FirstBasicIndex))
        return false;
    TNvx4AttachBraceStyle style = AStyle;
    if (bHide)
        BraceStyle_ToHide(style);
    TrecNvx4SectionItem_Attachments item;
    item.SetToDefaultForBrace();
    item.Header.InitializeToBrace(GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(placement.FirstBasicIndex));
    item.Header.OffsetCoef = placement.OffsetCoef;
    // The bracket starts below the extra line, where the offset points.
    item.Brace.Initialize(placement.GetTotalLength() - placement.ExtraLineLength, style, abdRight,
                          placement.ExtraLineLength);
    return CanEditAttachBrace(setAdd, placement.FirstBasicIndex, -1, item, TextReplaceItem);
}

bool TNvx4SimpleBuffer::System_CanDeletePartNames_FromLineRange(const TQkRange& ALineRange,
                                                                TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Line_CheckIndex(ALineRange))
        return false;
    for (int32_t k = 0; k < Attach_GetCount(); ++k) {
        QString name;
        TNvx4ABCTextReplaceItems items;
        if (Attach_IsAttachText_PartName(k, name) && ALineRange.Include(GetLineIndexFromAttachIndex(k)) &&
            CanDeleteAttachSymbol(k, items))
            TextReplaceItems.insert(TextReplaceItems.end(), items.begin(), items.end());
    }
    return !TextReplaceItems.empty();
}

bool TNvx4SimpleBuffer::System_CanAddPartNames_FromLineRange(const TQkRange& ALineRange, const QStringList& APartNames,
                                                             TNvx4ABCTextReplaceItems& TextReplaceItems) const
{
    TextReplaceItems.clear();
    if (!Line_CheckIndex(ALineRange) || APartNames.isEmpty())
        return false;
    const std::vector<int32_t> lines = AlignLines_GetLinesFromLineRange(ALineRange);
    // One insertion of all the names: separate ones into a document without
    // the section would each make the section.
    QStringList texts;
    for (size_t k = 0; k < lines.size() && k < static_cast<size_t>(APartNames.size()); ++k) {
        const QString& name = APartNames[static_cast<qsizetype>(k)];
        const int32_t first = Line_GetFirstBasicIndex(lines[k]);
        TrecNvx4SectionItem_Attachments item;
        // The name ends before the line, one digit width per character being near enough.
        item.InitializeToText(name, fuPartName, -PartNameGapCoef - static_cast<float>(name.size()), 0, 1, 1, {});
        TrecNvx4ABCTextReplaceItem one;
        if (name.isEmpty() || !CanEditAttachText(setAdd, first, -1, item, one))
            continue;
        item.Header.HorzLocation = GetAbsHorzLocationFromBasicIndex_BarlineAndNoteOrBasicIndex(first);
        texts << item.ToABCText();
    }
    TrecNvx4ABCTextReplaceItem added;
    if (texts.isEmpty() || !GetABCBuffer().SectionAttachments_AddItemText(texts.join(u'\r'), added))
        return false;
    System_CanDeletePartNames_FromLineRange(ALineRange, TextReplaceItems);
    ABCTextReplaceItems_Add(TextReplaceItems, added);
    return true;
}
