// The spacing presets: option groups written into the document's options
// section through the edit ritual.

#include "Nvx4.Editor.h"

#include "Nvx4.ABC.SectionOptions.h"
#include "Nvx4.Buffer.SimpleBuffer.h"

namespace {

constexpr float WideVertSpacingFactor = 1.5f;

// A planner that writes AItem over the section's item of its group (or adds it).
TNvx4EditPlanner EditOptionItem(const TrecNvx4ABCParseInfo_OptionItem& AItem)
{
    return [AItem](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
        return AModel.GetABCBuffer().SectionOptions_EditItem(AItem, APlan.SingleItem());
    };
}

} // namespace

TrecNvx4DocOptionsParam_VertSpacing VertSpacingFavorites_GetParams(TNvx4VertSpacingFavorites AFavorite)
{
    TrecNvx4DocOptionsParam_VertSpacing param;
    switch (AFavorite) {
    case vsfNarrow: param.SetToCompactStyle(); break;
    case vsfNormal: break;
    case vsfWidely:
        for (float* gap : {&param.GapCoef_TitleBlock_Score, &param.GapCoef_Score_Lyric, &param.GapCoef_Lyric_Lyric,
                           &param.GapCoef_Lyric_Score})
            *gap *= WideVertSpacingFactor;
        break;
    }
    return param;
}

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
    options.Refine = [planner = EditOptionItem(gap)](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
        if (!planner(AModel, APlan))
            APlan.Items.clear();
    };
    return EditResult_Done(RunEdit(true, EditOptionItem(aw), options));
}

bool Editor::Operation_EidtOptions_SetVertSpacingFavorites_NoDialog(TNvx4VertSpacingFavorites Favorite)
{
    TrecNvx4ABCParseInfo_OptionItem item;
    item.Initialize_VertSpacing();
    item.Param_VertSpacing = VertSpacingFavorites_GetParams(Favorite);
    return EditResult_Done(RunEdit(true, EditOptionItem(item)));
}
