#include "Nvx4.ABC.SymbolRecords.h"

#include "MyUtils.Format.h"

QString TrecNvx4ArcABCInfo::ToABCText_ArcStarting() const
{
    const int32_t arrow = ArrowStyle;
    if (arrow != 0)
        return Format("{(%d:%d,%.2f,%d}", TupletNumber, Duration, ExtraVertOffsetCoef, arrow);
    if (TupletNumber == 0)
        return ExtraVertOffsetCoef == 0 ? QStringLiteral("(") : Format("{(,%.2f}", ExtraVertOffsetCoef);
    if (ExtraVertOffsetCoef == 0)
        return Duration != 0 ? Format("{(%d:%d}", TupletNumber, Duration) : Format("{(%d}", TupletNumber);
    return Format("{(%d:%d,%.2f}", TupletNumber, Duration, ExtraVertOffsetCoef);
}
