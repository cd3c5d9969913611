/*
 * Turns a note record into the fill paths of one note symbol and answers questions about its
 * geometry. CreateElements works out which elements to skip, has either the pure note path or the
 * chord path fill one slot per element, adds the grace group, and hands the slots on as fill
 * elements. Chord and grace builders work around a reference point at the origin and are moved
 * afterwards, so the two CreatePath functions can reuse them with a temporary record. The
 * factories at the end make symbols from a record, a pitch or a parsed note, and the bar function
 * merges the underlines of neighbouring placed notes.
 */
#include "Nvx4.Symbol.Note.h"

#include "MyUtils.GDIPlus.Path.h"
#include "Nvx4.Basic.DocOptions.h"

#include <algorithm>
#include <cmath>

namespace {

// Limit for indexes into the coefficient array; GetRighlineSpacing, GetRighlinePosX and
// GetDVOffsetFromPosOffset all stop at it, however many right lines the note has.
constexpr int32_t SpacingCount = static_cast<int32_t>(std::tuple_size_v<TRightLineSpacingCoefArray>);

bool Skips(TNvx4NoteElementMask AMask, TNvx4NoteElement AElement) { return (AMask & NoteElementBit(AElement)) != 0; }

// The right dots and right lines are all that is drawn.
constexpr TNvx4NoteElementMask AllButRightDuration =
    NoteElementMask_All & ~(NoteElementBit(pneRightDots) | NoteElementBit(pneRightLines));

// The element paths of a pure note joined into one path, moved by (Dx, Dy).
IGPGraphicsPath JoinedNotePath(const IGPGraphics& g, const TrecNvx4PureNote& ANote, TNvx4NoteElementMask AMask,
                               float Dx, float Dy)
{
    // The element paths are built at the note's own reference point and joined first, so a single
    // translation moves the whole note.
    TNvx4PureNoteElementPaths paths;
    PureNote_CreateElementPaths(g, &ANote, AMask, false, paths);
    IGPGraphicsPath joined;
    PureNote_JoinElementPaths(paths, joined);
    TQkGDIPlusPath::PathTranslate(joined, Dx, Dy);
    return joined;
}

// Keeps a slot of the element array either null or drawable: a path without content becomes null.
IGPGraphicsPath NilIfEmpty(const IGPGraphicsPath& APath)
{
    return TQkGDIPlusPath::PathIsEmpty(APath) ? nullptr : APath;
}

// Works on a copy, so the caller's rectangle stays as it was. Each side moves by ADelta: a width
// of 10 becomes 12 for a delta of 1 and 8 for -1.
TGPRectF Inflated(TGPRectF R, float ADelta)
{
    R.Inflate(ADelta, ADelta);
    return R;
}

// How much higher the slur of an even grace group goes when its middle
// note hangs low octave dots, in normal digit heights.
float SlurLiftForLowOctave(TNvx4Octave AOctave)
{
    // Only octaves -1 to -3 lift the slur; higher notes and anything below -3 fall to the default
    // and get no lift.
    switch (AOctave) {
    case -3:
        return 0.5f;
    case -2:
        return 0.33f;
    case -1:
        return 0.1f;
    default:
        return 0;
    }
}

// The slur of a grace group: a band along a quarter of an ellipse from the
// middle of the group, curving down half a group width towards the note.
// ALastUnderline is the last underline as widened across the group.
IGPGraphicsPath GraceSlurPath(const TrecNvx4SymbolNote& ARec, const TGPRectF& ALastUnderline)
{
    // Needs at least one grace note, since note 0 supplies the style. SymbolNote_CreateGracePath
    // returns before calling this when the group is empty.
    const int32_t n = ARec.GraceNote.GetNoteCount();
    const TrecNvx4PureNote first = ARec.GetGracePureNote(0);
    const TrecNvx4PureNoteStyle& style = *first.GetStylePtr();
    const float t = style.GetUnderLineHeight();
    const float A = ALastUnderline.Width / 2;
    // The drop grows with the square root of the note count, so long groups don't get a very deep
    // slur: one note gives 0.3 digit heights, four notes give 0.6.
    float B = 0.3f * style.GetDigitHeight() * std::sqrt(static_cast<float>(n));
    TGPPointF P(A - style.GetUnderLineWidth() / 2, 0);
    // An odd group has a real middle note, and the slur starts at its bottom. In an even group the
    // middle falls between two notes, so the start is the underline bottom and the note right of
    // the middle sets the extra height: with four notes, index 2 at octave -2 adds 0.33 normal
    // digit heights to B.
    if (n % 2 == 1) {
        P.Y = ARec.GetGracePureNote(n / 2).GetBottom();
    } else {
        B += DigitHeightCoefToValue(SlurLiftForLowOctave(ARec.GraceNote.Pitches[static_cast<size_t>(n / 2)].Octave));
        P.Y = first.GetUnderlineBottom();
    }
    P.Y += 0.8f * t;
    const bool bRight = ARec.GraceNote.Options.bRight;
    // The box holds the full ellipse, with P at its rightmost point for bRight and at its leftmost
    // otherwise. Angles run clockwise from the right with y pointing down, so 0 to 90 goes from P
    // down to the left, and 90 to 180 goes from the bottom, half a group width to the right, up to
    // P.
    const TGPRectF box(bRight ? P.X - 2 * A : P.X, P.Y - B, 2 * A, 2 * B);
    const float startAngle = bRight ? 0.0f : 90.0f;
    IGPGraphicsPath band = TGPGraphicsPath::Create();
    // Two arcs half an underline height outside and inside the box give a band as thick as an
    // underline. The inner arc is appended in reverse so that the outline runs round the band
    // instead of crossing it.
    band->AddArc(Inflated(box, t / 2), startAngle, 90);
    IGPGraphicsPath inner = TGPGraphicsPath::Create();
    inner->AddArc(Inflated(box, -t / 2), startAngle, 90);
    TQkGDIPlusPath::Path_ReverseAndAddAndClose(band, inner, true);
    return band;
}

} // namespace

// ===========================================================================
// Chord and grace paths
// ===========================================================================

void SymbolNote_CreateChordElementPaths(const IGPGraphics& g, const TrecNvx4SymbolNote& ARec,
                                        TNvx4NoteElementMask AMask, TNvx4PureNoteElementPaths& Paths)
{
    // Cleared before the early return, so a caller never keeps paths from an earlier call.
    Paths.fill(nullptr);
    if (!g || ARec.ChordNote.IsEmpty())
        return;
    // With a common right duration the stacked notes leave theirs out and it is drawn once at the
    // end; otherwise each stacked note carries its own.
    const bool bCommon = ARec.ChordRightDurationIsCommon();
    const TNvx4ChordNoteBuildFlags stacked = cnbNoUnderline | (bCommon ? cnbNoRightDuration : cnbFull);

    if (!Skips(AMask, pneDigit)) {
        IGPGraphicsPath notes = TGPGraphicsPath::Create();
        for (int32_t i = 0; i < ARec.ChordNote.GetNoteCount(); ++i) {
            // Note 0 also loses its low octave dots, because they belong below the shared
            // underlines and are drawn there from the main note's count. The other notes keep
            // theirs.
            const TrecNvx4PureNote note = ARec.GetChordPureNote(i, stacked | (i == 0 ? cnbNoLowOctaveDots : cnbFull));
            TQkGDIPlusPath::PathAdd(notes, JoinedNotePath(g, note, 0, 0, ARec.GetChordNotePosY(i, false)), false,
                                    true);
        }
        Paths[pneDigit] = NilIfEmpty(notes);
    }
    const int32_t underlines = ARec.MainNote.GetUnderlineCount();
    if (underlines > 0 && !Skips(AMask, pneUnderlines)) {
        IGPGraphicsPath path = TGPGraphicsPath::Create();
        for (int32_t i = 0; i < underlines; ++i)
            path->AddRectangle(ARec.GetBounds_Underline(i));
        Paths[pneUnderlines] = path;
    }
    const int32_t lowDots = ARec.MainNote.GetOctaveDotLowCount();
    if (lowDots > 0 && !Skips(AMask, pneOctaveDots)) {
        IGPGraphicsPath path = TGPGraphicsPath::Create();
        for (int32_t i = 0; i < lowDots; ++i)
            path->AddEllipse(ARec.GetNoteStylePtr_Main()->GetBounds_OctaveDotLow(i, underlines));
        Paths[pneOctaveDots] = path;
    }
    // Dots and lines share this one slot, so the pneRightDots bit of AMask decides for both. Note
    // 0 is built in full and everything but its right duration masked out; the negative offset
    // moves the result up.
    if (bCommon && ARec.MainNote.WithRightDuration() && !Skips(AMask, pneRightDots)) {
        const float raise = ARec.ChordNote.Options.ExtraOffsetYForCommonRightDuration;
        Paths[pneRightDots] =
            NilIfEmpty(JoinedNotePath(g, ARec.GetChordPureNote(0, cnbFull), AllButRightDuration, 0, -raise));
    }
}

IGPGraphicsPath SymbolNote_CreateGracePath(const IGPGraphics& g, const TrecNvx4SymbolNote& ARec, bool bUnpositioned)
{
    const int32_t n = ARec.GraceNote.GetNoteCount();
    if (!g || n == 0)
        return nullptr;
    IGPGraphicsPath path = TGPGraphicsPath::Create(FillModeAlternate);
    // Offset of the current note. Note 0 stays at the origin and each later note moves on by its
    // own width: three notes of width w stand at 0, w and 2w. The final value is also how much
    // wider the underlines must become.
    float x = 0;
    for (int32_t i = 0; i < n; ++i) {
        const TrecNvx4PureNote note = ARec.GetGracePureNote(i);
        if (i > 0)
            x += note.GetWidth();
        // Underlines are masked out here because the loop below draws them once across the whole
        // group.
        TQkGDIPlusPath::PathAdd(path, JoinedNotePath(g, note, NoteElementBit(pneUnderlines), x, 0), false, true);
    }
    const TrecNvx4PureNoteStyle& style = *ARec.GetGracePureNote(0).GetStylePtr();
    TGPRectF underline;
    const int32_t underlines = Duration_GetUnderlineCount(ARec.GraceNote.Options.b8th ? sd8th : sd16th);
    // After the loop, underline still holds the last widened bar, from which GraceSlurPath takes
    // the group width.
    for (int32_t j = 0; j < underlines; ++j) {
        underline = style.GetBounds_Underline(j, 0);
        underline.Width += x;
        path->AddRectangle(underline);
    }
    path->AddPath(GraceSlurPath(ARec, underline), false);
    if (!bUnpositioned)
        TQkGDIPlusPath::PathTranslate(path, ARec.GetGracePos());
    return path;
}

TGPRectF SymbolNote_CreatePath_ChordAt(const IGPGraphics& g, const TGPPointF& Pt,
                                       const TrecNvx4NoteStyleIndex& AStyleIndex, const TNvx4PitchArray& APitches,
                                       TGPRectF& Bounds, TNvx4PureNoteElementPaths& Paths)
{
    Paths.fill(nullptr);
    Bounds = TGPRectF();
    if (APitches.empty())
        return Bounds;
    TrecNvx4SymbolNote rec;
    rec.SetNoteStyleIndex(AStyleIndex);
    rec.SetPitches_Main(APitches, true);
    Bounds = rec.GetBounds_MainAndChord(false, false, false);
    // Only X is corrected by the bounds, as Pt.Y is a baseline and not a top edge. With Bounds.X
    // at -2 and Pt.X at 10 the shift is 12, which puts the left edge at 10.
    const TGPPointF delta(Pt.X - Bounds.X, Pt.Y);
    Bounds.Offset(delta.X, delta.Y);
    // The record still describes the chord at the origin, so the paths must get the same delta as
    // the bounds or the two would drift apart.
    SymbolNote_CreateChordElementPaths(g, rec, 0, Paths);
    PureNote_TranslateElementPaths(Paths, delta);
    return Bounds;
}

TGPRectF SymbolNote_CreatePath_GraceAt(const IGPGraphics& g, const TGPPointF& Pt, TNvx4NoteMainStyle AMainStyle,
                                       bool bRight, bool b8th, const TNvx4PitchArray& APitches, TGPRectF& Bounds,
                                       IGPGraphicsPath& Path)
{
    Path = nullptr;
    Bounds = TGPRectF();
    if (APitches.empty())
        return Bounds;
    TrecNvx4SymbolNote rec;
    rec.SetMainStyle(AMainStyle);
    rec.SetGrace(APitches);
    rec.GraceNote.Options.bRight = bRight;
    rec.GraceNote.Options.b8th = b8th;
    float gap = 0;
    Bounds = rec.GetBounds_Grace(gap, true);
    const TGPPointF delta(Pt.X - Bounds.X, Pt.Y);
    Bounds.Offset(delta.X, delta.Y);
    // Built unpositioned, since a grace group drawn alone has no main note to stand beside; delta
    // alone places it.
    Path = SymbolNote_CreateGracePath(g, rec, true);
    TQkGDIPlusPath::PathTranslate(Path, delta);
    return Bounds;
}

// ===========================================================================
// TNvx4SymbolNote
// ===========================================================================

TNvx4SymbolNote::TNvx4SymbolNote(const TrecNvx4SymbolNote* APRec) { Create(APRec); }

// The base has already taken the record, so Create gets none to copy.
TNvx4SymbolNote::TNvx4SymbolNote(TrecNvx4SymbolNote&& ARec) : TNvx4SymbolOf(std::move(ARec)) { Create(nullptr); }

TNvx4SymbolNote::~TNvx4SymbolNote() = default;

void TNvx4SymbolNote::SetDigit(TNvx4Digit AValue)
{
    SymbolRec.SetDigit(AValue);
    SetNeedUpdate(true);
}

void TNvx4SymbolNote::SetDuration(TNvx4Duration AValue)
{
    SymbolRec.SetDuration(AValue);
    SetNeedUpdate(true);
}

void TNvx4SymbolNote::SetRightLineSpacingCoefArray(const TRightLineSpacingCoefArray& AValue)
{
    SymbolRec.RightLineSpacing_SetCoefArray(AValue);
    SetNeedUpdate(SymbolRec.WithRightline());
}

void TNvx4SymbolNote::SetUnderlineConnectType(TNvx4UnderlineConnectType AValue)
{
    SymbolRec.ControlOptions.UnderlineConnectType = AValue;
}

float TNvx4SymbolNote::GetRighlineSpacing(int32_t AIndex) const
{
    if (AIndex < 0 || AIndex >= SpacingCount)
        return 0;
    return SymbolRec.RightLineSpacing_GetCoefArray()[static_cast<size_t>(AIndex)] * GetDigitSize().Width;
}

float TNvx4SymbolNote::GetRighlinePosX(int32_t AIndex) const
{
    float x = 0;
    for (int32_t i = 0; i <= std::min(AIndex, SpacingCount - 1); ++i)
        x += GetRighlineSpacing(i);
    return x;
}

float TNvx4SymbolNote::GetDVOffsetFromPosOffset(float PosOffset) const
{
    // Piecewise linear between the reference point, the right lines and the advance width. With AW
    // 20, DV 3 and lines at 6 and 12, offset 3 gives 0.5, offset 9 gives 1.5 and offset 16 gives
    // 2.5.
    const float DV = CalcInfo.DV.DV;
    const float AW = GetAW();
    // Tested first, so an advance width of zero or less never reaches the divisions below: past
    // both tests, PosOffset lies strictly between 0 and AW.
    if (PosOffset >= AW)
        return DV;
    if (PosOffset <= 0)
        return 0;
    const int32_t n = std::min(GetRightlineCount(), SpacingCount);
    if (n == 0)
        return PosOffset * DV / AW;
    if (PosOffset < GetRighlinePosX(0))
        return PosOffset / GetRighlineSpacing(0);
    // Finds the last line at or left of PosOffset. Reaching line k means k + 1 quarters have
    // passed, and the rest is the share of the way to the next line, or to the advance width after
    // the last one.
    int32_t k = 0;
    while (k + 1 < n && GetRighlinePosX(k + 1) <= PosOffset)
        ++k;
    const float pk = GetRighlinePosX(k);
    const float q = k + 1 < n ? GetRighlinePosX(k + 1) : AW;
    if (q <= pk)
        return static_cast<float>(k + 1);
    return static_cast<float>(k + 1) + (PosOffset - pk) / (q - pk);
}

void TNvx4SymbolNote::CalcBounds(TGPRectF& ABounds)
{
    ABounds = SymbolRec.GetBounds();
    CalcInfo.Bounds_Self.Layout = ABounds;
    Update_Bounds_Total(false);
}

TNvx4NoteElementMask TNvx4SymbolNote::GetElementMask() const
{
    const TNvx4NoteElementMask hidden = SymbolHideLevel_GetNoteElementMask(GetHideLevel());
    const TNvx4NoteElementMask underlines = NoteElementBit(pneUnderlines);
    const bool bAutoBeam = GetDocOptions().bAutoBeam;
    // Inside an attach branch, hidden elements are really left out. Outside one, the mask holds at
    // most the underlines bit, so the other elements are built whatever the hide level.
    if (bWithinAttachBranch)
        return hidden | (bAutoBeam ? underlines : 0);
    // The beams of the voice draw the underlines, unless they are to be
    // shown ghosted: then the note draws its own.
    return bAutoBeam && (hidden & underlines) == 0 ? underlines : 0;
}

void TNvx4SymbolNote::CreateElements()
{
    const IGPGraphics g = DestGraphics_Get();
    const TNvx4NoteElementMask mask = GetElementMask();
    TNvx4PureNoteElementPaths paths;
    if (SymbolRec.IsChord()) {
        // A copy takes the document's chord sub-style, so the symbol's own record keeps the style
        // it was given.
        TrecNvx4SymbolNote rec = SymbolRec;
        if (!bWithinAttachBranchAndForceSubStyle)
            rec.SetSubStyle(GetDocOptions().Param_Chord.NoteSubStyle);
        SymbolNote_CreateChordElementPaths(g, rec, mask, paths);
    } else {
        PureNote_CreateElementPaths(g, &SymbolRec.MainNote, mask, GetDocOptions().Param_MainDigit.IsScript(), paths);
    }
    // Has to follow the chord call, which clears all slots before filling its own.
    if (!Skips(mask, pneGraceNotes))
        paths[pneGraceNotes] = SymbolNote_CreateGracePath(g, SymbolRec, false);
    // The paths were built for these elements alone.
    ReserveElements(NoteElementCount);
    // Slots are handed on in element order, empty ones included, and each path is moved out of the
    // array.
    for (IGPGraphicsPath& path : paths)
        AddElement(TNvx4SymbolElementFillPath::Create_Adopting(std::move(path)));
}

// ===========================================================================
// Creation
// ===========================================================================

void SymbolNote_AddUnderlineBarsOfRun(const std::vector<const TNvx4SymbolNote*>& ARun, std::vector<TGPRectF>& ABars)
{
    // The most underline levels a note draws.
    constexpr int32_t UnderlineLevelCount = 4;
    // One pass over the run per level. Underline counts 2, 1, 2 give one bar over all three notes
    // at level 0 and two separate bars at level 1, because the middle note breaks the stretch.
    for (int32_t level = 0; level < UnderlineLevelCount; ++level) {
        TGPRectF bar;
        bool bOpen = false;
        for (const TNvx4SymbolNote* note : ARun) {
            if (level >= note->GetUnderlineCount()) {
                if (bOpen)
                    ABars.push_back(bar);
                bOpen = false;
                continue;
            }
            // The record's rectangle is relative to the note, so GetPos must already hold the
            // final place when the bars are collected.
            const TGPRectF rect = RectF_OffsetByPoint(note->SymbolRec.GetBounds_Underline(level), note->GetPos());
            if (bOpen)
                RectF_AddRect(bar, rect, false, false);
            else
                bar = rect;
            bOpen = true;
        }
        // A stretch that reaches the end of the run has no shorter note to close it, so it is
        // stored here.
        if (bOpen)
            ABars.push_back(bar);
    }
}

// Updates the symbol before returning it, whereas ABC_CreateSymbol_Note leaves the update to its
// caller.
PNvx4SymbolNote SymbolNote_CreateFromRec(const TrecNvx4SymbolNote& ARec)
{
    auto symbol = std::make_unique<TNvx4SymbolNote>(&ARec);
    symbol->Update(true);
    return symbol;
}

PNvx4SymbolNote SymbolNote_CreateFromPitch(const TrecNvx4Pitch& APitch)
{
    TrecNvx4SymbolNote rec;
    rec.SetMainNotePitch(APitch);
    return SymbolNote_CreateFromRec(rec);
}

PNvx4SymbolNote ABC_CreateSymbol_Note(const TrecNvx4ABCParseInfo_Note& Info)
{
    if (!Info.IsValid() || Info.Header.aType != pitNote)
        return nullptr;
    TrecNvx4SymbolNote rec;
    Info.ToSymbolRecNote(rec);
    auto symbol = std::make_unique<TNvx4SymbolNote>(std::move(rec));
    // Arcs and articulations are not part of the note record, so they are written to the symbol's
    // basic info once it exists.
    TrecNvx4ABCAttachmentsInfoWithinSectionVoice& marks = symbol->BasicInfo().ABCAttachmentsInfo;
    marks.ArcInfo.ArcStartings = Info.ArcStartings.Value;
    marks.ArcInfo.ArcEndings = Info.ArcEndings.Value;
    marks.Articulations = Info.Articulations.Value;
    return symbol;
}
