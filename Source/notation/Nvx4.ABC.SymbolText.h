#pragma once
// The text symbol of the score notation: a run of elements (plain text,
// white space and brace groups that stand for something richer), written
// in a voice as a quoted text «"{J=90}Allegro"» that control options may
// follow, and used unquoted by the title items, the attached texts and the
// dialogs. This unit cuts a text into its elements in the brace order of
// the readers, keeps the parse records with the characters each element
// came from, checks whether a title's key and tempo texts say what they
// look like, and reads the meter, key and tempo that a text announces.
//
//     "1=C{GAP:2}{J=90}"   a plain text, a gap of 2 mm, a tempo mark
//     {xyz}                 no reader takes it: the normal text «{xyz}»
//
// The text symbol itself, with the layout that draws the elements, is one
// layer up (Nvx4.Symbol.Text).

#include "MyUtils.Range.h"
#include "Nvx4.ABC.ControlOptions.h"
#include "Nvx4.ABC.MeterAndKey.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.ABC.TextElement.h"
#include "Nvx4.Basic.BeatDrawing.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <cstdint>
#include <vector>

// The record of a text symbol.
struct TrecNvx4SymbolText {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    // Carried and written, not applied by the layout.
    float Scale = 1.0f;
    // The element text as written inside the symbol's quotes (escapes kept).
    QString Text_ABC;
    TNvx4FontUsage FontUsage = fuText;
    TrecNvx4SymbolControlOptions ControlOptions;

    // The default style, an empty text, fuText, scale 1, default control options.
    void SetToDefault() { *this = TrecNvx4SymbolText(); }
    // The defaults with that text.
    void Initialize(const QString& AText_ABC);
    TGPSizeF GetDigitSize() const { return NoteStyleIndex.GetDigitSize(); }
    // "\"" text "\"" and the control options (nothing when all are default);
    // with bPadWithSpace one blank before and one after.
    QString ToABCText(bool bPadWithSpace) const;
    bool operator==(const TrecNvx4SymbolText&) const = default;
};

// One element with the characters it came from.
struct TrecNvx4ABCParseInfo_TextElement {
    TrecNvx4ABCParseInfo_SymbolHeader Header;
    TRecNvx4TextElement Element;

    void SetToInvalid();
};

// A whole text with its elements in text order.
struct TrecNvx4ABCParseInfo_Text : TrecNvx4ABCParseInfo_BasicSymbol {
    TrecNvx4SymbolText Value;
    std::vector<TrecNvx4ABCParseInfo_TextElement> ElementArrayWithParseInfo;

    // Header invalid, the default record, no elements.
    void SetToInvalid();
    bool IsValid() const { return Header.IsValid(); }
    void AddElement(const TrecNvx4ABCParseInfo_TextElement& APParseInfo_TextElement);
    void AddElement(TrecNvx4ABCParseInfo_TextElement&& APParseInfo_TextElement);
    // The elements without their parse headers.
    TNvx4TextElementArray GetElementArray() const;
    // Every element is invalid or a normal text.
    bool IsNormalTextOnly() const;
    // An empty text passes; otherwise the text must hold "{" and "}" and
    // "1=" or "/", every "1=" backed by a valid key-and-meters element and
    // every "/" by a key-and-meters element.
    bool CheckForKeyAndMeters() const;
    // An empty text or one with a tempo element passes; otherwise it fails
    // exactly when it holds "J" or "j" and "=" (it looks like a tempo mark
    // but is none).
    bool CheckForTempo() const;
};

// One element at the range start: a run of blanks (escapes counted as the
// characters they stand for), a brace group offered to the element readers
// in their order, or plain text up to the next "{" or blank. Fails only
// for an unusable range; EndIndex at the element's last character.
bool ABC_Parse_TextElement(const QString& Text, const TQkRange& Range, TrecNvx4ABCParseInfo_TextElement& Info,
                           int32_t& EndIndex);
// A whole text: with bQuoted the range must start with a double quote that
// a second one closes (the voice form), and control options may follow
// directly; without it the whole range is the text. A text holding the
// escape "\n" is one element (a multi-line right-aligned text when it is
// one brace group). An empty text fails.
bool ABC_Parse_Text(const QString& Text, const TQkRange& Range, bool bQuoted, int32_t& EndIndex,
                    TrecNvx4ABCParseInfo_Text& Info);
// The whole of AText read as an unquoted text; false when it does not read.
bool ABC_Parse_WholeText(const QString& AText, TrecNvx4ABCParseInfo_Text& Info);
// The elements ABC_Parse_WholeText reads, without the parse record; empty
// when the text does not read.
TNvx4TextElementArray ABC_Parse_WholeTextElements(const QString& AText);

// The quoted text as a basic symbol of a voice (the reader table of
// ABC_ParseBasicSymbol): a new record, or nullptr when no text reads.
PNvx4ABCParseInfo_BasicSymbol ABC_ParseBasicSymbol_Text(const QString& Text, const TQkRange& Range,
                                                        int32_t& EndIndex);

// The meter, key and tempo that a text announces. The value is set invalid
// first; then, in element order, the first valid key written with "=", the
// first meter and the first tempo above 0 (in quarter notes per minute) are
// taken. Nothing more when the text does not read.
void ABC_GetMeterAndKeyAndTempoFromText(const QString& AText, TrecNvx5MeterAndKeyAndTempo& Value);
// The same from a text's elements as read (none when it does not read).
void ABC_GetMeterAndKeyAndTempoFromElements(const TNvx4TextElementArray& AElements,
                                            TrecNvx5MeterAndKeyAndTempo& Value);

// ---- writers of the tagged elements that editing produces ----
// "{bny:" the number with at least MinDigitCount digits (zeros in front)
// "," the frame type "}".
QString ABC_GetText_BarNumber(int32_t intBarNumber, int32_t AFrameType, int32_t MinDigitCount);
QString ABC_GetText_BarNumber(const QString& strBarNumber, int32_t AFrameType);
// "{hpf:" meter, start, height, width coefficient, dashed, then every
// duration followed by "," (the text ends ",}").
QString ABC_GetText_BeatDrawing(const TrecBeatDrawingData& Data);
