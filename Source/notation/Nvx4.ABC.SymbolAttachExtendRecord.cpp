/*
 * Turns the text of an extension item into placed glyph items and back. The record holds its
 * glyphs as Text_ABC alone: GetData parses that string on each call, and nothing is cached, so a
 * changed text takes effect at once. Parsing runs from the brace group to its items, then to the
 * fields of an item, where a leading number decides whether a position is present. Edits go
 * through EditData, which parses, changes the items and writes the whole string again. The parsers
 * work on local copies, so a failed read leaves an empty result instead of a partial one.
 */
#include "Nvx4.ABC.SymbolAttachExtendRecord.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Basic.TextScan.h"

namespace {

// The whole field reads as a number.
bool FieldIsNumber(const QString& Text, const TQkRange& AField, float& AValue)
{
    int32_t end = -1;
    return AField.IsNonEmpty() && ABC_ParseFloat(Text, AField, AValue, end, true);
}

// Trailing characters make the field fail, since the parse has to end exactly where the field
// does.
bool FieldIsBoolean(const QString& Text, const TQkRange& AField, bool& AValue)
{
    int32_t end = -1;
    return AField.IsNonEmpty() && ABC_ParseBoolean(Text, AField, AValue, end, true) &&
           end == AField.GetEndIndex();
}

// Has the same end test as FieldIsBoolean, so a rotation followed by other text is refused.
bool FieldIsRotate(const QString& Text, const TQkRange& AField, TrecNvx4Rotate& ARotate)
{
    int32_t end = -1;
    return AField.IsNonEmpty() && ABC_Parse_Rotate(Text, AField, ARotate, end) && end == AField.GetEndIndex();
}

// Scale x, scale y, mirror, italic and rotation from field AFirst on, each
// read only while the one before it was read.
void ReadItemTransform(const QString& Text, const TRangeArray& AFields, size_t AFirst,
                       TrecNvx4SymbolTransform2& ATransform)
{
    // An index past the last field gives a default range, so a short item needs no size checks in
    // the steps below.
    const auto field = [&](size_t i) { return AFirst + i < AFields.size() ? AFields[AFirst + i] : TQkRange(); };
    float sx = 1, sy = 1;
    bool bMirror = false, bItalic = false;
    TrecNvx4Rotate rotate;
    // Values are read into locals and copied after success, so a field that fails leaves the
    // member as the caller set it. With the fields "1.50, 1.50, x, True", both scales become 1.5,
    // the mirror fails, and the italic field is not looked at.
    if (!FieldIsNumber(Text, field(0), sx))
        return;
    ATransform.Sx = sx;
    if (!FieldIsNumber(Text, field(1), sy))
        return;
    ATransform.Sy = sy;
    if (!FieldIsBoolean(Text, field(2), bMirror))
        return;
    ATransform.bMirror = bMirror;
    if (!FieldIsBoolean(Text, field(3), bItalic))
        return;
    ATransform.bItalic = bItalic;
    if (FieldIsRotate(Text, field(4), rotate))
        ATransform.Rotate = rotate;
}

// Without a music font this is false, so stepping is refused rather than moving to a glyph that
// cannot be checked.
bool CoreFontHasGlyph(char16_t AUnicode) { return GMusicFont() && GMusicFont()->CodePointExsitsForCoreFont(AUnicode); }

} // namespace

// ---------------------------------------------------------------------------
// One item

void TrecNvx4AttachExtendDataItem::SetToDefault() { *this = TrecNvx4AttachExtendDataItem(); }

void TrecNvx4AttachExtendDataItem::Initialize(const QString& AText_ABC, const TGPPointF& APos,
                                              const TrecNvx4SymbolTransform2& ATransform)
{
    Text_ABC = AText_ABC;
    Pos = APos;
    Transform = ATransform;
}

QString TrecNvx4AttachExtendDataItem::GetText() const { return ABC_UnescapeText(Text_ABC); }

bool TrecNvx4AttachExtendDataItem::IsSingleChar(char16_t& AUnicode) const
{
    const QString text = GetText();
    // The size counts UTF-16 units, so a character stored as a surrogate pair is two units and
    // does not count as single.
    AUnicode = text.size() == 1 ? text[0].unicode() : 0;
    return text.size() == 1;
}

void TrecNvx4AttachExtendDataItem::SetUnicode(char16_t NewValue)
{
    // Works on the decoded text because in the escaped form index 0 may be the backslash of an
    // escape such as \xf00c. Characters after the first are kept.
    QString text = GetText();
    if (text.isEmpty())
        return;
    text[0] = QChar(NewValue);
    SetText(ABC_EscapeText(text, true));
}

QString TrecNvx4AttachExtendDataItem::ToABCText(bool bWithDaKuoHao) const
{
    QString text = Text_ABC;
    // The transform is appended before the position is prepended, which gives the field order the
    // parser expects: x, y, text, transform.
    if (!Transform.IsDefault())
        text = Format("%s, %s", text, Transform.ToABCText(false));
    // One non-zero coordinate is enough to write both, because the parser takes a leading number
    // as x and then requires y. (0, 2) is written as "0.00, 2.00, " before the text.
    if (Pos.X != 0 || Pos.Y != 0)
        text = Format("%.2f, %.2f, %s", Pos.X, Pos.Y, text);
    return bWithDaKuoHao ? u'{' + text + u'}' : text;
}

// The result is built in a local and copied at the end, so on false Item is at its default.
bool ABC_ParseAttachExtendItem(const QString& Text, const TQkRange& Range, TrecNvx4AttachExtendDataItem& Item)
{
    Item.SetToDefault();
    const TQkRange trimmed = ABC_TrimRange(Text, Range);
    // Blank counts as success because false would make the list parser give up the whole list.
    // Item stays invalid, and AddItem then drops it.
    if (trimmed.IsInvalidOrEmpty())
        return true; // a blank item: nothing to add
    TRangeArray fields;
    ABC_SplitRange(Text, ABC_RemoveBracesFromRange(Text, trimmed), u',', true, true, fields);
    if (fields.empty())
        return true;
    TrecNvx4AttachExtendDataItem item;
    // Index of the glyph text: 0 without a position, 2 with one.
    size_t glyph = 0;
    float x = 0, y = 0;
    if (FieldIsNumber(Text, fields[0], x)) {
        // Requiring three fields guarantees that fields[2], the glyph text, exists after the two
        // coordinates.
        if (fields.size() < 3 || !FieldIsNumber(Text, fields[1], y))
            return false;
        item.Pos = TGPPointF(x, y);
        glyph = 2;
    }
    item.Text_ABC = ABC_GetTextOfNonEmptyRange(Text, fields[glyph]);
    // The transform starts right after the glyph. In "1.00, 2.00, \xf0d4, 1.50, 1.50" the glyph is
    // field 2 and the scales are fields 3 and 4; without the position they would be fields 1 and
    // 2.
    ReadItemTransform(Text, fields, glyph + 1, item.Transform);
    Item = item;
    return true;
}

// ---------------------------------------------------------------------------
// The item list

void TrecNvx4AttachExtendData::AddItem(const TrecNvx4AttachExtendDataItem& AItem)
{
    if (!AItem.IsInvalid())
        Items.push_back(AItem);
}

bool TrecNvx4AttachExtendData::IsSingleChar(char16_t& AUnicode) const
{
    // Cleared first because the item test is skipped when the count is not one.
    AUnicode = 0;
    return Items.size() == 1 && Items.front().IsSingleChar(AUnicode);
}

bool TrecNvx4AttachExtendData::IsBrace_ZhiKuoHao() const
{
    char16_t c = 0;
    return IsSingleChar(c) && c == AttachExtend_ZhiKuoHaoChar;
}

void TrecNvx4AttachExtendData::SetUnicode(char16_t NewValue)
{
    if (!Items.empty())
        Items.front().SetUnicode(NewValue);
}

bool TrecNvx4AttachExtendData::EditFirstChar_Next()
{
    if (Items.empty())
        return false;
    const QString text = Items.front().GetText();
    // The order matters: the empty test guards text[0], and the limit test keeps the addition
    // within 16 bits.
    if (text.isEmpty() || text[0].unicode() >= 0xFFFF || !CoreFontHasGlyph(text[0].unicode() + 1))
        return false;
    SetUnicode(text[0].unicode() + 1);
    return true;
}

bool TrecNvx4AttachExtendData::EditFirstChar_Prev()
{
    if (Items.empty())
        return false;
    const QString text = Items.front().GetText();
    // U+F002 can step down to U+F001 if the font has that glyph; U+F001 itself is refused before
    // the font is asked.
    if (text.isEmpty() || text[0].unicode() <= AttachExtend_FirstSteppableChar ||
        !CoreFontHasGlyph(text[0].unicode() - 1))
        return false;
    SetUnicode(text[0].unicode() - 1);
    return true;
}

QString TrecNvx4AttachExtendData::ToABCText(bool bWithDaKuoHao) const
{
    QStringList items;
    // Items are braced even when they are plain glyphs, so that the commas inside an item stay
    // apart from those between items. An empty list gives "{}" when braces are asked for, which
    // ABC_ParseAttachExtendData refuses.
    for (const TrecNvx4AttachExtendDataItem& item : Items)
        items << item.ToABCText(true);
    const QString text = items.join(QStringLiteral(", "));
    return bWithDaKuoHao ? u'{' + text + u'}' : text;
}

bool ABC_ParseAttachExtendData(const QString& Text, const TQkRange& Range, TrecNvx4AttachExtendData& Data)
{
    // Emptied before any check, so a caller that ignores the result sees no items left from an
    // earlier parse.
    Data.SetToDefault();
    const TQkRange trimmed = ABC_TrimRange(Text, Range);
    if (trimmed.IsInvalidOrEmpty() || !ABC_RangeIsInBraces(Text, trimmed))
        return false;
    TrecNvx4AttachExtendData data;
    // A length of 2 is "{}": the split is skipped and the empty test below returns false.
    if (trimmed.Length > 2) {
        TRangeArray items;
        // Drops the outer braces. "{\xf00c}" is 8 units long, so the inner range starts at 1 and
        // is 6 long.
        ABC_SplitRange(Text, TQkRange::Create(trimmed.StartIndex + 1, trimmed.Length - 2), u',', true, true, items);
        for (const TQkRange& range : items) {
            TrecNvx4AttachExtendDataItem item;
            // One bad item fails the whole list, including items already read.
            if (!ABC_ParseAttachExtendItem(Text, range, item))
                return false;
            data.AddItem(item);
        }
    }
    if (data.IsEmtpy())
        return false;
    Data = data;
    return true;
}

bool ABC_ParseAttachExtendData(const QString& AText, TrecNvx4AttachExtendData& Data)
{
    return ABC_ParseAttachExtendData(AText, TQkRange::Create(0, static_cast<int32_t>(AText.size())), Data);
}

// ---------------------------------------------------------------------------
// The record

void TrecNvx4SymbolAttachExtend::SetToDefault()
{
    *this = TrecNvx4SymbolAttachExtend();
    Transform.SetToDefault();
    Color = GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd();
}

TGPColor TrecNvx4SymbolAttachExtend::GetColor() const
{
    return bAutoColor ? GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd() : Color;
}

bool TrecNvx4SymbolAttachExtend::GetData(TrecNvx4AttachExtendData& Value) const
{
    return ABC_ParseAttachExtendData(Text_ABC, Value);
}

void TrecNvx4SymbolAttachExtend::SetABCTextFromEscapedText(const QString& AEscapedText)
{
    Text_ABC = AEscapedText.left(AttachExtend_MaxTextLength);
}

void TrecNvx4SymbolAttachExtend::Initialize(char16_t AUnicode, float AScaleX, float AScaleY,
                                            TNvx4AttachmentsOcupyTypes AOcupy)
{
    // Escaping keeps a comma or brace given as the glyph from being read as part of the list's
    // structure.
    Initialize(u'{' + ABC_EscapeText(QString(QChar(AUnicode)), true) + u'}', AScaleX, AScaleY, AOcupy, false, false,
               rtNone);
}

void TrecNvx4SymbolAttachExtend::Initialize(const QString& AText_ABC, float AScaleX, float AScaleY,
                                            TNvx4AttachmentsOcupyTypes AOcupy, bool AbMirror, bool AbItalic,
                                            TNvx4RotateType ARotateType)
{
    // Has to come first: it resets the whole record and would wipe the text, sides and transform
    // set below.
    SetToDefault();
    SetABCTextFromEscapedText(AText_ABC);
    Ocupy = AOcupy;
    Transform.Initialize(AScaleX, AScaleY, AbMirror, AbItalic, ARotateType, 0);
}

// Runs AEdit on the parsed items and stores the new text if both the parse and the edit succeed;
// otherwise Text_ABC keeps its exact spelling. A successful edit also normalises the text:
// stepping "{\xf00c}" up gives "{{\xf00d}}", since items are written in their own braces. The
// record's own Transform, sides and colour are not touched.
template <typename TEdit>
bool TrecNvx4SymbolAttachExtend::EditData(TEdit AEdit)
{
    TrecNvx4AttachExtendData data;
    if (!GetData(data) || !AEdit(data))
        return false;
    SetABCTextFromEscapedText(data.ToABCText(true));
    return true;
}

void TrecNvx4SymbolAttachExtend::SetUnicode(char16_t NewValue)
{
    // The edit reports success unconditionally, so a text that parses is rewritten even if the
    // glyph is the same.
    EditData([NewValue](TrecNvx4AttachExtendData& AData) {
        AData.SetUnicode(NewValue);
        return true;
    });
}

bool TrecNvx4SymbolAttachExtend::EditFirstChar_Next()
{
    return EditData([](TrecNvx4AttachExtendData& AData) { return AData.EditFirstChar_Next(); });
}

bool TrecNvx4SymbolAttachExtend::EditFirstChar_Prev()
{
    return EditData([](TrecNvx4AttachExtendData& AData) { return AData.EditFirstChar_Prev(); });
}

bool TrecNvx4SymbolAttachExtend::IsSingleChar(char16_t& AUnicode) const
{
    TrecNvx4AttachExtendData data;
    // Set before GetData, because a text that does not read skips the item test and would leave
    // AUnicode unset.
    AUnicode = 0;
    return GetData(data) && data.IsSingleChar(AUnicode);
}

bool TrecNvx4SymbolAttachExtend::IsBrace_ZhiKuoHao() const
{
    TrecNvx4AttachExtendData data;
    return GetData(data) && data.IsBrace_ZhiKuoHao();
}

QString TrecNvx4SymbolAttachExtend::ToABCText() const
{
    // Fields are told apart by position, so once sides or a fixed colour must be written, the
    // transform before them is written too, even at its default. With no sides and automatic
    // colour, the value of Color is not saved.
    if (!Ocupy.IsEmpty() || !bAutoColor)
        return Format("%s, %s, %s, %s, %s", Text_ABC, Transform.ToABCText(true), DirectionFlags_ToABCText(Ocupy),
                      Color_ToABCText(Color), Boolean_ToABCText(bAutoColor));
    if (Transform.IsDefault())
        return Text_ABC;
    return Format("%s, %s", Text_ABC, Transform.ToABCText(true));
}
