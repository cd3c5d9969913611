/*
 * Draws an arc hung on a voice by copying its record into a plain arc record and handing that to
 * the path builders of TNvx4SymbolArc. The conversion runs afresh on each request for paths, so a
 * changed length or style needs no separate refresh of an arc record. The symbol class adds the
 * default record and the report of the room taken.
 */
#include "Nvx4.Symbol.AttachArc.h"

TrecNvx4SymbolArc SymbolAttachArc_ToSymbolRecArc(const TrecNvx4SymbolAttachArc& ARec)
{
    TrecNvx4SymbolArc arc;
    arc.SetToDefault();
    arc.NoteStyleIndex = ARec.NoteStyleIndex;
    arc.ABCInfo.TupletNumber = ARec.TupletNumber;
    arc.ABCInfo.ArrowStyle = ARec.ArrowStyle;
    arc.Style.Shape = ARec.Shape;
    arc.Style.Continue = ARec.ContinueStyle;
    arc.ArcLength_Full = ARec.Length_Full;
    arc.ArcLength_LeftOrRight = ARec.Length_LeftOrRight;
    // Comes last, because the height and thickness are worked out from the lengths set just above.
    arc.GetArcHeightAndThicknessFromArcLength();
    return arc;
}

TNvx4SymbolPathes SymbolAttachArc_GetPathes(const TrecNvx4SymbolAttachArc& ARec)
{
    TrecNvx4SymbolArc arc = SymbolAttachArc_ToSymbolRecArc(ARec);
    arc.Check();
    TNvx4SymbolPathes items;
    if (ARec.TupletNumber == 0) {
        items = TNvx4SymbolArc::CreatePathes_Arc_NoTuplet(arc);
    } else if (ARec.IsFull()) {
        // The last size pair grows with the digit width: W = 2 gives {1.2, 1.44}.
        const float W = ARec.GetDigitSize().Width;
        items = TNvx4SymbolArc::CreatePathes_Arc_Ellispe_Full_WithTuplet(arc, {0, 0}, {0.6f * W, 0.72f * W},
                                                                         ArcEllipseShapeFactor);
    }
    const TNvx4SymbolPathes marks = TNvx4SymbolArc::CreatePathes_EndMarks(arc);
    items.insert(items.end(), marks.begin(), marks.end());
    return items;
}

TNvx4SymbolAttachArc::TNvx4SymbolAttachArc(const TrecNvx4SymbolAttachArc* APSymbolRec)
{
    TrecNvx4SymbolAttachArc rec;
    rec.SetToDefault(lscsFull, true);
    Create(APSymbolRec ? APSymbolRec : &rec);
}

TNvx4SymbolAttachArc::~TNvx4SymbolAttachArc() = default;

TNvx4AttachmentsOcupyTypes TNvx4SymbolAttachArc::GetOcupy() const
{
    return SymbolRec.bOcupy ? TNvx4AttachmentsOcupyTypes{atotUp, atotDown} : TNvx4AttachmentsOcupyTypes{};
}
