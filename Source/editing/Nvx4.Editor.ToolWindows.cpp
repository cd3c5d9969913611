// The favourite operations of the keyboard and what the input tool windows
// (the float tool's palettes) enter into the score.

#include "Nvx4.Editor.h"

#include "Nvx4.ABC.Common.h"
#include "Nvx4.ABC.SectionAttachments.h"
#include "Nvx4.Basic.CoreFont.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.Symbol.Text.h"

namespace {

using TModel = TNvx4SimpleBuffer;
using TPlan = TrecNvx4EditPlan;

// Where a palette glyph hangs on its symbol: above it, as the demo set's marks.
constexpr float PaletteGlyphOffsetY = -2.5f;
constexpr TGPColor PaletteTextColor = 0xFF000000;

// The highlighted attachments-section symbol; -1 for anything else.
int32_t HighlightedAttachments(const TModel& AModel)
{
    const int32_t attach = AModel.Highlight_GetAttachIndex();
    // The index is checked first, so the kind is not asked for with an index the model rejects.
    // Callers test for a negative result.
    return AModel.Attach_CheckIndex(attach) && AModel.Attach_IsAttachments(attach) ? attach : -1;
}

// The worker that appends an item of its kind on ABasicIndex.
bool CanAddAttachmentsItem(const TModel& AModel, int32_t ABasicIndex, const TrecNvx4SectionItem_Attachments& AItem,
                           TrecNvx4ABCTextReplaceItem& AReplace)
{
    // The item's own header picks the worker. Each is called with setAdd and -1, as there is no
    // existing item to change. A kind without a case is refused, which makes the planner fail and
    // leaves the score as it was. A new kind needs its case here before a palette can enter it.
    switch (AItem.Header.aType) {
    case satitText: return AModel.CanEditAttachText(setAdd, ABasicIndex, -1, AItem, AReplace);
    case satitFangZi: return AModel.CanEditAttachFangZi(setAdd, ABasicIndex, -1, AItem, AReplace);
    case satitArc: return AModel.CanEditAttachArc(setAdd, ABasicIndex, -1, AItem, AReplace);
    case satitDynamic: return AModel.CanEditAttachDynamic(setAdd, ABasicIndex, -1, AItem, AReplace);
    case satitOften: return AModel.CanEditAttachOften(setAdd, ABasicIndex, -1, AItem, AReplace);
    case satitExtend: return AModel.CanEditAttachExtend(setAdd, ABasicIndex, -1, AItem, AReplace);
    case satitBranch: return AModel.CanEditAttachBranch(setAdd, ABasicIndex, -1, AItem, AReplace);
    case satitBrace: return AModel.CanEditAttachBrace(setAdd, ABasicIndex, -1, AItem, AReplace);
    default: return false;
    }
}

} // namespace

// Copies the highlighted symbol into the first free slot of the favourites. The score is not
// edited, so RunEdit is not used and no undo step arises. With no free slot, or with a highlight
// of another sort, the result is a plain false without a message.
bool Editor::Operation_FavoriteKey_AddItem_FromHighlight()
{
    const TModel* model = GetSimpleBuffer();
    if (!EditMode_IsExtend() || !model)
        return false;
    const int32_t attach = HighlightedAttachments(*model);
    const int32_t slot = FFavorites.FavoriteKey_GetFirstEmptyItemIndex();
    if (attach < 0 || slot < 0)
        return false;
    return FFavorites.FavoriteKey_CopyAttachmentsSymbol(*model, slot, attach);
}

bool Editor::Operation_FavoriteKey_CopyAttachmentsSymbol_Highlight_FromKeyCode(int32_t AKeyCode)
{
    const TModel* model = GetSimpleBuffer();
    // The slot comes from the pressed key, not from a search for an empty one; a key without a
    // slot gives a negative index and is ignored.
    const int32_t slot = FFavorites.FavoriteKey_GetItemIndexFromKeyCode(AKeyCode);
    if (!model || slot < 0)
        return false;
    const int32_t attach = HighlightedAttachments(*model);
    return attach >= 0 && FFavorites.FavoriteKey_CopyAttachmentsSymbol(*model, slot, attach);
}

bool Editor::Operation_AddExtendSymbol_Highlight(char16_t AUnicode)
{
    int32_t basic = -1;
    // CheckHighlightIsBasicSymbol stands last: the earlier conditions refuse without reaching its
    // message, and it fills basic, which the planner below uses.
    if (!EditMode_IsExtend() || !GetSimpleBuffer() || AUnicode == 0 || !CheckHighlightIsBasicSymbol(basic))
        return false;
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        if (!AModel.CanAddAttachExtendSymbol(basic, AUnicode, 0, PaletteGlyphOffsetY, 1, 1, {}, 0, APlan.SingleItem()))
            return false;
        // Moves the highlight to the added symbol, so a following operation on attachments acts on
        // it and not on the note.
        APlan.Highlight(AModel.GetNewHighlightForAddAttachments());
        return true;
    }));
}

bool Editor::Operation_AddTextFontChar_Highlight(QChar AChar, TNvx4FontUsage AFontUsage)
{
    int32_t basic = -1;
    if (!EditMode_IsExtend() || !GetSimpleBuffer() || AChar.isNull() || !CheckHighlightIsBasicSymbol(basic))
        return false;
    // Escaped, so that a brace or a comma stays a character of the text.
    const QString text = ABC_EscapeChar(AChar, true, true);
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        // The offset depends on the kind of the text's first element, so it is worked out from the
        // same escaped text that is added.
        const TGPPointF offset = SymbolText_GetDefaultOffset(ABC_GetTextFirstElementType(text));
        if (!AModel.CanAddAttachText_FromBasic(basic, text, offset, false, 0, AFontUsage, {}, 1, 1, true,
                                               PaletteTextColor, APlan.SingleItem()))
            return false;
        APlan.Highlight(AModel.GetNewHighlightForAddAttachments());
        return true;
    }));
}

bool Editor::Operation_AddAttachmentsItem_Highlight(const QString& AABCText)
{
    int32_t basic = -1;
    TrecNvx4SectionItem_Attachments item;
    // The text is parsed into item before the highlight is tested, so unreadable text is refused
    // first and no message about the highlight appears.
    if (!EditMode_IsExtend() || !GetSimpleBuffer() ||
        !TNvx4Favorites::_GetAttachmentsSectionItem_FromABCText(AABCText, item) || !CheckHighlightIsBasicSymbol(basic))
        return false;
    return EditResult_Done(RunEdit(true, [&](TModel& AModel, TPlan& APlan) {
        // The planner does not know the kind in advance; the parsed header decides which worker
        // builds the replacement.
        if (!CanAddAttachmentsItem(AModel, basic, item, APlan.SingleItem()))
            return false;
        APlan.Highlight(AModel.GetNewHighlightForAddAttachments());
        return true;
    }));
}

bool Editor::Operation_ShouFengQinChord_InsertDigit(int32_t Digit, bool bAbove)
{
    if (Digit < 1 || Digit > CoreFontShouFengQinChordCount || !GetSimpleBuffer())
        return false;
    // Tested apart from the caret check below, which would also fail outside standard mode but
    // with its more general message.
    if (!EditMode_IsStandard()) {
        ShowMessage(QStringLiteral("必须在标准模式下操作."));
        return false;
    }
    if (!CheckCaretWithoutSelection())
        return false;
    TrecNvx4Pitch pitch;
    // The digit is an offset from the first chord glyph: 1 gives that glyph itself, 3 gives the
    // code point two further on. This relies on the glyphs having consecutive code points and on
    // the range check above.
    pitch.Initialize_ToDrumPitch(QString(QChar(char16_t(CoreFontUnicode_ShouFengQinChord1 + Digit - 1))), true);
    // Both branches hand over to another operation that does its own edit, so there is no RunEdit
    // here.
    return bAbove ? Operation_ChangeNote_AddOrRemoveChordPitch(pitch) : Operation_InsertSymbol_SingleNote(pitch, sd4th);
}

// ===========================================================================
// Drum characters added to the favourite palette
// ===========================================================================

bool Editor::Operation_AppendFavoriteDrumPitchItem_External_WithDialog()
{
    if (!EditMode_IsStandard())
        return false;
    TrecFormInfo_InputDrumChar info;
    if (!GetDialogProvider().ShowFormInputDrumChar(info))
        return false;
    // Looked up before appending, so that a character already in the palette is reported and not
    // entered twice.
    if (FFavorites.FavoriteDrumPitch_ExistsChar_External(info.Value)) {
        ShowMessage(QStringLiteral("已经存在相同的锣鼓经字符！"));
        return false;
    }
    return FFavorites.FavoriteDrumPitch_AppendItem_FromChar_External(info.Value);
}

bool Editor::Operation_AppendFavoriteDrumPitchItem_Internal_WithDialog()
{
    if (!EditMode_IsStandard())
        return false;
    TrecNvx4FormInfo_GetABCTextOfAttachExtend info;
    info.SetToDefaultForInternalUsage();
    info.InitPageIndex = 0;
    // A closed dialog and a choice without a character (code 0) both end here silently, before a
    // string is made from the code.
    if (!GetDialogProvider().ShowFormEditAttachExtend_GetABCText(info) || info.GetUnicode() == 0)
        return false;
    const QString glyph(QChar(info.GetUnicode()));
    if (FFavorites.FavoriteDrumPitch_ExistsChar_Internal(glyph)) {
        ShowMessage(QStringLiteral("已经存在相同的锣鼓经字符！"));
        return false;
    }
    return FFavorites.FavoriteDrumPitch_AppendItem_FromChar_Internal(glyph);
}
