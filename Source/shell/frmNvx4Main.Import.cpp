// The main window's MIDI import: the file chosen or dropped, its channels
// shown in the import dialog, its score text put into a new document or the
// open one; and the insertion of score text at the start, the end or the
// caret of the document.

#include "frmNvx4Main.h"

#include "MidiImport.h"
#include "MyUtils.Format.h"
#include "Nvx4.DialogProvider.h"

#include <QFileInfo>

#include <functional>

namespace {

const char16_t ImportFailedMessage[] = u"导入midi文件操作失败！";
// The first %s takes the key of the file, the second the key used in its place.
const char16_t KeyCorrectedMessage[] =
    u"已经修正了调号：原调是%s, 新调是%s.\r\n\r\n如果想原调，应当重新导入，并且在导入时去掉“必要时自动修正调号”的勾选。";
const char16_t ChannelsAsParagraphsMessage[] =
    u"已经成功导入midi文件，并且每个通道(分谱)独立成段.\r\n\r\n下面还需合成多声部谱(分谱合成总谱).";

// The paper of a new document by insert mode.
TrecNvx4DocOptionsParam_Paper PaperForImport(TInsertModeForImportMidi AInsertPos)
{
    // The two large modes have papers of their own; whatever else comes in gets the normal one.
    TrecNvx4DocOptionsParam_Paper paper;
    if (AInsertPos == imimNewLargeDoc_Vert)
        paper.InitializeForImportMidi_LargeVert();
    else if (AInsertPos == imimNewLargeDoc_Horz)
        paper.InitializeForImportMidi_LargeHorz();
    else
        paper.InitializeForImportMidi_Normal();
    return paper;
}

// The score's notes lie in more than one paragraph (each channel made one).
bool NotesInSeveralParagraphs(const TNvx4SimpleBuffer& AModel)
{
    // Finds the first and the last note and compares their paragraphs; the notes between need no
    // look, because paragraphs follow one another in the order of the basic index. Notes at 2 to
    // 90 in paragraphs 0 to 3 give true. Without a note first stays -1 and the answer is false.
    int32_t first = -1, last = -1;
    for (int32_t i = 0; i < AModel.Basic_GetCount(); ++i)
        if (AModel.Basic_IsNote(i)) {
            if (first < 0)
                first = i;
            last = i;
        }
    return first >= 0 && AModel.GetParagraphIndexFromBasicIndex(last) > AModel.GetParagraphIndexFromBasicIndex(first);
}

} // namespace

bool TFormNvx4Main::Operation_ImportFromMidiFile_WithDialog()
{
    const QString name = ShowOpenMidiFileDialog();
    // A cancelled dialog gives an empty name and ends the import without a message.
    return !name.isEmpty() && Operation_ImportFromMidiFile_FromFile(name);
}

bool TFormNvx4Main::Operation_ImportFromMidiFile_FromFile(const QString& MidiFileName)
{
    // A file that vanished before its drop arrived is passed over in silence.
    if (!ABCSynRichEdit || !QFileInfo(MidiFileName).isFile())
        return false;
    TQkDialogProvider& user = GetDialogProvider();
    // Returns false itself, so a step that fails can report and leave in one statement.
    const auto failed = [&user] {
        user.ShowMessage(QString::fromUtf16(ImportFailedMessage), QString());
        return false;
    };
    TrecFormInfo_ImportMidiFile info;
    info.SetToDefault();
    info.MidiFileName = MidiFileName;
    float initTempo = 120;
    TTact initTact;
    TrecNvx4KeySignature key, fileKey;
    // Fills the channel lists for the dialog and, for a new document, the tempo, the meter and two
    // keys: fileKey is the file's own, key the one taken when the user lets the key be guessed.
    if (!GetMidiFileInfoForImport(MidiFileName, info.ChannelNoteCountArray, info.ChannelNameArray, initTempo, initTact,
                                  key, fileKey))
        return failed();
    // Leaving the dialog is no failure, so nothing is reported.
    if (!user.ShowFormImportMidiFile(info))
        return false;
    const TrecOptionsForGetABCTextFromMidiFile& options = info.OptionsForGetABCText;
    QString text;
    GetABCTextFromMidiFile(MidiFileName, options, text);
    if (text.isEmpty())
        return failed();

    const TrecNvx4KeySignature keyUsed = options.bGuessKey ? key : fileKey;
    bool bDone = false;
    switch (info.InsertPos) {
    case imimNewNormalDoc:
    case imimNewLargeDoc_Vert:
    case imimNewLargeDoc_Horz:
        // The paper is an edit of whatever document is open, so it must follow the making of the
        // new one; the && keeps it from touching the old score when no new one was made.
        bDone = Operation_CreateNewDoc_FromTitleAndABCText_2(
                    MidiImport_EscapeText(QFileInfo(MidiFileName).completeBaseName(), false), keyUsed, text, initTempo,
                    TrecNvx4Meter::Create(initTact.FenZi, initTact.FenMu)) &&
                _Operation_SetupPaper(PaperForImport(info.InsertPos), false, true);
        break;
    case imimInsertToStartOfCurrentDoc: bDone = Operation_InsertABCTextToStartOfDoc(text); break;
    case imimInsertToEndOfCurrentDoc: bDone = Operation_InsertABCTextToEndOfDoc(text); break;
    case imimInsertToCaretOfCurrentDoc: bDone = Operation_InsertABCTextToCaretPos(text); break;
    }
    if (!bDone)
        return failed();

    // Told only when guessing was on and led to another key than the file's.
    if (options.bGuessKey && !keyUsed.SameWith(fileKey))
        user.ShowMessage(Format(KeyCorrectedMessage, fileKey.ToABCString(false), keyUsed.ToABCString(false)), QString());
    // Fetched after the import, which may have put a new document in place of the old one.
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (info.IsNeedQueryIfParagraphesToSystems() && model && NotesInSeveralParagraphs(*model)) {
        user.ShowMessage(QString::fromUtf16(ChannelsAsParagraphsMessage), QString());
        // The conversion works on the selection, so the whole score is selected, and redrawn,
        // before its dialog appears.
        FEditor->SetSelectionFromBasicIndexRange(TQkRange::Create(0, model->Basic_GetCount()));
        Redraw_Fast(false);
        FEditor->Operation_ParagraphsToSystems_WithDialog(true);
    }
    return true;
}

// ===========================================================================
// Score text inserted into the document
// ===========================================================================

bool TFormNvx4Main::InsertABCTextAtBasicIndex(const std::function<int32_t(const TNvx4SimpleBuffer&)>& AIndexOf,
                                              const QString& ABCText)
{
    if (!FEditor)
        return false;
    TrecNvx4EditOptions options;
    options.bScrollToCaretVisible = true;
    // AIndexOf runs inside the planner, on the model being edited, so the end of the score or the
    // caret is looked up at that moment and not beforehand by the caller.
    return FEditor->RunEdit(
               FEditor->EditMode_IsStandard(),
               [&](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
                   return AModel.CanInsertABCText_FromBasicIndex(AIndexOf(AModel), ABCText, APlan.Items);
               },
               options) == erApplied;
}

bool TFormNvx4Main::Operation_InsertABCTextToStartOfDoc(const QString& ABCText)
{
    return InsertABCTextAtBasicIndex([](const TNvx4SimpleBuffer&) { return 0; }, ABCText);
}

bool TFormNvx4Main::Operation_InsertABCTextToEndOfDoc(const QString& ABCText)
{
    // The count is one past the last symbol: with 10 symbols, at 0 to 9, the text goes in at 10.
    return InsertABCTextAtBasicIndex([](const TNvx4SimpleBuffer& AModel) { return AModel.Basic_GetCount(); }, ABCText);
}

bool TFormNvx4Main::Operation_InsertABCTextToCaretPos(const QString& ABCText)
{
    return InsertABCTextAtBasicIndex([](const TNvx4SimpleBuffer& AModel) { return AModel.GetCaretRightPos(); },
                                     ABCText);
}
