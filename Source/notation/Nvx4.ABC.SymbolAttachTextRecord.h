#pragma once
// What the .Attachments section stores for an attached text: a rich text
// (the elements of a text symbol, in escaped form) hung above, below or
// beside a note or barline, with its font usage, transform, the sides it
// keeps free, its colour and a hide flag. Also the writers of the texts
// that hold one tagged element (a line, bracket, frame, arc, wave,
// multi-measure rest, scatter text or beat drawing), with which editing
// makes and resizes such attachments, and the tests that tell which single
// element an attached text is.
//
//     AttachText1, {J=90}Allegro, {}, [U], $FF000000, True, False
//
// The tests of the elements whose inner text is parsed only when drawn
// (free drawings, beat drawings, scatter texts), the layout and the symbol
// are one layer up (Nvx4.Symbol.AttachText).

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.ABC.ComplexPlay.h"
#include "Nvx4.ABC.TextElement.h"
#include "Nvx4.Basic.BeatDrawing.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.Pitches.h"
#include "Nvx4.Basic.PureNote.h"
#include "Nvx4.Basic.Types.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The longest element text an attached text keeps (UTF-16 units).
constexpr int32_t AttachText_MaxTextLength = 5000;
// The alpha of an overlay that does not cover fully.
constexpr uint8_t AttachText_OverlayAlpha = 96;

struct TrecNvx4SymbolAttachText {
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    TNvx4FontUsage FontUsage = fuAttachText1;
    // The element text in escaped form, at most 5000 units.
    QString Text_ABC;
    TrecNvx4SymbolTransform2 Transform;
    TNvx4AttachmentsOcupyTypes Ocupy;
    // Used when bAutoColor is off.
    TGPColor Color = aclBlack;
    bool bAutoColor = true;
    bool bHide = false;

    // Default style, fuAttachText1, no text, default transform, no sides,
    // the page foreground colour of the application options, automatic
    // colour, shown.
    void SetToDefault();

    // ---- the text ----
    const QString& GetABCText() const { return Text_ABC; }
    // Stores an escaped text, cut to 5000 units.
    void SetABCTextFromEscapedText(const QString& AEscapedText);
    void SetABCText(const QString& AABCText) { SetABCTextFromEscapedText(AABCText); }
    // Stores a real text with every character escaped that would read as
    // something else: backslashes and braces become escapes too, so that
    // the text shows as it was given.
    void SetABCTextFromRealText(const QString& ARealText);

    // ---- initialisers (each starts from SetToDefault) ----
    void InitializeToNormalText(const QString& AText, TNvx4FontUsage AFontUsage, TNvx4AttachmentsOcupyTypes AOcupy);
    // The bar-number element of the number with at least two digits.
    void InitializeToBarNumber(int32_t intBarNumber, int32_t AFrameType, TNvx4AttachmentsOcupyTypes AOcupy);
    // Right grace notes: "{hyy:" and the pitches' texts "}".
    void InitializeToRightGrace(const TNvx4PitchArray& APitches, TNvx4AttachmentsOcupyTypes AOcupy);

    // ---- writers of single-element texts (lengths and sizes in mm) ----
    // "{arc:%.1f,%d}"
    void SetABCTextToArc(float ALength, int32_t AStyle);
    void SetABCTextToBeatDrawing(const TrecBeatDrawingData& Data);
    // "{glh:" or "{glv:" type, length, text (as given), text position, down "}".
    static QString GetABCTextOfGeneralLine(TNvx4GeneralLineType AType, bool bVert, float ALength,
                                           const QString& AText, TNvx4FangZiTextPos ATextPos, bool AbFangZiIsDown);
    void SetABCTextToGeneralLine(TNvx4GeneralLineType AType, bool bVert, float ALength, const QString& AText,
                                 TNvx4FangZiTextPos ATextPos, bool AbFangZiIsDown);
    // "{ims:%d,%.1f,%s}"
    void SetABCTextToInsideMeasure(int32_t AType, float ALength, const QString& AText);
    // "{rct:%.1f,%.1f,%s,%s}" of width, height, dashed, filled.
    void SetABCTextToRectangle(const TGPSizeF& ASize, bool AbDashed, bool AbFilled);
    // "{sct:%.1f,%s}" of the width and the lines joined with ";".
    void SetABCTextToScatterText(float ALength, const QStringList& AStrings);
    // "{slv:%.1f}" (vertical) or "{slh:%.1f}".
    void SetABCTextToSolidLine(bool bVert, float ALength);
    static QString GetABCTextOfVertLine(float ALength);
    // "{wlv:%.1f,%d}" (vertical) or "{wlh:%.1f,%d}" of length and wave type.
    void SetABCTextToWaveLine(bool bVert, float ALength, int32_t AType);

    // ---- element tests: true when the text is exactly one element of the
    //      kind (beginning with the kind's tag, as written, where it has
    //      one); the outputs are those of the element's own test ----
    bool IsArc(float& ALength, int32_t& AStyle) const;
    bool IsBarNumber(QString& AText, int32_t& AFrameType) const;
    bool IsChordName(QString& aText) const;
    // One chord element of exactly one pitch.
    bool IsChord_SingleNote(TrecNvx4Pitch& APitch, TNvx4NoteSubStyle& ASubStyle) const;
    bool IsComplexPlay(TrecComplexPlay& AComplexPlay) const;
    bool IsEllipse(TGPSizeF& ASize, bool& AbDashed, bool& AbSolid) const;
    // "{glh:" or "{glv:".
    bool IsGeneralLine(TNvx4GeneralLineType& AType, bool& AbVert, float& ALength, QString& AText,
                       TNvx4FangZiTextPos& ATextPos, bool& AbFangZiIsDown) const;
    bool IsInsideMeasureSymbol(int32_t& AType, float& ALength, QString& AText) const;
    // An inside-measure element of type 0 whose text is an integer above 0.
    bool IsLongRest(int32_t& RestCount) const;
    // The key of the first key-and-meters element, among all elements, whose
    // key is valid.
    bool IsKeyChange(TrecNvx4KeySignature& NewKeySignature) const;
    // The key change as above and the meters of the first key-and-meters
    // element with valid meters; true when either was found.
    bool IsKeyAndMeters(TrecNvx4KeyAndMeters& AKeyAndMeters) const;
    // One plain-text element (no tag).
    bool IsNormalText(QString& AText) const;
    bool IsNoteWithCircle(QString& aText) const;
    bool IsOverlay(TrecOverlaySymbolParams& AParams_Overlay) const;
    bool IsOverlaySymbol() const;
    bool IsFullOverlaySymbol() const;
    // fuPartName and one plain-text element.
    bool IsPartName(QString& sPartName) const;
    bool IsPureNote(TrecNvx4MusicPureNote& APureNote) const;
    // "{rct:"; AbSolid is the filled flag.
    bool IsRectangle(TGPSizeF& ASize, bool& AbDashed, bool& AbSolid) const;
    // "{slh:" or "{slv:".
    bool IsSolidLine(bool& AbVert, float& ALength) const;
    // The first element, or else the second, is a tempo mark: quarter notes
    // per minute and the beat note.
    bool IsTempo(float& ATempo, TNvx4TempoIsType& ATempoIsType) const;
    // "{wlh:" or "{wlv:".
    bool IsWaveLine(bool& AbVert, float& ALength, int32_t& AType) const;
    // true when the text does not read, or when every element is a plain
    // text or invalid (a blank between words makes it false).
    bool IsNormalTextOnly() const;

    // The page foreground colour with bAutoColor, else Color; an overlay is
    // opaque white when it covers fully, else that colour at alpha 96.
    TGPColor GetColor() const;

    // "%s, %s, %s, %s, %s, %s, %s": font-usage keyword, the text, the
    // transform in braces, the sides "[UDLR]", the colour, bAutoColor and
    // bHide. A comma outside brace groups or a blank at either end of the
    // text is written as an escape, so that the text reads back as one
    // parameter of the attachment line.
    QString ToABCText() const;
};

// The elements of a text; empty when it does not read.
TNvx4TextElementArray AttachText_GetElements(const QString& AText_ABC);
// The only element of a text that is exactly one element and begins with
// ATag (any tag for an empty one); false otherwise.
bool AttachText_GetSingleElement(const QString& AText_ABC, const QString& ATag, TRecNvx4TextElement& AElement);
