#pragma once
// The .Attachments section: the marks that hang on the voices without
// being voice symbols, one a line. A line is a header naming the kind,
// where it sits horizontally and its offset in digit sizes, then "=", then
// the kind's parameters separated by commas (a brace group is never split):
//
//     Text@1,2(0.00,-2.50) = AttachText1, rit., {}, [], $FF000000, True, False
//     FangZi@3,1(0.00,-2.89) = Full,30.00,1.,False,True,$FF000000,True
//     Extend@2,1(0.00,-2.50) = {\xf00c}
//
// This unit holds the item record (the header and the value of each kind),
// the item as the document buffer keeps it (the header and its own kind's
// value only), the header and the parameter readers of each kind, the
// writer of a line, the record the attachment dialogs exchange, and the
// section record of the document buffer. Each kind's value and its own text
// form live in the kind's unit.

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.ABC.SectionRanges.h"
#include "Nvx4.ABC.SymbolAttachArcRecord.h"
#include "Nvx4.ABC.SymbolAttachBraceRecord.h"
#include "Nvx4.ABC.SymbolAttachBranchRecord.h"
#include "Nvx4.ABC.SymbolAttachDynamicRecord.h"
#include "Nvx4.ABC.SymbolAttachExtendRecord.h"
#include "Nvx4.ABC.SymbolAttachFangZiRecord.h"
#include "Nvx4.ABC.SymbolAttachOftenRecord.h"
#include "Nvx4.ABC.SymbolAttachTextRecord.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.ABC.TextElement.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Basic.Types.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

// The kinds of attachment items, with their header keywords "Text",
// "FangZi", "Arc", "Dynamic", "Often", "Extend", "Branch", "Brace".
enum TNvx4SectionAttachmentsItemType : uint8_t {
    satitText,
    satitFangZi,
    satitArc,
    satitDynamic,
    satitOften,
    satitExtend,
    satitBranch,
    satitBrace
};
constexpr int SectionAttachmentsItemTypeCount = satitBrace + 1;
// The kind of a header that did not read.
constexpr TNvx4SectionAttachmentsItemType SectionAttachmentsItemType_Invalid =
    static_cast<TNvx4SectionAttachmentsItemType>(255);

// The header keywords, indexed by TNvx4SectionAttachmentsItemType.
const QStringList& ABC_SectionAttachmentsItemKeywords();

// The kind, the basic symbol the mark hangs on and its offset from there.
struct TrecNvx4SectionItem_Attachments_Header {
    TNvx4SectionAttachmentsItemType aType = satitText;
    TrecNvx4HorzLocation HorzLocation;
    // In digit sizes (width for x, height for y).
    TGPPointF OffsetCoef{0, -2.5f};

    // The kind, the default location and the kind's default offset: Text
    // (0, -2.5), FangZi (0, -2.89), Arc (0, -1.6), Dynamic (0.5, -2.5),
    // Extend (0, -2.5), Branch (0, -2.7), Brace (-1.5, -0.5); Often (0, 0),
    // which the often-used mark's own default replaces by its row's offset.
    void SetToDefaultFor(TNvx4SectionAttachmentsItemType AType);
    void SetToDefaultForText() { SetToDefaultFor(satitText); }
    void SetToDefaultForFangZi() { SetToDefaultFor(satitFangZi); }
    void SetToDefaultForArc() { SetToDefaultFor(satitArc); }
    void SetToDefaultForDynamic() { SetToDefaultFor(satitDynamic); }
    void SetToDefaultForExtend() { SetToDefaultFor(satitExtend); }
    void SetToDefaultForBranch() { SetToDefaultFor(satitBranch); }
    void SetToDefaultForBrace() { SetToDefaultFor(satitBrace); }
    // The kind's default, then the given location.
    void InitializeToText(const TrecNvx4HorzLocation& AHorzLocation);
    void InitializeToBrace(const TrecNvx4HorzLocation& AHorzLocation);
    // The text kind's default with the kind 255.
    void SetToInvalid();
    bool IsInvalid() const { return aType > satitBrace; }
    // The kind keyword, the location and the offset "(%.2f,%.2f)".
    QString ToABCText() const;
};

// The kind tests of a record whose Header names its kind.
template <class TRecord>
struct TNvx4AttachmentsKindTests {
    bool IsText() const { return Kind() == satitText; }
    bool IsFangZi() const { return Kind() == satitFangZi; }
    bool IsArc() const { return Kind() == satitArc; }
    bool IsAttachDynamic() const { return Kind() == satitDynamic; }
    bool IsOften() const { return Kind() == satitOften; }
    bool IsExtend() const { return Kind() == satitExtend; }
    bool IsBranch() const { return Kind() == satitBranch; }
    bool IsBrace() const { return Kind() == satitBrace; }
    bool IsInvalid() const { return static_cast<const TRecord&>(*this).Header.IsInvalid(); }

private:
    TNvx4SectionAttachmentsItemType Kind() const { return static_cast<const TRecord&>(*this).Header.aType; }
};

// One line of the section: the header and the value of its kind. Each kind
// has its own field; only the one the header names means anything.
struct TrecNvx4SectionItem_Attachments : TNvx4AttachmentsKindTests<TrecNvx4SectionItem_Attachments> {
    TrecNvx4SectionItem_Attachments_Header Header;
    TrecNvx4SymbolAttachText Text;
    TrecNvx4SymbolAttachFangZi FangZi;
    TrecNvx4SymbolAttachExtend Extend;
    TrecNvx4SymbolAttachBranchValue Branch;
    TrecNvx4SymbolAttachArc Arc;
    TrecNvx4SymbolAttachDynamic ADynamic;
    TrecNvx4SymbolAttachOften Often;
    TrecNvx4SymbolAttachBrace Brace;

    // ---- defaults: the header's and the value's of the kind ----
    void SetToDefaultForText();
    void SetToDefaultForFangZi(TNvx4AttachFangZiType AFangZiType, TNvx4LineSymbolContinueStyle AContinueStyle,
                               bool AbAutoAlign);
    void SetToDefaultForExtend();
    void SetToDefaultForBranch();
    void SetToDefaultForArc(TNvx4LineSymbolContinueStyle AContinueStyle, bool AbAutoAlign);
    void SetToDefaultForDynamic();
    // The mark's default, its offset that of its row.
    void SetToDefaultForOften(TNvx4AttachmentsGroupItemType_Often AItemType);
    void SetToDefaultForBrace();
    // The text defaults with the kind 255.
    void SetToInvalid();

    // A text at the default location with that offset: the default style,
    // the font usage, the text escaped from the real text, the two scales
    // and the sides.
    void InitializeToText(const QString& AText, TNvx4FontUsage AFontUsage, float OffsetCoefX, float OffsetCoefY,
                          float AScaleX, float AScaleY, TNvx4AttachmentsOcupyTypes AOcupy);
    // One glyph of the core font at the default location with that offset.
    void InitializeToExtend(char16_t AUnicode, float OffsetCoefX, float OffsetCoefY, float AScaleX, float AScaleY,
                            TNvx4AttachmentsOcupyTypes AOcupy);

    // The value's own text form; empty for a kind without a value here.
    QString ValueToABCText() const;
    // The line: "%s = %s" of the header and the value.
    QString ToABCText() const;
};

// One line with the characters it came from and its tokens.
struct TrecNvx4SectiontItemWithParseInfo_Attachments {
    TrecNvx4SectionItem_Attachments Value;
    TrecNvx4ABCParseInfo_SymbolHeader ParseInfo;

    // The parse header invalid, the value the text default.
    void SetToInvalid();
};

// ---- the parse records of the kinds: a parse header and the value ----
struct TrecNvx4ABCParseInfo_AttachText {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4SymbolAttachText Value;

    void SetToInvalid();
};

struct TrecNvx4ABCParseInfo_AttachFangZi {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4SymbolAttachFangZi Value;

    // The header invalid, a whole volta aligned automatically.
    void SetToInvalid();
};

struct TrecNvx4ABCParseInfo_AttachExtend {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4SymbolAttachExtend Value;

    void SetToInvalid();
};

struct TrecNvx4ABCParseInfo_AttachBranch {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TrecNvx4SymbolAttachBranchValue Value;

    void SetToInvalid();
};

// What the attachment dialogs exchange with the editor.
struct TrecNvx4FormInfo_EditAttachments {
    TNvx4SymbolEditType EditType = setAdd;
    TrecNvx4SectionItem_Attachments Value;
    // The basic symbol the item hangs on; -1 when not set.
    int32_t AttachTo = -1;
    bool bWithinSymbolEdit = false;
    // The attach index of the item being changed; -1 when not set.
    int32_t AttachIndexToChange = -1;

    // An addition of the kind's default item, nothing else set.
    void SetToDefaultForAddText();
    // A whole volta aligned automatically.
    void SetToDefaultForAddFangZi();
    void SetToDefaultForAddExtend();
    void SetToDefaultForAddBranch();
    // A whole arc aligned automatically.
    void SetToDefaultForAddArc();
    void SetToDefaultForAddDynamic();
    void SetToDefaultForAddOften(TNvx4AttachmentsGroupItemType_Often AItemType);
    void SetToDefaultForAddBrace();
    // false unless the value is a text whose elements are all plain text
    // (or that does not read).
    bool IsNormalTextOnly() const;
};

// One line as the document buffer keeps it: the header and the value of
// its own kind only. The record of every kind above takes about ten
// kilobytes a line (most of it a branch's alignment table); this one about
// a hundred bytes, a branch's value lying on the heap. Moved, never copied.
struct TrecNvx4AttachmentsItem : TNvx4AttachmentsKindTests<TrecNvx4AttachmentsItem> {
    // The value of the kind the header names, in kind order
    // (TNvx4SectionAttachmentsItemType is the alternative's index).
    using TValue = std::variant<TrecNvx4SymbolAttachText, TrecNvx4SymbolAttachFangZi, TrecNvx4SymbolAttachArc,
                                TrecNvx4SymbolAttachDynamic, TrecNvx4SymbolAttachOften, TrecNvx4SymbolAttachExtend,
                                std::unique_ptr<TrecNvx4SymbolAttachBranchValue>, TrecNvx4SymbolAttachBrace>;

    TrecNvx4SectionItem_Attachments_Header Header;
    TValue Value;

    TrecNvx4AttachmentsItem() = default;
    TrecNvx4AttachmentsItem(TrecNvx4AttachmentsItem&&) noexcept = default;
    TrecNvx4AttachmentsItem& operator=(TrecNvx4AttachmentsItem&&) noexcept = default;
    TrecNvx4AttachmentsItem(const TrecNvx4AttachmentsItem&) = delete;
    TrecNvx4AttachmentsItem& operator=(const TrecNvx4AttachmentsItem&) = delete;

    // ---- the value of each kind: the item's own, or the kind's default
    // for an item of another kind ----
    const TrecNvx4SymbolAttachText& GetText() const;
    const TrecNvx4SymbolAttachFangZi& GetFangZi() const;
    const TrecNvx4SymbolAttachArc& GetArc() const;
    const TrecNvx4SymbolAttachDynamic& GetDynamic() const;
    const TrecNvx4SymbolAttachOften& GetOften() const;
    const TrecNvx4SymbolAttachExtend& GetExtend() const;
    const TrecNvx4SymbolAttachBranchValue& GetBranch() const;
    const TrecNvx4SymbolAttachBrace& GetBrace() const;

    // Into ARecord: the header, and the value into the field of its kind
    // (when the item holds its kind's value); the other fields stay.
    void CopyTo(TrecNvx4SectionItem_Attachments& ARecord) const;
    // The line: "%s = %s" of the header and the value.
    QString ToABCText() const;
};

// One line with the characters it came from and its tokens, as the section
// keeps it.
struct TrecNvx4AttachmentsItemWithParseInfo {
    TrecNvx4AttachmentsItem Value;
    TrecNvx4ABCParseInfo_SymbolHeader ParseInfo;
};

struct TrecNvx4ABCParseInfo_Section_Attachments : TrecNvx4ABCSectionRanges {
    std::vector<TrecNvx4AttachmentsItemWithParseInfo> Buffer;

    void AddItem(TrecNvx4AttachmentsItemWithParseInfo&& AItem) { Buffer.push_back(std::move(AItem)); }
    int32_t GetCount() const { return static_cast<int32_t>(Buffer.size()); }
    void Clear()
    {
        ClearRanges();
        Buffer.clear();
    }
};

// ---------------------------------------------------------------------------
// Readers
// ---------------------------------------------------------------------------

// One line: the header before the first "=", then the kind's parameters
// after it. false for a line without "=", a header that does not read or
// parameters the kind's reader refuses; Item then keeps what was read.
// EndIndex at the last parameter read.
bool ABC_Parse_AttachmentsItem(const QString& Text, const TQkRange& Range,
                               TrecNvx4SectiontItemWithParseInfo_Attachments& Item, int32_t& EndIndex);
// The same reading into the item as the section keeps it. On failure Item
// holds the header as far as it read (the text default before the "=").
bool ABC_Parse_AttachmentsItem(const QString& Text, const TQkRange& Range, TrecNvx4AttachmentsItemWithParseInfo& Item,
                               int32_t& EndIndex);
// The kind keyword (any case, the longest that matches), directly after it
// a horizontal location and directly after that the offset "(x,y)" without
// blanks. Appends a header token over the range and one token per part;
// EndIndex at the offset's ")".
bool ABC_Parse_AttachmentsHeader(const QString& Text, const TQkRange& Range,
                                 TrecNvx4SectionItem_Attachments_Header& Header, int32_t& EndIndex,
                                 TNvx4ABCTokenInfoItems& TokenItems);

// The parameter readers of the kinds. Each takes the trimmed parameters of
// a line (a blank one as (-1, 0)) and fails when a required parameter is
// missing or does not read; an optional parameter that does not read is
// skipped and keeps its default. EndIndex at the last parameter read. The
// parameters' tokens are added after those Info's list already holds.
//
// Text: font usage, text (both required), transform, sides, colour (a line
// of exactly five parameters turns bAutoColor off), bAutoColor, bHide.
bool ABC_Parse_AttachText(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_AttachText& Info,
                          int32_t& EndIndex);
// FangZi: kind keyword, length (both required), text (at least three
// parameters), bOcupy, bAutoAlign, colour, bAutoColor.
bool ABC_Parse_AttachFangZi(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_AttachFangZi& Info,
                            int32_t& EndIndex);
// Extend: the item list (required, kept as written), transform, sides,
// colour, bAutoColor.
bool ABC_Parse_AttachExtend(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_AttachExtend& Info,
                            int32_t& EndIndex);
// Branch: bAutoAlign, meter numerator 0..99, denominator 0..9, start in
// eighths 0..20, the voice text in braces (not empty; all five required);
// then the lyrics in braces (anything else ends the reading there,
// successfully), transform, sides, bForceUseSubStyle, the sub style, the
// lyric font usage, colour, bAutoColor, the play mode (its exact keyword;
// an unknown one is left alone), the passes and bHide. With bHide present,
// the older "PlayModeAsDiff2" and "PlayModeAsDiff3" play the melody
// difference on the second or the third pass only.
bool ABC_Parse_AttachBranch(const QString& Text, TRangeSpan Params, TrecNvx4ABCParseInfo_AttachBranch& Info,
                            int32_t& EndIndex);

// The kind of the first element of a text read unquoted; stetInvalid when
// it does not read or has no element.
TNvx4TextElementType ABC_GetTextFirstElementType(const QString& AText);
