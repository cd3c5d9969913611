/*
 * Paints each quick-start page from a fixed table of texts into a pixmap and shows it in a label
 * inside a scroll area. The two buttons work out an index from FPageIndex and hand it to ShowPage,
 * which alone changes that index and swaps the picture. DrawPage is static and keeps nothing, so a
 * page is painted anew each time it is shown.
 */
#include "frmNvx4QuickStart.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace {

struct TrecQuickStartPage {
    const char16_t* Title;
    std::array<const char16_t*, 4> Lines;
};

// Our own quick-start pages.
constexpr std::array<TrecQuickStartPage, 4> QuickStartPages{{
    {u"第一步：新建或打开文档",
     {u"按Ctrl+N新建文档，按Ctrl+O打开文档。", u"“开始工作”窗口列出最近打开的文档和示范曲。", u"软件自带的练习曲适合边看边学。",
      u""}},
    {u"第二步：输入音符",
     {u"标准模式下按数字键1到7输入音符，0是休止符。", u"按Tab弹出时值菜单，按F4给选区添加弧线。", u"按F8添加歌词，按F11设置标题。",
      u""}},
    {u"第三步：调整和检查",
     {u"扩展模式(Ctrl+F2)下编辑附加符号，排版模式(Ctrl+F4)下调整间距。", u"按Shift+F12做健康体检，双击问题即可跳到出错位置。",
      u"按Shift+F1打开操作指南，可以搜索关键词。", u""}},
    {u"第四步：保存和播放",
     {u"按Ctrl+S保存，按Ctrl+F9播放光标所在的乐曲。", u"菜单“文件”里可以打印和导出。", u"", u""}},
}};

constexpr QSize PageSize{640, 400};

} // namespace

// WA_DeleteOnClose makes Qt delete the window once it is closed, so create it with new and don't
// use a plain pointer to it afterwards.
TFormNvx4QuickStart::TFormNvx4QuickStart(QObject* AMainWindow) : QWidget(nullptr), FMainWindow(AMainWindow)
{
    setObjectName(QStringLiteral("TFormNvx4QuickStart"));
    setWindowTitle(QStringLiteral("快速入门"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    ScrollBox = new QScrollArea;
    imgPage = new QLabel;
    // The label and the scroll area are made without a parent; setWidget and addTab take ownership
    // of them.
    ScrollBox->setWidget(imgPage);
    pages->addTab(ScrollBox, QStringLiteral("快速入门"));
    layout->addWidget(pages, 1);
    auto* buttons = new QHBoxLayout;
    auto* prev = new QPushButton(QStringLiteral("上一页"), this);
    prev->setObjectName(QStringLiteral("btnPrevPage"));
    auto* next = new QPushButton(QStringLiteral("下一页"), this);
    next->setObjectName(QStringLiteral("btnNextPage"));
    connect(prev, &QPushButton::clicked, this, [this] { btnPrevPageClick(); });
    connect(next, &QPushButton::clicked, this, [this] { btnNextPageClick(); });
    buttons->addStretch(1);
    buttons->addWidget(prev);
    buttons->addWidget(next);
    layout->addLayout(buttons);
    resize(PageSize.width() + 40, PageSize.height() + 100);
    ShowPage(0);
}

int32_t TFormNvx4QuickStart::GetPageCount() { return static_cast<int32_t>(QuickStartPages.size()); }

void TFormNvx4QuickStart::ShowPage(int32_t AIndex)
{
    if (AIndex < 0 || AIndex >= GetPageCount())
        return;
    FPageIndex = AIndex;
    imgPage->setPixmap(DrawPage(AIndex));
    // The scroll area doesn't resize its widget by default, so the label must take the picture's
    // size itself.
    imgPage->adjustSize();
    ScrollBox->verticalScrollBar()->setValue(0);
}

// Adding the page count first keeps the left side of % from going negative: from page 0 of 4 it
// gives (0 + 4 - 1) % 4 = 3, while -1 % 4 is -1 and ShowPage would ignore it.
void TFormNvx4QuickStart::btnPrevPageClick() { ShowPage((FPageIndex + GetPageCount() - 1) % GetPageCount()); }

void TFormNvx4QuickStart::btnNextPageClick() { ShowPage((FPageIndex + 1) % GetPageCount()); }

QPixmap TFormNvx4QuickStart::DrawPage(int32_t AIndex)
{
    QPixmap picture(PageSize);
    picture.fill(Qt::white);
    // An index outside the table yields a blank white page.
    if (AIndex < 0 || AIndex >= GetPageCount())
        return picture;
    const TrecQuickStartPage& page = QuickStartPages[static_cast<size_t>(AIndex)];
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0, 70, 160));
    painter.drawText(QRect(30, 30, PageSize.width() - 60, 50), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf16(page.Title));
    font.setPixelSize(18);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The four lines start at y = 110, 160, 210 and 260, so the last ends at 300, above the page
    // number at 360.
    int32_t y = 110;
    for (const char16_t* line : page.Lines) {
        painter.drawText(QRect(40, y, PageSize.width() - 80, 40), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf16(line));
        y += 50;
    }
    painter.drawText(QRect(0, PageSize.height() - 40, PageSize.width() - 20, 30), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1 / %2").arg(AIndex + 1).arg(GetPageCount()));
    return picture;
}

void TFormNvx4QuickStart::hideEvent(QHideEvent* AEvent)
{
    QWidget::hideEvent(AEvent);
    // A spontaneous hide comes from the window system, such as minimising, and isn't reported.
    if (!AEvent->spontaneous())
        PostMessage(FMainWindow, WM_MY_QUICKSTARTFORMHIDE, 0, 0);
}
