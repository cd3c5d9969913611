/*
 * Holds the fixed designs of the common marks and the record that stores one of them. The design
 * rows are joined with the music font's catalogue into a single table, built on first use and
 * shared read-only afterwards. A record copies its starting transform and sides from that table
 * but looks its glyph up there by ItemType whenever asked. Reading a record follows the same path:
 * the keyword gives the kind, Initialize loads the design, and the remaining parameters are then
 * read over it.
 */
#include "Nvx4.ABC.SymbolAttachOftenRecord.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.ParamReader.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.AppOptions.h"

#include <array>

namespace {

// The glyph (its catalogue DetailName), the default offset and the default
// scales of one mark.
struct TOftenDesign {
    // Has to match the catalogue's DetailName exactly in spelling, since the lookup in
    // BuildOftenTable goes by this string.
    const char16_t* Glyph;
    float OffsetX, OffsetY;
    float Sx, Sy;
};

// In TNvx4AttachmentsGroupItemType_Often order.
constexpr std::array<TOftenDesign, AttachmentsOftenCount> OftenDesigns{{
    {u"换气", -1, -0.8f, 1, 1},
    {u"反复-DC", 0, 1.8f, 1, 1},
    {u"反复-DS", 0, 1.8f, 1, 1},
    {u"反复-Fine", 0, 1.8f, 1, 1},
    {u"反复-Coda", 0, -2, 1, 1},
    {u"反复-Segno", 0, -2, 1, 1},
    {u"力度-ppp", 0, -1.7f, 1, 1},
    {u"力度-pp", 0, -1.7f, 1, 1},
    {u"力度-p", 0, -1.7f, 1, 1},
    {u"力度-mp", 0, -1.7f, 1, 1},
    {u"力度-mf", 0, -1.7f, 1, 1},
    {u"力度-f", 0, -1.7f, 1, 1},
    {u"力度-ff", 0, -1.7f, 1, 1},
    {u"力度-fff", 0, -1.7f, 1, 1},
    {u"顿音(Staccato)", 0, -1.7f, 1, 1},
    {u"重音(Accent)", 0, -1.7f, 1, 1},
    {u"保持音(Tenuto)", 0, -1.7f, 1, 1},
    {u"延音(任意延长)(Fermata)", 0, -1.7f, 1, 1},
    {u"波音(Mordent)", 0, -1.7f, 1, 1},
    {u"下波音", 0, -1.7f, 1, 1},
    {u"颤音(tr)", 0, -1.7f, 1, 1},
    // The accompaniment brackets stand wider than their glyphs.
    {u"左圆括号(AccompStart)", -1, 0.2f, 1.3f, 1},
    {u"右圆括号(AccompEnd)", 1, 0.2f, 1.3f, 1},
    // So do the arrow glides.
    {u"上滑音(箭头)", -0.9f, -0.3f, 1.2f, 1},
    {u"下滑音(箭头)", 0.9f, -0.3f, 1.2f, 1},
    {u"上滑音(波浪线)", 1, -0.4f, 1, 1},
    {u"下滑音(波浪线)", 1, -0.4f, 1, 1},
    {u"微升(向上箭头)", -0.9f, 0, 1, 1},
    {u"微降(向下箭头)", -0.9f, 0, 1, 1},
    {u"震音", 0.8f, 0, 1, 1},
    {u"竖波浪线", -0.8f, -1, 1, 1},
    {u"竖线", -1, -1, 1, 1},
    {u"横波浪线", -0.5f, -2, 1, 1},
    {u"横线", -0.5f, -2, 1, 1},
    {u"圆圈", 0, -2, 1, 1},
    {u"圆点", 0, -2, 1, 1},
    {u"rit(渐慢)", 0, -2, 1, 1},
    {u"重复-DS1", 0, 1.8f, 1, 1},
    {u"重复-DS2", 0, 1.8f, 1, 1},
    {u"重复-Segno1", 0, -2, 1, 1},
    {u"重复-Segno2", 0, -2, 1, 1},
    {u"重复-DS3", 0, 1.8f, 1, 1},
    {u"重复-DS12", 0, 1.8f, 1, 1},
    {u"重复-DS13", 0, 1.8f, 1, 1},
    {u"重复-DS23", 0, 1.8f, 1, 1},
    {u"重复-Segno3", 0, -2, 1, 1},
    {u"重复-Segno12", 0, -2, 1, 1},
    {u"重复-Segno13", 0, -2, 1, 1},
    {u"重复-Segno23", 0, -2, 1, 1},
}};

using TOftenTable = std::array<TrecNvx4CoreFontAttachmentsSymbolInfoItem, AttachmentsOftenCount>;

// Row i of the table comes from row i of OftenDesigns, and that index is also the enum value.
// Inserting or moving a design without the same change to the enum would give the marks after it
// the wrong glyph, offset and scales.
TOftenTable BuildOftenTable()
{
    TOftenTable table;
    for (int32_t i = 0; i < AttachmentsOftenCount; ++i) {
        const TOftenDesign& design = OftenDesigns[i];
        TrecNvx4CoreFontAttachmentsSymbolInfoItem& row = table[i];
        row.FontInfo = CoreFont_GetSymbolInfoPtr_ByDetailName(QString::fromUtf16(design.Glyph));
        // A mark claims no side unless its design says so.
        row.Ocupy = TNvx4AttachmentsOcupyTypes();
        // A name the catalogue does not have leaves the row in place with a null FontInfo and
        // unset names, so the indexes of later rows do not shift.
        if (row.FontInfo) {
            row.ShortName = row.FontInfo->ShortName;
            row.DetailName = row.FontInfo->DetailName;
        }
        row.OffsetCoef = TGPPointF(design.OffsetX, design.OffsetY);
        row.Transform.SetToDefault();
        // The scales go on top of the default transform, so mirror, italic and rotation stay at
        // their defaults. The left accompaniment bracket ends up with Sx 1.3 and Sy 1.
        row.Transform.Sx = design.Sx;
        row.Transform.Sy = design.Sy;
    }
    return table;
}

const TOftenTable& OftenTable()
{
    // Built once, on the first call, and the language makes that safe with several threads. The
    // catalogue pointers are taken at that moment and not looked up again.
    static const TOftenTable table = BuildOftenTable();
    return table;
}

} // namespace

// Forces the table to be built now instead of at the first lookup.
void TNvx4AttachmentsGroupItemArray_Often::Init() { (void)OftenTable(); }

PNvx4CoreFontAttachmentsSymbolInfoItem
TNvx4AttachmentsGroupItemArray_Often::GetItemPtr(TNvx4AttachmentsGroupItemType_Often AItemType)
{
    // The pointer leads into the static table, so callers do not own it and it stays valid while
    // the program runs. A kind at or past the count gives null, which callers have to test.
    return AItemType < AttachmentsOftenCount ? &OftenTable()[AItemType] : nullptr;
}

void TrecNvx4SymbolAttachOften::Initialize(TNvx4AttachmentsGroupItemType_Often AItemType)
{
    *this = TrecNvx4SymbolAttachOften();
    ItemType = AItemType;
    // The design is copied, so later edits to this record do not reach the shared table. A kind
    // outside the table is still stored in ItemType, with Transform and Ocupy at their defaults.
    // The row's offset is not copied; it is found through GetItemPtr.
    if (PNvx4CoreFontAttachmentsSymbolInfoItem row = TNvx4AttachmentsGroupItemArray_Often::GetItemPtr(AItemType)) {
        Transform = row->Transform;
        Ocupy = row->Ocupy;
    }
    Color = GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd();
}

TGPColor TrecNvx4SymbolAttachOften::GetColor() const
{
    return bAutoColor ? GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd() : Color;
}

PNvx4CoreFontSymbolInfoItem TrecNvx4SymbolAttachOften::GetFontInfoPtr() const
{
    PNvx4CoreFontAttachmentsSymbolInfoItem row = TNvx4AttachmentsGroupItemArray_Often::GetItemPtr(ItemType);
    // Null covers three cases: a kind outside the table, a design name the catalogue lacks, and a
    // catalogue entry with no code point.
    return row && row->FontInfo && row->FontInfo->Unicode != 0 ? row->FontInfo : nullptr;
}

bool TrecNvx4SymbolAttachOften::IsLineSymbol(bool& bVert) const
{
    // bVert is false both for the horizontal line and for marks that are not lines, so the return
    // value has to be tested first.
    bVert = ItemType == agitoLineVert;
    return ItemType == agitoLineVert || ItemType == agitoLineHorz;
}

QString TrecNvx4SymbolAttachOften::ToABCText() const
{
    // All five fields are written, even at their defaults. The transform goes in braces so that
    // its own commas stay within one parameter, the one read back at index 1.
    return Format("%s, %s, %s, %s, %s", ABC_OftenKeywords().value(ItemType), Transform.ToABCText(true),
                  DirectionFlags_ToABCText(Ocupy), Color_ToABCText(Color), Boolean_ToABCText(bAutoColor));
}

void TrecNvx4ABCParseInfo_AttachOften::SetToInvalid()
{
    Header.SetToInvalid();
    Value.SetToDefault();
}

bool ABC_Parse_AttachOften(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_AttachOften& Info,
                           int32_t& EndIndex)
{
    return ABC_ReadKindParams(Text, Params, pitSectionItem_Attachments_Often, Info, EndIndex,
                              [](TNvx4ABCParamReader& p, TrecNvx4SymbolAttachOften& value) {
                                  int32_t kind = -1;
                                  // A keyword alone is refused: a second parameter must be
                                  // present, although whether it reads as a transform is not
                                  // checked.
                                  if (p.Count() < 2 ||
                                      !p.Keyword(0, ABC_OftenKeywords(), false, kind, ttAttachOftenTypeName))
                                      return false;
                                  // Has to run before the reads below, because it resets the whole
                                  // record and loads the mark's own scales and sides. After them
                                  // it would discard what they read.
                                  value.Initialize(static_cast<TNvx4AttachmentsGroupItemType_Often>(kind));
                                  // The results of these four reads are ignored, so a bad optional
                                  // parameter does not fail the item.
                                  p.Transform(1, value.Transform);
                                  p.Ocupy(2, value.Ocupy);
                                  p.Color(3, value.Color);
                                  p.Boolean(4, value.bAutoColor);
                                  return true;
                              });
}
