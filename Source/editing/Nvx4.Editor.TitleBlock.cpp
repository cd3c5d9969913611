// The editor's title-block operation: the title-block editor on the song's
// title block, then one replacement of the title section (and of the title
// fonts when their sizes were stepped) as one edit.

#include "Nvx4.Editor.h"

#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.DialogProvider.h"

namespace {

const QString TitleSectionHeader = QStringLiteral(".Title");

// The replacement that leaves the title section with its name line only;
// AItem is the one that rewrites the whole section (its line break kept or
// left to the text after it, as that item does).
void EmptyTitleSection(TrecNvx4ABCTextReplaceItem& AItem)
{
    AItem.NewText = AItem.NewText.endsWith(u'\r') ? TitleSectionHeader + u'\r' : TitleSectionHeader;
}

} // namespace

bool Editor::Operation_EditTitleBlock(int32_t AInitItem)
{
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    TrecNvx4FormInfo_EditTitleBlock info;
    info.SetToDefault();
    const TrecNvx4SectionTitleBuffer& current = model->GetABCBuffer().Section_Title.Buffer;
    if (model->IsEmpty_Title()) {
        info.EditType = setAdd;
        info.Value.LinePosArray = current.LinePosArray;
    } else {
        info.EditType = setChange;
        info.Value = current;
    }
    bool bFontSizeAdjusted = false;
    if (!GetDialogProvider().ShowFormEditTitleBlock(info, bFontSizeAdjusted, false, AInitItem))
        return false;
    return EditResult_Done(RunEdit(true, [&info, bFontSizeAdjusted](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
        const TNvx4ABCBuffer& buffer = AModel.GetABCBuffer();
        TrecNvx4ABCTextReplaceItem title;
        if (!buffer.SectionTitle_EditTitleBlock(info.Value, title))
            return false;
        if (info.EditType == setRemove)
            EmptyTitleSection(title);
        ABCTextReplaceItems_Add(APlan.Items, title);
        TNvx4ABCTextReplaceItems fonts;
        if (bFontSizeAdjusted && buffer.SectionFonts_UpdateAllTitleBlockFonts(fonts))
            ABCTextReplaceItems_AddItems(APlan.Items, fonts);
        return true;
    }));
}

bool Editor::Operation_EditTitleBlock_ChangeTempo(float ANewInitTempo)
{
    return EditTitleBuffer([ANewInitTempo](TrecNvx4SectionTitleBuffer& ATitle) {
        return ATitle.ChangeInitTempo(ANewInitTempo);
    });
}

bool Editor::Operation_EditTitleBlock_ChangeKey(int32_t ANewInitKey)
{
    return EditTitleBuffer([ANewInitKey](TrecNvx4SectionTitleBuffer& ATitle) {
        return ATitle.ChangeFirstKey(ANewInitKey);
    });
}

bool Editor::EditTitleBuffer(const std::function<bool(TrecNvx4SectionTitleBuffer&)>& AChange)
{
    if (!GetSimpleBuffer())
        return false;
    return EditResult_Done(RunEdit(true, [&AChange](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
        TrecNvx4SectionTitleBuffer title = AModel.GetABCBuffer().Section_Title.Buffer;
        TrecNvx4ABCTextReplaceItem item;
        if (!AChange(title) || !AModel.GetABCBuffer().SectionTitle_EditTitleBlock(title, item))
            return false;
        ABCTextReplaceItems_Add(APlan.Items, item);
        return true;
    }));
}
