#pragma once
// The base of every thing drawn in a score (note, barline, meter, text, arc,
// volta, lyric, attachment, memo, title block): a symbol owns the record of
// its kind, a list of drawing elements rebuilt from that record on demand,
// its place on the page, its colour, its note style, its hide level and the
// layout facts the model writes into it. Beside it the drawing elements (one
// filled or stroked path each, in millimetres), their plain form for handing
// element lists around, and the small records every kind and the model
// share: layout facts, attachment-buffer items, resize requests and spacing
// facts (the meter-key-tempo triple they carry is the notation's).
//
// Geometry is in millimetres relative to the symbol's reference point; y
// grows downwards.

#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Types.h"
#include "MyUtils.Range.h"
#include "Nvx4.ABC.ControlOptions.h"
#include "Nvx4.ABC.MeterAndKey.h"
#include "Nvx4.ABC.SymbolCommon.h"
#include "Nvx4.ABC.SymbolRecords.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.InlineArray.h"
#include "Nvx4.Basic.Pitches.h"
#include "Nvx4.Basic.PureNote.h"
#include "Nvx4.Basic.Types.h"

#include <QString>

#include <algorithm>
#include <bitset>
#include <cassert>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

class TNvx4Symbol;
struct TrecNvx4SymbolLyric;

// ===========================================================================
// Hide levels
// ===========================================================================

// The note elements a hide level draws in the hidden colour (bit i for
// element i of TNvx4NoteElement).
TNvx4NoteElementMask SymbolHideLevel_GetNoteElementMask(TNvx4SymbolHideLevel AHideLevel);
// Whether the level hides a note as a whole (shlAll, shlNote).
bool SymbolHideLevel_HidesNote(TNvx4SymbolHideLevel AHideLevel);
// Whether the level hides another basic symbol as a whole (shlAll,
// shlDurationExclude2, shlDigitOnly2, shlOther).
bool SymbolHideLevel_HidesOtherBasicSymbol(TNvx4SymbolHideLevel AHideLevel);

// ===========================================================================
// Drawing elements and their plain form
// ===========================================================================

// Dashed strokes made from a path item always take these lengths (mm).
constexpr float SymbolDash_LengthSolid = 1.2f;
constexpr float SymbolDash_LengthGap = 0.9f;

enum class TNvx4SymbolPathItemType : uint8_t { spitFill, spitStroke };

// One element in plain form.
struct TrecNvx4SymbolPathItem {
    TNvx4SymbolPathItemType AType = TNvx4SymbolPathItemType::spitFill;
    IGPGraphicsPath APath;
    float PenWidth = 0;
    bool bDashed = false;
    float DashPatternLength_Solid = 0;
    float DashPatternLength_Gap = 0;

    // Fill of the path; the other fields keep their values.
    void InitializeToFill(const IGPGraphicsPath& AAPath);
    void InitializeToStroke_Solid(const IGPGraphicsPath& AAPath, float APenWidth);
    void InitializeToStroke_Dashed(const IGPGraphicsPath& AAPath, float APenWidth, float ADashPatternLength_Solid,
                                   float ADashPatternLength_Gap);
    bool IsStroke() const { return AType == TNvx4SymbolPathItemType::spitStroke; }
    bool IsDashed() const { return IsStroke() && bDashed; }
};
using TNvx4SymbolPathes = std::vector<TrecNvx4SymbolPathItem>;

// AItems := one item of APath.
void SymbolPathes_InitFill(const IGPGraphicsPath& APath, TNvx4SymbolPathes& AItems);
void SymbolPathes_InitStroke_Solid(const IGPGraphicsPath& APath, TNvx4SymbolPathes& AItems, float APenWidth);
void SymbolPathes_InitStroke_Dashed(const IGPGraphicsPath& APath, TNvx4SymbolPathes& AItems, float APenWidth);
// Appends one item, only for a path with points.
void SymbolPathes_AddFill(TNvx4SymbolPathes& AItems, const IGPGraphicsPath& APath);
void SymbolPathes_AddStroke_Solid(TNvx4SymbolPathes& AItems, const IGPGraphicsPath& APath, float APenWidth);
// A solid stroke, or with bDashed a dashed one of the symbols' dash lengths.
void SymbolPathes_AddStroke(TNvx4SymbolPathes& AItems, const IGPGraphicsPath& APath, float APenWidth, bool bDashed);
// Transforms every item's path in place (paths are shared, as handles are).
void SymbolPathes_Transform(TNvx4SymbolPathes& AItems, const IGPMatrix& AMatrix);
// A new path holding every item's path in order.
void SymbolPathes_Join(const TNvx4SymbolPathes& AItems, IGPGraphicsPath& APath);

// One drawing element. It has no layout bounds of its own: the symbol asks
// its elements only for their black boxes.
class TNvx4SymbolElement {
public:
    virtual ~TNvx4SymbolElement() = default;
    // The path's bounds without a pen; the zero rectangle without a path.
    virtual void GetBlackBox(TGPRectF& ABlackBox) const = 0;
    virtual void Draw(const IGPGraphics& g, TGPColor AColor) const = 0;
    // Elements have no text form: empty, and nothing read.
    virtual QString ToString() const { return QString(); }
    virtual void FromString(const QString& /*str*/) {}
    virtual void AddToSymbolPathes(TNvx4SymbolPathes& ASymbolPathes) const = 0;
};
using PNvx4SymbolElement = std::unique_ptr<TNvx4SymbolElement>;

class TNvx4SymbolElementFillPath : public TNvx4SymbolElement {
public:
    // Keeps a clone of srcPath (null for null).
    explicit TNvx4SymbolElementFillPath(const IGPGraphicsPath& srcPath);
    // Keeps APath itself: for a path built for this element alone, which
    // nothing changes afterwards (saves a copy of every point).
    static std::unique_ptr<TNvx4SymbolElementFillPath> Create_Adopting(IGPGraphicsPath APath);
    const IGPGraphicsPath& GetPath() const { return FPath; }

    void GetBlackBox(TGPRectF& ABlackBox) const override;
    // Nothing without a path; else a winding fill.
    void Draw(const IGPGraphics& g, TGPColor AColor) const override;
    void AddToSymbolPathes(TNvx4SymbolPathes& ASymbolPathes) const override;

private:
    TNvx4SymbolElementFillPath() = default;

    IGPGraphicsPath FPath;
};

class TNvx4SymbolElementStrokePath : public TNvx4SymbolElement {
public:
    // Keeps a clone of srcPath and the pen (lengths in mm).
    TNvx4SymbolElementStrokePath(const IGPGraphicsPath& srcPath, float APenWidth, bool AbDashed,
                                 float ADashPatternLength_Solid, float ADashPatternLength_Gap);
    static std::unique_ptr<TNvx4SymbolElementStrokePath> Create_Solid(const IGPGraphicsPath& srcPath,
                                                                      float APenWidth);
    // Solid 1.2, gap 0.9.
    static std::unique_ptr<TNvx4SymbolElementStrokePath> Create_Dashed(const IGPGraphicsPath& srcPath,
                                                                       float APenWidth);
    const IGPGraphicsPath& GetPath() const { return FPath; }
    float GetPenWidth() const { return FPenWidth; }
    void SetPenWidth(float AValue) { FPenWidth = AValue; }
    bool GetbDashed() const { return FbDashed; }
    float GetDashPatternLength_Solid() const { return FDashPatternLength_Solid; }
    float GetDashPatternLength_Gap() const { return FDashPatternLength_Gap; }

    void GetBlackBox(TGPRectF& ABlackBox) const override;
    void Draw(const IGPGraphics& g, TGPColor AColor) const override;
    void AddToSymbolPathes(TNvx4SymbolPathes& ASymbolPathes) const override;

private:
    IGPGraphicsPath FPath;
    float FPenWidth = 0;
    bool FbDashed = false;
    float FDashPatternLength_Solid = 0;
    float FDashPatternLength_Gap = 0;
};

// ===========================================================================
// Shared records
// ===========================================================================

enum TNvx4ArcPassType : uint8_t { aptStart, aptEnd, aptPass };

// How arcs meet a symbol: a set of TNvx4ArcPassType.
struct TrecNvx4CalcInfo_Arc {
    uint8_t PassTypes = 0;

    void SetToDefault() { PassTypes = 0; }
    bool Contains(TNvx4ArcPassType AType) const { return (PassTypes & (1u << AType)) != 0; }
    void Include(TNvx4ArcPassType AType) { PassTypes = static_cast<uint8_t>(PassTypes | (1u << AType)); }
    bool IsEmpty() const { return PassTypes == 0; }
};

struct TrecNvx4CalcInfo_DV {
    float DV = 0; // quarters
    float DVSumWithinMeasure_After = 0;
    float DVSumWithinMeasure_Before = 0;
    bool bAtFullBeat_After = false;
    bool bAtFullBeat_Before = false;
    float DVPosWithinSong = 0;

    void SetToDefault() { *this = TrecNvx4CalcInfo_DV(); }
};

// Where an attach symbol hangs: the basic symbols (SourceIndex2 -1 when it
// hangs on one).
struct TrecNvx4CalcInfo_WhenAsAttachSymbol {
    int32_t SourceIndex = -1;
    int32_t SourceIndex2 = -1;
    TGPPointF AttachPosxxx;

    void SetToDefault() { *this = TrecNvx4CalcInfo_WhenAsAttachSymbol(); }
    // From SourceIndex to SourceIndex2 in either order; the one symbol
    // SourceIndex when there is no second.
    TQkRange GetBasicIndexRange() const;
};

// Ink and layout bounds.
struct TrecNvx4CalcInfo_BoundsInfo {
    TGPRectF Black;
    TGPRectF Layout;

    void SetToDefault() { *this = TrecNvx4CalcInfo_BoundsInfo(); }
    void MyOffset(const TGPPointF& AOffset);
    void MyOffsetY(float AOffsetY);
    // Each rectangle grown to take in APValue's (RectF_AddRect).
    void MyUnion(const TrecNvx4CalcInfo_BoundsInfo& APValue, bool bNoHorz, bool bNoVert);
};

// Attach indexes in adding order. A symbol carries a few of each kind at
// most (a lyric per verse, an arc end), so up to four live in the list
// itself: only a longer list takes a heap block. Every basic symbol of the
// model has five of these.
using TNvx4AttachIndexList = TNvx4InlineArray<int32_t, 4>;

// The union of the bounds of each kind of attach symbol at a symbol. The
// lyrics' come last, next to the lyrics' index list: adding a lyric to its
// note touches one or two cache lines of the note.
struct TrecNvx4CalcInfo_AttachBounds {
    TrecNvx4CalcInfo_BoundsInfo Articulations;
    TrecNvx4CalcInfo_BoundsInfo Arcs;
    TrecNvx4CalcInfo_BoundsInfo FangZis;
    TrecNvx4CalcInfo_BoundsInfo Attachments;
    TrecNvx4CalcInfo_BoundsInfo Lyrics;
};

// The attach indexes of each kind at a symbol, in adding order.
struct TrecNvx4CalcInfo_AttachIndexArrays {
    TNvx4AttachIndexList Lyrics;
    TNvx4AttachIndexList Articulations;
    TNvx4AttachIndexList Arcs;
    TNvx4AttachIndexList FangZis;
    TNvx4AttachIndexList Attachments;
};

// The attach symbols at a symbol: each kind's indexes in the attachment
// buffer and the union of their bounds.
struct TrecNvx4CalcInfo_AttachmentsInfo {
    // Every symbol's total bounds join all five each compile, and the
    // lists are read only where attach symbols are added or looked up: the
    // bounds lie together (2.5 cache lines, not 4.5 between the lists).
    TrecNvx4CalcInfo_AttachBounds Bounds;
    TrecNvx4CalcInfo_AttachIndexArrays AttachIndexArray;

    // Each kind: no indexes (a list's heap block is kept), empty bounds.
    void SetToDefault();
    // The five index arrays in the kinds' order.
    std::vector<int32_t> GetAllAttachIndexArray() const;
};

enum TNvx4SymbolABCTextInfoType : uint8_t {
    spwabtNone,
    spwabtSectionVoice,
    spwabtSectionLyrics,
    spwabtSectionAttachments,
    spwabtSectionPage,
    spwabtReserved
};

// Where a symbol's text lies in the document. BufferIndex is read by aType
// as the voice, verse, attachments or page buffer index.
struct TrecNvx4CalcInfo_SymboABCTextInfo {
    TNvx4SymbolABCTextInfoType aType = spwabtNone;
    int32_t BufferIndex = 0;
    int32_t SectionLyrics_VerseBufferPos = 0;

    int32_t SectionVoice_BufferIndex() const { return BufferIndex; }
    int32_t SectionLyrics_VerseBufferIndex() const { return BufferIndex; }
    int32_t SectionAttachments_BufferIndex() const { return BufferIndex; }
    int32_t SectionPage_BufferIndex() const { return BufferIndex; }

    void InitializeForVoice(int32_t VoiceBufferIndex);
    // The verse and the position in it.
    void InitializeForLyrics(int32_t PrefixIndex, int32_t IndexWithinPrefix);
    void InitializeForAttachments(int32_t AttachmentsBufferIndex);
    void InitializeForPage(int32_t PageBufferIndex);
    void SetToInvalid() { aType = spwabtNone; }
    bool IsAttachments() const { return aType == spwabtSectionAttachments; }
};

// The layout facts the model writes into every symbol. Where the symbol lies
// in the model and its text comes first, then what the layout passes over
// all symbols read, which a basic symbol's attach bounds continue.
struct TrecNvx4SymbolCalcInfo {
    TrecNvx4SymbolBufferIndex SymbolBufferIndex{sbtBasic, 0};
    TrecNvx4CalcInfo_WhenAsAttachSymbol InfoWhenAsAttachSymbol;
    TrecNvx4CalcInfo_SymboABCTextInfo SymbolABCTextInfo;
    TrecNvx4CalcInfo_DV DV;
    TrecNvx4CalcInfo_Arc Arc;
    bool bIsLyricVerseStart = false;
    float ExtraBoundsForLyric_Left = 0;
    float ExtraBoundsForLyric_Right = 0;
    TrecNvx4CalcInfo_BoundsInfo Bounds_Self;
    // Last: a basic symbol's attach bounds follow it.
    TrecNvx4CalcInfo_BoundsInfo Bounds_Total;

    // Everything but SymbolBufferIndex.
    void SetToDefault();
    // The tops of the symbol with its articulations, and with its arcs as
    // well; AAttachBounds nullptr for a symbol that carries none.
    float GetArticulationsTop(const TrecNvx4CalcInfo_AttachBounds* AAttachBounds) const;
    float GetArcsTop(const TrecNvx4CalcInfo_AttachBounds* AAttachBounds) const;
    // Bounds_Self grown by every kind of attach symbol in AAttachBounds
    // (nullptr: none; the lyrics only vertically unless they occupy room),
    // a return first given its fixed layout height, then widened for lyrics
    // that stick out.
    void Update_Bounds_Total(const TrecNvx4CalcInfo_AttachBounds* AAttachBounds, bool bLyricOcupy, bool bIsReturn);
};

// What only a basic symbol (a symbol of a voice) carries: the attach symbols
// hung on it, its MIDI notes and the key they were made in, its meter and
// key, and the attachment marks its text gave. Attach and page symbols,
// more than half of a long score's symbols, go without: each of them is
// nearly seven cache lines smaller, lines a compile would otherwise write
// and free. What may own heap blocks (the attach lists, the MIDI notes, the
// marks) lies together for the destructor.
struct TrecNvx4BasicSymbolInfo {
    TrecNvx4CalcInfo_AttachmentsInfo AttachmentsInfo;
    TNvx4MidiNoteArray MidiNotes;
    int32_t Key = 0;
    TrecNvx5MeterAndKeyAndTempo MeterAndKeyAndTempo;
    TrecNvx4ABCAttachmentsInfoWithinSectionVoice ABCAttachmentsInfo;
};

// One attach symbol of the model's attachment buffer, which owns it.
// Building the articulation and lyric symbols belongs to those kinds' units
// (InitializeForArticulation and InitializeForLyric are defined with those symbols).
struct TrecNvx4AttachBufferItem {
    std::unique_ptr<TNvx4Symbol> Symbol;
    int32_t SourceIndex = -1;
    int32_t SourceIndex2 = -1;
    TGPPointF AttachOffset;

    TrecNvx4AttachBufferItem();
    TrecNvx4AttachBufferItem(TrecNvx4AttachBufferItem&&) noexcept;
    TrecNvx4AttachBufferItem& operator=(TrecNvx4AttachBufferItem&&) noexcept;
    ~TrecNvx4AttachBufferItem();

    // Hangs on StartIndex alone, no offset; the symbol is released.
    void Initialize(int32_t StartIndex);
    void Initialize2_Full(int32_t StartIndex, int32_t EndIndex);
    void Initialize2_Left(int32_t StartIndex, int32_t EndIndex) { Initialize2_Full(StartIndex, EndIndex); }
    // The indexes swapped.
    void Initialize2_Right(int32_t StartIndex, int32_t EndIndex);
    // Hangs on ASourceIndex: a new articulation symbol of the mark at the
    // document's scale for it, default colour and style, updated.
    void InitializeForArticulation(int32_t ASourceIndex, TNvx4Articulation AArticulation);
    // Hangs on ASourceIndex, AttachPosY below it: a new lyric symbol of a
    // copy of the record, default colour and style, then the record's
    // colour, updated. Without a record the item stays without a symbol.
    void InitializeForLyric(int32_t ASourceIndex, float AttachPosY, const TrecNvx4SymbolLyric* APLyricSymbolRec);
    // The same, the symbol taking the record over instead of a copy.
    void InitializeForLyric(int32_t ASourceIndex, float AttachPosY, TrecNvx4SymbolLyric&& ALyricSymbolRec);
    // sbstNone without a symbol.
    TNvx4SymbolType GetSymbolType() const;
};

enum TNvx4SymbolResizeType : uint8_t { srtToLeft, srtToRight, srtToTop, srtToBottom };

struct TrecNvx4SymbolResizeInfo {
    TNvx4SymbolResizeType ResizeType = srtToRight;
    float LengthDelta = 0; // mm

    void Initialize(TNvx4SymbolResizeType AResizeType, float ALengthDelta)
    {
        ResizeType = AResizeType;
        LengthDelta = ALengthDelta;
    }
    void SetToDefault() { Initialize(srtToRight, 0); }
    bool IsToLeft() const { return ResizeType == srtToLeft; }
    bool IsToRight() const { return ResizeType == srtToRight; }
    bool IsToTop() const { return ResizeType == srtToTop; }
    bool IsValid() const { return LengthDelta != 0; }
};

// What the automatic spacing reads of one symbol, as the symbol spaced or
// as the one after it, so that a walk over a voice reads each symbol once.
struct TrecNvx4HorzSpacingSymbolFacts {
    TNvx4SymbolType Type = sbstNone;
    TNvx4Duration Duration = sdNone;
    float DV = 0;
    float LeftWidth = 0;
    float RightWidth = 0;
    TrecNvx4NoteStyleIndex NoteStyleIndex;
    float DigitWidth = 0;
    bool bAtFullBeat_After = false;
    bool bWithLeftExtra = false;
    bool bWithRightlineAndRightlineSpacingIsNotLocked = false;

    // The symbol's facts, its widths from its total bounds as they stand.
    void ReadFromSymbol(const TNvx4Symbol& ASymbol);
};

// What the advance width of a symbol depends on: itself and the next one.
struct TrecNvx4HorzSpacingInfoForGetAW {
    TNvx4SymbolType ThisSymbol_Type = sbstNone;
    TNvx4SymbolType NextSymbol_Type = sbstNone;
    TNvx4Duration ThisSymbol_Duration = sdNone;
    TNvx4Duration NextSymbol_Duration = sdNone;
    float ThisSymbol_DV = 0;
    float NextSymbol_DV = 0;
    float ThisSymbol_RightWidth = 0;
    float NextSymbol_LeftWidth = 0;
    TrecNvx4NoteStyleIndex ThisSymbol_NoteStyleIndex;
    TrecNvx4NoteStyleIndex NextSymbol_NoteStyleIndex;
    float ThisSymbol_DigitWidth = 0;
    bool ThisSymbol_bAtFullBeat_After = false;
    bool NextSymbol_bWithLeftExtra = false;
    bool ThisSymbol_WithRightlineAndRightlineSpacingIsNotLocked = false;

    // Nothing when Symbol_This is null; Symbol_Next may be null (the last symbol).
    void InitializeFromSymbol(const TNvx4Symbol* Symbol_This, const TNvx4Symbol* Symbol_Next);
    // The same from facts read before; ANext may be null (the last symbol).
    void InitializeFromFacts(const TrecNvx4HorzSpacingSymbolFacts& AThis, const TrecNvx4HorzSpacingSymbolFacts* ANext);
    // The coefficient at which the two symbols would touch; 0 without a digit width.
    float GetAWCoefForNoGap() const;
    bool IsInvalid() const { return ThisSymbol_Type == sbstNone; }
    bool ThisSymbolIsNote() const { return ThisSymbol_Type == sbstNote; }
    bool ThisSymbolIsReturn() const { return ThisSymbol_Type == sbstReturn; }
    bool NextSymbolIsNote() const { return NextSymbol_Type == sbstNote; }
    bool NextSymbolIsBarline() const { return NextSymbol_Type == sbstBarline; }
    bool ThisSymbolIsLastSymbol() const { return NextSymbol_Type == sbstNone || NextSymbol_Type == sbstReturn; }
    bool bAtFullBeat() const { return ThisSymbol_bAtFullBeat_After; }
    bool IsWithRightLine() const { return Duration_WithRightLine(ThisSymbol_Duration); }
    bool NextIsWithUnderline() const { return Duration_WithUnderline(NextSymbol_Duration); }
};

// The advance-width coefficient, in digit widths, of a note of ADV quarters
// by the document's horizontal spacing. This is the model's
// _GetAWCoefFromDV; it lives here so that symbols need not call the model.
float SimpleBuffer_GetAWCoefFromDV(float ADV);

// ===========================================================================
// Measure, line and system records of the layout
// ===========================================================================

// How far the note values of a measure miss its meter.
enum TNvx4DVErrorType : uint8_t { detFine, detMaybe, detError, detBigError };

struct TrecNvx4MeasureInfoItem_Song {
    int32_t SongIndex = 0;
    int32_t SystemMeasureIndexWithinSong = 0;
    int32_t PartIndex = 0;

    void SetToDefault() { *this = TrecNvx4MeasureInfoItem_Song(); }
};

// The repeat marks of a measure, one bit per often-used attachment kind.
struct TrecNvx4MeasureInfoItem_Repeat {
    std::bitset<AttachmentsOftenCount> Types;
};

// One measure as the layout found it.
struct TrecNvx4MeasureInfoItem {
    TQkRange BasicIndexRange;
    // The meter written for the measure.
    TrecNvx4Meter Meterrr{0, 0};
    TrecNvx4Meter Meter_System{0, 0};
    // The meter the measure is checked against.
    TrecNvx4Meter Meter_Final{0, 0};
    // The meters of the same measure in the other parts of its system.
    TNvx4MeterArray Meters_System;
    // Sum of the measure's note values in quarters.
    float DVSum = 0;
    // The beat (the meter's GetDurationForDVGroup) its symbols' full-beat
    // flags were last found by; 0 when they were found by more than one.
    float FullBeatStep = 0;
    TNvx4DVErrorType ErrorType = detFine;
    TrecNvx4MeasureInfoItem_Song SongInfo;
    TrecNvx4MeasureInfoItem_Repeat RepeatInfo;

    // Everything but RepeatInfo to its start value: no range, meters 0/0,
    // no system meters, DVSum 0, detFine, song info 0.
    void SetToDefault();
    // The sum fits Meter_Final: false for an invalid meter, true for a free
    // meter or an empty measure, else DVSum equals the full length within 0.01.
    bool bDVSumIsFull() const;
    // Not bDVSumIsFull; the argument does not change the result.
    bool bWithDVError(bool bFirstOrLastMeasure) const;
    // detFine for a free meter, an empty or a full measure; detMaybe when the
    // sum fits a meter of another part of the system; detError for a whole
    // number of quarters; else detBigError. The argument does not change it.
    TNvx4DVErrorType GetErrorType(bool bFirstOrLastMeasure) const;
    // The meter that fits the measure's real length (n/8 under an eighth
    // meter, else n/4); the invalid meter 0/0 when none fits or it has the
    // length of Meter_Final already, and for a free meter.
    TrecNvx4Meter GetNewMeterFromRealDV() const;
};
using TNvx4MeasureInfoArray = std::vector<TrecNvx4MeasureInfoItem>;

// One line of a voice as the layout found it.
struct TrecNvx4LineInfoItem {
    TQkRange BasicIndexRange;
    TQkRange MeasureIndexRange;
    // The line ends with a return symbol.
    bool bWithReturn = false;
    float BaselineY = 0; // mm
    float VertOffset_BasicSymbol_Top = 0;
    float VertOffset_BasicSymbol_Bottom = 0;
    float VertOffset_FirstLyricLine = 0;
    TrecNvx4CalcInfo_BoundsInfo Bounds;
    // Verse buffer indexes of a relocated compound verse; -1 for none.
    int32_t LyricVerseBufferIndex_RelocatedCompoundVerse_CompoundToSplit = -1;
    int32_t LyricVerseBufferIndex_RelocatedCompoundVerse_SplitToCompound = -1;
    float ZoomFactor = 1.0f;

    void SetToDefault() { *this = TrecNvx4LineInfoItem(); }
    // No measures.
    bool IsEmpty() const { return MeasureIndexRange.IsInvalidOrEmpty(); }
    // BasicIndexRange without the closing return; invalid for an empty line.
    TQkRange GetBasicIndexRangeExcludeReturn() const;
    // Barline ends by the document's barline coefficients and normal digit.
    float GetBarlineTop() const;
    float GetBarlineBottom() const;
    // Half a normal digit above the baseline.
    float GetDigitMiddle() const;
    float GetBoundsTop() const { return Bounds.Layout.Y; }
    float GetBoundsBottom() const { return Bounds.Layout.GetBottom(); }
    // The offset of lyric line VerseNumber below the baseline.
    float GetLyricOffsetY(int32_t VerseNumber) const;
};
using TNvx4LineInfoArray = std::vector<TrecNvx4LineInfoItem>;

// One system: the lines of the parts laid out together.
struct TrecNvx4SystemLineInfoItem {
    int32_t AttachIndex_Brace = -1;
    TQkRange LineIndexRange;
    int32_t MaxMeasureCount_Line = 0;
    int32_t MinMeasureCount_Line = 0;
    TQkRange MeasureIndexRange_Normal;
    TQkRange MeasureIndexRange_System;
    // The line index of each part of the system, in part order.
    std::vector<int32_t> NonEmptyLineArray;
    // The meter of each system measure.
    TNvx4MeterArray MeasureMeterArray;

    int32_t GetPartsCount() const { return static_cast<int32_t>(NonEmptyLineArray.size()); }
    bool IsMultiParts() const { return GetPartsCount() > 1; }
    bool IsSinglePart() const { return GetPartsCount() < 2; }
    // The line of part APartIndex; -1 outside the parts.
    int32_t GetLineIndex(int32_t APartIndex) const;
    // The part of line ALineIndex; -1 when the line is none of the parts.
    int32_t GetPartIndex(int32_t ALineIndex) const { return IntegerArray_IndexOf(NonEmptyLineArray, ALineIndex); }
    // From the line of the first part to the line of the last part; invalid
    // for an invalid or empty range and for parts the system does not have.
    TQkRange GetLineRangeFromPartRange(const TQkRange& APartRange) const;
    // The meter of the last system measure; 0/0 without measures.
    TrecNvx4Meter GetMeterForLastMeasure() const;
};
using TNvx4SystemLineInfoArray = std::vector<TrecNvx4SystemLineInfoItem>;

// Which measures get a bar number.
struct TrecNvx4BarNumberMode {
    bool bEveryLine = false;
    int32_t EveryCount = 5;
    int32_t Start = 1;

    void SetToDefault() { *this = TrecNvx4BarNumberMode(); }
};

// How a bar number is drawn.
struct TrecNvx4BarNumberStyle {
    float PosYCoef = -2.0f;
    float ScaleXY = 1.0f;
    bool bOcupy = false;
    int32_t FrameType = 1;
    int32_t DigitCount = 2;

    void SetToDefault() { *this = TrecNvx4BarNumberStyle(); }
};

// ===========================================================================
// The symbol base class
// ===========================================================================

// The alpha of hidden symbols when they are shown, and of a return's blue.
constexpr uint8_t SymbolHiddenAlpha_Shown = 32;
constexpr uint8_t SymbolReturnAlpha = 96;
constexpr TGPColor SymbolReturnColor = MakeGPColor(SymbolReturnAlpha, 0, 0, 255);
// The outline of a full-overlay attached text, mm.
constexpr float SymbolOverlayOutlinePenWidth = 0.2f;

// The pool a symbol made now is carved from: the pool of a record scope
// (TNvx4ParseRecordPool::TScope, which a branch sets while it compiles its
// voice), else that of the innermost symbol scope (a model while it builds),
// else none: the heap.
TNvx4ParseRecordPool* Symbol_CurrentPool();

// Makes APool the pool of the symbols made on this thread while it lives,
// where no record scope names one.
class TNvx4SymbolPoolScope {
public:
    explicit TNvx4SymbolPoolScope(TNvx4ParseRecordPool& APool);
    ~TNvx4SymbolPoolScope();
    TNvx4SymbolPoolScope(const TNvx4SymbolPoolScope&) = delete;
    TNvx4SymbolPoolScope& operator=(const TNvx4SymbolPoolScope&) = delete;

private:
    TNvx4ParseRecordPool* FPrevious;
};

// The base of every kind. A kind derives from TNvx4SymbolOf (below), which
// gives it its record SymbolRec, its type and the record's copy, and
// overrides the working operations CalcBounds and CreateElements and, where
// its record holds them, the record facts below. Its constructor calls
// Create with the record to copy once its own members exist (virtual calls
// reach the kind only from its own constructor on, hence the two steps):
//
//     explicit TNvx4SymbolBarline(const TrecNvx4SymbolBarline* APRec) { Create(APRec); }
//
// The members lie in the order the compile's walks over all symbols want:
// what the layout passes read next to the vtable pointer (one cache line),
// then the element list and CalcInfo, whose layout facts end the base, so
// that a basic symbol's attach bounds (TNvx4BasicSymbol) continue them. A
// walk then touches a few cache lines of each symbol.
class TNvx4Symbol {
private:
    TGPPointF FPos;
    float FAWCoef = 0;
    TNvx4NoteMainStyle FMainStyle = 0;
    TNvx4NoteSubStyle FSubStyle = nssNormal;
    TrecNvx4NoteStyleIndex FNoteStyleIndex;
    mutable TGPRectF FBounds;
    bool FNeedUpdate = true;
    bool FbCreated = false;
    bool FHighlighted = false;
    // Set by an update: the elements are built when first needed, so that a
    // layout needs no paths.
    mutable bool FElementsPending = false;
    TGPColor FColor = 0;

protected:
    bool FHideForNonBasicSymbol = false;
    // A TNvx4BasicSymbol: BasicInfo follows the base.
    bool FbBasic = false;

public:
    virtual ~TNvx4Symbol();
    TNvx4Symbol(const TNvx4Symbol&) = delete;
    TNvx4Symbol& operator=(const TNvx4Symbol&) = delete;

    // A symbol is carved from the pool current when it is made
    // (Symbol_CurrentPool), else taken from the heap, and goes back where it
    // came from when freed: a model keeps its symbols in a pool of its own,
    // and a branch its voice's apart from the ones the model walks.
    static void* operator new(std::size_t ASize);
    // For a symbol whose construction failed (its pool is still current).
    static void operator delete(void* APtr, std::size_t ASize);
    // Destroys the symbol and gives its block back where it came from.
    static void operator delete(TNvx4Symbol* ASymbol, std::destroying_delete_t, std::size_t ASize);

    // ---- the kind's record and type ----
    virtual void* GetSymbolRecPtr() = 0;
    const void* GetSymbolRecPtr() const { return const_cast<TNvx4Symbol*>(this)->GetSymbolRecPtr(); }
    virtual TNvx4SymbolType GetSymbolType() const = 0;

    // ---- kinds ----
    bool IsBasicSymbol() const;
    bool IsAttach() const;
    bool IsAttachments() const;
    bool IsPage() const;
    bool IsNote() const { return GetSymbolType() == sbstNote; }
    bool IsBarline() const { return GetSymbolType() == sbstBarline; }
    bool IsArc() const { return GetSymbolType() == sbstArc; }
    bool IsLyric() const { return GetSymbolType() == sbstLyric; }
    bool IsAccompMarker() const { return GetSymbolType() == sbstAccompMarker; }
    bool IsMeter() const { return GetSymbolType() == sbstMeter; }
    bool IsArticulation() const { return GetSymbolType() == sbstArticulation; }
    bool IsFangZi() const { return GetSymbolType() == sbstFangZi; }
    bool IsText() const { return GetSymbolType() == sbstText; }
    bool IsReturn() const { return GetSymbolType() == sbstReturn; }
    bool IsAttachText() const { return GetSymbolType() == sbstAttachText; }
    bool IsAttachFangZi() const { return GetSymbolType() == sbstAttachFangZi; }
    bool IsAttachArc() const { return GetSymbolType() == sbstAttachArc; }
    bool IsAttachDynamic() const { return GetSymbolType() == sbstAttachDynamic; }
    bool IsAttachOften() const { return GetSymbolType() == sbstAttachOften; }
    bool IsAttachExtend() const { return GetSymbolType() == sbstAttachExtend; }
    bool IsAttachBranch() const { return GetSymbolType() == sbstAttachBranch; }
    bool IsAttachBrace() const { return GetSymbolType() == sbstAttachBrace; }
    bool IsMemo() const { return GetSymbolType() == sbstMemo; }
    bool IsTitleBlock() const { return GetSymbolType() == sbstTitleBlock; }
    bool IsNoteOrBarline() const { return IsNote() || IsBarline(); }
    // Attached texts only, by their own tests.
    bool IsOverlaySymbol() const;
    bool IsFullOverlaySymbol() const;
    bool IsComplexPlaySymbol() const;

    // ---- elements ----
    // When bForce or marked: recomputes the bounds (without paths) and
    // drops the elements, which are built again from the record when the
    // symbol is first drawn or its elements or black box are first asked for.
    void Update(bool bForce);
    // Update(true) for a kind that has just laid itself out: ABounds are
    // what its CalcBounds would answer, taken as they are.
    void UpdateToBounds(const TGPRectF& ABounds);
    // Adds the element (owned from now on) after those due from the record,
    // and marks the symbol.
    void AddElement(PNvx4SymbolElement AElement);
    // A fill element on a clone of APath.
    void AddElement_FillPath(const IGPGraphicsPath& APath);
    // Fill items as fill elements, stroke items as solid or dashed strokes
    // (a dashed one always with the lengths 1.2 and 0.9).
    void AddElementsFromSymbolPathes(const TNvx4SymbolPathes& ASymbolPathes);
    TNvx4SymbolPathes GetSymbolPathes() const;
    // Throws std::out_of_range outside the list.
    TNvx4SymbolElement& ReadElement(int32_t Index) const;
    int32_t ElementsCount() const
    {
        EnsureElements();
        return static_cast<int32_t>(FElementList.size());
    }
    // The elements are built (an updated symbol builds them when first needed).
    bool GetElementsBuilt() const { return !FElementsPending; }
    // Where the element list lies, for asking for it early.
    const void* GetElementListAddress() const { return &FElementList; }

    // ---- drawing ----
    // Draws the elements scaled about the reference point and placed at Pos,
    // in the colours of the highlight, hide level and display aids. Nothing
    // without a graphics.
    void Draw(const IGPGraphics& g, float ScaleX, float ScaleY) const;

    // ---- place, colour, style ----
    const TGPPointF& GetPos() const { return FPos; }
    void SetPos(const TGPPointF& AValue) { FPos = AValue; }
    TGPColor GetColor() const { return FColor; }
    void SetColor(TGPColor AValue) { FColor = AValue; }
    bool GetHighlighted() const { return FHighlighted; }
    // Marks the symbol for update when the value changes and unmarks it when not.
    void SetHighlighted(bool AValue);
    bool GetNeedUpdate() const { return FNeedUpdate; }
    void SetNeedUpdate(bool AValue) { FNeedUpdate = AValue; }
    TNvx4NoteMainStyle GetMainStyle() const { return FMainStyle; }
    void SetMainStyle(TNvx4NoteMainStyle AValue);
    TNvx4NoteSubStyle GetSubStyle() const { return FSubStyle; }
    void SetSubStyle(TNvx4NoteSubStyle AValue);
    const TrecNvx4NoteStyleIndex& GetNoteStyleIndex() const { return FNoteStyleIndex; }
    void SetNoteStyleIndex(const TrecNvx4NoteStyleIndex& AValue);
    // The digit size of the style (MainStyle, SubStyle) and that style.
    TGPSizeF GetDigitSize() const;
    const TrecNvx4PureNoteStyle* GetPureNoteStylePtr() const;
    void UpdateColorToDefault();
    void UpdateStyleToDefault();
    void UpdateColorAndStyleToDefault();
    bool IsAutoColor() const;

    // ---- advance width ----
    float GetAWCoef() const { return FAWCoef; }
    // A note whose right-line spacing is not locked respaces its right lines
    // (or its first right dot) for the new coefficient.
    void SetAWCoef(float Value);
    // Millimetres: digit width x AWCoef. Setting it needs a digit width.
    float GetAW() const;
    void SetAW(float AValue);
    void ZoomAWCoef(float ZoomFactor);
    bool GetAWCoefIsLocked() const;
    void SetAWCoefIsLocked(bool Value);

    // ---- hiding ----
    TNvx4SymbolHideLevel GetHideLevel() const;
    void SetHideLevel(TNvx4SymbolHideLevel AValue);
    bool GetHided() const;

    // ---- bounds (cached; an empty rectangle is computed anew) ----
    // Filling a cache is not a change of the symbol, so these are const; a
    // kind's CalcBounds may keep what it computed in its layout facts.
    TGPRectF GetBounds() const;
    TGPRectF GetBlackBox() const;
    TGPRectF GetBoundsWithPos() const;
    TGPRectF GetBlackBoxWithPos() const;
    float GetLeftWidth() const { return -CalcInfo.Bounds_Total.Layout.X; }
    float GetRightWidth() const { return CalcInfo.Bounds_Total.Layout.GetRight(); }
    float GetRightPos_Self() const { return GetBoundsWithPos().GetRight(); }
    float GetRightPos_Total() const { return FPos.X + GetRightWidth(); }
    float GetNextSymbolRefPosX() const { return FPos.X + GetAW(); }

    // ---- record facts ----
    // The record's control options for the six basic kinds, else nullptr.
    TrecNvx4SymbolControlOptions* GetControlOptionsPtr() const;
    // The note's duration (sdNone read as a quarter); sdNone for other kinds.
    TNvx4Duration GetDuration() const;
    float GetDV() const { return CalcInfo.DV.DV; }
    // Empty and false for a symbol that carries no attach symbols.
    TGPRectF GetLyricBounds() const;
    bool WithLyric() const;
    bool WithUnderline() const;
    bool WithRightline() const;
    bool WithRightDot() const;
    // A note with an accidental or grace notes.
    bool WithLeftExtra() const;

    bool bWithinSymbolEditStatus = false;
    bool bWithinAttachBranch = false;
    bool bWithinAttachBranchAndForceSubStyle = false;

private:
    // The pool that was current when the symbol was made (its block came
    // from there when the pool keeps its size); nullptr for none.
    TNvx4ParseRecordPool* FBlockPool = Symbol_CurrentPool();
    // Built when first needed after an update (FElementsPending).
    mutable std::vector<PNvx4SymbolElement> FElementList;
    mutable TGPRectF FBlackBox;

public:
    TrecNvx4SymbolCalcInfo CalcInfo;

    // ---- what a basic symbol carries ----
    // The basic kinds' facts; a symbol of another kind has none (asking
    // for them is a fault).
    TrecNvx4BasicSymbolInfo& BasicInfo();
    const TrecNvx4BasicSymbolInfo& BasicInfo() const;
    // The same, nullptr for a symbol of another kind.
    const TrecNvx4BasicSymbolInfo* GetBasicInfoPtr() const { return FbBasic ? &BasicInfo() : nullptr; }
    // The bounds of the attach symbols hung on it; nullptr for other kinds.
    const TrecNvx4CalcInfo_AttachBounds* GetAttachBoundsPtr() const;
    // CalcInfo's, with the symbol's attach symbols and kind.
    float GetArticulationsTop() const { return CalcInfo.GetArticulationsTop(GetAttachBoundsPtr()); }
    float GetArcsTop() const { return CalcInfo.GetArcsTop(GetAttachBoundsPtr()); }
    void Update_Bounds_Total(bool bLyricOcupy)
    {
        CalcInfo.Update_Bounds_Total(GetAttachBoundsPtr(), bLyricOcupy, IsReturn());
    }

protected:
    // Step one of the creation: the element list and default layout facts.
    TNvx4Symbol();
    // Drops the elements and bounds of an update; false for a hidden
    // symbol other than a note inside a branch, which stays marked
    // without elements.
    bool DropElementsForUpdate();
    // The rest of the creation, called once by the kind's constructor: the
    // colour, the record copied in, the advance width and, for a
    // note, its locked right-line spacing.
    void Create(const void* APSymbolRec);

    // Builds the elements an update left due, once.
    void EnsureElements() const;
    // Room for ACount elements, for a kind that knows how many it builds.
    void ReserveElements(int32_t ACount) { FElementList.reserve(static_cast<size_t>(ACount)); }

    // ---- the kind's working operations ----
    // The layout bounds from the record, without building paths.
    virtual void CalcBounds(TGPRectF& ABounds) = 0;
    // Builds the elements with AddElement, AddElement_FillPath or
    // AddElementsFromSymbolPathes.
    virtual void CreateElements() = 0;
    // Copies a whole record of the kind into SymbolRec.
    virtual void CopySymbolRecFrom(const void* APSymbolRec) = 0;
    // The style changed: the kind stores it into its record.
    virtual void NoteStyleIndexChanged(const TrecNvx4NoteStyleIndex& AValue) = 0;
    virtual void MainStyleChanged(TNvx4NoteMainStyle AValue) = 0;
    virtual void SubStyleChanged(TNvx4NoteSubStyle AValue) = 0;

    // ---- record facts the base reads; the answers for a record without them ----
    // The record's ControlOptions (the six basic kinds).
    virtual TrecNvx4SymbolControlOptions* RecordControlOptions() { return nullptr; }
    const TrecNvx4SymbolControlOptions* RecordControlOptions() const
    {
        return const_cast<TNvx4Symbol*>(this)->RecordControlOptions();
    }
    // The note's main note: its duration and right-line spacing.
    virtual TrecNvx4PureNote* RecordMainNote() { return nullptr; }
    const TrecNvx4PureNote* RecordMainNote() const { return const_cast<TNvx4Symbol*>(this)->RecordMainNote(); }
    // The colour a memo, title block or attachment takes from its record at
    // creation; false keeps the page foreground colour.
    virtual bool RecordColor(TGPColor& /*AColor*/) const { return false; }
    // The record's bAutoColor.
    virtual bool RecordIsAutoColor() const { return true; }
    // The record's own hidden state (an arc with a hidden arrow style, a
    // hidden attached branch); false leaves it to the hide level's rule.
    virtual bool RecordHasOwnHided(bool& /*bHided*/) const { return false; }
    // The attached text's overlay tests.
    virtual bool RecordIsOverlay() const { return false; }
    virtual bool RecordIsFullOverlay() const { return false; }
    virtual bool RecordIsComplexPlay() const { return false; }
    // A note with an accidental or grace notes (room wanted on its left).
    virtual bool RecordWithLeftExtra() const { return false; }

private:
    // The colours of one drawing.
    struct TDrawColors {
        TGPColor Background = 0;
        TGPColor Normal = 0;
        TGPColor Hidden = 0;
    };
    TDrawColors NoteDrawColors() const;
    TDrawColors OtherDrawColors() const;
    void DrawNoteElements(const IGPGraphics& g, const TDrawColors& AColors) const;
    void DrawOtherElements(const IGPGraphics& g, const TDrawColors& AColors) const;
    // The note's right-line spacing locked in its control options, copied
    // into its main note.
    void CopyLockedRightLineSpacing();
    bool RightLineSpacingIsLocked() const;
};
using PNvx4Symbol = std::unique_ptr<TNvx4Symbol>;

// The base of the basic kinds (TNvx4SymbolOf picks it by the kind).
class TNvx4BasicSymbol : public TNvx4Symbol {
public:
    TrecNvx4BasicSymbolInfo Basic;

protected:
    TNvx4BasicSymbol() { FbBasic = true; }
};

inline TrecNvx4BasicSymbolInfo& TNvx4Symbol::BasicInfo()
{
    assert(FbBasic);
    return static_cast<TNvx4BasicSymbol*>(this)->Basic;
}

inline const TrecNvx4BasicSymbolInfo& TNvx4Symbol::BasicInfo() const
{
    assert(FbBasic);
    return static_cast<const TNvx4BasicSymbol*>(this)->Basic;
}

inline const TrecNvx4CalcInfo_AttachBounds* TNvx4Symbol::GetAttachBoundsPtr() const
{
    return FbBasic ? &BasicInfo().AttachmentsInfo.Bounds : nullptr;
}

inline TGPRectF TNvx4Symbol::GetLyricBounds() const
{
    return FbBasic ? BasicInfo().AttachmentsInfo.Bounds.Lyrics.Layout : TGPRectF();
}

inline bool TNvx4Symbol::WithLyric() const
{
    return FbBasic && !BasicInfo().AttachmentsInfo.AttachIndexArray.Lyrics.empty();
}

// The bounds pair the layout facts keep of a symbol: its layout bounds for
// both, since a layout measures symbols without building their paths
// (their ink, GetBlackBox, is known once they are drawn).
TrecNvx4CalcInfo_BoundsInfo Symbol_GetLayoutBoundsInfo(const TNvx4Symbol& ASymbol);

// The kinds that are basic symbols (TNvx4Symbol::IsBasicSymbol).
constexpr bool SymbolType_IsBasic(TNvx4SymbolType AType)
{
    switch (AType) {
    case sbstNote:
    case sbstBarline:
    case sbstAccompMarker:
    case sbstMeter:
    case sbstText:
    case sbstReturn:
        return true;
    default:
        return false;
    }
}

// Gives a kind its record and type, and writes once what every kind would
// otherwise write alike: the record pointer and type (slots 2 and 4), the
// copy of the record (slot 3: the one cast from the base's untyped record
// pointer), the three style slots (5 to 7) into the record's
// SetNoteStyleIndex/SetMainStyle/SetSubStyle or its NoteStyleIndex field,
// the control options of a record with a ControlOptions field, and the
// colour and bAutoColor of a record with GetColor() and bAutoColor. A kind
// overrides only what its record keeps otherwise.
template <class TRec, TNvx4SymbolType AType>
class TNvx4SymbolOf : public std::conditional_t<SymbolType_IsBasic(AType), TNvx4BasicSymbol, TNvx4Symbol> {
public:
    using TSymbolRec = TRec;
    static constexpr TNvx4SymbolType KindType = AType;

    void* GetSymbolRecPtr() override { return &SymbolRec; }
    TNvx4SymbolType GetSymbolType() const override { return AType; }

    TRec SymbolRec;

protected:
    TNvx4SymbolOf() = default;
    // Takes the record over; the kind then calls Create(nullptr).
    explicit TNvx4SymbolOf(TRec&& ARec) : SymbolRec(std::move(ARec)) {}

    // Step two of the creation with a record of the kind (nullptr keeps
    // SymbolRec as it is).
    void Create(const TRec* APRec) { TNvx4Symbol::Create(APRec); }

    void CopySymbolRecFrom(const void* APSymbolRec) override { SymbolRec = *static_cast<const TRec*>(APSymbolRec); }

    void NoteStyleIndexChanged(const TrecNvx4NoteStyleIndex& AValue) override
    {
        if constexpr (requires(TRec& r) { r.SetNoteStyleIndex(AValue); })
            SymbolRec.SetNoteStyleIndex(AValue);
        else if constexpr (requires(TRec& r) { r.NoteStyleIndex = AValue; })
            SymbolRec.NoteStyleIndex = AValue;
    }
    void MainStyleChanged(TNvx4NoteMainStyle AValue) override
    {
        if constexpr (requires(TRec& r) { r.SetMainStyle(AValue); })
            SymbolRec.SetMainStyle(AValue);
        else if constexpr (requires(TRec& r) { r.NoteStyleIndex.MainStyle = AValue; })
            SymbolRec.NoteStyleIndex.MainStyle = AValue;
    }
    void SubStyleChanged(TNvx4NoteSubStyle AValue) override
    {
        if constexpr (requires(TRec& r) { r.SetSubStyle(AValue); })
            SymbolRec.SetSubStyle(AValue);
        else if constexpr (requires(TRec& r) { r.NoteStyleIndex.SubStyle = AValue; })
            SymbolRec.NoteStyleIndex.SubStyle = AValue;
    }

    TrecNvx4SymbolControlOptions* RecordControlOptions() override
    {
        if constexpr (requires(TRec& r) {
                          { r.ControlOptions } -> std::same_as<TrecNvx4SymbolControlOptions&>;
                      })
            return &SymbolRec.ControlOptions;
        else
            return nullptr;
    }
    using TNvx4Symbol::RecordControlOptions;

    bool RecordColor(TGPColor& AColor) const override
    {
        if constexpr (requires(const TRec& r) {
                          { r.GetColor() } -> std::convertible_to<TGPColor>;
                      }) {
            AColor = SymbolRec.GetColor();
            return true;
        } else {
            return false;
        }
    }
    bool RecordIsAutoColor() const override
    {
        if constexpr (requires(const TRec& r) {
                          { r.bAutoColor } -> std::convertible_to<bool>;
                      })
            return SymbolRec.bAutoColor;
        else
            return true;
    }
};

// The symbol as the kind TKind (a TNvx4SymbolOf), or nullptr when it is
// none or of another kind.
template <class TKind>
TKind* Symbol_As(TNvx4Symbol* ASymbol)
{
    return ASymbol && ASymbol->GetSymbolType() == TKind::KindType ? static_cast<TKind*>(ASymbol) : nullptr;
}
template <class TKind>
const TKind* Symbol_As(const TNvx4Symbol* ASymbol)
{
    return ASymbol && ASymbol->GetSymbolType() == TKind::KindType ? static_cast<const TKind*>(ASymbol) : nullptr;
}
