// The spacing presets and the document dialogs: option groups and fonts
// written into the document's options and fonts sections through the edit ritual.

#include "Nvx4.Editor.h"

#include "Nvx4.ABC.SectionOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Editor.SettingsItems.h"

#include <cmath>

namespace {

constexpr float WideVertSpacingFactor = 1.5f;

// A planner that writes AItem over the section's item of its group (or adds it).
TNvx4EditPlanner EditOptionItem(const TrecNvx4ABCParseInfo_OptionItem& AItem)
{
    // AItem is captured by value, so the planner stays usable after the caller's item is gone. The
    // result of SectionOptions_EditItem is passed on as the planner's own, and the callers take
    // false as "no replacement to write".
    return [AItem](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
        return AModel.GetABCBuffer().SectionOptions_EditItem(AItem, APlan.SingleItem());
    };
}

} // namespace

// Each call starts from a freshly constructed parameter set and not from the document, so choosing
// the wide preset twice gives the same gaps instead of widening them again. A value outside the
// three cases returns that set unchanged, the same as vsfNormal.
TrecNvx4DocOptionsParam_VertSpacing VertSpacingFavorites_GetParams(TNvx4VertSpacingFavorites AFavorite)
{
    TrecNvx4DocOptionsParam_VertSpacing param;
    switch (AFavorite) {
    case vsfNarrow: param.SetToCompactStyle(); break;
    case vsfNormal: break;
    case vsfWidely:
        // The list holds addresses because the loop must change the members of param; a list of
        // plain floats would only scale copies.
        for (float* gap : {&param.GapCoef_TitleBlock_Score, &param.GapCoef_Score_Lyric, &param.GapCoef_Lyric_Lyric,
                           &param.GapCoef_Lyric_Score})
            *gap *= WideVertSpacingFactor;
        break;
    }
    return param;
}

// Both groups are computed from the preset alone and then written in two steps, AW by the planner
// and Gap by Refine, with one RunEdit call.
bool Editor::Operation_EidtOptions_SetHorzSpacingFavorites_NoDialog(TNvx4HorzSpacingFavorites Favorite)
{
    TrecNvx4ABCParseInfo_OptionItem aw;
    TrecNvx4ABCParseInfo_OptionItem gap;
    aw.Initialize_HorzSpacing_AW();
    gap.Initialize_HorzSpacing_Gap();
    HorzSpacingFavorites_GetParams(Favorite, aw.Param_HorzSpacing_AW, gap.Param_HorzSpacing_Gap);
    // The second group is written into the text the first edit made, so
    // that a document without an options section gets one section.
    TrecNvx4EditOptions options;
    // The planner made here owns a copy of gap, so Refine doesn't depend on the local variable.
    options.Refine = [planner = EditOptionItem(gap)](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
        // Refine returns nothing, so the plan itself has to show that there is no second edit.
        // SingleItem() has already been requested from the plan by the time the planner returns
        // false, and clearing keeps an unfilled item from being taken for a replacement.
        if (!planner(AModel, APlan))
            APlan.Items.clear();
    };
    return EditResult_Done(RunEdit(true, EditOptionItem(aw), options));
}

bool Editor::Operation_EidtOptions_SetVertSpacingFavorites_NoDialog(TNvx4VertSpacingFavorites Favorite)
{
    TrecNvx4ABCParseInfo_OptionItem item;
    item.Initialize_VertSpacing();
    // The whole group is replaced, so gaps the document had set by hand give way to those of the
    // preset.
    item.Param_VertSpacing = VertSpacingFavorites_GetParams(Favorite);
    return EditResult_Done(RunEdit(true, EditOptionItem(item)));
}

// ===========================================================================
// The document dialogs
// ===========================================================================

namespace {

// The scale moves by this step within the inclusive range below; going from 1.0 up to the maximum
// takes twenty steps.
constexpr float InternalDrumCharScaleStep = 0.1f;
constexpr float InternalDrumCharScaleMin = 0.5f;
constexpr float InternalDrumCharScaleMax = 3.0f;

constexpr float QuickHorzSpacingFactor_Fine = 1.05f;
constexpr float QuickHorzSpacingFactor_Coarse = 1.2f;

using I = TrecNvx4ABCParseInfo_OptionItem;

// The line of AType holding the group AValue (of the item's field AField).
template <typename T>
I OptionItem(TNvx4SectionOptionItemType AType, T I::*AField, const T& AValue)
{
    // The item starts from the document's options and only the field AField is overwritten. AType
    // and AField must name the same group: the template ties the value's type to the field, but
    // nothing ties either of them to AType.
    I item = OptionItem_FromDocOptions(AType, GetDocOptions());
    item.*AField = AValue;
    return item;
}

TNvx4OptionItems HorzSpacingItems(const TrecNvx4FormInfo_EditOptions_HorzSpacing_Value& AValue)
{
    // The order counts: when both lines changed, EditSettingsItems writes the first in its first
    // pass and the second in Refine.
    return {OptionItem(soitHorzSpacing_AW, &I::Param_HorzSpacing_AW, AValue.AW),
            OptionItem(soitHorzSpacing_Gap, &I::Param_HorzSpacing_Gap, AValue.Gap)};
}

// Adds the replacement of one line when AEdit computes it.
template <typename TItem, typename TEdit>
void AddEdit(const TItem& AItem, TEdit AEdit, TNvx4ABCTextReplaceItems& AItems)
{
    // A new item for every call, so nothing from an earlier line can leak into this one. When
    // AEdit returns false the list stays as it was.
    TrecNvx4ABCTextReplaceItem item;
    if (AEdit(AItem, item))
        ABCTextReplaceItems_Add(AItems, item);
}

// The dialog AShow of the provider on a copy of AInfo; on OK the option
// lines AItemsOf makes of the answer that differ from the document's
// written as one edit.
template <typename TInfo, typename TItemsOf>
bool EditOptionsByDialog(Editor& AEditor, TInfo AInfo, bool (TQkDialogProvider::*AShow)(TInfo&), TItemsOf AItemsOf)
{
    // The buffer is tested first, so no dialog opens without a document. The dialog works on the
    // by-value AInfo, and cancelling therefore leaves the caller's record untouched.
    if (!AEditor.GetSimpleBuffer() || !(GetDialogProvider().*AShow)(AInfo))
        return false;
    // If the answer matches the document, the list is empty and EditSettingsItems returns false
    // without starting an edit, so OK without a change reports the same as cancel.
    return AEditor.EditSettingsItems(OptionItems_Changed(AItemsOf(AInfo)), {});
}

} // namespace

// Writes in two passes. The planner takes the first option, the first font and the title; Refine
// takes the remaining ones against the text that results. With three options and two fonts, the
// first pass handles option 0 and font 0, the second options 1 and 2 and font 1.
bool Editor::EditSettingsItems(const TNvx4OptionItems& AOptions, const TNvx4FontItems& AFonts,
                               const TrecNvx4SectionTitleBuffer* ATitle)
{
    if (AOptions.empty() && AFonts.empty() && !ATitle)
        return false;
    const auto editOption = [](const TNvx4ABCBuffer& ABuffer) {
        // The inner function keeps only a pointer to the buffer, so it is made anew from the model
        // in each pass and used at once.
        return [buffer = &ABuffer](const I& AItem, TrecNvx4ABCTextReplaceItem& AReplace) {
            return buffer->SectionOptions_EditItem(AItem, AReplace);
        };
    };
    const auto editFont = [](const TNvx4ABCBuffer& ABuffer) {
        return [buffer = &ABuffer](const TrecNvx4ABCParseInfo_FontInfo& AItem, TrecNvx4ABCTextReplaceItem& AReplace) {
            return buffer->SectionFonts_EditItem(AItem, AReplace);
        };
    };
    // Refine stays unset when there is at most one option and one font, since the first pass
    // covers them. It refers to AOptions and AFonts by reference, so it must not be called after
    // this method returns.
    TrecNvx4EditOptions options;
    // A section the first line appended exists for the others.
    if (AOptions.size() > 1 || AFonts.size() > 1)
        options.Refine = [&](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
            APlan.Items.clear();
            const TNvx4ABCBuffer& buffer = AModel.GetABCBuffer();
            // Starts at 1 because the planner has dealt with the front item; with an empty or
            // one-item list the loop does nothing.
            for (size_t i = 1; i < AOptions.size(); ++i)
                AddEdit(AOptions[i], editOption(buffer), APlan.Items);
            for (size_t i = 1; i < AFonts.size(); ++i)
                AddEdit(AFonts[i], editFont(buffer), APlan.Items);
        };
    return RunEdit(true, [&](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
               APlan.Items.clear();
               const TNvx4ABCBuffer& buffer = AModel.GetABCBuffer();
               // front() needs an element, and either list may be empty when only fonts, only
               // options or only a title are being written.
               if (!AOptions.empty())
                   AddEdit(AOptions.front(), editOption(buffer), APlan.Items);
               if (!AFonts.empty())
                   AddEdit(AFonts.front(), editFont(buffer), APlan.Items);
               if (ATitle)
                   AddEdit(*ATitle, [&buffer](const TrecNvx4SectionTitleBuffer& ANew, TrecNvx4ABCTextReplaceItem& AReplace) {
                       return buffer.SectionTitle_EditTitleBlock(ANew, AReplace);
                   }, APlan.Items);
               return !APlan.Items.empty();
           }, options) == erApplied;
}

bool Editor::Operation_SetupPaper()
{
    TNvx4FormEditOptions_SetupPaper info;
    info.Value = GetDocOptions().Param_Paper;
    return EditOptionsByDialog(*this, info, &TQkDialogProvider::ShowFormSetupPaper, [](const auto& AInfo) {
        return TNvx4OptionItems{OptionItem(soitPaper, &I::Param_Paper, AInfo.Value)};
    });
}

bool Editor::Operation_EditNoteFonts()
{
    TrecNvx4FormInfo_EditNoteFonts info;
    info.Value = GetDocOptions().Param_MainDigit;
    return EditOptionsByDialog(*this, info, &TQkDialogProvider::ShowFormEditOptions_NoteFonts, [](const auto& AInfo) {
        return TNvx4OptionItems{OptionItem(soitDigit, &I::Param_Digit, AInfo.Value)};
    });
}

bool Editor::Operation_EditOptions_HorzSpacing()
{
    // One dialog answers for two option lines. If only one of them differs from the document, just
    // that one is passed on and the first pass is enough.
    TrecNvx4FormInfo_EditOptions_HorzSpacing info;
    info.SetToDefault();
    return EditOptionsByDialog(*this, info, &TQkDialogProvider::ShowFormEditOptions_HorzSpacing,
                               [](const auto& AInfo) { return HorzSpacingItems(AInfo.Value); });
}

bool Editor::Operation_EditOptions_VertSpacing()
{
    TrecNvx4FormInfo_EditOptions_VertSpacing info;
    info.SetToDefault();
    // The group sits one level deeper, in Value.VertSpacingParam, which is why
    // EditOptionGroupByDialog, which writes Value itself, can't be used here.
    return EditOptionsByDialog(*this, info, &TQkDialogProvider::ShowFormEditOptions_VertSpacing, [](const auto& AInfo) {
        return TNvx4OptionItems{OptionItem(soitVertSpacing, &I::Param_VertSpacing, AInfo.Value.VertSpacingParam)};
    });
}


namespace {

// The option operation of a dialog editing a record around the group AField:
// the record filled from the document, on OK its group written as one item.
template <typename TInfo, typename TGroup>
bool EditOptionGroupByDialog(Editor& AEditor, bool (TQkDialogProvider::*AShow)(TInfo&),
                             TNvx4SectionOptionItemType AType, TGroup I::*AField)
{
    // TInfo is deduced from the dialog method, and must offer SetToDefault() and a Value of the
    // group's type.
    TInfo info;
    info.SetToDefault();
    return EditOptionsByDialog(AEditor, info, AShow, [AType, AField](const TInfo& AInfo) {
        return TNvx4OptionItems{OptionItem(AType, AField, AInfo.Value)};
    });
}

// The same for a dialog editing the plain group.
template <typename TGroup>
bool EditPlainOptionGroupByDialog(Editor& AEditor, bool (TQkDialogProvider::*AShow)(TGroup&),
                                  TNvx4SectionOptionItemType AType, TGroup I::*AField, const TGroup& ACurrent)
{
    // ACurrent is copied into the dialog's record, so the document's options change only through
    // the edit.
    return EditOptionsByDialog(AEditor, ACurrent, AShow, [AType, AField](const TGroup& AValue) {
        return TNvx4OptionItems{OptionItem(AType, AField, AValue)};
    });
}

} // namespace

bool Editor::Operation_EditOptions_Arc()
{
    return EditOptionGroupByDialog(*this, &TQkDialogProvider::ShowFormEditOptions_Arc, soitArc, &I::Param_Arc);
}

bool Editor::Operation_EditOptions_Chord()
{
    return EditOptionGroupByDialog(*this, &TQkDialogProvider::ShowFormEditOptions_Chord, soitChord, &I::Param_Chord);
}

bool Editor::Operation_EditOptions_FitFactor()
{
    return EditPlainOptionGroupByDialog(*this, &TQkDialogProvider::ShowFormEditOptions_FitFactor, soitFitFactor,
                                        &I::Param_FitFactor, GetDocOptions().Param_FitFactor);
}

bool Editor::Operation_EditOptions_Accomp()
{
    return EditPlainOptionGroupByDialog(*this, &TQkDialogProvider::ShowFormEditOptions_Accomp, soitAccomp,
                                        &I::Param_Accomp, GetDocOptions().Param_Accomp);
}

bool Editor::Operation_EditOptions_DrumPitchChar()
{
    // This is the same group whose CoreFont_Scale EditShouFengQinChord_AdjustInternalDrumCharSize
    // steps without a dialog.
    return EditPlainOptionGroupByDialog(*this, &TQkDialogProvider::ShowFormEditOptions_DrumPitchChar,
                                        soitDrumPitchChar, &I::Param_DrumPitchChar,
                                        GetDocOptions().Param_DrumPitchChar);
}

bool Editor::Operation_EditOptions_Lyric()
{
    return EditOptionGroupByDialog(*this, &TQkDialogProvider::ShowFormEditOptions_Lyric, soitLyric, &I::Param_Lyric);
}

bool Editor::Operation_EditOptions_SpecialMeter()
{
    return EditOptionGroupByDialog(*this, &TQkDialogProvider::ShowFormEditOptions_SpecialMeter, soitSpecialMeter,
                                   &I::Param_SpecialMeter);
}

// Does what the spacing dialog does, but with the scaled values in place of an answer, so it has
// to test for the buffer itself. It returns false if neither line ends up different from the
// document's.
bool Editor::Operation_QuickAdjustHorzSpacing(bool bNarrow, bool bFine)
{
    if (!GetSimpleBuffer())
        return false;
    TrecNvx4FormInfo_EditOptions_HorzSpacing_Value value;
    value.SetToDefault();
    value.Scale(bNarrow, bFine ? QuickHorzSpacingFactor_Fine : QuickHorzSpacingFactor_Coarse);
    return EditSettingsItems(OptionItems_Changed(HorzSpacingItems(value)), {});
}

bool Editor::Operation_QuickAdjustVertSpacing(bool bNarrow)
{
    if (!GetSimpleBuffer())
        return false;
    // The group is copied from the document so that the other gaps keep their values; only the gap
    // between lyric and score is stepped. The flag is negated because the step function takes the
    // opposite sense of bNarrow. If the step leaves the value as it was, nothing is written and
    // the result is false.
    TrecNvx4DocOptionsParam_VertSpacing value = GetDocOptions().Param_VertSpacing;
    value.GapCoef_Lyric_Score = VertSpacing_StepLyricScoreGap(value.GapCoef_Lyric_Score, !bNarrow);
    return EditSettingsItems(OptionItems_Changed({OptionItem(soitVertSpacing, &I::Param_VertSpacing, value)}), {});
}

bool Editor::Operation_EditTextFonts(int32_t AInitPageIndex)
{
    if (!GetSimpleBuffer() || !GMusicFont())
        return false;
    TrecNvx4FormInfo_EditTextFonts info;
    // The starting values come from the global music font and not from the document options, hence
    // the test for a null font above.
    info.Value = GMusicFont()->GetFontInfos();
    info.InitPageIndex = AInitPageIndex;
    if (!GetDialogProvider().ShowFormEditOptions_TextFonts(info))
        return false;
    const TNvx4FontItems changed = FontItems_Changed(info.Value);
    return !changed.empty() && EditSettingsItems({}, changed);
}

// Steps the scale and refuses, rather than clamps, a result outside the range: 2.9 goes up to 3.0,
// while 2.95 would give 3.05 and is left alone.
bool Editor::EditShouFengQinChord_AdjustInternalDrumCharSize(bool bIncrease)
{
    TrecNvx4DocOptionsParam_DrumPitchChar param = GetDocOptions().Param_DrumPitchChar;
    const float step = bIncrease ? InternalDrumCharScaleStep : -InternalDrumCharScaleStep;
    // Kept to the two decimals the options line writes.
    const float scale = std::round((param.CoreFont_Scale + step) * 100.0f) / 100.0f;
    // The margin of 0.001 lets the limits themselves through despite float rounding, and is
    // smaller than the 0.01 the scale is rounded to, so 3.01 is still refused.
    if (!GetSimpleBuffer() || scale < InternalDrumCharScaleMin - 0.001f || scale > InternalDrumCharScaleMax + 0.001f)
        return false;
    param.CoreFont_Scale = scale;
    return EditResult_Done(
        RunEdit(true, EditOptionItem(OptionItem(soitDrumPitchChar, &I::Param_DrumPitchChar, param))));
}
