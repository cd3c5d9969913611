/*
 * Implements the value of an attached branch: its defaults, its length-limited texts, its style
 * switches, its text form and the sparse table of alignment entries. The table stores entries only
 * up to the last one accessed for writing and answers with a shared automatic entry beyond that,
 * so copying, comparing and clearing stay cheap. Play modes are converted through their position
 * in a keyword list, which must therefore follow the order of the enumeration.
 */
#include "Nvx4.ABC.SymbolAttachBranchRecord.h"

#include "MyUtils.Format.h"
#include "Nvx4.ABC.Keywords.h"
#include "Nvx4.ABC.ValueWriters.h"
#include "Nvx4.Basic.AppOptions.h"

#include <algorithm>

// ===========================================================================
// Play modes
// ===========================================================================

QString AttachBranchPlayMode_ToABCText(TNvxAttachBranchPlayMode APlayMode)
{
    const QStringList& keywords = ABC_AttachBranchPlayModeKeywords();
    // A mode of 21 or more is replaced before the lookup, so it is written as abpmAuto rather than
    // as an empty string.
    return keywords.value(APlayMode < AttachBranchPlayModeCount ? APlayMode : abpmAuto);
}

bool ABC_ParseAttachBranchPlayMode(const QString& AText, TNvxAttachBranchPlayMode& APlayMode)
{
    const qsizetype index = ABC_AttachBranchPlayModeKeywords().indexOf(AText);
    if (index < 0)
        return false;
    APlayMode = static_cast<TNvxAttachBranchPlayMode>(index);
    return true;
}

// Reports only the pass index; setting the play mode is left to the caller.
bool ABC_ParseAttachBranchPlayModeDiffPass(const QString& AText, int32_t& APassIndex)
{
    if (AText == u"PlayModeAsDiff2")
        APassIndex = 1;
    else if (AText == u"PlayModeAsDiff3")
        APassIndex = 2;
    else
        return false;
    return true;
}

// ===========================================================================
// Auto-align table
// ===========================================================================

TrecNvx4SymbolControlOptions_AWCoef& TNvx4AutoAlignEntries::operator[](size_t AIndex)
{
    // Q_ASSERT is active only in debug builds, so callers must keep AIndex below 300 themselves.
    Q_ASSERT(AIndex < Capacity);
    // Writing entry 5 of an empty table stores six entries, the first five default ones that equal
    // Automatic(). Reading through a non-const table lands here too and also grows it. Growth may
    // move the storage, so a reference obtained earlier must not be used after another access that
    // enlarges the table.
    if (AIndex >= FStored.size())
        FStored.resize(AIndex + 1);
    return FStored[AIndex];
}

void TNvx4AutoAlignEntries::fill(const TEntry& AEntry)
{
    // Automatic entries need no storage, so clearing is enough; any other entry has to be stored
    // 300 times.
    if (AEntry == Automatic())
        FStored.clear();
    else
        FStored.assign(Capacity, AEntry);
}

void TNvx4AutoAlignEntries::Assign(const TEntry* AFirst, size_t ACount)
{
    // The source must not lie inside FStored, since vector::assign does not allow a range from the
    // vector itself.
    FStored.assign(AFirst, AFirst + std::min(ACount, Capacity));
}

bool TNvx4AutoAlignEntries::operator==(const TNvx4AutoAlignEntries& AOther) const
{
    // Past the longer of the two stored parts both sides read automatic, so comparing stops there.
    // A table storing one entry equals one that stores the same entry followed by an automatic
    // one. As the method is const, the brackets use the reading overload and nothing grows.
    const size_t stored = std::max(FStored.size(), AOther.FStored.size());
    for (size_t i = 0; i < stored; ++i)
        if (!((*this)[i] == AOther[i]))
            return false;
    return true;
}

const TrecNvx4SymbolControlOptions_AWCoef& TNvx4AutoAlignEntries::Automatic()
{
    static const TEntry automatic{};
    return automatic;
}

void TrecNvx4AttachBranchAutoAlignInfo::Initialize(const std::vector<TrecNvx4SymbolControlOptions_AWCoef>& ASymbols)
{
    // 350 symbols give a count of 300, and the same number of entries is copied; an empty vector
    // gives 0 and an all-automatic table.
    SymbolCount = static_cast<int32_t>(std::min<size_t>(ASymbols.size(), MaxSymbolCount));
    Symbols.Assign(ASymbols.data(), static_cast<size_t>(SymbolCount));
}

// SymbolCount is a public field and may hold anything, so it is clamped at each use: -5 gives 0
// and 350 gives 300.
int32_t TrecNvx4AttachBranchAutoAlignInfo::GetUsableCount() const { return std::clamp(SymbolCount, 0, MaxSymbolCount); }

// ===========================================================================
// The branch value
// ===========================================================================

void TrecNvx4SymbolAttachBranchValue::SetToDefault()
{
    NoteStyleIndex.SetToDefault();
    InitMeter.SetToDefault();
    InitBeatPos_8thCount = 0;
    FABCText_Voice.clear();
    FABCText_Lyrics.clear();
    Transform.SetToDefault();
    Ocupy = {atotUp, atotDown};
    SetToAutoStyle();
    FontUsageForLyric = fuLyric;
    // The constructor runs this method, so every default-constructed value asks the application
    // options for this colour.
    Color = GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd();
    bAutoColor = true;
    PlayMode = abpmAuto;
    recPassIndex.SetToAny();
    bHide = false;
    bAutoAlign = false;
    AutoAlignInfo.SetToDefault();
}

bool TrecNvx4SymbolAttachBranchValue::Initialize(const QString& AABCText_Voice, const QString& AABCText_Lyrics,
                                                 TNvx4NoteSubStyle ANoteSubStyle, float AScale)
{
    // Must come first, because it clears the texts and releases the forced style set below.
    SetToDefault();
    SetABCText_Voice(AABCText_Voice);
    SetABCText_Lyrics(AABCText_Lyrics);
    // Forced even when ANoteSubStyle is nssNormal, so GetAutoStyle() is false after this call.
    bForceUseSubStyle = true;
    SubStyleToForceUse = ANoteSubStyle;
    SetScale(AScale);
    // Tests the arguments, because the stored texts are already cut and would always fit. With
    // 5001 units the value is still filled, holding 5000 of them, and the result is false.
    return ABCTextFits(AABCText_Voice) && ABCTextFits(AABCText_Lyrics);
}

void TrecNvx4SymbolAttachBranchValue::SetABCText_Voice(const QString& AValue)
{
    FABCText_Voice = AValue.left(AttachBranch_MaxTextLength);
}

void TrecNvx4SymbolAttachBranchValue::SetABCText_Lyrics(const QString& AValue)
{
    FABCText_Lyrics = AValue.left(AttachBranch_MaxTextLength);
}

void TrecNvx4SymbolAttachBranchValue::SetToAutoStyle()
{
    bForceUseSubStyle = false;
    // Put back to nssNormal as well, so that no earlier forced style lingers in the text form.
    SubStyleToForceUse = nssNormal;
}

void TrecNvx4SymbolAttachBranchValue::SetToZipStyle()
{
    bForceUseSubStyle = true;
    SubStyleToForceUse = nssZip;
}

void TrecNvx4SymbolAttachBranchValue::SetToSmallStyle()
{
    bForceUseSubStyle = true;
    SubStyleToForceUse = nssSmallSize;
}

void TrecNvx4SymbolAttachBranchValue::ToggleStyle()
{
    // A branch forced to nssNormal is neither automatic nor zip, so the next toggle makes it
    // automatic.
    if (GetAutoStyle())
        SetToZipStyle();
    else if (GetZipStyle())
        SetToSmallStyle();
    else
        SetToAutoStyle();
}

TGPColor TrecNvx4SymbolAttachBranchValue::GetColor() const
{
    return bAutoColor ? GetApplicationOptions().Page.Color.NonHighlightedMode_GetColor_ForeGnd() : Color;
}

QString TrecNvx4SymbolAttachBranchValue::ToABCText() const
{
    // The sixteen arguments must keep the order of the placeholders. Only the bAutoAlign flag is
    // written, not the entries of AutoAlignInfo. The braces mark off the two texts, which may
    // contain commas of their own.
    return Format("%s, %d, %d, %d, {%s}, {%s}, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s", Boolean_ToABCText(bAutoAlign),
                  InitMeter.FenZi, InitMeter.FenMu, InitBeatPos_8thCount, FABCText_Voice, FABCText_Lyrics,
                  Transform.ToABCText(true), DirectionFlags_ToABCText(Ocupy),
                  Boolean_ToABCText(bForceUseSubStyle), NoteSubStyle_ToABCText(SubStyleToForceUse),
                  FontUsage_ToABCText(FontUsageForLyric), Color_ToABCText(Color), Boolean_ToABCText(bAutoColor),
                  AttachBranchPlayMode_ToABCText(PlayMode), recPassIndex.ToABCText(), Boolean_ToABCText(bHide));
}
