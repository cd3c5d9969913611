// The editor's dialog tools for the layout of parts and systems and for
// attributes of the selection: lines made systems of several parts,
// paragraphs (one part each) joined into systems, the gap after selected
// paragraphs, pitches copied from staff notation re-spelled for their key,
// and a forced note size and colour. Each runs its steps recompiling after
// every one and records one undo step for the whole.

#include "Nvx4.Editor.h"

#include "Nvx4.Basic.AppOptions.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.DialogProvider.h"

#include <algorithm>

namespace {

using TModel = TNvx4SimpleBuffer;
using TPlan = TrecNvx4EditPlan;

const char* const MsgNeedSelectedNotes = "此操作要求必须有选区(抹黑音符).";
const char* const MsgStandardModeRequired = "此操作要求必须在标准模式下进行.";
constexpr int32_t MinPartsCount = 2;
constexpr int32_t MaxPartsCount = 32;
constexpr int32_t DefaultMeasureCountPerLine = 4;

QString Text(const char* AUtf8) { return QString::fromUtf8(AUtf8); }

// The lyric lock mode for the life of the scope, put back on every path:
// moving measures of several parts must carry or leave their lyrics as
// the command says, whatever mode the user works in.
class TLyricLockModeScope {
public:
    explicit TLyricLockModeScope(TNvx4LyricLockMode AMode) : FKept(GetReferences().LyricLockMode)
    {
        GetReferences().LyricLockMode = AMode;
    }
    ~TLyricLockModeScope() { GetReferences().LyricLockMode = FKept; }
    TLyricLockModeScope(const TLyricLockModeScope&) = delete;
    TLyricLockModeScope& operator=(const TLyricLockModeScope&) = delete;

private:
    TNvx4LyricLockMode FKept;
};

// The basic symbols of measures AFirst..ALast of paragraph AParagraph
// (counted from 0 within it), barlines included.
TQkRange MeasuresOfParagraph(const TModel& AModel, int32_t AParagraph, int32_t AFirst, int32_t ALast)
{
    const int32_t start = AModel.Paragraph_GetMeasureIndexRange(AParagraph).StartIndex;
    return TQkRange::Create2(AModel.Measure_GetBasicIndexRange(start + AFirst).StartIndex,
                             AModel.Measure_GetBasicIndexRange(start + ALast).GetEndIndex());
}

// The non-empty paragraphs of the selection.
int32_t NonEmptyParagraphCount(const TModel& AModel)
{
    const TQkRange paragraphs = AModel.GetParagraphRangeFromSelection();
    int32_t count = 0;
    for (int32_t p = paragraphs.StartIndex; paragraphs.IsValid() && p <= paragraphs.GetEndIndex(); ++p)
        count += AModel.Paragraph_IsEmpty(p) ? 0 : 1;
    return count;
}

} // namespace

// ===========================================================================
// Lines made systems of several parts
// ===========================================================================

bool Editor::Operation_ReformatSystemLine_Multi_FromSeletion_WithDialog()
{
    const TModel* model = GetSimpleBuffer();
    if (!model || !EditMode_IsStandardOrLayout() || model->Selection_IsEmpty()) {
        ShowMessage(Text(MsgNeedSelectedNotes));
        return false;
    }
    TrecFormInfo_ReformatSystemLines info;
    info.NonEmptyParagraphCountOfSelection = NonEmptyParagraphCount(*model);
    info.Value.PartsCount = std::clamp(info.NonEmptyParagraphCountOfSelection, MinPartsCount, MaxPartsCount);
    info.Value.PartNames = GetApplicationOptions().System.PartNameList;
    info.Value.BraceStyle = GetApplicationOptions().System.DefaultBraceStyle;
    if (!GetDialogProvider().ShowFormReformatSystemLines(info))
        return false;
    const QString before = FRichEdit.GetABCText();
    const std::vector<int32_t> lines = model->GetNonEmptyLineArrayFromLineIndexRange(model->Selection_GetLineRange());
    const int32_t parts = std::clamp(info.Value.PartsCount, MinPartsCount, MaxPartsCount);
    const int32_t count = static_cast<int32_t>(lines.size());
    // The last systems first: a system made never moves the lines above it.
    for (int32_t first = (count - 1) / parts * parts; first >= 0; first -= parts) {
        const int32_t last = std::min(first + parts, count) - 1;
        if (last > first)
            MakeLinesOneSystem(TQkRange::Create2(lines[first], lines[last]), info.Value);
    }
    if (FRichEdit.GetABCText() == before)
        return false;
    UndoRedo_AddItem();
    return true;
}

void Editor::MakeLinesOneSystem(const TQkRange& ALineRange, const TNvx6SystemLineLayoutParams& ALayout)
{
    const TModel* model = GetSimpleBuffer();
    if (!model)
        return;
    SetSelectionFromBasicIndexRange(TQkRange::Create2(model->Line_GetFirstBasicIndex(ALineRange.StartIndex),
                                                      model->Line_GetBasicIndexRange_NoReturn(ALineRange.GetEndIndex())
                                                          .GetEndIndex()));
    Operation_System_SetIndentThenAddBraceAndPartNameThenAlignLines_SelectedLines_2(
        true, true, ALayout.bWithPartNames, true, false, false, false, false, false, &ALayout);
    if (!ALayout.bWithSolidLine)
        return;
    const int32_t firstLine = ALineRange.StartIndex;
    RunStep([firstLine](TModel& AModel, TPlan& APlan) {
        return AModel.System_CanAddSolidLineToBarline_FromSystemLineIndex(
            AModel.System_GetSystemLineIndexFromLineIndex(firstLine), false, APlan.Items);
    });
}

// ===========================================================================
// Paragraphs (one part each) joined into systems
// ===========================================================================

bool Editor::Operation_ParagraphsToSystems_WithDialog(bool bPropose)
{
    std::vector<int32_t> paragraphs;
    int32_t measures = 0;
    if (!Operation_ParagraphesToSystems_CheckSelection(true, paragraphs, measures))
        return false;
    TrecFormInfo_ParagraphesToSystems info;
    info.ParagraphCount = static_cast<int32_t>(paragraphs.size());
    info.MeasureCountPerParagraph = measures;
    const int32_t proposed =
        bPropose ? GetDocOptions().Param_Paper.AutoCalc_MeasureCountPerLine() : DefaultMeasureCountPerLine;
    info.MeasureCountPerLine = std::max(1, std::min(proposed, measures));
    if (!GetDialogProvider().ShowFormParagraphesToSystems(info) || !FormInfo_ParagraphesToSystems_Check(info, true))
        return false;
    const QString before = FRichEdit.GetABCText();
    JoinParagraphsIntoSystems(paragraphs, measures, info.MeasureCountPerLine, info.bWithLyric);
    if (FRichEdit.GetABCText() == before)
        return false;
    UndoRedo_AddItem();
    return true;
}

void Editor::JoinParagraphsIntoSystems(const std::vector<int32_t>& AParagraphs, int32_t AMeasureCount,
                                       int32_t AMeasuresPerLine, bool bWithLyric)
{
    if (AParagraphs.empty() || AMeasuresPerLine < 1 || !GetSimpleBuffer())
        return;
    const TLyricLockModeScope lock(bWithLyric ? llmYes : llmNo);
    const int32_t systems = (AMeasureCount + AMeasuresPerLine - 1) / AMeasuresPerLine;
    // Measures carry only whole verses: each verse is cut where a system starts.
    for (int32_t p : AParagraphs)
        for (int32_t k = systems - 1; bWithLyric && k >= 1; --k) {
            const int32_t measure =
                GetSimpleBuffer()->Paragraph_GetMeasureIndexRange(p).StartIndex + k * AMeasuresPerLine;
            RunStep([measure](TModel& AModel, TPlan& APlan) {
                return AModel.CanBreakLyricVerse_FromStartOfMeasure(measure, APlan.Items);
            });
        }
    // The later measures of every part are copied behind the last part,
    // system by system, each part's piece closed by a copy of its return;
    // the paragraphs before them do not move meanwhile.
    int32_t pastePos = GetSimpleBuffer()->Paragraph_GetLastBasicIndex(AParagraphs.back()) + 1;
    for (int32_t k = 1; k < systems; ++k)
        for (int32_t p : AParagraphs) {
            const int32_t lastMeasure = std::min((k + 1) * AMeasuresPerLine, AMeasureCount) - 1;
            const TQkRange piece = MeasuresOfParagraph(*GetSimpleBuffer(), p, k * AMeasuresPerLine, lastMeasure);
            const TQkRange ret = TQkRange::Create(GetSimpleBuffer()->Paragraph_GetLastBasicIndex(p), 1);
            for (const TQkRange& range : {piece, ret}) {
                RunStep([range, pastePos, bWithLyric](TModel& AModel, TPlan& APlan) {
                    return AModel._CopyBasicIndexRangeToPos(range, pastePos, bWithLyric, APlan.Items);
                });
                pastePos += range.Length;
            }
        }
    // Then each part keeps only its first line's measures, the last part first.
    for (auto p = AParagraphs.rbegin(); systems > 1 && p != AParagraphs.rend(); ++p) {
        const int32_t paragraph = *p;
        RunStep([paragraph, AMeasuresPerLine, AMeasureCount](TModel& AModel, TPlan& APlan) {
            const TQkRange tail = MeasuresOfParagraph(AModel, paragraph, AMeasuresPerLine, AMeasureCount - 1);
            AModel.CanDeleteBasicSymbol_Range(tail, APlan.Items);
            AModel.Lyrics_CanKeepAligned_DeleteRange(tail, -AModel.GetNoteCount(tail), APlan.Items);
            return !APlan.Items.empty();
        });
    }
    if (bWithLyric)
        Operation_LyricVersePrefix_NormalizeHorzLocation(true, false);
    // Every system indented, braced and aligned, the last one first.
    const int32_t parts = static_cast<int32_t>(AParagraphs.size());
    for (int32_t k = systems - 1; k >= 0 && GetSimpleBuffer(); --k) {
        const int32_t first = AParagraphs.front() + k * parts;
        const TModel* model = GetSimpleBuffer();
        SetSelectionFromBasicIndexRange(TQkRange::Create2(model->Paragraph_GetFirstBasicIndex(first),
                                                          model->Paragraph_GetLastBasicIndex(first + parts - 1) - 1));
        ReformatSelectedParagraphsIntoSystem(false);
    }
}

// ===========================================================================
// The gap after the selected paragraphs
// ===========================================================================

bool Editor::Operation_AdjustParagraphGap_Selection_WithDialog()
{
    const TModel* model = GetSimpleBuffer();
    if (!model || !CheckSelectionNotEmpty_StandardOrLayoutMode())
        return false;
    const TQkRange paragraphs = model->GetParagraphRangeFromSelection();
    if (!model->Paragraph_CheckIndex(paragraphs))
        return false;
    TrecFormInfo_ModifyParagraphGapOfSelection info;
    info.OldValueArray = model->GetParagrahGap_Range(paragraphs);
    info.GlobalParagraphGap = GetDocOptions().Param_VertSpacing.GapCoef_Lyric_Score;
    if (!GetDialogProvider().ShowFormModifyParagraphGapOfSelection(info))
        return false;
    const float gap = info.NewValue;
    return EditResult_Done(RunEdit(true, [paragraphs, gap](TModel& AModel, TPlan& APlan) {
        return AModel.CanChangeParagraphOptions_GapCoef_Range(paragraphs, gap, APlan.Items) && !APlan.Items.empty();
    }));
}

bool Editor::Operation_AdjustParagraphGap_Caret(bool bDecrease)
{
    return EditResult_Done(RunEdit(EditMode_IsStandardOrLayout(), [bDecrease](TModel& AModel, TPlan& APlan) {
        return AModel.CanAdjustParagraphGap_Caret(bDecrease, APlan.Items);
    }));
}

bool Editor::Operation_AdjustParagraphGap_CarentOrSelection(bool bDecrease)
{
    const TModel* model = GetSimpleBuffer();
    if (model && !model->Selection_IsEmpty())
        return Operation_AdjustParagraphGap_Selection_WithDialog();
    return Operation_AdjustParagraphGap_Caret(bDecrease);
}

// ===========================================================================
// Pitches copied from staff notation re-spelled for their key
// ===========================================================================

bool Editor::Operation_StaffToJP_Selection_WithDialog()
{
    if (!EditMode_IsStandard()) {
        ShowMessage(Text(MsgStandardModeRequired));
        return false;
    }
    TrecFormInfo_StaffToJP info;
    if (!GetSimpleBuffer() || !GetDialogProvider().ShowFormStaffToJP(info))
        return false;
    return EditResult_Done(RunEdit(true, [&info](TModel& AModel, TPlan& APlan) {
        return AModel.CanStaffToJP_Range(AModel.GetBasicIndexRangeFromSelection(true), info.SharpCount,
                                         info.bConvertToShouDiao, APlan.Items);
    }));
}

// ===========================================================================
// A forced note size and colour
// ===========================================================================

bool Editor::Operation_SetSytleAndColor_Selection(bool bForceUseSubStyle, TNvx4NoteSubStyle SubStyleToForceUse,
                                                  bool bAutoColor, TGPColor Color)
{
    const TModel* model = GetSimpleBuffer();
    if (!model || !EditMode_IsStandard())
        return false;
    const TQkRange range = model->Selection_IsEmpty()
                               ? model->Line_GetBasicIndexRange_NoReturn(model->GetLineIndexOfCaret())
                               : model->Selection_GetBasicRange();
    // One step a line: each voice joins the marks section after the one before.
    std::vector<TQkRange> pieces;
    const TQkRange lines = model->GetLineRangeFromBasicIndexRange(range);
    for (int32_t line = lines.StartIndex; lines.IsValid() && line <= lines.GetEndIndex(); ++line) {
        const TQkRange piece = TQkRange::Intersect(range, model->Line_GetBasicIndexRange_NoReturn(line));
        if (piece.IsNonEmpty())
            pieces.push_back(piece);
    }
    bool bChanged = false;
    for (const TQkRange& piece : pieces)
        bChanged = RunStep([=](TModel& AModel, TPlan& APlan) {
            return AModel.CanSetStyleAndColor_FromRange(piece, bForceUseSubStyle, SubStyleToForceUse, bAutoColor,
                                                        Color, APlan.Items);
        }) || bChanged;
    if (bChanged)
        UndoRedo_AddItem();
    return bChanged;
}
