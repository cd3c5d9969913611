// What an attached symbol is: the attached-text tests by content (a bar
// number, a chord name, a line, a drawing ...), the half arcs hung on a
// basic symbol, the beat drawings the highlight jumps between, and the same
// tests on the highlighted mark. Each asks the attached text's own test, so
// the answer is the one the symbol draws by.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Symbol.AttachArc.h"
#include "Nvx4.Symbol.AttachText.h"

namespace {

// ATest on the attached text at AIndex; false for any other symbol.
template <class TTest>
bool AttachTextIs(const TNvx4SimpleBuffer& AModel, int32_t AIndex, TTest ATest)
{
    // An index that yields no attached text ends here without ATest being run, so the variables
    // ATest captured by reference keep whatever the caller had in them. That is why the wrappers
    // below that answer a string empty it before they call this.
    const TNvx4SymbolAttachText* text = AModel.Attach_GetAttachText(AIndex);
    return text && ATest(*text);
}

using TText = TNvx4SymbolAttachText;

// A special arc of the given half among the symbol's attachments-section marks.
bool WithAttachArcHalf(const TNvx4SimpleBuffer& AModel, int32_t ABasicIndex, bool bLeft)
{
    // The array is already narrowed to arc marks, yet the cast is still checked, so a symbol it
    // does not accept is skipped rather than read. The first arc of the wanted half settles the
    // answer, so the order of the marks does not matter.
    for (const TNvx4Symbol* symbol : AModel.Attach_GetAttachmentsArray(ABasicIndex, sbstAttachArc)) {
        const auto* arc = Symbol_As<TNvx4SymbolAttachArc>(symbol);
        if (arc && (bLeft ? arc->SymbolRec.IsLeft() : arc->SymbolRec.IsRight()))
            return true;
    }
    return false;
}

} // namespace

// ALength and AStyle are captured by reference and not reset here, so they mean something only
// after a true answer.
bool TNvx4SimpleBuffer::Attach_IsAttachText_Arc(int32_t AIndex, float& ALength, int32_t& AStyle) const
{
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsArc(ALength, AStyle); });
}

bool TNvx4SimpleBuffer::Attach_IsAttachText_BarNumber(int32_t AIndex, QString& AText, int32_t& AFrameType) const
{
    // A caller that reuses one string over several indices would otherwise still hold the number
    // of an earlier mark after a false answer. AFrameType gets no such reset and must be read only
    // after true.
    AText.clear();
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsBarNumber(AText, AFrameType); });
}

bool TNvx4SimpleBuffer::Attach_IsAttachText_BeatDrawing(int32_t AIndex, TrecBeatDrawingData& Data) const
{
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsBeatDrawing(Data); });
}

bool TNvx4SimpleBuffer::Attach_IsAttachText_ChordName(int32_t AIndex, QString& aText) const
{
    aText.clear();
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsChordName(aText); });
}

bool TNvx4SimpleBuffer::Attach_IsAttachText_Chord_SingleNote(int32_t AIndex, TrecNvx4Pitch& APitch,
                                                             TNvx4NoteSubStyle& ASubStyle) const
{
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsChord_SingleNote(APitch, ASubStyle); });
}

// Six results come back at once, but only AText is emptied beforehand. The other five keep the
// caller's values when the index has no attached text, so test the return value before using them.
bool TNvx4SimpleBuffer::Attach_IsAttachText_GeneralLine(int32_t AIndex, TNvx4GeneralLineType& AType, bool& AbVert,
                                                        float& ALength, QString& AText, TNvx4FangZiTextPos& ATextPos,
                                                        bool& AbFangZiIsDown) const
{
    AText.clear();
    return AttachTextIs(*this, AIndex, [&](const TText& t) {
        return t.IsGeneralLine(AType, AbVert, ALength, AText, ATextPos, AbFangZiIsDown);
    });
}

bool TNvx4SimpleBuffer::Attach_IsAttachText_InsideMeasureSymbol(int32_t AIndex, int32_t& AType, float& ALength,
                                                                QString& AText) const
{
    AText.clear();
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsInsideMeasure(AType, ALength, AText); });
}

// The record is handed to the text's own test as it stands and is not cleared first, so its fields
// count only when the answer is true.
bool TNvx4SimpleBuffer::Attach_IsAttachText_KeyAndMeters(int32_t AIndex, TrecNvx4KeyAndMeters& AKeyAndMeters) const
{
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsKeyAndMeters(AKeyAndMeters); });
}

bool TNvx4SimpleBuffer::Attach_IsAttachText_LinesAndCurves(int32_t AIndex, TrecLinesAndCurvesData& Data) const
{
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsLinesAndCurves(Data); });
}

bool TNvx4SimpleBuffer::Attach_IsAttachText_NormalText(int32_t AIndex, QString& AText) const
{
    AText.clear();
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsNormalText(AText); });
}

bool TNvx4SimpleBuffer::Attach_IsAttachText_NoteWithCircle(int32_t AIndex, QString& aText) const
{
    aText.clear();
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsNoteWithCircle(aText); });
}

bool TNvx4SimpleBuffer::Attach_IsAttachText_PartName(int32_t AIndex, QString& sPartName) const
{
    sPartName.clear();
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsPartName(sPartName); });
}

bool TNvx4SimpleBuffer::Attach_IsAttachText_PureNote(int32_t AIndex, TrecNvx4MusicPureNote& APureNote) const
{
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsPureNote(APureNote); });
}

bool TNvx4SimpleBuffer::Attach_IsAttachText_Rectangle(int32_t AIndex, TGPSizeF& ASize, bool& AbDashed,
                                                      bool& AbFilled) const
{
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsRectangle(ASize, AbDashed, AbFilled); });
}

// Both results are reset here, unlike in most of the other tests, so an index without attached
// text leaves a length of 0 and an empty list.
bool TNvx4SimpleBuffer::Attach_IsAttachText_ScatterText(int32_t AIndex, float& ALength, QStringList& AStrings) const
{
    ALength = 0;
    AStrings.clear();
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsScatterText(ALength, AStrings); });
}

bool TNvx4SimpleBuffer::Attach_IsAttachText_SolidLine(int32_t AIndex, bool& AbVert, float& ALength) const
{
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsSolidLine(AbVert, ALength); });
}

bool TNvx4SimpleBuffer::Attach_IsAttachText_WaveLine(int32_t AIndex, bool& AbVert, float& ALength, int32_t& AType) const
{
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsWaveLine(AbVert, ALength, AType); });
}

bool TNvx4SimpleBuffer::Attach_IsAttachText_Tempo(int32_t AIndex, float& ATempo, TNvx4TempoIsType& ATempoIsType) const
{
    return AttachTextIs(*this, AIndex, [&](const TText& t) { return t.IsTempo(ATempo, ATempoIsType); });
}

// This kind carries no data to hand back, so the lambda captures nothing and the answer is the
// whole result.
bool TNvx4SimpleBuffer::Attach_IsAttachText_TaoDi(int32_t AIndex) const
{
    return AttachTextIs(*this, AIndex, [](const TText& t) { return t.IsTaoDi(); });
}

// This and the right-hand twin differ only in the flag they pass. Both may be true for the same
// basic symbol when one arc ends on it and another begins.
bool TNvx4SimpleBuffer::Basic_WithAttachArc_LeftSemiSide(int32_t ABasicIndex) const
{
    return WithAttachArcHalf(*this, ABasicIndex, true);
}

bool TNvx4SimpleBuffer::Basic_WithAttachArc_RightSemiSide(int32_t ABasicIndex) const
{
    return WithAttachArcHalf(*this, ABasicIndex, false);
}

// The search starts at AFrom itself and runs to the end of the basic symbols, or back to the first
// one. It answers an attach index, not a basic index, and -1 when it runs out. To go on from a
// drawing already found, the caller has to pass the neighbour of its basic symbol: with a drawing
// on symbol 7, a forward search from 7 finds that one again, while 8 moves on.
int32_t TNvx4SimpleBuffer::FindBeatDrawingSymbol(int32_t AFrom, bool bBackward) const
{
    const int32_t step = bBackward ? -1 : 1;
    // Only the walk over the basic symbols is reversed by bBackward. The marks of one symbol are
    // tried in the same order in both directions.
    for (int32_t basic = AFrom; Basic_CheckIndex(basic); basic += step)
        for (int32_t attach : GetAttachIndexArray(basic)) {
            TrecBeatDrawingData data;
            if (Attach_IsAttachText_BeatDrawing(attach, data))
                return attach;
        }
    return -1;
}

// The Highlight tests fill local variables and throw them away, as only the yes or no is wanted.
// They do not ask first whether the highlight is on an attached symbol; the answer is false
// whenever the highlight's index leads to no attached text.
bool TNvx4SimpleBuffer::Highlight_Is_AttachText_BarNumber() const
{
    QString text;
    int32_t frame = 0;
    return Attach_IsAttachText_BarNumber(Highlight_GetAttachIndex(), text, frame);
}

bool TNvx4SimpleBuffer::Highlight_Is_AttachText_ChordName() const
{
    QString text;
    return Attach_IsAttachText_ChordName(Highlight_GetAttachIndex(), text);
}

bool TNvx4SimpleBuffer::Highlight_Is_AttachText_Chord_SingleNote() const
{
    TrecNvx4Pitch pitch;
    // The starting value only keeps the variable defined for the call and has no part in the
    // answer.
    TNvx4NoteSubStyle style = nssNormal;
    return Attach_IsAttachText_Chord_SingleNote(Highlight_GetAttachIndex(), pitch, style);
}

bool TNvx4SimpleBuffer::Highlight_Is_AttachText_NormalText() const
{
    QString text;
    return Attach_IsAttachText_NormalText(Highlight_GetAttachIndex(), text);
}

bool TNvx4SimpleBuffer::Highlight_Is_AttachText_NoteWithCircle() const
{
    QString text;
    return Attach_IsAttachText_NoteWithCircle(Highlight_GetAttachIndex(), text);
}

bool TNvx4SimpleBuffer::Highlight_Is_AttachText_PartName() const
{
    QString text;
    return Attach_IsAttachText_PartName(Highlight_GetAttachIndex(), text);
}

// A change to what counts as a pure note belongs in the attached text's own test, which this
// reaches through the index version; a rule added here would apply to the highlight alone.
bool TNvx4SimpleBuffer::Highlight_Is_AttachText_PureNote() const
{
    TrecNvx4MusicPureNote note;
    return Attach_IsAttachText_PureNote(Highlight_GetAttachIndex(), note);
}
