#pragma once
// The notation of three basic symbols of a voice that have short text forms
// of their own: the barline («|», «|:», «:|», «|]», «||», «::», «:|:»,
// «[|]»), optionally followed by control options and the volta that opens at
// it («||[1.2.», «|{C:0}[2.»); the accompaniment marker «(» or «)» that opens
// or closes an accompaniment passage; and the return «$» that ends a line,
// with its private options «$(True,5.00,1.50,...)». Also their symbol records
// and writers, kept here below the symbol classes so that the voice scan can
// hand them on.
//
// Every reader starts at the first character of its range and fails without
// consuming anything when that character does not begin its symbol.

#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Range.h"
#include "Nvx4.ABC.ControlOptions.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.Basic.Types.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// ===========================================================================
// Barline
// ===========================================================================

enum TNvx4BarlineStyle : uint8_t {
    blsNormal,
    blsRepeatStart,
    blsRepeatEnd,
    blsFinal,
    blsDouble,
    blsDashed,
    blsRepeatBoth,
    blsInvisible
};
constexpr int BarlineStyleCount = blsInvisible + 1;

// "|", "|:", ":|", "|]", "||", "::", ":|:", "[|]", indexed by TNvx4BarlineStyle:
// the reader's keyword table and the writer's output table.
const QStringList& ABC_BarlineStyleTokens();
// The next style of the toggle cycle: normal, repeat start, repeat end,
// final, double, dashed, repeat both, normal again; invisible to normal.
TNvx4BarlineStyle BarlineStyle_Toggle(TNvx4BarlineStyle AStyle);

// The volta that opens at a barline. Its text belongs to the volta symbol;
// here it is carried as it is written.
struct TrecNvx4BarlineAttachments_FangZi {
    bool bWithFangZi = false;
    QString FangZiText;

    void SetToDefault() { *this = TrecNvx4BarlineAttachments_FangZi(); }
    // A volta with that text, every blank removed.
    void Initialize(const QString& AFangZiText);
    // Removes every blank from the text.
    void Check();
    // "[" and the text when there is a volta, else empty.
    QString ToABCText() const;
    bool operator==(const TrecNvx4BarlineAttachments_FangZi&) const = default;
};

// The record of a barline symbol. Scale is carried and copied, but the
// barline's geometry does not read it.
struct TrecNvx4SymbolBarline {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    float Scale = 1.0f;
    TNvx4BarlineStyle BarlineStyle = blsNormal;
    TrecNvx4SymbolControlOptions ControlOptions;
    TrecNvx4BarlineAttachments_FangZi FangZi;

    // Default style, scale 1, a plain barline, default options, no volta.
    void SetToDefault() { *this = TrecNvx4SymbolBarline(); }
    void Initialize(TNvx4BarlineStyle ABarlineStyle);
    TGPSizeF GetDigitSize() const { return NoteStyleIndex.GetDigitSize(); }
    // Token, control options, volta: «|][1.»; with bPadWithSpace one blank
    // before and one after.
    QString ToABCText(bool bPadWithSpace) const;
    bool operator==(const TrecNvx4SymbolBarline&) const = default;
};

// A barline token with its control options, without the volta.
struct TrecNvx4ABCParseInfo_Barline_Pure {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TNvx4BarlineStyle Style = blsNormal;
    // Never set by the reader.
    bool bLineBreak = false;
    TrecNvx4SymbolControlOptions ControlOptions;

    void SetToInvalid();
};

struct TrecNvx4ABCParseInfo_Barline : TrecNvx4ABCParseInfo_BasicSymbol {
    TrecNvx4SymbolBarline Value;

    bool IsValid() const { return Header.IsValid(); }
    void SetToInvalid();
    // Its tokens and the volta text are all it may hold on the heap.
    bool HoldsHeapMemory() const override
    {
        return Header.TokenItems.HoldsHeapMemory() || ABC_TextHoldsHeapMemory(Value.FangZi.FangZiText);
    }
};

// The longest barline token at the range start (case-sensitive), then a
// control-options group directly after it when one reads there. EndIndex at
// the token or the group's "}".
bool ABC_Parse_BarlinePure(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_Barline_Pure& Info,
                           int32_t& EndIndex);
// "[" at the range start and the volta text after it: the run up to the
// next blank, leading blanks skipped; empty when "[" ends the range. Fails
// when only blanks follow the "[".
bool ABC_Parse_BarlineFangZi(const QString& Text, const TQkRange& Range, TrecNvx4BarlineAttachments_FangZi& FangZi,
                             int32_t& EndIndex);
// A pure barline, then a volta directly after it when one reads there.
bool ABC_Parse_Barline(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_Barline& Info,
                       int32_t& EndIndex);

// ===========================================================================
// Accompaniment marker
// ===========================================================================

enum TNvx4SymbolAccompMarkerType : uint8_t { sctStart, sctEnd };

struct TrecNvx4SymbolAccompMarker {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    float Scale = 1.0f;
    TNvx4SymbolAccompMarkerType aType = sctStart;
    TrecNvx4SymbolControlOptions ControlOptions;

    // Default style, scale 1, a start marker, default options.
    void SetToDefault() { *this = TrecNvx4SymbolAccompMarker(); }
    TGPSizeF GetDigitSize() const { return NoteStyleIndex.GetDigitSize(); }
    // "(" or ")" and the control options.
    QString ToABCText(bool bPadWithSpace) const;
    bool operator==(const TrecNvx4SymbolAccompMarker&) const = default;
};

struct TrecNvx4ABCParseInfo_AccompMarker : TrecNvx4ABCParseInfo_BasicSymbol {
    TrecNvx4SymbolAccompMarker Value;

    bool IsValid() const { return Header.IsValid(); }
    void SetToInvalid();
};

// "(" (start) or ")" (end) at the range start, then a control-options group
// directly after it when one reads there.
bool ABC_Parse_AccompMarker(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_AccompMarker& Info,
                            int32_t& EndIndex);

// ===========================================================================
// Return
// ===========================================================================

// What a return asks of the layout besides ending the line.
struct TrecNvx4SymbolReturnPrivateOptions {
    bool bJustifyHorz = false;
    // Millimetres; set when at least 0.01 away from 0.
    float IndentValue = 0;
    float ParagraphGapCoef = 1.0f;
    bool bPageBreak = false;
    bool bJustifyVert = false;
    bool bNewSection = false;
    bool bForceColor = false;
    // Read only with bForceColor.
    TGPColor Color = aclBlack;

    void SetToDefault() { *this = TrecNvx4SymbolReturnPrivateOptions(); }
    bool IndentValueIsLocked() const;
    // Each field, and each field with all the later ones, at its default.
    bool IsDefault_bJustifyHorz() const { return !bJustifyHorz; }
    bool IsDefault_IndentValue() const { return !IndentValueIsLocked(); }
    bool IsDefault_ParagraphGapCoef() const;
    bool IsDefault_bPageBreak() const { return !bPageBreak; }
    bool IsDefault_bJustifyVert() const { return !bJustifyVert; }
    bool IsDefault_bNewSection() const { return !bNewSection; }
    // The colour counts only when forced, whatever its value.
    bool IsDefault_Color() const { return !bForceColor; }
    bool IsDefault_Color_Only() const { return IsDefault_Color(); }
    bool IsDefault_bNewSection_Color() const { return IsDefault_bNewSection() && IsDefault_Color(); }
    bool IsDefault_bJustifyVert_bNewSection_Color() const
    {
        return IsDefault_bJustifyVert() && IsDefault_bNewSection_Color();
    }
    bool IsDefault_bPageBreak_bJustifyVert_bNewSection_Color() const
    {
        return IsDefault_bPageBreak() && IsDefault_bJustifyVert_bNewSection_Color();
    }
    bool IsDefault_ParagraphGapCoef_bPageBreak_bJustifyVert_bNewSection_Color() const
    {
        return IsDefault_ParagraphGapCoef() && IsDefault_bPageBreak_bJustifyVert_bNewSection_Color();
    }
    bool IsDefault_IndentValue_ParagraphGapCoef_bPageBreak_bJustifyVert_bNewSection_Color() const
    {
        return IsDefault_IndentValue() && IsDefault_ParagraphGapCoef_bPageBreak_bJustifyVert_bNewSection_Color();
    }
    bool IsDefault_All() const
    {
        return IsDefault_bJustifyHorz() &&
               IsDefault_IndentValue_ParagraphGapCoef_bPageBreak_bJustifyVert_bNewSection_Color();
    }
    // The shortest "(...)" that keeps every field off its default (fields
    // in order, a colour only with bForceColor); empty when all are default.
    QString ToABCText() const;
    bool operator==(const TrecNvx4SymbolReturnPrivateOptions&) const = default;
};

// The record of a return symbol. A return never writes control options;
// they stay at their default.
struct TrecNvx4SymbolReturn {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    TrecNvx4SymbolControlOptions ControlOptions;
    TrecNvx4SymbolReturnPrivateOptions PrivateOptions;

    void SetToDefault() { *this = TrecNvx4SymbolReturn(); }
    TGPSizeF GetDigitSize() const { return NoteStyleIndex.GetDigitSize(); }
    // "$" and the private options.
    QString ToABCText(bool bPadWithSpace) const;
    bool operator==(const TrecNvx4SymbolReturn&) const = default;
};

struct TrecNvx4ABCParseInfo_Return : TrecNvx4ABCParseInfo_BasicSymbol {
    TrecNvx4SymbolReturn Value;

    bool IsValid() const { return Header.IsValid(); }
    void SetToInvalid();
};

// "$" at the range start. When "(" follows with its matching ")", the
// return runs to the ")" and the comma-separated parts inside are read in
// field order until one does not read (that one and the later ones keep
// their defaults); without the ")" the return is the "$" alone.
bool ABC_Parse_Return(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_Return& Info,
                      int32_t& EndIndex);

// ===========================================================================
// The three kinds as basic symbols of a voice (the reader table of
// ABC_ParseBasicSymbol): a new record, or nullptr when the kind does not read.
// ===========================================================================

PNvx4ABCParseInfo_BasicSymbol ABC_ParseBasicSymbol_Barline(const QString& Text, const TQkRange& Range,
                                                           int32_t& EndIndex);
PNvx4ABCParseInfo_BasicSymbol ABC_ParseBasicSymbol_AccompMarker(const QString& Text, const TQkRange& Range,
                                                                int32_t& EndIndex);
PNvx4ABCParseInfo_BasicSymbol ABC_ParseBasicSymbol_Return(const QString& Text, const TQkRange& Range,
                                                          int32_t& EndIndex);
