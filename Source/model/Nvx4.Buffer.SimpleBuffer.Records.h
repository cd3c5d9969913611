#pragma once
// The records the laid-out score model declares beside itself: what it knows
// of each song, paragraph and page, of each volta of the voice, of the meter
// and key changes of a song and of the page title blocks that restart them,
// of the play marks at a symbol and of what a line shows; the position records of braces and of ties that cross a line end; the
// drawing options; and the editing session the models of one editing window
// share (selection, highlight, in-symbol editing, the internal clipboards),
// with the answer of a hit test. All are plain values with their small operations;
// none allocates but for its arrays, none fails.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Range.h"
#include "Nvx4.ABC.ComplexPlay.h"
#include "Nvx4.ABC.MeterAndKey.h"
#include "Nvx4.ABC.SymbolAttachBraceRecord.h"
#include "Nvx4.ABC.SymbolAttachBranchRecord.h"
#include "Nvx4.ABC.SymbolBarline.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.Buffer.ClipboardData.h"
#include "Nvx4.Symbol.Common.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <vector>

// ===========================================================================
// Songs, paragraphs, pages
// ===========================================================================

// One song (section) of the document: the ranges of its basic symbols,
// measures, lines, system measures and system lines, and the meter, key and
// tempo it starts with.
struct TrecNvx4SectionInfoItem {
    TQkRange BasicIndexRange;
    TQkRange MeasureIndexRange;
    TQkRange LineIndexRange;
    TQkRange SystemMeasureIndexRange;
    TQkRange SystemLineIndexRange;
    TrecNvx5MeterAndKeyAndTempo InitMeterAndKeyAndTempo_FromTitleBlock;

    // The five ranges invalid; meter and key invalid, tempo 0.
    void SetToDefault();
};
using TNvx4SectionInfoArray = std::vector<TrecNvx4SectionInfoItem>;

// One paragraph: the symbols after a return up to the next return, with
// the options of that closing return (the defaults without one).
struct TrecNvx4ParagraphInfoItem {
    TQkRange BasicIndexRange;
    TQkRange MeasureIndexRange;
    TQkRange LineIndexRange;
    TrecNvx4SymbolReturnPrivateOptions Options;
};
using TNvx4ParagraphInfoArray = std::vector<TrecNvx4ParagraphInfoItem>;

// One page: its lines, measures and basic symbols and the union of its lines' bounds.
struct TrecNvx4PageInfoItem {
    TQkRange LineIndexRange;
    TQkRange MeasureIndexRange;
    TQkRange BasicIndexRange;
    TrecNvx4CalcInfo_BoundsInfo Bounds;
};
using TNvx4PageInfoArray = std::vector<TrecNvx4PageInfoItem>;

// The counts of a whole document, for its statistics.
// AttachmentsSymbolCount_Lyric counts the extend symbols.
struct TNvx4DocInfo {
    int32_t PageCount = 0;
    int32_t LineCount = 0;
    int32_t MeasureCount = 0;
    int32_t System_PartCount = 0;
    int32_t System_LineCount = 0;
    int32_t System_MeasureCount = 0;
    int32_t SymbolCount_Basic = 0;
    int32_t SymbolCount_Attach = 0;
    int32_t SymbolCount_Page = 0;
    int32_t SymbolCount_Total = 0;
    int32_t BasicSymbolCount_Note = 0;
    int32_t BasicSymbolCount_Barline = 0;
    int32_t BasicSymbolCount_Text = 0;
    int32_t BasicSymbolCount_Meter = 0;
    int32_t BasicSymbolCount_AccompMarker = 0;
    int32_t BasicSymbolCount_Return = 0;
    int32_t AttachSymbolCount_Lyric = 0;
    int32_t AttachSymbolCount_Arc = 0;
    int32_t AttachSymbolCount_Articulation = 0;
    int32_t AttachSymbolCount_FangZi = 0;
    int32_t AttachSymbolCount_Attachments = 0;
    int32_t AttachmentsSymbolCount_Arc = 0;
    int32_t AttachmentsSymbolCount_FangZi = 0;
    int32_t AttachmentsSymbolCount_Text = 0;
    int32_t AttachmentsSymbolCount_Dynamic = 0;
    int32_t AttachmentsSymbolCount_Often = 0;
    int32_t AttachmentsSymbolCount_Lyric = 0;
    int32_t AttachmentsSymbolCount_Branch = 0;
    int32_t AttachmentsSymbolCount_Brace = 0;
    int32_t PageSymbolCount_Memo = 0;
    int32_t PageSymbolCount_TitleBlock = 0;
};

// ===========================================================================
// Voltas, meter changes, page title blocks
// ===========================================================================

// One volta written in the voice: the measures under it, its text, and the
// pieces it is drawn in when it crosses a line end.
struct TrecNvx4FangZiInfoItem {
    TQkRange MeasureIndexRange;
    QString Text_ABC;
    bool bWrap = false;
    TQkRange BasicIndexRange_Full;
    TQkRange BasicIndexRange_Left;
    TQkRange BasicIndexRange_Right;
    bool bFangZiStartIsAtLineStart = false;
    bool bFangZiEndIsAtLineEnd = false;
    bool bFangZiStartWithOtherFangZiEndAtThisLine = false;
    bool bFangZiEndWithOtherFangZiStartAtThisLine = false;
    // The highest arc top under each piece on its line; at most 0.
    float ArcsTopAtLine_Full = 0;
    float ArcsTopAtLine_Left = 0;
    float ArcsTopAtLine_Right = 0;
    int32_t AttachIndex_Full = -1;
    int32_t AttachIndex_Left = -1;
    int32_t AttachIndex_Right = -1;

    // The left piece's attach index when wrapped, else the full one's.
    int32_t GetAttachIndex() const { return bWrap ? AttachIndex_Left : AttachIndex_Full; }
    // The right piece's attach index when wrapped, else the full one's.
    int32_t GetAttachIndex2() const { return bWrap ? AttachIndex_Right : AttachIndex_Full; }
};
using TNvx4FangZiInfoArray = std::vector<TrecNvx4FangZiInfoItem>;

// What the arcs lying inside an arc reach on the lines of its two ends, in
// the one row of symbols the arcs are made in (y down): the highest top of
// their symbols on its start line and on its end line, and the highest
// attach Y of those on its end line. Each is there only with its flag.
struct TrecNvx4ArcsInside {
    bool bAny = false;
    bool bAtStartLine = false;
    float Top_StartLine = 0;
    bool bAtEndLine = false;
    float Top_EndLine = 0;
    float AttachY_EndLine = 0;
};

// A change of meter, key or tempo at a basic index of a song.
struct TrecMeterAndKeyAndTempoChangeEventItem {
    int32_t Pos = 0;
    TrecNvx5MeterAndKeyAndTempo Value;

    void Initialize(int32_t APos, const TrecNvx5MeterAndKeyAndTempo& AValue)
    {
        Pos = APos;
        Value = AValue;
    }
};
using TNvx4MeterAndKeyAndTempoChangeEventArray = std::vector<TrecMeterAndKeyAndTempoChangeEventItem>;

// A page title block that introduces a line: its page symbol, the return
// that opens the line and that line, and the meter, key and tempo it sets.
struct TrecNvx5PageTitleBlockInfoItem_WithAttachPos {
    int32_t PageBufferIndex = -1;
    int32_t AttachPos_BasicIndex = -1;
    int32_t AttachPos_LineIndex = -1;
    TrecNvx5MeterAndKeyAndTempo MeterAndKeyAndTempo;
};

// A play mark hung on a basic symbol, and the attach index of its text.
struct TrecComplexPlayInfoItem {
    TrecComplexPlay Value;
    int32_t AttachIndex = -1;
};

// What the editing window shows about one line.
struct TrecNvx4LineAuxInfo {
    bool bIsEmpty = false;
    bool bWithReturn = false;
    bool bDVError = false;
    bool bWithIndent = false;
    // Not empty, and ends with neither a barline nor a text.
    bool bNoBarline = false;
    bool bWithAWLockedSymbol = false;
    bool bAllSymbolsAWLocked = false;
    bool bIsMultiParts = false;
    bool bJustify = false;
    bool bLastBarlineNoJustify = false;
};


// ===========================================================================
// Braces and ties of systems
// ===========================================================================

// Where a brace goes (mm): its top and bottom, the straight extra line
// above the bracket, the basic symbol it hangs on and its offset in digit sizes.
struct TrecNvx4BracePosInfo {
    float Top = 0;
    float Bottom = 0;
    float ExtraLineLength = 0;
    int32_t FirstBasicIndex = -1;
    TGPPointF OffsetCoef;

    void SetToDefault() { *this = TrecNvx4BracePosInfo(); }
    float GetExtraLineBottom() const { return Top + ExtraLineLength; }
    float GetTotalLength() const { return Bottom - Top; }
};

// A brace as it stands: the symbol it hangs on, its offset in digit sizes,
// the top of its extra line (of the bracket when it has none), the
// bracket's bounds on the page and its record.
struct TrecNvx5BraceBasicInfo {
    int32_t AttachTo = -1;
    TGPPointF OffsetCoef;
    float Top = 0;
    TGPRectF BracketBounds;
    TrecNvx4SymbolAttachBrace SymbolRec;

    void SetToDefault() { *this = TrecNvx5BraceBasicInfo(); }
    // The gap between a line's barline end and the bracket's end for its style.
    float GetGapBetweenBarlineAndTop() const;
    // 0 when the style has no extra line.
    float GetExtraLineLength() const { return SymbolRec.GetExtraLineLength(); }
    bool HasExtraLine() const { return GetExtraLineLength() > 0; }
    float GetBracketTop() const { return BracketBounds.GetTop(); }
    float GetBottom() const { return BracketBounds.GetBottom(); }
    float GetBracketTopBarlineTop() const { return GetBracketTop() + GetGapBetweenBarlineAndTop(); }
    // Where the first part's barline top stands under it: the extra line's
    // top, else the gap below the bracket's top.
    float GetBarlineTop() const { return HasExtraLine() ? Top : Top + GetGapBetweenBarlineAndTop(); }
    float GetBarlineBottom() const { return GetBottom() - GetGapBetweenBarlineAndTop(); }
    bool IsDirectionLeft() const { return SymbolRec.Direction == abdLeft; }
    // The square bracket or the second or third curly brace, shown or hidden.
    bool IsSystemBrace() const;
};

// The lines a system brace covers, each list ascending: those under its
// extra line and those under its bracket.
struct TrecNvx5BraceLineInfo {
    std::vector<int32_t> LineArray_ExtraLine;
    std::vector<int32_t> LineArray_Bracket;

    void SetToDefault();
    // First to last element; invalid for an empty list.
    TQkRange GetLineRange_Bracket() const;
    TQkRange GetLineRange_Extraline() const;
    // The hull of both.
    TQkRange GetLineRange_Total() const;
    // First and last line of the total range; -1 when it is empty.
    int32_t GetLine_FirstPart() const;
    int32_t GetLine_LastPart() const;
    int32_t GetPartsCount_Bracket() const { return static_cast<int32_t>(LineArray_Bracket.size()); }
    int32_t GetPartsCount_Extraline() const { return static_cast<int32_t>(LineArray_ExtraLine.size()); }
    int32_t GetPartsCount_Total() const { return GetPartsCount_Bracket() + GetPartsCount_Extraline(); }
    bool IsSystemBrace() const { return GetPartsCount_Bracket() > 0; }
};

// One group of the grouped brackets of a system: the parts it spans
// (counted from 0 within the system) and whether it gets a curly brace
// rather than a square bracket.
struct TNvx5GroupedBraceItem {
    TQkRange PartRange;
    bool bIsHuaKao = false;
};
using TNvx5GroupedBraceItemArray = std::vector<TNvx5GroupedBraceItem>;

// A tie that crosses a line end: its notes before and after the break.
struct TrecNvx5TieArcInfoForMultiParts {
    TQkRange BasicIndexRange1;
    TQkRange BasicIndexRange2;

    void SetToInvalid();
    // The first half is invalid or empty.
    bool IsInvalid() const { return BasicIndexRange1.IsInvalidOrEmpty(); }
    // The first note; -1 when the first half is not a non-empty range.
    int32_t GetFirstNote() const;
    // The last note before the break; -1 likewise.
    int32_t GetLine1EndNote() const;
    // Cuts the tie so that no note after AMaxNoteForTieEnd belongs to it: a
    // cut before the first half drops the tie, a cut inside a half ends that
    // half there (and drops the second half when it is the first).
    void ModifyByMaxValue(int32_t AMaxNoteForTieEnd);
};

// A list of ranges.
struct TrecNvx5RangeArray {
    std::vector<TQkRange> RangeArray;

    void AddItem(const TQkRange& AItem) { RangeArray.push_back(AItem); }
    void Clear() { RangeArray.clear(); }
};

// The stretch of time (quarters) in which an attached branch replaces the
// played melody; (-1, -1) when there is none.
struct TrecMelodyDiffInfoItem {
    float AtTime_Start = -1;
    float AtTime_End = -1;

    void SetToInvalid() { *this = TrecMelodyDiffInfoItem(); }
    void Initialize(float AStart, float AEnd)
    {
        AtTime_Start = AStart;
        AtTime_End = AEnd;
    }
    void Initialize2(float AStart, float ADuration) { Initialize(AStart, AStart + ADuration); }
    float GetDuration() const { return AtTime_End - AtTime_Start; }
    // Inside 0..1000 and at least half a quarter long.
    bool IsValid() const
    {
        return AtTime_Start >= 0 && AtTime_Start <= 1000 && AtTime_End >= 0.5f && AtTime_End <= 1000 &&
               GetDuration() >= 0.5f && GetDuration() <= 1000;
    }
    // t lies inside the window (with a margin of 0.05 at both ends).
    bool IncludeAtTime(float t) const { return AtTime_Start - 0.05f < t && t < AtTime_End - 0.05f; }
    // The window is over at t.
    bool BeforeAtTime(float t) const { return AtTime_End - 0.05f < t; }
};

// One attached branch hung on a measure, as it plays.
struct TNvxAttachBranchPlayInfoItem {
    int32_t AttachIndex = -1;
    // The measure's only branch, lying above its basic symbol.
    bool bIsAuto = false;
    int32_t PartIndex = -1;
    TNvxAttachBranchPlayMode PlayMode = abpmAuto;
    TrecPassIndex recPassIndex;
    // Start offset in eighths.
    int32_t InitBeatPos_8thCount = 0;
    float TotalDuration = 0;

    // The channel it plays on for APassIndex (-1 none; Channel_AttachtTo is
    // the channel of its part) and whether it plays on that pass.
    void CheckPassIndexAndGetChannel(int32_t APassIndex, int32_t Channel_AttachtTo, bool& bPassIndexSuccess,
                                     int32_t& Channel) const;
    bool PlayModeIsMelodyDiff() const { return PlayMode == abpmPlayAsMelodyDiff; }
};

// What checking an attached branch against the main voice found: the note
// it should hang on, its start within that measure (in quarters and in
// eighths) and the meter it starts in, each with whether it differs from
// what the branch says now.
struct TrecNvx5AttachBranchCheckResult {
    bool AttachTo_bNeedCorrect = false;
    int32_t AttachTo_NewValue = -1;
    bool InitBeatPos_bNeedCorrect = false;
    float InitBeatPos_NewValue_Single = 0;
    int32_t InitBeatPos_NewValue_8th = 0;
    bool InitMeter_bNeedCorrect = false;
    TrecNvx4Meter InitMeter_NewValue;

    bool NeedsCorrection() const { return AttachTo_bNeedCorrect || InitBeatPos_bNeedCorrect || InitMeter_bNeedCorrect; }
};

// Where the playing-note indicator stands for one playing note: its page,
// the top and bottom of its system and of the part lines in play at the
// note's X (page and view), the view rectangles of the playing measure
// across both, and the view Y of the first part line's barline ends and
// digit middle. PageIndex -1 when nothing can be shown.
struct TrecNvx5PlayingNoteCalcInfo {
    int32_t SongIndex = -1;
    int32_t PageIndex = -1;
    bool bIsMultiPartsLine = false;
    TrecNvx4PagePos IndicatorPagePos_Top_System;
    TrecNvx4PagePos IndicatorPagePos_Bottom_System;
    TrecNvx4PagePos IndicatorPagePos_Top_Part;
    TrecNvx4PagePos IndicatorPagePos_Bottom_Part;
    TGPPointF IndicatorViewPos_Top_System;
    TGPPointF IndicatorViewPos_Bottom_System;
    TGPPointF IndicatorViewPos_Top_Part;
    TGPPointF IndicatorViewPos_Bottom_Part;
    TGPRectF PlayingMeasureViewRect_System;
    TGPRectF PlayingMeasureViewRect_Part;
    float PlayingLine_BarlineTop = 0;
    float PlayingLine_BarlineBottom = 0;
    float PlayingLine_DigitCenterY = 0;
};

// A song's play parameters at its start.
struct TrecNvx4Melody_PlayInfo_AboutSong_InitParams {
    TQkRange BasicIndexRange;
    TQkRange MeasureRange;
    TQkRange SystemMeasureRange;
    int32_t FirstNote = -1;
    int32_t MeasureOfFirstNote = -1;
    // The quarters a pickup first measure lacks; 0 otherwise.
    float AtTimeOfFirstNote = 0;
    TrecNvx5MeterAndKeyAndTempo MeterAndKeyAndTempoOfFirstNote;
    TrecNvx5RangeArray MeasureRangeArrayForFirstPart;
    TrecNvx5RangeArray BasicIndexRangeArrayForFirstPart;
    int32_t Note_JianManStart = -1;
    TrecNvx5RepeatRangeArray CustomPlayOptions;
    TrecComplexRhythm InitComplexRhythm;
    bool bIncludeComplexPlaySymbol = false;
};

// ===========================================================================
// Drawing
// ===========================================================================

struct TrecNvx4DrawOptions {
    bool bFillBkGnd = false;
    bool bPageNumber = false;
    bool bNotFillWhite = false;
    IGPBitmap ABkGndImage;

    // Page numbers as the header-and-footer option says; no background.
    void SetToDefault();
};

// ===========================================================================
// Caret moves and the drawn caret
// ===========================================================================

// The moves of the caret and of the highlight by the keyboard.
enum TNvx4MoveDirection : uint8_t {
    mdNone,
    mdLeft,
    mdRight,
    mdUp,
    mdDown,
    mdPrevMeasure,
    mdNextMeasure,
    mdPrevPage,
    mdNextPage,
    mdLineStart,
    mdLineEnd,
    mdDocStart,
    mdDocEnd
};

// ===========================================================================
// The editing session the models of one editing window share
// ===========================================================================

// In-place editing of an attached branch or of a note with right lines.
struct TrecNvx4WithinSymbolEditStatusInfo {
    bool bEnable = false;
    // Attach index of the branch being edited; -1 none.
    int32_t BufferIndex_Branch = -1;
    // -1 before the branch's first edit position, k after position k.
    int32_t WithinSymbolPos_Branch = 0;
    // Basic index of the note whose right lines are edited; -1 none.
    int32_t BufferIndex_NoteWithRighline = -1;
    int32_t WithinSymbolPos_Note = -1;

    void SetToDefault() { *this = TrecNvx4WithinSymbolEditStatusInfo(); }
    bool Enabled() const { return bEnable; }
    bool IsBranch() const { return BufferIndex_Branch >= 0; }
    bool IsNote() const { return BufferIndex_Branch < 0 && BufferIndex_NoteWithRighline >= 0; }
};

// What lies under a point of the score view.
struct TrecNvx4BufferPos {
    QPoint DevicePos;
    bool bAtTitleBlock = false;
    int32_t TitleItemIndex = -1;
    int32_t PageIndex = -1;
    int32_t LineIndex = -1;
    int32_t MeasureIndex = -1;
    int32_t BasicIndex = -1;
    int32_t AttachIndex = -1;
    int32_t PageSymbolIndex = -1;
    TGPPointF PosAtPage{-1.0f, -1.0f};
    TQkRange ABCTextRange_Basic;
    TQkRange ABCTextRange_Attach;
    TQkRange ABCTextRange_Page;

    void SetToDefault() { *this = TrecNvx4BufferPos(); }
};

// The editing state that the models of one editing window name: the
// selection, the highlight, the page of page mode, the internal clipboards
// and the in-symbol editing. Plain indexes, nothing points into a model.
struct TrecNvx4SimpleBufferInternalStatus {
    TrecNvx4Selection Selection;
    TrecNvx4Highlight Highlight;
    // Negative: page mode works on the caret's page.
    int32_t CurrPageIndexForPageMode = -1;
    TrecNvx4ClipBoardData_StandardMode ClipBoardData_StandardMode;
    TrecNvx4ClipBoardData_ExtendMode ClipBoardData_ExtendMode;
    TrecNvx4ClipBoardData_PageMode ClipBoardData_PageMode;
    TrecNvx4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol ClipBoardData_ExtendMode_AttachmentsOfSingleBasicSymbol;
    TrecNvx4WithinSymbolEditStatusInfo WithinSymbolEditStatusInfo;

    // The selection collapsed to its caret.
    void Clear_Selection() { Selection.Clear(); }
    void Clear_Highlight() { Highlight.Clear(); }
    void Clear_ClipBoardData_Basic() { ClipBoardData_StandardMode.Clear(); }
    void Clear_ClipBoardData_Attachments() { ClipBoardData_ExtendMode.Clear(); }
    void Clear_ClipBoardData_Page() { ClipBoardData_PageMode.Clear(); }
    void Clear_ClipBoardData_AttachmentsOfSingleBasicSymbol()
    {
        ClipBoardData_ExtendMode_AttachmentsOfSingleBasicSymbol.Clear();
    }
    // Everything above and the in-symbol editing state: for the first model
    // of an editing window.
    void ClearAll();
    bool IsEmpty_Selection() const { return Selection.IsEmpty(); }
    bool IsEmpty_Highlight() const { return Highlight.IsEmpty(); }
    bool IsEmpty_SelectionAndHighlight() const { return IsEmpty_Selection() && IsEmpty_Highlight(); }
};

// The last highlight that was not empty: an index and whether it is an
// attach index; basic symbol 0 before the first.
struct TrecNvx4LastNonEmptyHighlight {
    int32_t Index = 0;
    bool bAttach = false;
};

// The one-key prefix of standard mode: the next note key adds or removes a
// grace pitch (gsGrace) or a chord pitch (gsChord) at the caret's note.
enum TNvx4QuickStatus : uint8_t { qsNormal, gsGrace, gsChord };

// One editing window's state, owned by its editor and shared by every model
// it compiles (each model's InternalStatus is this record): the internal
// status, and what lives across the models of the window: the preferred
// caret X of a run of up and down moves (page mm, -1 unset), the last
// non-empty highlight, the number of notes typed in a row (read by the
// automatic barline, tuplet and duration-group planners) and the one-key
// prefix. A model built without an editor owns one of its own. The first
// model of a window clears the internal status (ClearAll); the rest is never
// cleared.
struct TrecNvx4EditSession : TrecNvx4SimpleBufferInternalStatus {
    float CaretPreferredPosX = -1.0f;
    TrecNvx4LastNonEmptyHighlight LastNonEmptyHighlight;
    int32_t TypedNoteCount = 0;
    TNvx4QuickStatus QuickStatus = qsNormal;
};
