#pragma once
// What the .Attachments section stores for an attached branch, the short
// extra voice hung on one note of the main voice: its own voice and lyric
// texts in the score notation, the meter and beat position it starts at,
// the transform of the drawn branch, the sides it occupies, the note sub
// style it may force on its symbols, the lyric font, its colour, how and in
// which passes it plays, whether it is hidden, and the table that aligns its
// symbols with the main voice. Also the text form of that value and the
// play-mode keywords.
//
// This is the value alone: the branch record of the symbol area
// (Nvx4.Symbol.AttachBranch) adds the compiled voice, which it builds from
// these texts on demand and owns alone, so that the section buffer and any
// copy of a value never own parsed symbols.

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.ABC.ComplexPlay.h"
#include "Nvx4.ABC.ControlOptions.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// How playback treats a branch; abpmPlayAsDrum stands in the place of
// channel 10.
enum TNvxAttachBranchPlayMode : uint8_t {
    abpmAuto,
    abpmNoPlay,
    abpmPlayAsAccomp,
    abpmPlayAsPart,
    abpmPlayAsMelodyDiff,
    abpmPlayAsCh1,
    abpmPlayAsCh2,
    abpmPlayAsCh3,
    abpmPlayAsCh4,
    abpmPlayAsCh5,
    abpmPlayAsCh6,
    abpmPlayAsCh7,
    abpmPlayAsCh8,
    abpmPlayAsCh9,
    abpmPlayAsDrum,
    abpmPlayAsCh11,
    abpmPlayAsCh12,
    abpmPlayAsCh13,
    abpmPlayAsCh14,
    abpmPlayAsCh15,
    abpmPlayAsCh16
};
constexpr int AttachBranchPlayModeCount = abpmPlayAsCh16 + 1;

// The keyword of a play mode; a value past the enumeration writes "PlayModeAuto".
QString AttachBranchPlayMode_ToABCText(TNvxAttachBranchPlayMode APlayMode);
// The play mode whose keyword the whole text is, case-sensitive; false (and
// APlayMode unchanged) for any other text.
bool ABC_ParseAttachBranchPlayMode(const QString& AText, TNvxAttachBranchPlayMode& APlayMode);
// The older spellings of a melody difference played on one pass only:
// "PlayModeAsDiff2" gives pass index 1, "PlayModeAsDiff3" pass index 2;
// false for any other text.
bool ABC_ParseAttachBranchPlayModeDiffPass(const QString& AText, int32_t& APassIndex);

// The longest voice or lyric text a branch keeps (UTF-16 units).
constexpr int32_t AttachBranch_MaxTextLength = 5000;

// The 300 entries of a branch's alignment table, every one automatic until
// written. Only the entries up to the last one written are stored: a branch
// uses a handful, and the value is copied with every branch record and
// compiled voice, where 300 stored entries would be 10 KB each time.
class TNvx4AutoAlignEntries {
public:
    using TEntry = TrecNvx4SymbolControlOptions_AWCoef;
    static constexpr size_t Capacity = 300;

    size_t size() const { return Capacity; }
    // An entry never written reads automatic.
    const TEntry& operator[](size_t AIndex) const { return AIndex < FStored.size() ? FStored[AIndex] : Automatic(); }
    // Writing an entry stores it and the automatic ones before it.
    TEntry& operator[](size_t AIndex);
    const TEntry& back() const { return (*this)[Capacity - 1]; }
    TEntry& back() { return (*this)[Capacity - 1]; }
    // Every entry set to AEntry.
    void fill(const TEntry& AEntry);
    // The first ACount entries from AFirst on (at most the capacity), the others automatic.
    void Assign(const TEntry* AFirst, size_t ACount);
    // Equal entries, whether stored or automatic.
    bool operator==(const TNvx4AutoAlignEntries& AOther) const;

private:
    static const TEntry& Automatic();
    std::vector<TEntry> FStored;
};

// Per-symbol spacing that aligns a branch with the main voice: entry i
// belongs to basic symbol i of the branch.
struct TrecNvx4AttachBranchAutoAlignInfo {
    static constexpr int32_t MaxSymbolCount = static_cast<int32_t>(TNvx4AutoAlignEntries::Capacity);

    int32_t SymbolCount = 0;
    TNvx4AutoAlignEntries Symbols;

    bool IsEmpty() const { return SymbolCount == 0; }
    // No entries, every one automatic.
    void SetToDefault() { *this = TrecNvx4AttachBranchAutoAlignInfo(); }
    // The first 300 entries of ASymbols at most; the others automatic.
    void Initialize(const std::vector<TrecNvx4SymbolControlOptions_AWCoef>& ASymbols);
    // The entries that may be read: SymbolCount held within 0..300.
    int32_t GetUsableCount() const;
    bool operator==(const TrecNvx4AttachBranchAutoAlignInfo&) const = default;
};

struct TrecNvx4SymbolAttachBranchValue {
    // Not part of the text form: always the default.
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    // The meter in force at the branch's first symbol.
    TrecNvx4Meter InitMeter;
    // Where the first symbol stands in its measure, in eighths.
    int32_t InitBeatPos_8thCount = 0;
    // Scale, mirror, italic and rotation of the whole drawn branch.
    TrecNvx4SymbolTransform2 Transform;
    TNvx4AttachmentsOcupyTypes Ocupy{atotUp, atotDown};
    // Every symbol of the branch is drawn in SubStyleToForceUse.
    bool bForceUseSubStyle = false;
    TNvx4NoteSubStyle SubStyleToForceUse = nssNormal;
    TNvx4FontUsage FontUsageForLyric = fuLyric;
    // Used when bAutoColor is off.
    TGPColor Color = 0;
    bool bAutoColor = true;
    TNvxAttachBranchPlayMode PlayMode = abpmAuto;
    // The passes through repeats in which the branch plays.
    TrecPassIndex recPassIndex;
    bool bHide = false;
    // The branch's spacing follows AutoAlignInfo.
    bool bAutoAlign = false;
    TrecNvx4AttachBranchAutoAlignInfo AutoAlignInfo;

    TrecNvx4SymbolAttachBranchValue() { SetToDefault(); }

    // Meter 4/4 at beat 0, default note style, empty texts, default
    // transform, occupying up and down, automatic style, the lyric font,
    // the page foreground colour with bAutoColor, played automatically on
    // every pass, shown, not aligned.
    void SetToDefault();
    // The defaults with both texts (each cut to 5000 units), the forced
    // sub style ANoteSubStyle and the scale AScale in both directions.
    // false when a text had to be cut: a branch of such a text would lose
    // symbols, so callers that build one from a selection refuse it.
    bool Initialize(const QString& AABCText_Voice, const QString& AABCText_Lyrics, TNvx4NoteSubStyle ANoteSubStyle,
                    float AScale);
    // Whether a text fits a branch uncut.
    static bool ABCTextFits(const QString& AText) { return AText.size() <= AttachBranch_MaxTextLength; }

    // ---- texts (stored cut to 5000 units) ----
    const QString& GetABCText_Voice() const { return FABCText_Voice; }
    void SetABCText_Voice(const QString& AValue);
    const QString& GetABCText_Lyrics() const { return FABCText_Lyrics; }
    void SetABCText_Lyrics(const QString& AValue);

    // Sx = Sy = AValue.
    void SetScale(float AValue) { Transform.Sx = Transform.Sy = AValue; }

    // ---- styles ----
    // No sub style forced.
    bool GetAutoStyle() const { return !bForceUseSubStyle; }
    // The zip sub style forced.
    bool GetZipStyle() const { return bForceUseSubStyle && SubStyleToForceUse == nssZip; }
    void SetToAutoStyle();
    void SetToZipStyle();
    void SetToSmallStyle();
    // Automatic becomes zip, zip becomes small, anything else automatic.
    void ToggleStyle();

    // The page foreground colour of the application options with
    // bAutoColor, else Color.
    TGPColor GetColor() const;

    // The value of the .Attachments item: «False, 4, 4, 0, {voice}, {lyrics},
    // {}, [UD], False, SubStyleNormal, Lyric, $FF000000, True, PlayModeAuto,
    // -1, False» (the texts as stored, not escaped).
    QString ToABCText() const;

private:
    QString FABCText_Voice;
    QString FABCText_Lyrics;
};
