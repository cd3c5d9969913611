#pragma once
// What the .Attachments section stores for an extension item: glyphs of the
// core music font hung on a note, kept as text and parsed whenever they are
// drawn or tested. The text is a brace group of comma-separated items; an
// item is a glyph text (escaped) with an optional position before it and an
// optional transform after it, and an item that is itself a brace group is
// read from inside its braces:
//
//     {\xf00c}                               one glyph
//     {{1.00, 2.00, \xf0d4, 1.50, 1.50}}     one glyph placed and scaled
//
// Also the stepping of the first glyph through the code points the core
// font has, and the single-glyph tests. Paths and the symbol are one layer
// up (Nvx4.Symbol.AttachExtend).

#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Range.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <cstdint>
#include <vector>

// The longest item text an extension item keeps (UTF-16 units).
constexpr int32_t AttachExtend_MaxTextLength = 5000;
// The core font's square-bracket glyph and its plain line glyph.
constexpr char16_t AttachExtend_ZhiKuoHaoChar = 0xF0D4;
constexpr char16_t AttachExtend_LineChar = 0xF00C;
// Stepping down stops here, at the first glyph of the core font's range.
constexpr char16_t AttachExtend_FirstSteppableChar = 0xF001;

// One glyph text placed and transformed.
struct TrecNvx4AttachExtendDataItem {
    // The glyph text in escaped form.
    QString Text_ABC;
    TGPPointF Pos; // mm
    TrecNvx4SymbolTransform2 Transform;

    // Empty text, (0, 0), default transform.
    void SetToDefault();
    void Initialize(const QString& AText_ABC, const TGPPointF& APos, const TrecNvx4SymbolTransform2& ATransform);
    bool IsInvalid() const { return Text_ABC.isEmpty(); }
    // The text with its escapes decoded.
    QString GetText() const;
    // Stores the value as it is.
    void SetText(const QString& NewValue) { Text_ABC = NewValue; }
    // The decoded text is exactly one character, which AUnicode gets (0 otherwise).
    bool IsSingleChar(char16_t& AUnicode) const;
    // A non-empty text's first character becomes NewValue; the text is
    // escaped again, so that any character reads back as itself.
    void SetUnicode(char16_t NewValue);
    // The text; then ", " and the transform (without braces) when it is not
    // the default; the position "%.2f, %.2f" and ", " before it when it is
    // not (0, 0). In braces when asked.
    QString ToABCText(bool bWithDaKuoHao) const;
};

// The items of an extension item in text order.
struct TrecNvx4AttachExtendData {
    std::vector<TrecNvx4AttachExtendDataItem> Items;

    void SetToDefault() { Items.clear(); }
    // Appends an item unless it is invalid.
    void AddItem(const TrecNvx4AttachExtendDataItem& AItem);
    int32_t GetItemCount() const { return static_cast<int32_t>(Items.size()); }
    bool IsEmtpy() const { return Items.empty(); }
    // Exactly one item, and that one a single character.
    bool IsSingleChar(char16_t& AUnicode) const;
    // The single character U+F0D4.
    bool IsBrace_ZhiKuoHao() const;
    // The first item's SetUnicode, when there are items.
    void SetUnicode(char16_t NewValue);
    // The first item's first character moved to the next (previous) code
    // point when the core font has a glyph for it; false, and nothing
    // changed, at U+FFFF (at U+F001 or below: stepping never goes under
    // U+F001), without items, or when there is no such glyph.
    bool EditFirstChar_Next();
    bool EditFirstChar_Prev();
    // The items' texts, each in braces, joined with ", "; in braces when asked.
    QString ToABCText(bool bWithDaKuoHao) const;
};

// One item at the range (its braces taken off when it is one brace group).
// false for an item with a position but fewer than three fields or a
// position that does not read.
bool ABC_ParseAttachExtendItem(const QString& Text, const TQkRange& Range, TrecNvx4AttachExtendDataItem& Item);
// The item list: a brace group of items. false for an empty text, one that
// does not begin with "{", an item that fails, or no valid item.
bool ABC_ParseAttachExtendData(const QString& Text, const TQkRange& Range, TrecNvx4AttachExtendData& Data);
bool ABC_ParseAttachExtendData(const QString& AText, TrecNvx4AttachExtendData& Data);

struct TrecNvx4SymbolAttachExtend {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    // The item list in braces, at most 5000 units.
    QString Text_ABC;
    // Applied to the whole.
    TrecNvx4SymbolTransform2 Transform;
    TNvx4AttachmentsOcupyTypes Ocupy;
    // Used when bAutoColor is off.
    TGPColor Color = aclBlack;
    bool bAutoColor = true;

    // Default style, no text, default transform, no sides, the page
    // foreground colour of the application options, automatic colour.
    void SetToDefault();
    // The page foreground colour with bAutoColor, else Color.
    TGPColor GetColor() const;
    // The parsed items; false when the text does not read.
    bool GetData(TrecNvx4AttachExtendData& Value) const;
    // Stores the text cut to 5000 units.
    void SetABCTextFromEscapedText(const QString& AEscapedText);
    // One glyph: "{" the character escaped "}", no mirror, italic or rotation.
    void Initialize(char16_t AUnicode, float AScaleX, float AScaleY, TNvx4AttachmentsOcupyTypes AOcupy);
    void Initialize(const QString& AText_ABC, float AScaleX, float AScaleY, TNvx4AttachmentsOcupyTypes AOcupy,
                    bool AbMirror, bool AbItalic, TNvx4RotateType ARotateType);
    // The first glyph becomes NewValue and the text is written anew from
    // the items. A text that does not read stays as it is.
    void SetUnicode(char16_t NewValue);
    // The data's stepping, the text written anew from the items on success.
    bool EditFirstChar_Next();
    bool EditFirstChar_Prev();
    bool IsSingleChar(char16_t& AUnicode) const;
    bool IsBrace_ZhiKuoHao() const;
    // "%s, %s, %s, %s, %s" of the text, the transform in braces, the sides,
    // the colour and bAutoColor when there are sides or bAutoColor is off;
    // else the text alone for the default transform, or the text and the
    // transform in braces.
    QString ToABCText() const;

private:
    template <typename TEdit>
    bool EditData(TEdit AEdit);
};
