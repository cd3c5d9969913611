/*
 * Lists auto-saved files and lets the user pick one to open. The constructor reads the paths once
 * into FFiles, and SetHMIFromInfo adds one row per path, so a row number is also an index into
 * FFiles. Moving the selection runs ShowDetails for the new row. The open button puts the chosen
 * path into FInfo and closes with OK, and GetInfoFromHMI hands FInfo out.
 */
#include "frmNvx5ViewAutoSaveFiles.h"

#include "MyUtils.Windows.h"
#include "Nvx4.Basic.Folders.h"

#include <QLabel>
#include <QListWidget>

namespace {

const QString& NoDetails()
{
    static const QString dashes = QStringLiteral("---");
    return dashes;
}

} // namespace

TNvx5FormViewAutoSaveFiles::TNvx5FormViewAutoSaveFiles()
    : TNvx4HMIForm(QStringLiteral("TNvx5FormViewAutoSaveFiles"), QStringLiteral("查看自动保存的文件"), 470, 330)
{
    AddLabel(QStringLiteral("lblFiles"), QStringLiteral("自动保存的文件列表(按时间排序)："), QRect(12, 10, 240, 16));
    lbFiles = new QListWidget(this);
    lbFiles->setObjectName(QStringLiteral("lbFiles"));
    lbFiles->setGeometry(12, 30, 240, 288);
    // The labels follow the current row through this signal, whether the row is changed by mouse,
    // by keys or by setCurrentRow.
    QObject::connect(lbFiles, &QListWidget::currentRowChanged, this, [this](int ARow) { ShowDetails(ARow); });
    AddLabel(QStringLiteral("lblLastEditTimeCaption"), QStringLiteral("上次保存时间："), QRect(264, 30, 96, 16));
    lblLastEditTime = AddLabel(QStringLiteral("lblLastEditTime"), NoDetails(), QRect(264, 50, 196, 16));
    lblEditTime_Span = AddLabel(QStringLiteral("lblEditTime_Span"), NoDetails(), QRect(264, 70, 196, 16));
    AddLabel(QStringLiteral("lblFileSizeCaption"), QStringLiteral("文件大小："), QRect(264, 100, 96, 16));
    lblFileSize = AddLabel(QStringLiteral("lblFileSize"), NoDetails(), QRect(264, 120, 196, 16));
    AddButton(QStringLiteral("btnOpen"), QStringLiteral("打开选中的文件"), QRect(264, 150, 130, 28),
              [this] { btnOpenClick(); });
    AddNote(QStringLiteral("mmoNote"), {QStringLiteral("文件列表按照时间排序。"), QStringLiteral("最近的文件排在最前面。")},
            QRect(264, 200, 196, 60));
    FFiles = AutoSave_GetFilesNewestFirst();
}

void TNvx5FormViewAutoSaveFiles::SetHMIFromInfo(const TrecNvx5FormInfo_ViewAutoSaveFiles& AInfo)
{
    FInfo = AInfo;
    lbFiles->clear();
    // Rows are added in the order of FFiles and the list is not sorted; sorting the widget alone
    // would make rows point at the wrong paths.
    for (const QString& file : FFiles)
        lbFiles->addItem(FileNameWithoutExt(file));
    // Selecting the first row fires currentRowChanged, which fills the details of the newest file.
    // With no files the dashes from the constructor remain.
    if (!FFiles.isEmpty())
        lbFiles->setCurrentRow(0);
}

void TNvx5FormViewAutoSaveFiles::GetInfoFromHMI(TrecNvx5FormInfo_ViewAutoSaveFiles& AInfo) const { AInfo = FInfo; }

void TNvx5FormViewAutoSaveFiles::ShowDetails(int AIndex)
{
    QDateTime time;
    int64_t size = 0;
    // The bounds come first because at() needs a valid index, and Qt reports -1 when no row is
    // current. The file is queried again on each selection, since it may have gone after the list
    // was read.
    if (AIndex < 0 || AIndex >= FFiles.size() || !FileInfo_Get(FFiles.at(AIndex), time, size)) {
        lblLastEditTime->setText(NoDetails());
        lblEditTime_Span->setText(NoDetails());
        lblFileSize->setText(NoDetails());
        return;
    }
    lblEditTime_Span->setText(TQkMyUtilsWindows::Time_DisplaySpan_MinuteAndDay(time));
    lblLastEditTime->setText(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    lblFileSize->setText(QString::number(size) + QStringLiteral("字节"));
}

void TNvx5FormViewAutoSaveFiles::btnOpenClick()
{
    const int row = lbFiles->currentRow();
    // With an empty list the current row is -1, and the click leaves the window open.
    if (row < 0 || row >= FFiles.size())
        return;
    // The path has to be stored before the form closes, because FInfo is what GetInfoFromHMI
    // returns.
    FInfo.FileNameToOpen = FFiles.at(row);
    btnOKClick();
}

bool ShowFormViewAutoSaveFiles(TrecNvx5FormInfo_ViewAutoSaveFiles& AInfo)
{
    return HMI_ShowForm<TNvx5FormViewAutoSaveFiles>(AInfo);
}
