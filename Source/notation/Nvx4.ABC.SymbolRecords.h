#pragma once
// The small records that a note's own text fills and the symbols carry on:
// what an arc start says about its arc (tuplet number, tuplet duration,
// forced vertical place, arrow style), one arc start of a note with its
// nesting depth, and one articulation mark of a note. The note reader fills
// them; the symbol and model layers keep them with the note.

#include "MyUtils.Range.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <cstdint>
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
using TNvx4ABCArcStartingsInfoArray = std::vector<TrecNvx4ABCArcStartingsInfoItem>;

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
using TNvx4ArticulationInfoArray = std::vector<TrecNvx4ArticulationInfoItem>;
