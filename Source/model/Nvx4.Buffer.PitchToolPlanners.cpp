// The planners behind the selection tools of pitch and duration: beam
// groups of special meters, doubled or halved durations, respelled
// accidentals and notes turned into gong-and-drum characters. Each visits
// the notes of its range once and leaves every other symbol alone.

#include "Nvx4.Buffer.PitchToolPlanners.h"

#include "Nvx4.ABC.SymbolNote.h"
#include "Nvx4.Symbol.Note.h"

#include <algorithm>
#include <cmath>

namespace {

// Two lengths in eighths this close are the same place in the bar.
constexpr double EighthEps = 1e-4;
const QString DrumSkip = QStringLiteral("/");
const QString DrumRest = QStringLiteral("0");

const TNvx4SymbolNote* NoteAt(const TNvx4SimpleBuffer& ABuffer, int32_t ABasicIndex)
{
    return Symbol_As<TNvx4SymbolNote>(ABuffer.Basic_GetSymbol(ABasicIndex));
}

// The group ends met while a note ends at AEnd (eighths): advances ANextEnd
// past every end up to AEnd and answers whether one lies at AEnd.
bool PassGroupEnds(double AEnd, const std::vector<int32_t>& AGroups, size_t& AGroup, double& ANextEnd)
{
    bool bAtEnd = false;
    while (ANextEnd < AEnd + EighthEps) {
        bAtEnd = bAtEnd || std::fabs(ANextEnd - AEnd) < EighthEps;
        AGroup = (AGroup + 1) % AGroups.size();
        ANextEnd += AGroups[AGroup];
    }
    return bAtEnd;
}

} // namespace

bool SimpleBuffer_CanSetUnderlineGroup_Range(const TNvx4SimpleBuffer& AModel, const TQkRange& ABasicIndexRange,
                                             const std::vector<int32_t>& AGroups,
                                             TNvx4ABCTextReplaceItems& TextReplaceItems)
{
    TextReplaceItems.clear();
    if (std::ranges::any_of(AGroups, [](int32_t AGroup) { return AGroup < 1; }))
        return false;
    size_t group = 0;
    double nextEnd = AGroups.empty() ? 0 : AGroups.front();
    double position = 0;
    return AModel.PlanEachIndex(ABasicIndexRange, TextReplaceItems, [&](int32_t i, TrecNvx4ABCTextReplaceItem& AItem) {
        const TNvx4SymbolNote* note = NoteAt(AModel, i);
        const TrecNvx4SymbolControlOptions* current = note ? note->GetControlOptionsPtr() : nullptr;
        if (!current)
            return false;
        TrecNvx4SymbolControlOptions options = *current;
        if (AGroups.empty()) {
            options.UnderlineConnectType = ulctAuto;
        } else {
            position += 2.0 * Duration_GetDV(note->GetDuration());
            options.UnderlineConnectType = PassGroupEnds(position, AGroups, group, nextEnd) ? ulctAlwaysUnconnect
                                                                                              : ulctAlwaysConnect;
        }
        return AModel.CanChangeControlOptions(i, options, AItem);
    });
}

bool SimpleBuffer_CanZoomDuration_Range(const TNvx4SimpleBuffer& AModel, const TQkRange& ABasicIndexRange,
                                        bool bDecrease, TNvx4ABCTextReplaceItems& TextReplaceItems)
{
    const float factor = bDecrease ? 0.5f : 2.0f;
    return AModel.PlanEachIndex(ABasicIndexRange, TextReplaceItems, [&](int32_t i, TrecNvx4ABCTextReplaceItem& AItem) {
        const TNvx4SymbolNote* note = NoteAt(AModel, i);
        TNvx4Duration duration = sdNone;
        return note && Duration_FromDV(duration, Duration_GetDV(note->GetDuration()) * factor) &&
               AModel.CanChangeNote_SetDuration(i, duration, AItem);
    });
}

bool SimpleBuffer_CanRewriteAccident_Range(const TNvx4SimpleBuffer& AModel, const TQkRange& ABasicIndexRange,
                                           const TrecNvx4RewriteAccidentAttr& ARewriteAttr,
                                           TNvx4ABCTextReplaceItems& TextReplaceItems)
{
    return AModel.PlanEachIndex(ABasicIndexRange, TextReplaceItems, [&](int32_t i, TrecNvx4ABCTextReplaceItem& AItem) {
        const TNvx4SymbolNote* note = NoteAt(AModel, i);
        if (!note || note->IsDrumOrRest())
            return false;
        TNvx4PitchArray pitches = note->GetPitches();
        bool bChanged = false;
        for (TrecNvx4Pitch& pitch : pitches)
            bChanged = pitch.RewriteAccident(ARewriteAttr) || bChanged;
        return bChanged && AModel.CanChangeNote_Pitches(i, pitches, AItem);
    });
}

bool SimpleBuffer_CanConvertNoteToDrum_Range(const TNvx4SimpleBuffer& AModel, const TQkRange& ABasicIndexRange,
                                             const QString& DrumString, TNvx4ABCTextReplaceItems& TextReplaceItems)
{
    TextReplaceItems.clear();
    QStringList drums;
    std::vector<TrecNvx4DrumPitch> drumPitches;
    QString normalized;
    if (DrumString.isEmpty() || !ABC_ParseDrumPitches(DrumString, drums, drumPitches, normalized))
        return false;
    qsizetype next = 0;
    return AModel.PlanEachIndex(ABasicIndexRange, TextReplaceItems, [&](int32_t i, TrecNvx4ABCTextReplaceItem& AItem) {
        const TNvx4SymbolNote* note = NoteAt(AModel, i);
        if (!note || next >= drums.size())
            return false;
        const QString& drum = drums[next++];
        if (drum == DrumSkip)
            return false;
        if (drum != DrumRest && !drum.isEmpty() && drum != TrecNvx4DrumPitch::CrossChar())
            return AModel.CanChangeNoteToDrum(i, drum, false, AItem);
        // A rest or the cross keeps the note's accidental, as the branch's digit change does.
        TrecNvx4Pitch pitch = note->GetMainNotePitch();
        pitch.Digit = drum == DrumRest ? Digit0 : DigitDrum;
        pitch.Octave = 0;
        pitch.DrumPitch.SetToDefault();
        return AModel.CanChangeNote_Pitch(i, pitch, AItem);
    });
}

QString DrumString_ToQuarterNotesText(const QString& DrumString)
{
    // The normalised text writes each character as a drum note without a
    // duration, which reads as a quarter; "0" is written as the rest.
    QStringList drums;
    std::vector<TrecNvx4DrumPitch> drumPitches;
    QString normalized;
    return ABC_ParseDrumPitches(DrumString, drums, drumPitches, normalized) ? normalized : QString();
}
