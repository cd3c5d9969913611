/*
 * Turns the editor's messages, questions, hints and file choices into Qt windows and their clicks
 * into plain answers, and fills, checks and converts several dialog records. A caller gets the
 * current provider from GetDialogProvider; a method then builds a window through a helper, adds
 * what it needs, runs it with ModalRunner_Run and destroys it on return. Answers come from
 * comparing the clicked button with kept button pointers, or from the dialog's accepted result.
 * Methods that ask for a change to a record write it only after acceptance, so Cancel leaves it as
 * it was. The shared state is the installed provider pointer and the flags of hints already shown.
 */
#include "Nvx4.DialogProvider.h"
#include "Nvx4.ABC.Common.h"
#include "Nvx4.Symbol.AttachText.h"
#include "Nvx4.Symbol.Text.h"

#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.Basic.OperationHints.h"
#include "MyUtils.Format.h"
#include "Nvx4.Basic.TextScan.h"
#include "Nvx4.ABC.SectionLyrics.h"
#include "Nvx4.ModalRunner.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <memory>

namespace {

const QString& ProgramCaption()
{
    static const QString caption = QStringLiteral("Tonlet");
    return caption;
}

// Returns a reference to the pointer itself, so the same function serves for reading and for
// installing. A null pointer means nothing is installed.
TQkDialogProvider*& InstalledProvider()
{
    static TQkDialogProvider* provider = nullptr;
    return provider;
}

// A message box without buttons named AName (the runner finds it by that name),
// not yet shown.
std::unique_ptr<QMessageBox> CreateMessageBox(QMessageBox::Icon AIcon, const QString& AName, const QString& ACaption,
                                              const QString& AText)
{
    // The box starts with no buttons because callers must keep the pointer of each one they add to
    // recognise the click. The active window becomes the parent; with none active the box is a
    // top-level window.
    auto box = std::make_unique<QMessageBox>(AIcon, ACaption.isEmpty() ? ProgramCaption() : ACaption, AText,
                                             QMessageBox::NoButton, QApplication::activeWindow());
    box->setObjectName(AName);
    return box;
}

// Runs ABox and answers whether AButton was the one clicked.
bool RunMessageBox(QMessageBox& ABox, const QAbstractButton* AButton)
{
    ModalRunner_Run(ABox);
    // The comparison is by pointer, so AButton must have been added to this very box. A window
    // closed without a click answers with its escape button, which Qt picks itself when none is
    // set: a sole button, or the No or Cancel beside Yes or OK.
    return ABox.clickedButton() == AButton;
}

} // namespace

char16_t TrecNvx4FormInfo_GetABCTextOfAttachExtend::GetUnicode() const
{
    // The stored code is decoded first, so the result is the glyph's character and not the
    // backslash of its escape. The empty test must come before at(0), which needs at least one
    // character.
    const QString text = ABC_UnescapeText(ABCText);
    return text.isEmpty() ? char16_t(0) : text.at(0).unicode();
}

void TrecNvx4FormInfo_GetABCTextOfAttachExtend::ToRecNvx4SymbolAttachExtend(TrecNvx4SymbolAttachExtend& AValue) const
{
    AValue.Initialize(GetUnicode(), 1, 1, {});
}

void TQkMessageBoxDialogProvider::ShowMessage(const QString& AText, const QString& ACaption)
{
    const auto box = CreateMessageBox(QMessageBox::Information, QStringLiteral("MessageBox"), ACaption, AText);
    RunMessageBox(*box, box->addButton(QMessageBox::Ok));
}

bool TQkMessageBoxDialogProvider::MyYesNoBox(const QString& AText, const QString& ACaption)
{
    const auto box = CreateMessageBox(QMessageBox::Question, QStringLiteral("YesNoBox"), ACaption, AText);
    QAbstractButton* yes = box->addButton(QMessageBox::Yes);
    box->addButton(QMessageBox::No);
    return RunMessageBox(*box, yes);
}

bool TQkMessageBoxDialogProvider::ShowOperationHint(TNvx4OperationHintType AType, const QString& AText)
{
    const TrecNvx4OperationHintData* data = OperationHintData_GetPtr(AType);
    // A type without hint data opens no window and answers true, so the caller's operation goes
    // on.
    if (!data)
        return true;
    // This return comes before the text is built and the flag is set, so a suppressed hint changes
    // no state.
    if (!OperationHint_IsToShow(AType))
        return data->DefaultModalResult;
    // The window reads strHint through the data pointer fetched above, so the text has to be built
    // before the window opens.
    OperationHintData_Build(AType, AText);
    OperationHintShownArray()[AType] = true;
    return ShowOperationHintWindow(AType, *data);
}

bool TQkMessageBoxDialogProvider::ShowOperationHintWindow(TNvx4OperationHintType, const TrecNvx4OperationHintData& AData)
{
    const auto box = CreateMessageBox(QMessageBox::Information, QStringLiteral("OperationHintBox"), QString(),
                                      AData.strHint);
    switch (AData.Buttons) {
    case ohobYesNo: {
        QAbstractButton* yes = box->addButton(QMessageBox::Yes);
        box->addButton(QMessageBox::No);
        return RunMessageBox(*box, yes);
    }
    case ohobOkCancel: {
        QAbstractButton* ok = box->addButton(QMessageBox::Ok);
        box->addButton(QMessageBox::Cancel);
        return RunMessageBox(*box, ok);
    }
    // Any other button set gets a single OK. As the sole button it is also the escape button, so
    // closing this window answers true as well.
    default: return RunMessageBox(*box, box->addButton(QMessageBox::Ok));
    }
}

// Goes through the virtual ShowMessage, so a derived provider that overrides only that method also
// changes how refusals look.
void TQkMessageBoxDialogProvider::ShowOperationFailedHint(const QString& AText) { ShowMessage(AText, ProgramCaption()); }

TNvx4ModalResult TQkMessageBoxDialogProvider::ShowFormQuerySave()
{
    const auto box = CreateMessageBox(QMessageBox::Warning, QStringLiteral("TNvx4FormQuerySave"),
                                      QStringLiteral("警告"), QStringLiteral("文件已修改。是否保存？"));
    QPushButton* save = box->addButton(QStringLiteral("保存"), QMessageBox::YesRole);
    QPushButton* dontSave = box->addButton(QStringLiteral("不保存"), QMessageBox::NoRole);
    QPushButton* cancel = box->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box->setDefaultButton(save);
    // Esc and the close box count as a click on this button, so leaving the window without
    // choosing never discards the document.
    box->setEscapeButton(cancel);
    ModalRunner_Run(*box);
    if (box->clickedButton() == save)
        return mrYes;
    // Only an explicit click on the second button gives mrNo; whatever else ended the window, even
    // no button at all, becomes mrCancel.
    return box->clickedButton() == dontSave ? mrNo : mrCancel;
}

bool TQkMessageBoxDialogProvider::ShowFormQueryWhenDraggingAttachmentsTooFar(
    TrecNvx5FormInfo_QueryWhenDraggingAttachmentsTooFar& AInfo)
{
    const auto box = CreateMessageBox(
        QMessageBox::Warning, QStringLiteral("TNvx5FormQueryWhenDraggingAttachmentsTooFar"),
        QStringLiteral("警告：附属符号拖离关联符号太远！"),
        QStringLiteral("附属符号拖离关联符号太远，其副作用是容易在重新分行分页等过程当中出现排版错位."));
    QPushButton* reanchor = box->addButton(QStringLiteral("改变关联位置"), QMessageBox::YesRole);
    QPushButton* keep = box->addButton(QStringLiteral("保持关联位置"), QMessageBox::NoRole);
    QPushButton* cancel = box->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box->setDefaultButton(reanchor);
    box->setEscapeButton(cancel);
    ModalRunner_Run(*box);
    // Checked before the record is written: on Cancel Value keeps what the caller put there, and
    // true is returned only with Value 0 or 1.
    if (box->clickedButton() != reanchor && box->clickedButton() != keep)
        return false;
    AInfo.Value = box->clickedButton() == reanchor ? 0 : 1;
    return true;
}

void TrecFormInfo_ProcessAttachmentsOfSelection::InitializeForSelectingAreaMode(const std::vector<int32_t>& AItemsCount,
                                                                                const TrecNvx4RectAtPage& ASelectingArea)
{
    SetItemsCount(AItemsCount);
    Operation.InitializeForSelectingAreaMode(ASelectingArea);
}

void TrecFormInfo_ProcessAttachmentsOfSelection::InitializeForSelectionMode(const std::vector<int32_t>& AItemsCount)
{
    SetItemsCount(AItemsCount);
    Operation.InitializeForSelectionMode();
}

void TrecFormInfo_ProcessAttachmentsOfSelection::SetItemsCount(const std::vector<int32_t>& AItemsCount)
{
    // Clearing first makes the result independent of earlier counts. A shorter list leaves zeros
    // at the end, so {4, 0, 2} becomes {4, 0, 2, 0, 0}; entries past the fifth are ignored.
    ItemsCount.fill(0);
    for (size_t k = 0; k < ItemsCount.size() && k < AItemsCount.size(); ++k)
        ItemsCount[k] = AItemsCount[k];
}

namespace {

// "A (*.x)|*.x|B (*.y)|*.y" as Qt's name filters: the descriptions, which
// carry their patterns in brackets.
QStringList NameFilters(const QString& AFilter)
{
    const QStringList parts = AFilter.split(u'|');
    QStringList filters;
    // Steps over whole pairs, so a last description without a pattern is dropped and an empty
    // filter gives an empty list. "Text|*.txt" becomes "Text (*.txt)", while a description that
    // already has a bracket is taken unchanged.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << (parts[i].contains(u'(') ? parts[i] : parts[i] + QStringLiteral(" (") + parts[i + 1] + u')');
    return filters;
}

QString RunFileDialog(const TrecNvx4FileDialogInfo& AInfo, bool bSave, int32_t* AChosenFilterIndex = nullptr)
{
    // The unique_ptr deletes the dialog on return although it also has a parent; Qt then takes it
    // off the parent's list, so it is not deleted twice.
    std::unique_ptr<QFileDialog> dialog(FileDialog_Create(AInfo, bSave, true, QApplication::activeWindow()));
    if (ModalRunner_Run(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    // Qt counts filters from 0 and the record from 1: the second filter has index 1 and is stored
    // as 2. A filter not found in the list gives -1 and so is stored as 0.
    if (AChosenFilterIndex)
        *AChosenFilterIndex = static_cast<int32_t>(dialog->nameFilters().indexOf(dialog->selectedNameFilter())) + 1;
    return dialog->selectedFiles().constFirst();
}

} // namespace

QFileDialog* FileDialog_Create(const TrecNvx4FileDialogInfo& AInfo, bool bSave, bool bNative, QWidget* AParent)
{
    auto* dialog = new QFileDialog(AParent, AInfo.Title, AInfo.InitialDir);
    dialog->setObjectName(AInfo.Name);
    // Set before the other properties, as Qt asks for this option, because it decides which kind
    // of dialog they are applied to.
    dialog->setOption(QFileDialog::DontUseNativeDialog, !bNative);
    dialog->setNameFilters(NameFilters(AInfo.Filter));
    dialog->setDefaultSuffix(AInfo.DefaultExt);
    dialog->setAcceptMode(bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open: the file must exist; save: the folder must, and a file of that
    // name is replaced only after the question.
    dialog->setFileMode(bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    const QStringList filters = dialog->nameFilters();
    // The 1-based index is checked against the filters really set; one outside that range leaves
    // the dialog's own first choice.
    if (AInfo.FilterIndex >= 1 && AInfo.FilterIndex <= filters.size())
        dialog->selectNameFilter(filters[AInfo.FilterIndex - 1]);
    // Connected after the starting filter is selected, so that selection cannot reach the handler.
    // The lambda holds its own copy of the handler and so does not depend on AInfo staying alive;
    // the connection ends with the dialog.
    if (AInfo.OnTypeChange)
        QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                         [dialog, handler = AInfo.OnTypeChange](const QString&) { handler(*dialog); });
    if (!AInfo.FileName.isEmpty())
        dialog->selectFile(AInfo.FileName);
    return dialog;
}

QString TQkMessageBoxDialogProvider::ShowOpenFileDialog(const TrecNvx4FileDialogInfo& AInfo)
{
    return RunFileDialog(AInfo, false);
}

QString TQkMessageBoxDialogProvider::ShowSaveFileDialog(const TrecNvx4FileDialogInfo& AInfo)
{
    return RunFileDialog(AInfo, true);
}

QString TQkMessageBoxDialogProvider::ShowSaveFileDialog_WithFilterIndex(TrecNvx4FileDialogInfo& AInfo)
{
    // AInfo is both input and output here: the dialog is built from the old FilterIndex before the
    // chosen one is written back, and Cancel leaves the old one.
    return RunFileDialog(AInfo, true, &AInfo.FilterIndex);
}

bool TQkMessageBoxDialogProvider::ShowFormNewFile(TrecNvx4FormInfo_NewFile& AInfo)
{
    // Whatever the caller had filled in is replaced, and no question is asked, so this answer is
    // never Cancel.
    AInfo.SetToDefault();
    return true;
}

namespace {

// The lock modes in the order their buttons stand, with their names.
struct TLockModeChoice {
    TNvx4LyricLockMode Mode;
    // A narrow literal that is decoded with fromUtf8 when the button is made, so these strings
    // must be compiled as UTF-8.
    const char* Name;
};
constexpr TLockModeChoice LockModeChoices[] = {
    {llmAuto, "歌词自动锁定"}, {llmYes, "歌词始终锁定"}, {llmNo, "歌词始终不锁定"}};

// A text input of AName with its caption, label and text, not yet shown.
std::unique_ptr<QInputDialog> CreateInputBox(const QString& AName, const QString& ACaption, const QString& ALabel,
                                             const QString& AText, bool bMultiLine)
{
    auto box = std::make_unique<QInputDialog>(QApplication::activeWindow());
    box->setObjectName(AName);
    box->setWindowTitle(ACaption);
    box->setLabelText(ALabel);
    box->setInputMode(QInputDialog::TextInput);
    // With this option Qt uses a plain text edit in place of the line edit, which lets the text
    // hold line breaks, as a verse needs.
    box->setOption(QInputDialog::UsePlainTextEditForTextInput, bMultiLine);
    box->setTextValue(AText);
    return box;
}

} // namespace

bool TQkMessageBoxDialogProvider::ShowFormSelectLyricLockMode(TrecNvx4FormInfo_SelectLyricLockMode& AInfo)
{
    const auto box = CreateMessageBox(QMessageBox::Question, QStringLiteral("LyricLockModeBox"),
                                      QStringLiteral("设置歌词锁定模式"),
                                      QStringLiteral("输入或删除音符时，歌词如何随音符移动？"));
    // Keeps each button with its mode, since the box reports only a button pointer and the three
    // buttons share one role.
    std::vector<std::pair<QAbstractButton*, TNvx4LyricLockMode>> buttons;
    for (const TLockModeChoice& choice : LockModeChoices) {
        QPushButton* button = box->addButton(QString::fromUtf8(choice.Name), QMessageBox::AcceptRole);
        buttons.emplace_back(button, choice.Mode);
        // The present mode's button becomes the default, so Enter keeps the setting.
        if (choice.Mode == AInfo.Value)
            box->setDefaultButton(button);
    }
    box->setEscapeButton(box->addButton(QStringLiteral("取消"), QMessageBox::RejectRole));
    ModalRunner_Run(*box);
    for (const auto& [button, mode] : buttons)
        if (box->clickedButton() == button) {
            AInfo.Value = mode;
            return true;
        }
    return false;
}

bool TQkMessageBoxDialogProvider::ShowFormEditLyricVerse(TrecNvx4FormInfo_EditLyricVerse& AInfo, const TQkRange&)
{
    const QString caption = AInfo.EditType == setAdd ? QStringLiteral("添加歌词段落") : QStringLiteral("修改歌词段落");
    QString text = AInfo.Value.ABCText_Lyrics;
    // The input box works with "\n" alone. The pair "\r\n" must be replaced first, or its "\r"
    // would turn into a second line break: "a\r\nb" has to give "a\nb", not "a\n\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const auto box = CreateInputBox(QStringLiteral("LyricVerseInputBox"), caption, QStringLiteral("歌词："), text, true);
    if (ModalRunner_Run(*box) != QDialog::Accepted)
        return false;
    // Line breaks go back to the single "\r", so a verse that came in with "\r\n" leaves with "\r"
    // only.
    AInfo.Value.ABCText_Lyrics = box->textValue().replace(u'\n', u'\r');
    return true;
}

bool TQkMessageBoxDialogProvider::ShowFormEditLyric(TrecNvx4FormInfo_EditLyric& AInfo, const TNvx4Symbol*)
{
    const auto box = CreateInputBox(QStringLiteral("LyricInputBox"), QStringLiteral("修改单个歌词"),
                                    QStringLiteral("歌词(清空即删除)："), AInfo.Value.ToABCText(false), false);
    if (ModalRunner_Run(*box) != QDialog::Accepted)
        return false;
    const QString text = box->textValue().trimmed();
    // Text of blanks alone counts as empty after trimming. Only EditType changes then; Value still
    // holds the old syllable.
    if (text.isEmpty()) {
        AInfo.EditType = setRemove;
        return true;
    }
    TrecNvx4ABCParseInfo_PureLyric syllable;
    // The parser reports the last character it used, so a full match ends at size - 1: three
    // characters need end 2. Text left over after one syllable is refused like text that cannot be
    // parsed.
    int32_t end = -1;
    if (!ABC_Parse_PureLyric(text, TQkRange::Create(0, static_cast<int32_t>(text.size())), syllable, end) ||
        end != text.size() - 1) {
        ShowMessage(QStringLiteral("无法识别的歌词：") + text, QString());
        // After the message the input is not opened again; the caller sees the same answer as for
        // Cancel, with the record untouched.
        return false;
    }
    AInfo.EditType = setChange;
    AInfo.Value = syllable.Data;
    return true;
}

// Walks the text once, with firstPart as the running start of the next group. "2H3E4" gives a
// curly brace from part 0 over 2 parts, then skips 3 parts, then gives a square bracket from part
// 5 over 4 parts.
void TrecNvx5FormInfo_SetupGroupedBraces::GetGroupedBraceItemArray(TNvx5GroupedBraceItemArray& AItems) const
{
    AItems.clear();
    int32_t firstPart = 0;
    for (qsizetype i = 0; i < sBracesInfo.size(); ++i) {
        const QChar c = sBracesInfo[i];
        if (c < u'1' || c > u'9')
            continue;
        const int32_t count = c.unicode() - u'0';
        // At the end of the text a null character stands in, which matches neither letter, so a
        // final digit makes a square bracket.
        const QChar next = i + 1 < sBracesInfo.size() ? sBracesInfo[i + 1] : QChar();
        // Steps over the letter that belongs to this digit. Lower-case letters do not count: "2h"
        // is a square bracket, and the h is skipped in the next round.
        if (next == u'E' || next == u'H')
            ++i;
        if (next != u'E')
            AItems.push_back({TQkRange::Create(firstPart, count), next == u'H'});
        // Advances for an E group too, so the groups after it still start at the right part.
        firstPart += count;
    }
}

bool TrecNvx5FormInfo_SetupGroupedBraces::IsValid() const
{
    TNvx5GroupedBraceItemArray items;
    GetGroupedBraceItemArray(items);
    // The emptiness test must stand before back(). Groups are stored by rising start without
    // overlap, so the last one reaches furthest: "22" covers parts 0 to 1 and 2 to 3, and its end
    // index 3 needs at least 4 parts.
    return TotalPartCount >= 1 && !items.empty() && items.back().PartRange.GetEndIndex() < TotalPartCount;
}

void TrecNvx4FormInfo_EditLyricVerse::SetToDefault()
{
    EditType = setAdd;
    Value.SetToDefault();
    ScoreModel = nullptr;
}

void TrecNvx4FormInfo_EditText::SetToDefault()
{
    *this = TrecNvx4FormInfo_EditText();
    // Taken from the document options at the time of the call; a record that is only constructed
    // has 0 here.
    ForPreview_X_Left = GetDocOptions().Param_Paper.MarginLeft;
}

bool TrecNvx4FormInfo_NewFile::Check() const
{
    // isFile also refuses a folder and an empty name. Choices other than 1 and 2 need no file and
    // pass.
    if (Choice == 1)
        return QFileInfo(Template_FileName).isFile();
    if (Choice == 2)
        return QFileInfo(Another_FileName).isFile();
    return true;
}

TQkDialogProvider& GetDialogProvider()
{
    // The fallback is created on the first call and lives until the program ends. The installed
    // pointer is read afresh each time, so a reference kept from an earlier call does not follow a
    // later SetDialogProvider.
    static TQkMessageBoxDialogProvider messageBoxes;
    TQkDialogProvider* provider = InstalledProvider();
    return provider ? *provider : messageBoxes;
}

TQkDialogProvider* SetDialogProvider(TQkDialogProvider* AProvider)
{
    // Read before it is overwritten, so the caller can hand it back later to restore it. Nothing
    // is deleted here; a provider must stay alive as long as it is installed.
    TQkDialogProvider* previous = InstalledProvider();
    InstalledProvider() = AProvider;
    return previous;
}

QString TrecNvx4FormInfo_AddInsideMeasureSymbol::ToABCText() const
{
    // Type 0 with the text "4" gives "{ims:0,20.0,4}".
    return Format("{ims:%d,%.1f,%s}", AType, 20.0f, AText);
}

QString TrecNvx4FormInfo_AddGeneralLineSymbol::ToABCText() const
{
    return TrecNvx4SymbolAttachText::GetABCTextOfGeneralLine(AType, false, ALength, AText, ATextPos, AbFangZiIsDown);
}

TrecNvx4SymbolAttachText TrecNvx4FormInfo_AddGeneralLineSymbol::ToRecNvx4SymbolAttachText() const
{
    TrecNvx4SymbolAttachText record;
    // Defaults come first, because the text, font usage and rotation set below would otherwise be
    // overwritten. The angle is set on the transform since ToABCText does not pass it into the
    // text.
    record.SetToDefault();
    record.SetABCTextFromEscapedText(ToABCText());
    record.FontUsage = fuAttachText1;
    record.Transform.FromRotateAngle(ARotateAngle);
    return record;
}
// ===========================================================================
// The drawing editor's record

void TrecNvx4FormInfo_EditLinesAndCurves::InitializeFromABCText(const QString& sABCText)
{
    SetToDefault();
    TrecNvx4SymbolAttachText text;
    text.SetABCTextFromEscapedText(sABCText);
    // The check is handed Data to fill, so a second reset on failure makes sure nothing of a
    // rejected text stays in the record.
    if (!SymbolAttachText_IsLinesAndCurves(text, Data))
        SetToDefault();
}

QString TrecNvx4FormInfo_EditLinesAndCurves::ToABCText() const { return TNvx4SymbolText::GetABCText_LinesAndCurves(Data); }
