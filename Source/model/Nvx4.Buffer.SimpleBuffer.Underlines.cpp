// Joined underlines of the main voice and its lyrics, the drawing of a
// line's basic symbols with them, and the colour passes of the coloured
// display mode. The joining rules are the attached branches' too
// (Nvx4.Symbol.UnderlineConnect); here they read the model's buffers.

#include "Nvx4.Buffer.SimpleBuffer.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Symbol.Lyric.h"
#include "Nvx4.Symbol.UnderlineConnect.h"

#include <algorithm>
#include <optional>

// The model's basic and lyric symbols as the underline joining reads them.
class TNvx4SimpleBufferUnderlineVoice final : public INvx4UnderlineVoice {
public:
    // Holds a reference, not a copy, so the adapter must not outlive the model. The methods below
    // build one as a temporary for the length of a single call.
    explicit TNvx4SimpleBufferUnderlineVoice(TNvx4SimpleBuffer& AModel) : FModel(AModel) {}
    // Callable on a const adapter although it hands out a writable symbol: const covers the
    // adapter's reference, not the model behind it. That is how the joining code can change
    // symbols through this interface.
    TNvx4Symbol* UnderlineVoice_Basic(int32_t AIndex) const override { return FModel.Basic_GetWritableSymbol(AIndex); }
    TQkRange UnderlineVoice_LyricRange() const override { return FModel.Lyric_GetAttachIndexRange(); }
    TNvx4SymbolLyric* UnderlineVoice_Lyric(int32_t AAttachIndex) const override
    {
        return Symbol_As<TNvx4SymbolLyric>(FModel.Attach_GetWritableSymbol(AAttachIndex));
    }
    int32_t UnderlineVoice_LyricNote(int32_t AAttachIndex) const override
    {
        return FModel.Attach_GetBasicIndex(AAttachIndex);
    }
    int32_t UnderlineVoice_LyricVerse(int32_t AAttachIndex) const override
    {
        return FModel.Lyric_GetVerseBufferIndexFromAttachIndex(AAttachIndex);
    }
    // Each verse's lyrics on the range, gathered from the range's own notes
    // (a line's drawing then reads its own lyrics, not every verse of the
    // score): a verse's attach indexes rise with its notes, so its part is
    // the span from its first to its last lyric found here.
    std::vector<TQkRange> UnderlineVoice_LyricRangesOver(const TQkRange& ABasicRange) const override
    {
        struct TVersePart {
            int32_t Verse, First, Last;
        };
        // One entry per verse met so far, in the order of meeting. It is searched linearly, which
        // suits the handful of verses a line carries.
        std::vector<TVersePart> verses;
        for (int32_t basic = ABasicRange.StartIndex; basic <= ABasicRange.GetEndIndex(); ++basic) {
            const TNvx4Symbol* symbol = FModel.Basic_GetSymbol(basic);
            if (!symbol)
                continue;
            for (int32_t lyric : symbol->BasicInfo().AttachmentsInfo.AttachIndexArray.Lyrics) {
                const int32_t verse = FModel.Lyric_GetVerseBufferIndexFromAttachIndex(lyric);
                // A lyric with a negative verse index belongs to no verse buffer and so widens no
                // part.
                if (verse < 0)
                    continue;
                const auto it = std::find_if(verses.begin(), verses.end(),
                                             [verse](const TVersePart& APart) { return APart.Verse == verse; });
                // The first lyric of a verse opens a part holding just itself, and later ones
                // stretch it through min and max, so their order within a note does not matter.
                // Lyrics 40, 70, 41, 71 with verses 0, 1, 0, 1 give the parts 40 to 41 and 70 to
                // 71.
                if (it == verses.end())
                    verses.push_back({verse, lyric, lyric});
                else
                    *it = {verse, std::min(it->First, lyric), std::max(it->Last, lyric)};
            }
        }
        std::vector<TQkRange> parts;
        parts.reserve(verses.size());
        for (const TVersePart& part : verses)
            parts.push_back(TQkRange::Create2(part.First, part.Last));
        // Verses were collected as the notes brought them up: if the first note has only lyric 70
        // of verse 1 and the next has lyric 41 of verse 0, the later verse stands first. Sorting
        // by start hands the parts back in attach index order.
        std::sort(parts.begin(), parts.end(),
                  [](const TQkRange& A, const TQkRange& B) { return A.StartIndex < B.StartIndex; });
        return parts;
    }

private:
    TNvx4SimpleBuffer& FModel;
};

namespace {

// Read afresh at each call. The update and the info array must both get this same value, or the
// underlines stored and those reported could break at different places.
bool MarkersBreakUnderlines() { return GetDocOptions().Param_Accomp.bAccompMarkerBreakUnderline; }

const TrecNvx4ApplicationOptions_Page_Color& Colors() { return GetApplicationOptions().Page.Color; }

// The range cut at the ends of the passages that meet it: the parts
// between passages and each passage's part, in order, none empty.
std::vector<TQkRange> SplitAtPassages(const TQkRange& ARange, const TRangeArray& APassages)
{
    // Example: the range 10 to 30 with passages 5 to 12 and 20 to 22 gives 10 to 12, 13 to 19, 20
    // to 22 and 23 to 30.
    std::vector<TQkRange> pieces;
    // The first index not yet placed in a piece. It only moves forward, so the passages must come
    // in ascending order: after 20 to 22 has been taken, a passage 12 to 14 would be clipped to 23
    // to 14 and dropped.
    int32_t from = ARange.StartIndex;
    const int32_t end = ARange.GetEndIndex();
    for (const TQkRange& passage : APassages) {
        // Clipping to the unplaced part also settles overlaps: a passage that starts inside the
        // previous one keeps only what lies beyond it, so no index lands in two pieces.
        const int32_t s = std::max(passage.StartIndex, from);
        const int32_t e = std::min(passage.GetEndIndex(), end);
        // Empty after clipping: the passage lies outside the range or was already covered.
        if (s > e)
            continue;
        // The stretch before the passage becomes a piece of its own; it is left out when the
        // passage starts right at the first unplaced index.
        if (s > from)
            pieces.push_back(TQkRange::Create2(from, s - 1));
        pieces.push_back(TQkRange::Create2(s, e));
        from = e + 1;
    }
    // The rest after the last passage, or the whole range as one piece when no passage meets it.
    if (from <= end)
        pieces.push_back(TQkRange::Create2(from, end));
    return pieces;
}

} // namespace

// ---------------------------------------------------------------------------
// Joined underlines

void TNvx4SimpleBuffer::_UnderlineConnect_Update(const TQkRange& ABasicIndexRange)
{
    if (Basic_CheckIndex(ABasicIndexRange))
        UnderlineConnect_Update(TNvx4SimpleBufferUnderlineVoice(*this), ABasicIndexRange, MarkersBreakUnderlines());
}

// Only asks for the joins and does not bring them up to date; the rectangle method below runs the
// update first for that reason.
std::vector<TQkRange> TNvx4SimpleBuffer::_UnderlineConnect_GetInfoArray_Notes(const TQkRange& ABasicIndexRange)
{
    if (!Basic_CheckIndex(ABasicIndexRange))
        return {};
    return UnderlineConnect_GetInfoArray(TNvx4SimpleBufferUnderlineVoice(*this), ABasicIndexRange,
                                         MarkersBreakUnderlines());
}

std::vector<TGPRectF> TNvx4SimpleBuffer::_UnderlineConnect_GetRectArray_Notes(const TQkRange& ABasicIndexRange)
{
    if (Basic_IsEmpty() || !Basic_CheckIndex(ABasicIndexRange))
        return {};
    // The update must precede the two reads below, which work on the same range, so that the
    // rectangles follow the joins as they now stand.
    _UnderlineConnect_Update(ABasicIndexRange);
    return UnderlineConnect_GetRectArray_Notes(TNvx4SimpleBufferUnderlineVoice(*this),
                                               _UnderlineConnect_GetInfoArray_Notes(ABasicIndexRange));
}

// Unlike the notes' version this runs no update and passes no marker option.
std::vector<TGPRectF> TNvx4SimpleBuffer::_UnderlineConnect_GetRectArray_Lyrics(const TQkRange& ABasicIndexRange)
{
    if (!Basic_CheckIndex(ABasicIndexRange))
        return {};
    return UnderlineConnect_GetRectArray_Lyrics(TNvx4SimpleBufferUnderlineVoice(*this), ABasicIndexRange);
}

// ---------------------------------------------------------------------------
// Basic symbols of a line or range

void TNvx4SimpleBuffer::Draw_Basic_2(const IGPGraphics& g, int32_t ALineIndex)
{
    const TQkRange range = Line_GetBasicIndexRange(ALineIndex);
    // Outside the coloured mode the line is drawn as one range, so its underlines are joined
    // across passage ends and share one colour.
    if (!GetReferences().bHighlightedDisplayMode) {
        Draw_Basic_2(g, range);
        return;
    }
    // The underlines and their colours stop at the ends of accompaniment passages.
    if (Basic_CheckIndex(range))
        for (const TQkRange& piece : SplitAtPassages(range, Layout().AccompMarkerRangeArray))
            Draw_Basic_2(g, piece);
}

void TNvx4SimpleBuffer::Draw_Basic_2(const IGPGraphics& g, const TQkRange& ABasicIndexRange)
{
    if (!g || !Basic_CheckIndex(ABasicIndexRange))
        return;
    // Stays empty when the range has no note, and then no underlines are drawn.
    std::optional<TGPColor> noteColor;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i) {
        TNvx4Symbol* symbol = Basic_GetWritableSymbol(i);
        if (!symbol)
            continue;
        // Update goes before Draw so that the symbol is drawn from its refreshed state. The
        // underlines wait until the loop has done this for the whole range.
        symbol->Update(false);
        symbol->Draw(g, 1, 1);
        if (!noteColor && symbol->IsNote())
            noteColor = symbol->GetColor();
    }
    // With automatic beams the notes leave their underlines to the range.
    if (noteColor && GetDocOptions().bAutoBeam)
        Draw_Underlines_2(g, _UnderlineConnect_GetRectArray_Notes(ABasicIndexRange), *noteColor);
}

// ---------------------------------------------------------------------------
// Coloured display mode

// Needs: the lines, their systems, the accompaniment passages, the lyric
// verses and the application's colour group. Writes: symbol colours.
void TNvx4SimpleBuffer::Process_HighlightedMode()
{
    // With the mode off the colours are left as they are; nothing here restores earlier ones.
    if (!GetReferences().bHighlightedDisplayMode)
        return;
    for (int32_t line = 0; line < Line_GetCount(); ++line)
        Process_HighlightedMode_Line(line);
    // Last, so that the passages keep their colour over the lines'.
    HighlightedMode_SetColor_AccompMelody();
    HighlightedMode_SetColor_PageSymbol();
}

// Chooses between two schemes by the number of parts in the line's system: with one part the
// colour follows the kind of symbol, with several it follows the part.
void TNvx4SimpleBuffer::Process_HighlightedMode_Line(int32_t ALineIndex)
{
    const TQkRange range = Line_GetBasicIndexRange(ALineIndex);
    const int32_t system = System_GetSystemLineIndexFromLineIndex(ALineIndex);
    if (!Basic_CheckIndex(range) || Line_IsEmpty(ALineIndex) || system < 0)
        return;
    const int32_t parts = System_GetPartsCount_FromSystemLineIndex(system);
    if (parts <= 1) {
        HighlightedMode_SetColor_BasicIndexRange_MainMelody(range);
        return;
    }
    // One colour for the whole line, picked from the number of parts and this line's place among
    // them; only barlines and attached braces depart from it.
    const TGPColor partColor = Colors().HighlightedMode_GetColor_MultiPart(parts, GetPartIndexFromLineIndex(ALineIndex));
    const TGPColor barlineColor = Colors().HighlightedMode_GetColor_Barline();
    const TGPColor braceColor = Colors().HighlightedMode_GetColor_Brace();
    for (int32_t i = range.StartIndex; i <= range.GetEndIndex(); ++i) {
        TNvx4Symbol* symbol = Basic_GetWritableSymbol(i);
        // Set without asking IsAutoColor, so in a system of several parts a symbol's own colour
        // gives way to the part's.
        symbol->SetColor(symbol->IsBarline() ? barlineColor : partColor);
        for (int32_t k : GetAttachIndexArray(i)) {
            TNvx4Symbol* attached = Attach_GetWritableSymbol(k);
            attached->SetColor(attached->IsAttachBrace() ? braceColor : partColor);
        }
    }
}

// Paints the range in a single colour whatever the kind of symbol and without regard to
// IsAutoColor. Without bIncludeAttachSymbol the attached symbols keep their colours.
void TNvx4SimpleBuffer::HighlightedMode_SetColor_BasicIndexRange(const TQkRange& ABasicIndexRange, TGPColor AColor,
                                                                 bool bIncludeAttachSymbol)
{
    if (!Basic_CheckIndex(ABasicIndexRange))
        return;
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i) {
        Basic_GetWritableSymbol(i)->SetColor(AColor);
        if (bIncludeAttachSymbol)
            for (int32_t k : GetAttachIndexArray(i))
                Attach_GetWritableSymbol(k)->SetColor(AColor);
    }
}

void TNvx4SimpleBuffer::HighlightedMode_SetColor_BasicIndexRange_MainMelody(const TQkRange& ABasicIndexRange)
{
    if (!Basic_CheckIndex(ABasicIndexRange))
        return;
    const TrecNvx4ApplicationOptions_Page_Color& colors = Colors();
    for (int32_t i = ABasicIndexRange.StartIndex; i <= ABasicIndexRange.GetEndIndex(); ++i) {
        TNvx4Symbol* symbol = Basic_GetWritableSymbol(i);
        // Kinds not listed keep their colour, though their attachments are still handled below.
        switch (symbol->GetSymbolType()) {
        case sbstNote: symbol->SetColor(colors.HighlightedMode_GetColor_Melody()); break;
        case sbstBarline: symbol->SetColor(colors.HighlightedMode_GetColor_Barline()); break;
        // Text on a line that also has notes is coloured like accompaniment; on a line without
        // notes it gets the plain text colour.
        case sbstText:
            symbol->SetColor(Line_HasNote(GetLineIndexFromBasicIndex(i))
                                 ? colors.HighlightedMode_GetColor_SinglePart_AccompMelody()
                                 : colors.HighlightedMode_GetColor_Text());
            break;
        case sbstMeter: symbol->SetColor(colors.HighlightedMode_GetColor_Text()); break;
        case sbstAccompMarker: symbol->SetColor(colors.HighlightedMode_GetColor_SinglePart_AccompMelody()); break;
        default: break;
        }
        for (int32_t k : GetAttachIndexArray(i))
            HighlightedMode_SetColor_MainMelodyAttachment(k);
    }
}

void TNvx4SimpleBuffer::HighlightedMode_SetColor_MainMelodyAttachment(int32_t AAttachIndex)
{
    const TrecNvx4ApplicationOptions_Page_Color& colors = Colors();
    TNvx4Symbol* symbol = Attach_GetWritableSymbol(AAttachIndex);
    if (!symbol)
        return;
    // Decides for most kinds below whether they are recoloured: a colour that is not automatic
    // stays. Lyrics and braces ignore it.
    const bool bAuto = symbol->IsAutoColor();
    switch (symbol->GetSymbolType()) {
    case sbstLyric:
        // A lyric covering several verses takes the colour of the first: one for verses 2 to 3 is
        // coloured as verse 2.
        symbol->SetColor(
            colors.HighlightedMode_GetColor_Lyric(Lyric_GetVerseNumberRangeFromAttachIndex(AAttachIndex).StartIndex));
        break;
    case sbstAttachText:
        if (bAuto)
            symbol->SetColor(colors.HighlightedMode_GetColor_SinglePart_OtherSymbol());
        break;
    case sbstAttachExtend:
        if (bAuto)
            symbol->SetColor(colors.HighlightedMode_GetColor_SinglePart_FingerSymbol());
        break;
    case sbstAttachOften:
    case sbstAttachDynamic:
    case sbstAttachFangZi:
    case sbstAttachArc:
        if (bAuto)
            symbol->SetColor(colors.HighlightedMode_GetColor_SinglePart_OftenSymbol());
        break;
    case sbstAttachBranch:
        if (bAuto)
            symbol->SetColor(colors.HighlightedMode_GetColor_SinglePart_AccompMelody());
        break;
    case sbstAttachBrace: symbol->SetColor(colors.HighlightedMode_GetColor_Brace()); break;
    default: break; // arcs, voltas and articulations keep theirs
    }
}

// Includes the attachments, so lyrics and braces within a passage also lose the colours the line
// pass gave them.
void TNvx4SimpleBuffer::HighlightedMode_SetColor_BasicIndexRange_AccompMelody(const TQkRange& ABasicIndexRange)
{
    HighlightedMode_SetColor_BasicIndexRange(ABasicIndexRange, Colors().HighlightedMode_GetColor_SinglePart_AccompMelody(),
                                             true);
}

void TNvx4SimpleBuffer::HighlightedMode_SetColor_AccompMelody()
{
    // Works on whole passages rather than lines and does not look at the number of parts, so
    // passages in systems of several parts are repainted too.
    for (const TQkRange& passage : Layout().AccompMarkerRangeArray)
        HighlightedMode_SetColor_BasicIndexRange_AccompMelody(passage);
}

void TNvx4SimpleBuffer::HighlightedMode_SetColor_PageSymbol()
{
    for (int32_t p = 0; p < PageBuffer_GetCount(); ++p) {
        TNvx4Symbol* symbol = Store().PageBuffer[p].get();
        // Skips empty slots and symbols with a colour of their own.
        if (!symbol || !symbol->IsAutoColor())
            continue;
        // Only memos and title blocks are recoloured; a title block gets the title's colour as a
        // whole, and other page symbols keep theirs.
        if (symbol->IsMemo())
            symbol->SetColor(Colors().HighlightedMode_GetColor(setText));
        else if (symbol->IsTitleBlock())
            symbol->SetColor(Colors().HighlightedMode_GetColor(setTitleBlock_Title));
    }
}
