/*
 * Builds the start window and turns whatever the user does in it into one return value. The
 * constructor first creates the widgets, then fills the file panel, the tip and the achievements,
 * which all rely on those widgets. The links, the close button and reject end in Choose, which
 * stores the choice and accepts the dialog. ShowFormStartWork runs the window modally and copies
 * that choice into the caller's record.
 */
#include "frmNvx4StartWork.h"

#include "MyUtils.Windows.h"
#include "Nvx4.Basic.Folders.h"
#include "Nvx4.Basic.UsageInfo.h"
#include "Nvx4.ModalRunner.h"
#include "Nvx4.RecentFiles.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTimer>

namespace {

constexpr int32_t FrontTimerIntervalMs = 3000;
constexpr int32_t LinkLeft = 30;

// Escaping keeps characters such as "<" or "&" in a file name from being read as markup.
QString Link(const QString& AText) { return QStringLiteral("<a href=\"\">%1</a>").arg(AText.toHtmlEscaped()); }

// The start of the text decides the mode: a text made by Link becomes clickable rich text,
// anything else is shown literally. The label belongs to AParent and is fitted to its text once,
// so whoever changes the text later must adjust the size again.
QLabel* MakeLabel(QWidget* AParent, const char* AName, const QString& AText, const QPoint& APos)
{
    auto* label = new QLabel(AParent);
    label->setObjectName(QString::fromLatin1(AName));
    // Paths may hold "<": only the links are rich text.
    const bool bLink = AText.startsWith(QLatin1String("<a href="));
    label->setTextFormat(bLink ? Qt::RichText : Qt::PlainText);
    label->setTextInteractionFlags(bLink ? Qt::LinksAccessibleByMouse : Qt::NoTextInteraction);
    label->setText(AText);
    label->move(APos);
    label->adjustSize();
    return label;
}

} // namespace

// The tip ranges are cut from the same lines that FTipStrings keeps, so their indexes fit that
// list; changing one without the other would show the wrong lines.
TNvx4FormStartWork::TNvx4FormStartWork(const QStringList& AFilesList, const QStringList& ATipLines, QWidget* AParent)
    : QDialog(AParent), FTipStrings(ATipLines), FTipItemRangeArray(StartWork_GetTipRanges(ATipLines))
{
    setObjectName(QStringLiteral("TNvx4FormStartWork"));
    setWindowTitle(QStringLiteral("开始工作"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    CreateHMI();
    FillRecentFilesPanel(AFilesList);
    // bounded(n) gives 0 to n - 1, so each tip can come up; with no tips the memo stays empty.
    if (!FTipItemRangeArray.empty())
        ShowTip(static_cast<int32_t>(QRandomGenerator::global()->bounded(static_cast<quint32>(FTipItemRangeArray.size()))));
    ShowAchievements(QDateTime::currentDateTime());
    // The timer is only prepared here; ShowFormStartWork starts it, so a window created directly
    // doesn't keep pulling itself to the front.
    Timer1 = new QTimer(this);
    Timer1->setInterval(FrontTimerIntervalMs);
    connect(Timer1, &QTimer::timeout, this, [this] {
        raise();
        activateWindow();
    });
}

void TNvx4FormStartWork::CreateHMI()
{
    resize(760, 520);
    lblRecentFiles = MakeLabel(this, "lblRecentFiles", QStringLiteral("最近打开的文档："), {12, 10});
    auto* scroll = new QScrollArea(this);
    scroll->setGeometry(12, 32, 460, 476);
    PnlRecentFiles = new QWidget;
    PnlRecentFiles->setObjectName(QStringLiteral("PnlRecentFiles"));
    // The scroll area takes ownership of the panel, which gets its real size at the end of
    // FillRecentFilesPanel.
    scroll->setWidget(PnlRecentFiles);

    MakeLabel(this, "", QStringLiteral("日积月累："), {484, 10});
    memTips = new QPlainTextEdit(this);
    memTips->setObjectName(QStringLiteral("memTips"));
    memTips->setReadOnly(true);
    memTips->setGeometry(484, 32, 264, 150);

    auto* files = new QGroupBox(this);
    files->setGeometry(484, 190, 264, 44);
    QLabel* newFile = MakeLabel(files, "lblNewFile", Link(QStringLiteral("新建文档")), {16, 14});
    connect(newFile, &QLabel::linkActivated, this, [this] { Choose(fiswrvtNew, 0); });
    QLabel* openFile = MakeLabel(files, "lblOpenFile", Link(QStringLiteral("打开文档")), {140, 14});
    connect(openFile, &QLabel::linkActivated, this, [this] { Choose(fiswrvtOpen, 0); });

    auto* achievements = new QGroupBox(QStringLiteral("成就"), this);
    achievements->setGeometry(484, 242, 264, 226);
    // The value labels start out empty and are found again by name in ShowAchievements, so a name
    // changed here must be changed there too.
    MakeLabel(achievements, "", QStringLiteral("初次邂逅："), {12, 24});
    MakeLabel(achievements, "lblFirstStartupTime", QString(), {96, 24});
    MakeLabel(achievements, "", QStringLiteral("亲密接触："), {12, 50});
    MakeLabel(achievements, "lblTotalRunTime", QString(), {96, 50});
    MakeLabel(achievements, "", QStringLiteral("心随音动："), {12, 76});
    MakeLabel(achievements, "lblTotalNoteCount", QString(), {96, 76});
    MakeLabel(achievements, "imgIntegral", QString(), {12, 110})->resize(PictureSize);
    MakeLabel(achievements, "imgTitle", QString(), {137, 110})->resize(PictureSize);

    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setGeometry(673, 480, 75, 28);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, [this] { Choose(fiswrvtNone, 0); });
}

// ANumber is what the user sees, padded to two digits (7 gives "#07"), while ATag is what Choose
// returns for the row. Only an existing file gets a link and a connection, so a greyed row can't
// close the window. The lambda copies type and tag because it runs long after this call.
void TNvx4FormStartWork::AddRow(int32_t AY, int32_t ANumber, const QString& AText, const QString& AHint, bool bExists,
                                TNvx4FormInfo_StartWork_ReturnValueType AType, int32_t ATag)
{
    MakeLabel(PnlRecentFiles, "", QStringLiteral("#%1").arg(ANumber, 2, 10, QLatin1Char('0')), {0, AY});
    QLabel* label = MakeLabel(PnlRecentFiles, "", bExists ? Link(AText) : AText, {LinkLeft, AY});
    label->setToolTip(AHint);
    label->setEnabled(bExists);
    if (bExists)
        connect(label, &QLabel::linkActivated, this, [this, AType, ATag] { Choose(AType, ATag); });
}

void TNvx4FormStartWork::FillRecentFilesPanel(const QStringList& AFilesList)
{
    int32_t y = 0;
    for (int32_t i = 0; i < AFilesList.size(); ++i) {
        const QString& path = AFilesList[i];
        // A folder of that name counts as gone too, since only isFile is accepted.
        const bool bExists = QFileInfo(path).isFile();
        AddRow(y, i + 1, bExists ? TNvx4RecentFilesMenu::GetMenuItemCaptionFromFileName(path, true, true) : path, path,
               bExists, fiswrvtRecentFiles, i);
        y += RowHeight;
    }
    QLabel* heading = MakeLabel(PnlRecentFiles, "lblDemoSongs", QStringLiteral("练习曲、示范曲："), {0, y + RowHeight});
    heading->setFont(lblRecentFiles->font());
    // With two recent files y is 46 here: the heading sits at 46 + 23 = 69 and the first song row
    // at 46 + 48 = 94.
    y += 2 * RowHeight + 2;
    const QStringList& demos = DemoSongs_GetList();
    for (int32_t i = 0; i < demos.size(); ++i) {
        // A list entry with a negative song index is skipped without leaving a gap. The row's
        // number and tag come from the song index, not from the list position.
        const int32_t song = DemoSongs_ListIndexToSongIndex(i);
        if (song < 0)
            continue;
        const QString path = DemoSongs_GetFileName(song);
        AddRow(y, song + 1, demos[i] + QStringLiteral(".nvxabc"), path, QFileInfo(path).isFile(), fiswrvtDemoSongs, song);
        y += RowHeight;
    }
    // The scroll range follows the panel's size, so the height must cover the last row; y already
    // points just below it.
    PnlRecentFiles->resize(440, y);
}

void TNvx4FormStartWork::ShowTip(int32_t AIndex)
{
    if (AIndex < 0 || AIndex >= static_cast<int32_t>(FTipItemRangeArray.size()))
        return;
    // A tip is a run of Count lines beginning at StartIndex.
    const TrecNvx4RangeOfTips& tip = FTipItemRangeArray[static_cast<size_t>(AIndex)];
    memTips->setPlainText(FTipStrings.mid(tip.StartIndex, tip.Count).join(u'\n'));
}

QString TNvx4FormStartWork::GetTipText() const { return memTips->toPlainText(); }

QLabel* TNvx4FormStartWork::GetLabel(const QString& AName) const { return findChild<QLabel*>(AName); }

void TNvx4FormStartWork::ShowAchievements(const QDateTime& ANow)
{
    const TrecNvx4UsageInfo& usage = GetUsageInfo();
    GetLabel(QStringLiteral("lblFirstStartupTime"))
        ->setText(TQkMyUtilsWindows::Time_DisplaySpan_Day(DateTime_FromDays(usage.FirstStart), ANow));
    // Dividing by 60.0 keeps the fraction: 90 minutes show as 1.5.
    GetLabel(QStringLiteral("lblTotalRunTime"))->setText(QStringLiteral("%1小时").arg(usage.Minutes / 60.0, 0, 'f', 1));
    GetLabel(QStringLiteral("lblTotalNoteCount"))->setText(QStringLiteral("%1次").arg(usage.NotesEntered));
    // These labels were sized for empty texts, so without this the new values would be cut off.
    for (QLabel* label : {GetLabel(QStringLiteral("lblFirstStartupTime")), GetLabel(QStringLiteral("lblTotalRunTime")),
                          GetLabel(QStringLiteral("lblTotalNoteCount"))})
        label->adjustSize();
    GetLabel(QStringLiteral("imgIntegral"))
        ->setPixmap(DrawAchievementPicture(QStringLiteral("积分:"), QString::number(usage.GetScore(ANow))));
    GetLabel(QStringLiteral("imgTitle"))
        ->setPixmap(DrawAchievementPicture(QStringLiteral("等级:"), QStringLiteral("LV%1").arg(usage.GetLevel(ANow))));
}

QPixmap TNvx4FormStartWork::DrawAchievementPicture(const QString& ACaption, const QString& AValue)
{
    QPixmap picture(PictureSize);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::gray);
    painter.drawText(QRect(QPoint(0, 0), PictureSize), Qt::AlignLeft | Qt::AlignTop, ACaption);
    // The painter keeps its own copy of the font, so the larger size takes effect only through the
    // second setFont.
    font.setPixelSize(30);
    painter.setFont(font);
    painter.setPen(Qt::blue);
    painter.drawText(QRect(QPoint(0, 0), PictureSize), Qt::AlignCenter | Qt::TextSingleLine, AValue);
    return picture;
}

// The value is stored before accept ends the modal run, because the caller reads it right after.
// Choosing nothing is accepted as well and differs only by its type, fiswrvtNone.
void TNvx4FormStartWork::Choose(TNvx4FormInfo_StartWork_ReturnValueType AType, int32_t AData)
{
    FReturnValue = {AType, AData};
    accept();
}

// QDialog calls reject for Esc and for closing by the title bar, so both count as closed with no
// choice instead of as Rejected.
void TNvx4FormStartWork::reject() { Choose(fiswrvtNone, 0); }

bool ShowFormStartWork(TrecNvx4FormInfo_StartWork& AInfo)
{
    TNvx4FormStartWork window(AInfo.FilesList, LoadStringsOfOperatingInstruction());
    // Started before the modal run, which returns only when the window is done; the timer is the
    // window's child and ends with it.
    window.GetTimer()->start();
    // On any other result AInfo keeps its old ReturnValue.
    if (ModalRunner_Run(window) != QDialog::Accepted)
        return false;
    AInfo.ReturnValue = window.GetReturnValue();
    return true;
}
