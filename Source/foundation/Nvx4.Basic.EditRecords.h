#pragma once
// Small value records that the editor, its dialogs and the symbols share:
// the zoom levels of the score view and one zoom step from any scale, the
// tests on the system brace styles, the settings of the reformat-system-lines
// command, one batch operation on attached symbols, the data of a free
// drawing of lines and curves with the helpers on its point arrays, and the
// settings of adding do-re-mi names.
//
// Every record is a plain value; lengths are millimetres, Y grows downwards.

#include "MyUtils.GDIPlus.Types.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.Types.h"

#include <QString>
#include <QStringList>

#include <bit>
#include <cstdint>
#include <vector>

using TGPPointFArray = std::vector<TGPPointF>;

// ---------------------------------------------------------------------------
// Zoom levels
// ---------------------------------------------------------------------------

// The view scale of a level (0.25 .. 5.0); 1.0 for a value outside the enumeration.
float ViewScaleLevel_ToScale(TNvx4ViewScaleLevel ALevel);
// The level one zoom step above the view scale AScale (500% stays 500%).
TNvx4ViewScaleLevel ViewScaleLevel_ZoomIn(float AScale);
// The level one zoom step below the view scale AScale (25% stays 25%).
TNvx4ViewScaleLevel ViewScaleLevel_ZoomOut(float AScale);

// ---------------------------------------------------------------------------
// Brace styles
// ---------------------------------------------------------------------------

// absZhiKuoHao, shown or hidden.
bool BraceStyle_IsZhiKuoHao(TNvx4AttachBraceStyle AStyle);
bool BraceStyle_IsHuaKuoHao2(TNvx4AttachBraceStyle AStyle);
bool BraceStyle_IsHuaKuoHao3(TNvx4AttachBraceStyle AStyle);
// Every style but absHuaKuoHao and absHuaKuoHao_Hide.
bool BraceStyle_IsNotHuaKuoHao(TNvx4AttachBraceStyle AStyle);
// One of the four hidden variants.
bool BraceStyle_IsHide(TNvx4AttachBraceStyle AStyle);
// A shown style becomes its hidden variant; a hidden one stays.
void BraceStyle_ToHide(TNvx4AttachBraceStyle& AStyle);
// The shown form of a hidden style; a shown style unchanged.
TNvx4AttachBraceStyle BraceStyle_ToShow(TNvx4AttachBraceStyle AStyle);

// ---------------------------------------------------------------------------
// Reformatting system lines
// ---------------------------------------------------------------------------

struct TNvx6SystemLineLayoutParams {
    int32_t PartsCount = 2;
    bool bWithPartNames = false;
    QString PartNames; // one part name per line
    TNvx4AttachBraceStyle BraceStyle = absZhiKuoHao;
    bool bWithExtraLine = false;
    bool bWithSolidLine = false;

    void SetToDefault() { *this = TNvx6SystemLineLayoutParams(); }
    // PartNames := the lines of AStrings, each ended by CR LF; empty without a list.
    void SetPartNamesFromStrings(const QStringList* AStrings);
    // AStrings := the lines of PartNames; nothing without a list.
    void SetStringsFromPartNames(QStringList* AStrings) const;
};

// ---------------------------------------------------------------------------
// Batch operations on attached symbols
// ---------------------------------------------------------------------------

enum TNvx5AttachmentsOperationObject : uint8_t {
    aooAttachText,
    aooAttachExtend,
    aooAttachBranch,
    aooAttachOften,
    aooAttachDynamic
};

// A set of TNvx5AttachmentsOperationObject, one bit each.
struct TNvx5AttachmentsOperationObjectSet {
    uint8_t Bits = 0;

    bool Contains(TNvx5AttachmentsOperationObject AObject) const { return (Bits & (1u << AObject)) != 0; }
    void Include(TNvx5AttachmentsOperationObject AObject) { Bits = static_cast<uint8_t>(Bits | (1u << AObject)); }
    void Exclude(TNvx5AttachmentsOperationObject AObject) { Bits = static_cast<uint8_t>(Bits & ~(1u << AObject)); }
    bool IsEmpty() const { return Bits == 0; }
    bool operator==(const TNvx5AttachmentsOperationObjectSet&) const = default;
};

enum TNvx5AttachmentsOperationType : uint8_t {
    aotDelete,
    aotMoveUp,
    aotMoveDown,
    aotMoveLeft,
    aotMoveRight,
    aotSetPosX,
    aotSetPosY,
    aotEnlarge,
    aotNarrow,
    aotSetScaleXY,
    aotSetColor,
    aotCopyToClipboard,
    aotVertAlign
};

// One 32-bit value read as an integer, a Single or a colour.
struct TMyEnum_IntegerOrSingleOrColor {
    uint32_t Bits = 0;

    int32_t GetValue_Integer() const { return static_cast<int32_t>(Bits); }
    void SetValue_Integer(int32_t AValue) { Bits = static_cast<uint32_t>(AValue); }
    float GetValue_Single() const { return std::bit_cast<float>(Bits); }
    void SetValue_Single(float AValue) { Bits = std::bit_cast<uint32_t>(AValue); }
    TGPColor GetValue_Color() const { return Bits; }
    void SetValue_Color(TGPColor AValue) { Bits = AValue; }
};

struct TrecNvx5AttachmentsOperation {
    // true: the symbols inside a dragged area of a page; false: the
    // attachments of the selected basic symbols.
    bool bSelectingAreaMode = false;
    TrecNvx4RectAtPage SelectingArea;
    TNvx5AttachmentsOperationObjectSet Objects;
    TNvx5AttachmentsOperationType AType = aotSetColor;
    TMyEnum_IntegerOrSingleOrColor Data;

    // Selection mode, no area, no objects, aotSetColor, data 0.
    void SetToDefault() { *this = TrecNvx5AttachmentsOperation(); }
    void InitializeForSelectingAreaMode(const TrecNvx4RectAtPage& ASelectingArea);
    void InitializeForSelectionMode() { SetToDefault(); }
};

// ---------------------------------------------------------------------------
// Free drawings of lines and curves
// ---------------------------------------------------------------------------

struct TrecLinesAndCurvesData {
    TGPPointFArray Points; // mm
    bool bCurve = false;
    bool bClosed = false;
    bool bFill = false;
    bool bArrow = false;
    bool bDashed = false;
    bool bBezier = false;

    // No points, every flag off.
    void SetToDefault() { *this = TrecLinesAndCurvesData(); }
    bool IsStroke() const { return !bFill; }
    // An arrow is drawn only at the end of an open, unfilled drawing.
    bool WithArrow() const { return bArrow && !bClosed && !bFill; }
};

// From the smallest to the largest X and Y; the extremes start at 9999 and
// -9999, so an empty array gives (9999, 9999, -19998, -19998).
TGPRectF PointFArray_GetBounds(const TGPPointFArray& APoints);
void PointFArray_Offset(TGPPointFArray& APoints, const TGPPointF& AOffset);
// Every X times ScaleX, every Y times ScaleY (-1 mirrors).
void PointFArray_Scale(TGPPointFArray& APoints, float ScaleX, float ScaleY);
void PointFArray_Reverse(TGPPointFArray& APoints);
// Moves the points so that the centre of their bounds lies at (0, 0).
void PointFArray_Center(TGPPointFArray& APoints);
// Every coordinate to its nearest multiple of AStep (within 0.01); nothing
// for a step not above 0.
void PointFArray_AdjustToGrid(TGPPointFArray& APoints, float AStep);

// ---------------------------------------------------------------------------
// Adding do-re-mi names
// ---------------------------------------------------------------------------

struct TrecDoReMiOperationInfo {
    float PosCoefY = -2.0f;
    float ScaleX = 0.8f;
    float ScaleY = 1.0f;
    bool bOcupyHorz = true;
    bool bOcupyVert = true;
    TGPColor Color = 0xFF008000;

    void SetToDefault() { *this = TrecDoReMiOperationInfo(); }
};

// ---------------------------------------------------------------------------
// In-place spacing actions
// ---------------------------------------------------------------------------

// One nudge of a highlighted mark by a key: a move, a size, a length, a
// rotation or a mirroring, small or large.
enum TNvx4InlineChangeAction : uint8_t {
    aticaNone,
    aticaMoveUp_Small,
    aticaMoveUp_Large,
    aticaMoveDown_Small,
    aticaMoveDown_Large,
    aticaMoveLeft_Small,
    aticaMoveLeft_Large,
    aticaMoveRight_Small,
    aticaMoveRight_Large,
    aticaSizeXY_Enlarge_Small,
    aticaSizeXY_Enlarge_Large,
    aticaSizeXY_Narrow_Small,
    aticaSizeXY_Narrow_Large,
    aticaSizeX_Enlarge_Small,
    aticaSizeX_Enlarge_Large,
    aticaSizeX_Narrow_Small,
    aticaSizeX_Narrow_Large,
    aticaSizeY_Enlarge_Small,
    aticaSizeY_Enlarge_Large,
    aticaSizeY_Narrow_Small,
    aticaSizeY_Narrow_Large,
    aticaLength_Horz_Narrow_Large,
    aticaLength_Horz_Enlarge_Large,
    aticaLength_Horz_Narrow_Small,
    aticaLength_Horz_Enlarge_Small,
    aticaLength_Vert_Narrow_Large,
    aticaLength_Vert_Enlarge_Large,
    aticaLength_Vert_Narrow_Small,
    aticaLength_Vert_Enlarge_Small,
    aticaRotate_Clockwise_Large,
    aticaRotate_CounterClockwise_Large,
    aticaRotate_Clockwise_Small,
    aticaRotate_CounterClockwise_Small,
    aticaMirror,
    aticaRotate180,
    aticaRotate180AndMirror
};

// The in-place changes of a symbol's advance-width coefficient.
enum TNvx4InlineChangeAction_AWCoef : uint8_t {
    nicaAWCoef_None,
    nicaAWCoef_Unlock,
    nicaAWCoef_SetToValue,
    nicaAWCoef_SetToNextGrid,
    nicaAWCoef_SetToPrevGrid,
    nicaAWCoef_Increase_Small,
    nicaAWCoef_Increase_Large,
    nicaAWCoef_Decrease_Small,
    nicaAWCoef_Decrease_Large,
    nicaAWCoef_Zoom,
    nicaAWCoef_Delta
};

// The change of an advance-width coefficient, in normal digit widths, that
// the action asks for at X (mm): the distance to the next or previous line
// of the spacing grid, one grid step or a fifth of one up or down; 0 for any
// other action.
float InlineChangeAction_AWCoef_GetDelta(TNvx4InlineChangeAction_AWCoef AAction, float X);
