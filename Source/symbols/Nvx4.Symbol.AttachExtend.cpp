/*
 * Builds one fill path out of music font glyphs. The record's text is read into items, each item
 * is laid out and transformed by itself, the results are joined and shifted left, and the record's
 * transform is applied last to the whole group. Rectangles go through the same steps beside the
 * paths, so measuring works without any path.
 */
#include "Nvx4.Symbol.AttachExtend.h"

#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.DocOptions.h"

#include <array>

namespace {

// The accordion chord-type glyphs U+F250..U+F253 and what each names.
constexpr char16_t ShouFengQinChordTypeFirstChar = 0xF250;
constexpr std::array<char16_t, 4> ShouFengQinChordTypes{u'大', u'小', u'7', u'七'};
constexpr char16_t ShouFengQinChordTypeNone = u'无';

IGPMatrix MatrixOf(const TrecNvx4SymbolTransform2& ATransform)
{
    return TGPMatrix::FromQTransform(ATransform.GetMatrix());
}

} // namespace

IGPGraphicsPath AttachExtendItem_ToPath(const TrecNvx4AttachExtendDataItem& AItem, TGPRectF& ARect, bool bOnlyCalc)
{
    // Cleared before the test, so an invalid item hands back an empty rectangle and not the
    // caller's old one.
    ARect = TGPRectF();
    if (AItem.IsInvalid())
        return nullptr;
    TGPRectF layout;
    IGPGraphicsPath path = MusicFont_GetCachedTextPath_AtLT(fuCore, AItem.GetText(), TGPPointF(0, 0), layout, bOnlyCalc);
    const IGPMatrix matrix = MatrixOf(AItem.Transform);
    TQkGDIPlusPath::PathTransform(path, matrix);
    ARect = TQkGDIPlusPath::GetNewBoundsAfterTransform(layout, matrix);
    // The move comes after the item's transform, so scaling or turning a glyph does not change its
    // offset.
    TQkGDIPlusPath::PathTranslate_WithBounds(path, AItem.Pos, ARect);
    return path;
}

IGPGraphicsPath AttachExtendData_ToPath(const TrecNvx4AttachExtendData& AData, TGPRectF& ABounds, bool bOnlyCalc)
{
    ABounds = TGPRectF();
    IGPGraphicsPath path;
    if (!bOnlyCalc)
        path = TGPGraphicsPath::Create();
    for (const TrecNvx4AttachExtendDataItem& item : AData.Items) {
        TGPRectF rect;
        const IGPGraphicsPath itemPath = AttachExtendItem_ToPath(item, rect, bOnlyCalc);
        RectF_AddRect(ABounds, rect, false, false);
        if (path)
            TQkGDIPlusPath::PathAdd(path, itemPath, false, true);
    }
    // The shift is half the width, wherever the union starts: one from 0 to 10 ends at -5 to 5,
    // one from 2 to 12 at -3 to 7.
    TQkGDIPlusPath::PathTranslate_WithBounds(path, TGPPointF(-ABounds.Width / 2, 0), ABounds);
    return path;
}

TNvx4SymbolPathes SymbolAttachExtend_GetPathes(const TrecNvx4SymbolAttachExtend& ARec, TGPRectF& ABounds,
                                               TGPRectF& ABlackBox, bool bOnlyCalc)
{
    ABounds = TGPRectF();
    ABlackBox = TGPRectF();
    TNvx4SymbolPathes items;
    TrecNvx4AttachExtendData data;
    if (!ARec.GetData(data))
        return items;
    TGPRectF dataBounds;
    const IGPGraphicsPath path = AttachExtendData_ToPath(data, dataBounds, bOnlyCalc);
    const IGPMatrix matrix = MatrixOf(ARec.Transform);
    ABounds = TQkGDIPlusPath::GetNewBoundsAfterTransform(dataBounds, matrix);
    // ABounds is already set by now, so a measuring call gets it even though no item is returned.
    if (bOnlyCalc || TQkGDIPlusPath::PathIsEmpty(path))
        return items;
    TQkGDIPlusPath::PathTransform(path, matrix);
    SymbolPathes_AddFill(items, path);
    ABlackBox = path->GetBounds();
    return items;
}

// ---------------------------------------------------------------------------
// The symbol

TNvx4SymbolAttachExtend::TNvx4SymbolAttachExtend(const TrecNvx4SymbolAttachExtend* APRec)
{
    if (!APRec)
        SymbolRec.SetToDefault();
    Create(APRec);
}

TNvx4SymbolAttachExtend::~TNvx4SymbolAttachExtend() = default;

bool TNvx4SymbolAttachExtend::IsLineSymbol(bool& bVert, float& ALength) const
{
    char16_t c = 0;
    const TGPRectF bounds = GetBounds();
    // Set before the glyph test, so the direction is filled in even when the answer is false.
    bVert = RectF_IsTallerThanWide(bounds);
    ALength = 0;
    if (!IsSingleChar(c) || c != AttachExtend_LineChar)
        return false;
    ALength = bVert ? bounds.Height : bounds.Width;
    return true;
}

bool TNvx4SymbolAttachExtend::IsShouFengQinChordType(QChar& aType) const
{
    char16_t c = 0;
    // c is compared only after IsSingleChar has succeeded. U+F252, for example, gives index 2 and
    // so "7"; the upper limit follows the array's size.
    const bool bIs = IsSingleChar(c) && c >= ShouFengQinChordTypeFirstChar &&
                     c < ShouFengQinChordTypeFirstChar + ShouFengQinChordTypes.size();
    aType = QChar(bIs ? ShouFengQinChordTypes[c - ShouFengQinChordTypeFirstChar] : ShouFengQinChordTypeNone);
    return bIs;
}

void TNvx4SymbolAttachExtend::CalcBounds(TGPRectF& ABounds)
{
    TGPRectF bounds, blackBox;
    // The real path is built although nothing is drawn here: with bOnlyCalc the ink box would stay
    // empty and the height would be 0.
    SymbolAttachExtend_GetPathes(SymbolRec, bounds, blackBox, false);
    ABounds = TGPRectF(bounds.X, blackBox.Y, bounds.Width, blackBox.Height);
}

void TNvx4SymbolAttachExtend::CreateElements()
{
    TGPRectF bounds, blackBox;
    AddElementsFromSymbolPathes(SymbolAttachExtend_GetPathes(SymbolRec, bounds, blackBox, false));
}
