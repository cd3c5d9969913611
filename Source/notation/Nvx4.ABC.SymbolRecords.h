#pragma once
// The small records that a note's own text fills and the symbols carry on:
// what an arc start says about its arc (tuplet number, tuplet duration,
// forced vertical place, arrow style), one arc start of a note with its
// nesting depth, one articulation mark of a note, the volta that opens at a
// note, all of these marks of one symbol together, and one arc as the model
// lays it out. The note reader fills them; the symbol and model layers keep
// them with the note.

#include "MyUtils.Range.h"
#include "Nvx4.Basic.InlineArray.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

enum TNvx4ArcArrowStyle : uint8_t { aasNone, aasArrow, aasDot, aasArrowAndDot, aasHorzLine, aasHide };

// What an arc start says about its arc. TupletNumber 0 draws no tuplet
// number; ExtraVertOffsetCoef 0 lets the layout place the arc vertically.
struct TrecNvx4ArcABCInfo {
    int32_t TupletNumber = 0;
    int32_t Duration = 0;
    float ExtraVertOffsetCoef = 0;
    // The text may hold any ordinal 0..255; one outside the styles draws nothing.
    TNvx4ArcArrowStyle ArrowStyle = aasNone;

    void SetToDefault() { *this = TrecNvx4ArcABCInfo(); }
    bool ArrowStyleIsHide() const { return ArrowStyle == aasHide; }
    // "(" for the default; otherwise a brace group such as "{(3}",
    // "{(,0.50}", "{(3:7,0.50}" or "{(3:7,0.50,1}".
    QString ToABCText_ArcStarting() const;
    bool operator==(const TrecNvx4ArcABCInfo&) const = default;
};

// One arc start written before a note. Depth 0 is the start nearest the
// note; the first one written has the highest depth.
struct TrecNvx4ABCArcStartingsInfoItem {
    int32_t Depth = 0;
    TrecNvx4ArcABCInfo ABCInfo;
    TQkRange TextRange;

    bool operator==(const TrecNvx4ABCArcStartingsInfoItem&) const = default;
};
// A note starts one arc at most, as a rule: that one is kept inline, in the
// record and in the symbol, so that neither takes a heap block for it.
using TNvx4ABCArcStartingsInfoArray = TNvx4InlineArray<TrecNvx4ABCArcStartingsInfoItem, 1>;
// The default info and false when no start of AStartings has that depth;
// else the first such start's info.
bool ArcStartings_GetABCInfoFromDepth(std::span<const TrecNvx4ABCArcStartingsInfoItem> AStartings, int32_t AArcDepth,
                                      TrecNvx4ArcABCInfo& ArcABCInfo);

// One articulation mark of a note and the characters of its keyword.
struct TrecNvx4ArticulationInfoItem {
    TNvx4Articulation Articulation = mfsaDunYin;
    TQkRange TextRange;

    void Initialize(TNvx4Articulation AArticulation, const TQkRange& ATextRange)
    {
        Articulation = AArticulation;
        TextRange = ATextRange;
    }
    bool operator==(const TrecNvx4ArticulationInfoItem&) const = default;
};
// One mark is kept inline, as arc starts are.
using TNvx4ArticulationInfoArray = TNvx4InlineArray<TrecNvx4ArticulationInfoItem, 1>;

// The arc starts and ends written in one symbol's text. The two count copies
// are the model's; resetting the record keeps them.
struct TrecNvx4ABCArcsInfo {
    int32_t ArcStartCount_Copy = 0;
    int32_t ArcEndCount_Copy = 0;
    TNvx4ABCArcStartingsInfoArray ArcStartings;
    int32_t ArcEndings = 0;

    void SetToDefault();
    // The default info and false when no start has that depth; else the
    // first such start's info.
    bool GetArcABCInfoFromDepth(int32_t AArcDepth, TrecNvx4ArcABCInfo& ArcABCInfo) const;
    bool operator==(const TrecNvx4ABCArcsInfo&) const = default;
};

// The volta that opens at a symbol.
struct TrecNvx4ABCFangZiInfo {
    bool bWithFangZi = false;
    QString FangeZiText;

    void Initialize(bool AbWithFangZi, const QString& AFangZiText)
    {
        bWithFangZi = AbWithFangZi;
        FangeZiText = AFangZiText;
    }
    void SetToDefault() { Initialize(false, QString()); }
    bool operator==(const TrecNvx4ABCFangZiInfo&) const = default;
};

// The arcs, volta and articulations written inside one symbol's own text.
struct TrecNvx4ABCAttachmentsInfoWithinSectionVoice {
    TrecNvx4ABCArcsInfo ArcInfo;
    TrecNvx4ABCFangZiInfo FangZiInfo;
    TNvx4ArticulationInfoArray Articulations;

    void SetToDefault();
    // The articulations of the items, in order.
    std::vector<TNvx4Articulation> GetArticulationArray() const;
    bool operator==(const TrecNvx4ABCAttachmentsInfoWithinSectionVoice&) const = default;
};

// One arc as the model lays it out: the basic symbols it spans, the depths
// of its start and end, what its start says, and the attach symbols drawn
// for it (a wrapped arc has a left and a right segment).
struct TrecNvx4ArcInfoItem {
    TQkRange BasicIndexRange;
    int32_t Depth_Start = -1;
    int32_t Depth_End = -1;
    TrecNvx4ArcABCInfo ABCInfo;
    bool bTie = false;
    bool bWrap = false;
    int32_t LineIndex_Start = 0;
    int32_t LineIndex_End = 0;
    int32_t AttachIndex_Full = -1;
    int32_t AttachIndex_Left = -1;
    int32_t AttachIndex_Right = -1;

    // The line indexes are left as they are.
    void SetToDefault();
    int32_t GetAttachIndex() const { return bWrap ? AttachIndex_Left : AttachIndex_Full; }
    bool IsForceVertLocation() const { return ABCInfo.ExtraVertOffsetCoef != 0; }
    bool WithTuplet() const { return ABCInfo.TupletNumber > 0; }
};
