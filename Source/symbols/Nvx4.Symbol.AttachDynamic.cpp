/*
 * Turns a hairpin record into two stroked arms. The free function asks the record for the height
 * and thickness that go with its length, then passes them to the static builder, which works from
 * plain numbers and needs no symbol object. The symbol adds the choice between a given and a
 * default record, and the room the hairpin claims.
 */
#include "Nvx4.Symbol.AttachDynamic.h"

namespace {

IGPGraphicsPath LinePath(const TGPPointF& APt1, const TGPPointF& APt2)
{
    IGPGraphicsPath path = TGPGraphicsPath::Create();
    path->AddLine(APt1, APt2);
    return path;
}

} // namespace

TNvx4SymbolPathes SymbolAttachDynamic_GetPathes(const TrecNvx4SymbolAttachDynamic& ARec)
{
    float height = 0, thickness = 0;
    ARec.GetHeightAndThickness(ARec.Length, height, thickness);
    return TNvx4SymbolAttachDynamic::CreatePathces_Dynamic(ARec.bJianRuo, ARec.bPartial, ARec.Length, height,
                                                           thickness);
}

TNvx4SymbolAttachDynamic::TNvx4SymbolAttachDynamic(const TrecNvx4SymbolAttachDynamic* APRec)
{
    TrecNvx4SymbolAttachDynamic rec;
    rec.SetToDefault();
    // The symbol keeps its own copy, so rec may end with the constructor.
    Create(APRec ? APRec : &rec);
}

TNvx4SymbolAttachDynamic::~TNvx4SymbolAttachDynamic() = default;

TNvx4SymbolPathes TNvx4SymbolAttachDynamic::CreatePathces_Dynamic(bool bJianRuo, bool bPartial, float ALength,
                                                                  float AHeight, float AThickness)
{
    const float L = ALength, h = AHeight;
    TNvx4SymbolPathes items;
    if (!bPartial) {
        IGPGraphicsPath path = TGPGraphicsPath::Create();
        if (bJianRuo)
            path->AddLines({{0, -h / 2}, {L, 0}, {0, h / 2}});
        else
            path->AddLines({{L, -h / 2}, {0, 0}, {L, h / 2}});
        // One polyline rather than two lines, so the arms meet in a joined corner.
        SymbolPathes_AddStroke_Solid(items, path, AThickness);
    } else if (bJianRuo) {
        // With L = 20 and h = 4 the arms go from y = -2 and 2 at x = 0 to y = -1 and 1 at x = 20,
        // an opening of 2.
        SymbolPathes_AddStroke_Solid(items, LinePath({L, -h / 4}, {0, -h / 2}), AThickness);
        SymbolPathes_AddStroke_Solid(items, LinePath({L, h / 4}, {0, h / 2}), AThickness);
    } else {
        SymbolPathes_AddStroke_Solid(items, LinePath({L, -h / 2}, {0, -h / 4}), AThickness);
        SymbolPathes_AddStroke_Solid(items, LinePath({L, h / 2}, {0, h / 4}), AThickness);
    }
    return items;
}

TNvx4AttachmentsOcupyTypes TNvx4SymbolAttachDynamic::GetOcupy() const
{
    return SymbolRec.bOcupy ? TNvx4AttachmentsOcupyTypes{atotUp, atotDown} : TNvx4AttachmentsOcupyTypes{};
}
