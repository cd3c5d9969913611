/*
 * Picks the text form of an arc start from the fields that are set, finds an arc start's info by
 * nesting depth, and resets the records that carry arcs, voltas and articulations. Resetting a
 * symbol's attachments passes down to the arc and volta records.
 */
#include "Nvx4.ABC.SymbolRecords.h"

#include "MyUtils.Format.h"

QString TrecNvx4ArcABCInfo::ToABCText_ArcStarting() const
{
    const int32_t arrow = ArrowStyle;
    // The fields go by position, so an arrow brings all of them along: arrow 1 alone gives
    // "{(0:0,0.00,1}".
    if (arrow != 0)
        return Format("{(%d:%d,%.2f,%d}", TupletNumber, Duration, ExtraVertOffsetCoef, arrow);
    // Without a tuplet number the duration is dropped: duration 7 with offset 0 still writes "(".
    if (TupletNumber == 0)
        return ExtraVertOffsetCoef == 0 ? QStringLiteral("(") : Format("{(,%.2f}", ExtraVertOffsetCoef);
    if (ExtraVertOffsetCoef == 0)
        return Duration != 0 ? Format("{(%d:%d}", TupletNumber, Duration) : Format("{(%d}", TupletNumber);
    // Duration 0 is written here too: tuplet 3 with offset 0.5 gives "{(3:0,0.50}".
    return Format("{(%d:%d,%.2f}", TupletNumber, Duration, ExtraVertOffsetCoef);
}

void TrecNvx4ABCArcsInfo::SetToDefault()
{
    ArcStartings.clear();
    ArcEndings = 0;
}

bool TrecNvx4ABCArcsInfo::GetArcABCInfoFromDepth(int32_t AArcDepth, TrecNvx4ArcABCInfo& ArcABCInfo) const
{
    return ArcStartings_GetABCInfoFromDepth(ArcStartings, AArcDepth, ArcABCInfo);
}

bool ArcStartings_GetABCInfoFromDepth(std::span<const TrecNvx4ABCArcStartingsInfoItem> AStartings, int32_t AArcDepth,
                                      TrecNvx4ArcABCInfo& ArcABCInfo)
{
    ArcABCInfo.SetToDefault();
    for (const TrecNvx4ABCArcStartingsInfoItem& item : AStartings)
        if (item.Depth == AArcDepth) {
            ArcABCInfo = item.ABCInfo;
            return true;
        }
    return false;
}

void TrecNvx4ABCAttachmentsInfoWithinSectionVoice::SetToDefault()
{
    // The arc record keeps its two count copies, so a reset record need not compare equal to a
    // fresh one.
    ArcInfo.SetToDefault();
    FangZiInfo.SetToDefault();
    Articulations.clear();
}

std::vector<TNvx4Articulation> TrecNvx4ABCAttachmentsInfoWithinSectionVoice::GetArticulationArray() const
{
    std::vector<TNvx4Articulation> result;
    result.reserve(Articulations.size());
    for (const TrecNvx4ArticulationInfoItem& item : Articulations)
        result.push_back(item.Articulation);
    return result;
}

void TrecNvx4ArcInfoItem::SetToDefault()
{
    BasicIndexRange.SetToInvalid();
    Depth_Start = -1;
    Depth_End = -1;
    ABCInfo.SetToDefault();
    bTie = false;
    bWrap = false;
    // With bWrap off as well, GetAttachIndex() gives -1 after a reset.
    AttachIndex_Full = -1;
    AttachIndex_Left = -1;
    AttachIndex_Right = -1;
}
