// The template commands of the file menu: a new document from a template,
// the document saved as a template, its contents cleared for one, and a
// template's settings applied to it.

#include "frmNvx4Main.h"

#include "Nvx4.ABC.Buffer.h"
#include "Nvx4.ABC.DocumentFile.h"
#include "Nvx4.ABC.SectionOptions.h"
#include "Nvx4.Basic.MusicFont.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.DialogProvider.h"
#include "Nvx4.Editor.SettingsItems.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr char16_t CleanupQuestion[] =
    u"此功能将会清除以下内容：\r\n(1) 标题\r\n(2) 旋律\r\n(3) 歌词\r\n(4) Attachments符号\r\n(5) 页面符号\r\n\r\n"
    u"将会保留以下内容：\r\n(1) 标题内部各元素的垂直定位\r\n(2) 间距、行距设置(位于编辑菜单当中)\r\n"
    u"(3) 字体设置(位于编辑菜单当中)\r\n(4) 其他设置(位于编辑菜单当中)\r\n\r\n是否继续？\r\n";
constexpr char16_t ApplyQuestion[] =
    u"此功能将会保留下述内容:\r\n(1) 标题\r\n(2) 旋律\r\n(3) 歌词\r\n(4) Attachments符号\r\n(5) 页面符号\r\n\r\n"
    u"将会改变以下内容(来自模板文件)：\r\n(1) 标题各元素的垂直位置\r\n(2) 页面设置\r\n(3) 字体设置\r\n"
    u"(4) 间距、行距设置\r\n(5) 其他设置(位于编辑菜单当中)\r\n\r\n是否继续？\r\n";

// The message when the template folder was missing.
QString MissingFolderMessage(const QString& AFolder, bool bCreated)
{
    // Both endings report that the operation failed. They differ in whether the folder exists now,
    // so that a second attempt can succeed.
    return QStringLiteral("指定的路径不存在：\r\n") + AFolder + QStringLiteral("\r\n本次操作失败.\r\n\r\n") +
           (bCreated ? QStringLiteral("已经成功创建了新路径. 再次操作即可成功.") : QStringLiteral("创建新路径失败."));
}

// The option groups and fonts a document of ABuffer's text sets, over the defaults.
void SettingsOf(const TNvx4ABCBuffer& ABuffer, TrecNvx4DocOptions& AOptions, TrecNvx4FontInfos& AFonts)
{
    // Starts from the defaults because a text may set just some of the options; those it does not
    // mention then have a defined value and not one left over in AOptions.
    AOptions.SetToDefault();
    for (const TrecNvx4ABCParseInfo_OptionItem& item : ABuffer.Section_Options.Buffer)
        item.ApplyTo(AOptions);
    AFonts.SetToDefault_Init();
    // If a usage appears more than once in the text, the last entry stays.
    for (const TrecNvx4ABCParseInfo_FontInfo& item : ABuffer.Section_Fonts.Buffer)
        AFonts.Value[item.FontUsage] = item.FontInfo;
}

// The option lines of the template's settings that differ from the document's.
TNvx4OptionItems TemplateOptionItems(const TrecNvx4DocOptions& ATemplateOptions)
{
    TNvx4OptionItems items;
    // Makes one item for each type from 0 to SectionOptionItemTypeCount - 1. This needs
    // enumerators that run from 0 without gaps.
    for (int type = 0; type < SectionOptionItemTypeCount; ++type)
        items.push_back(OptionItem_FromDocOptions(static_cast<TNvx4SectionOptionItemType>(type), ATemplateOptions));
    return OptionItems_Changed(items);
}

} // namespace

bool TFormNvx4Main::Operation_NewFileFromTemplate()
{
    if (!ABCSynRichEdit)
        return false;
    TrecNvx5FormInfo_SelectTemplate info;
    // The template is chosen first, and only then is the open document checked for changes.
    // Cancelling the choice therefore never brings up the question about the modified file.
    if (!GetDialogProvider().ShowFormSelectTemplate(info) || !CheckIfOpenFileIsModified())
        return false;
    return LoadFile(QString(), info.FileName, true, true);
}

bool TFormNvx4Main::Operation_SaveAsTemplate()
{
    if (!ABCSynRichEdit)
        return false;
    QString fileName;
    if (!GetDialogProvider().ShowFormSaveAsTemplate(fileName) || fileName.isEmpty())
        return false;
    const QString folder = QFileInfo(fileName).absolutePath();
    // A missing folder is created but nothing is saved in this run; the user has to give the
    // command again. mkpath also creates missing parent folders, and its result selects the
    // wording of the message.
    if (!QFileInfo(folder).isDir()) {
        GetDialogProvider().ShowMessage(MissingFolderMessage(folder, QDir().mkpath(folder)), QString());
        return false;
    }
    QString error;
    // Writes the text as it stands in the text editor. This method does not touch the name or the
    // modified state of the open document, because a template is a separate copy.
    if (ABCDocument_Save(fileName, ABCSynRichEdit->GetLinesText(), &error))
        return true;
    GetDialogProvider().ShowMessage(QString::fromUtf16(SaveFileFailedMessage) + QStringLiteral("\r\n\r\n") + error,
                                    QString());
    return false;
}

bool TFormNvx4Main::Operation_Cleanup_ForMakeTemplate()
{
    if (!FEditor || !GetDialogProvider().MyYesNoBox(QString::fromUtf16(CleanupQuestion), QStringLiteral("警告")))
        return false;
    // Only an edit that was really applied counts as success. If the model finds nothing it can
    // clear, the function returns false and the plan is not carried out.
    return FEditor->RunEdit(true, [](TNvx4SimpleBuffer& AModel, TrecNvx4EditPlan& APlan) {
               if (!AModel.CanClearSections_ForMakeTemplate(APlan.Items))
                   return false;
               // The cleared sections may have held the old selection, so the caret goes to a
               // place that still exists.
               APlan.Selection().SetToDocStart();
               return true;
           }) == erApplied;
}

// Confirms, lets the user pick a template, reads it into a buffer of its own and works out the
// settings. The open document is changed only by the single edit at the end, so every earlier
// return leaves it as it was.
bool TFormNvx4Main::Operation_ApplyTemplate()
{
    if (!FEditor || !GetDialogProvider().MyYesNoBox(QString::fromUtf16(ApplyQuestion), QStringLiteral("警告")))
        return false;
    TrecNvx5FormInfo_SelectTemplate info;
    if (!GetDialogProvider().ShowFormSelectTemplate(info))
        return false;
    QString text;
    // Any status other than Score, be it an unreadable file or one of another kind, ends the
    // command with the same message.
    if (ABCDocument_Load(info.FileName, text) != TNvx4DocumentReadStatus::Score) {
        GetDialogProvider().ShowMessage(QStringLiteral("打开文件失败!\r\n") + info.FileName, QString());
        return false;
    }
    const TNvx4ABCBuffer templateBuffer(text);
    TrecNvx4DocOptions options;
    TrecNvx4FontInfos fonts;
    SettingsOf(templateBuffer, options, fonts);
    const TNvx4SimpleBuffer* model = GetSimpleBuffer();
    if (!model)
        return false;
    // Works on a copy of the document's own title and replaces nothing but the line positions. The
    // title's texts stay, as the question to the user promised.
    TrecNvx4SectionTitleBuffer title = model->GetABCBuffer().Section_Title.Buffer;
    const bool bTitleChanged = title.LinePosArray != templateBuffer.Section_Title.Buffer.LinePosArray;
    title.LinePosArray = templateBuffer.Section_Title.Buffer.LinePosArray;
    // A null pointer says that the title needs no edit. Otherwise the pointer refers to the local
    // copy, which is valid for the length of this call.
    return FEditor->EditSettingsItems(TemplateOptionItems(options), FontItems_Changed(fonts),
                                      bTitleChanged ? &title : nullptr);
}
