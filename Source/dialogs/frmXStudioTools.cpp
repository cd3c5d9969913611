#include "frmXStudioTools.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QStringList SingNameChoices{QStringLiteral("到锐米发扫拉西"), QStringLiteral("多来米发索拉西"),
                                  QStringLiteral("兜锐米发搜拉西")};

const QStringList Tips{
    QStringLiteral("本工具为X Studio、Synthesizer V等歌声合成软件准备素材，作用于整个文档或者选中的部分。"),
    QStringLiteral("用法：在这里生成midi文件以及歌词(或者唱名)，拷贝文字，然后在歌声合成软件中导入midi文件并粘贴文字。"),
    QStringLiteral("midi文件按“侧重出谱”的参数生成，因此忽略反复记号。")};

} // namespace

TFormXStudioTools::TFormXStudioTools()
    : TNvx4HMIForm(QStringLiteral("TFormXStudioTools"), QStringLiteral("歌声合成辅助"), 560, 420)
{
    cbWithZhuangShiYin =
        AddCheckBox(QStringLiteral("cbWithZhuangShiYin"), QStringLiteral("处理装饰音（倚音和波音）"), {10, 10, 220, 22});
    AddButton(QStringLiteral("btnMakeMidi"), QStringLiteral("生成midi文件"), {240, 8, 110, 26}, {})->setEnabled(false);
    AddLabel(QStringLiteral("lblSingNames"), QStringLiteral("七个唱名文字："), {10, 42, 100, 22});
    cbbSingNames = AddComboBox(QStringLiteral("cbbSingNames"), SingNameChoices, {110, 42, 160, 22});
    cbbSingNames->setEditable(true);

    const auto addColumn = [this](int AX, const QString& AName, const QString& AMakeCaption) {
        AddButton(QStringLiteral("btnMake") + AName, AMakeCaption, {AX, 76, 100, 26}, {})->setEnabled(false);
        auto* memo = new QPlainTextEdit(this);
        memo->setObjectName(QStringLiteral("mem") + AName);
        memo->setGeometry(AX, 106, 260, 170);
        memo->setReadOnly(true);
        AddButton(QStringLiteral("btnCopy") + AName, QStringLiteral("拷贝到剪贴板"), {AX, 280, 110, 26},
                  [memo] { QApplication::clipboard()->setText(memo->toPlainText()); });
        return memo;
    };
    memLyrics = addColumn(10, QStringLiteral("Lyrics"), QStringLiteral("生成歌词"));
    memSingNames = addColumn(290, QStringLiteral("SingNames"), QStringLiteral("生成唱名"));
    AddNote(QStringLiteral("memTips"), Tips, {10, 312, 540, 64});
    AddOKCancelRemove({380, 386, 80, 26}, {470, 386, 80, 26}, nullptr);
}

void TFormXStudioTools::SetHMIFromInfo(const TrecExtractSingNameAndLyricsForXStudio& AInfo)
{
    cbWithZhuangShiYin->setChecked(AInfo.bWithZhuangShiYin);
    cbbSingNames->setEditText(AInfo.SingNameChars);
}

void TFormXStudioTools::GetInfoFromHMI(TrecExtractSingNameAndLyricsForXStudio& AInfo) const
{
    AInfo.bWithZhuangShiYin = cbWithZhuangShiYin->isChecked();
    AInfo.SetSingNameChars(cbbSingNames->currentText());
}

bool ShowFormXStudioTools(TrecExtractSingNameAndLyricsForXStudio& AInfo)
{
    return HMI_ShowForm<TFormXStudioTools>(AInfo);
}
