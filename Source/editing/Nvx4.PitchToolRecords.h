#pragma once
// The records of the key-and-tempo tools and of the pitch and duration
// tools: what the editing window hands to each dialog and reads back on OK,
// with the small tables and texts the dialogs and the operations share
// (the seventeen key names and 21 degrees of a modulation mark, the beam
// grouping patterns of special meters). Model areas only; GUI thread.

#include "Nvx4.Basic.Common.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TNvx4SymbolAttachText;

// The find-key-and-tempo window. It neither reads nor writes Key and Tempo;
// its two insert buttons change the document at once through the two
// calls (the title's first key in semitones from C, the initial tempo).
struct TrecNvx4FormInfo_CalcKeyAndTempo {
    int32_t Key = 0;
    float Tempo = 120.0f;
    std::function<bool(int32_t ANewInitKey)> OnChangeKey;
    std::function<bool(float ANewInitTempo)> OnChangeTempo;

    // Key 0, tempo 120.0, no calls.
    void SetToDefault() { *this = TrecNvx4FormInfo_CalcKeyAndTempo(); }
};

// An index into the seventeen key names of a modulation mark.
using TNvx4Key17 = uint8_t;

// "C", "#C", "bD", "D" ... "B".
const QStringList& KeyChange_KeyNames();
// "低音1".."低音7", "中音1".."中音7", "高音1".."高音7".
const QStringList& KeyChange_DegreeNames();
// The score text of degree AIndex ("1d".."7d", "1".."7", "1g".."7g");
// empty outside 0..20.
QString KeyChange_DegreeText(int32_t AIndex);

// The modulation mark dialog: the new key and the optional pivot remark.
struct TrecNvx4FormInfo_AddKeyChange {
    TNvx4Key17 NewKey = 0;
    bool bIncludeNoteRemark = false;
    bool bIncludeZhuan = true;
    int32_t PrevNote = 7;
    int32_t NextNote = 7;

    void SetToDefault() { *this = TrecNvx4FormInfo_AddKeyChange(); }
    // "转 {1=D} (前{5}=后{1})": the word with bIncludeZhuan, the key, the
    // remark with bIncludeNoteRemark when both degrees lie in 0..20.
    void ToABCText(QString& AText) const;
    // A special text of that text (font usage 18, not occupying), updated
    // and ready to draw.
    std::unique_ptr<TNvx4SymbolAttachText> GetSymbol() const;
};

// The beam grouping patterns of special meters, by radio index 0..14.
int32_t UnderlineGroup_PatternCount();
// The caption of pattern AIndex ("全1 (8th)" ... "7/8 (2+2+3) "); empty outside.
QString UnderlineGroup_Caption(int32_t AIndex);
// The beam connections of pattern AIndex's preview (four eighth notes, then
// six sixteenths): 'C' connected to the next note, 'U' not; empty outside.
QString UnderlineGroup_PreviewConnections(int32_t AIndex);
// The group sizes (in eighths) of pattern AIndex; empty outside.
std::vector<int32_t> UnderlineGroup_FromIndex(int32_t AIndex);
// The pattern of a group array: two or three entries matching a two- or
// three-group pattern, four or more all 1..5 the "全n" patterns; else -1.
int32_t UnderlineGroup_FindIndex(const std::vector<int32_t>& AGroups);

// The beam-group dialog of special meters: the group sizes in eighths.
struct TrecNvx4FormInfo_SetUnderlineGroup {
    std::vector<int32_t> AUnderlineGroup = UnderlineGroup_FromIndex(0);

    // Grouping pattern 0 (eight single eighths).
    void SetToDefault() { *this = TrecNvx4FormInfo_SetUnderlineGroup(); }
};

// The drum-character dialog: characters inserted at the caret
// (bInsertChar) or written over the selected notes, and the selection's
// voice text from its full beat with what its preview needs.
struct TrecNvx4FormInfo_ChangeNoteToDrum {
    bool bInsertChar = false;
    QString Value;
    QString ABCText_Voice;
    int32_t NoteOffset_FullBeat = 0;
    TrecNvx4Meter InitMeter_FullBeat = TrecNvx4Meter::Create(4, 4);
    int32_t InitBeatPos_8thCount_FullBeat = 0;

    void SetToDefault() { *this = TrecNvx4FormInfo_ChangeNoteToDrum(); }
};

// One external gong-and-drum character or chord name.
struct TrecFormInfo_InputDrumChar {
    QString Value;

    void SetToDefault() { Value.clear(); }
};

// AText with every blank (any white space, the ideographic one too) removed.
QString DrumChars_RemoveBlanks(const QString& AText);
