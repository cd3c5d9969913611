/*
 * Builds a help window with a tree of categories and topics on top, a row of buttons below it and
 * a read-only text memo at the bottom, plus two modal dialogs for keyword search. Tree clicks, the
 * previous and next buttons and search hits all end in ShowTopic, which keeps the current topic
 * id, the memo and the tree selection in step. A search asks the dialog provider for a keyword,
 * stores the hits in SearchResults_IdPair and hands the result list a callback that turns a row
 * number back into a topic. The constructor must create the widgets before it loads the text and
 * fills the tree.
 */
#include "frmNvx4OperatingInstruction.h"

#include "Nvx4.DialogProvider.h"
#include "Nvx4.ModalRunner.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The three bands are stacked by these numbers: the tree is 219 - 3 = 216 high, the panel covers
// 219 to 270, and the memo starts at 272, one pixel below it. Changing one value means adjusting
// the others.
constexpr int32_t ButtonPanelTop = 219;
constexpr int32_t ButtonPanelHeight = 52;
constexpr int32_t MemoTop = 272;

// Shown before the first topic.
constexpr char16_t WelcomeNote[] =
    u"欢迎阅读Tonlet操作指南。\n\n点击上面的类别展开它的条目，点击条目即可在这里阅读。"
    u"“上一条”和“下一条”逐条浏览，“搜索”按关键词查找，“折行”切换自动换行。";

// The keyword dialog's suggestions.
const QStringList& KeywordSuggestions()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList items{QStringLiteral("临时声部"), QStringLiteral("一音多字"), QStringLiteral("合唱谱"),
                                   QStringLiteral("无定次反复"), QStringLiteral("长休止"), QStringLiteral("倚音"),
                                   QStringLiteral("和弦")};
    return items;
}

// Turns "a\r\nb" into "a\nb" for the memo. It works on a copy because replace changes the string
// in place; a lone \r is left alone.
QString ForDisplay(const QString& AText)
{
    QString text = AText;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The parent owns the button, so callers need not delete it. AGeometry is relative to that parent,
// and the caption must be null-terminated because no length is passed.
QPushButton* MakeButton(QWidget* AParent, const char16_t* ACaption, const QRect& AGeometry)
{
    auto* button = new QPushButton(QString::fromUtf16(ACaption), AParent);
    button->setGeometry(AGeometry);
    return button;
}

// A search dialog of its fixed size at its place on the screen.
void SetUpSearchDialog(QDialog& ADialog, const char* AName, const char16_t* ACaption, const QSize& ASize,
                       const QPoint& APos)
{
    ADialog.setObjectName(QString::fromLatin1(AName));
    ADialog.setWindowTitle(QString::fromUtf16(ACaption));
    ADialog.setFixedSize(ASize);
    ADialog.move(APos);
}

} // namespace

// Uses \r\n line breaks, unlike the memo text, which goes through ForDisplay first.
QString OperatingInstruction_NoHitMessage(const QString& AKeyword)
{
    return QStringLiteral("您搜索的关键词是：%1\r\n\r\n哇，竟然没有找到相关内容！\r\n\r\n建议调整搜索关键词试试。").arg(AKeyword);
}

TNvx4FormOperatingInstruction::TNvx4FormOperatingInstruction(QWidget* AParent, QWidget* AMainWindow,
                                                             const QStringList& ALines)
    : QWidget(AParent), FMainWindow(AMainWindow)
{
    setObjectName(QStringLiteral("OperatingInstructionForm"));
    setWindowTitle(QStringLiteral("操作指南"));
    // The size has to be set before CreateHMI, which computes the widgets' geometry from width()
    // and height().
    resize(OperatingInstructionWidth, OperatingInstructionHeight);
    CreateHMI();
    FCategoryItems.LoadFromLines(ALines);
    // Needs both the tree made by CreateHMI and the loaded categories. If nothing was loaded, the
    // tree stays empty and the welcome note is replaced by a message naming the expected file.
    RebuildButtons();
    if (FCategoryItems.IsEmpty())
        FmemRemark->setPlainText(
            QString::fromUtf16(OperatingInstructionMissingMessage).arg(QString::fromUtf16(OperatingInstructionFileName)));
}

void TNvx4FormOperatingInstruction::CreateHMI()
{
    // The buttons are children of the panel, so their coordinates count from its corner: y = 26 in
    // the panel is 219 + 26 = 245 in the form.
    auto* panel = new QFrame(this);
    panel->setGeometry(0, ButtonPanelTop, width(), ButtonPanelHeight);
    connect(MakeButton(panel, u"上一条", {95, 3, 72, 22}), &QPushButton::clicked, this, [this] { btnPrevItemClick(); });
    connect(MakeButton(panel, u"下一条", {95, 26, 72, 22}), &QPushButton::clicked, this, [this] { btnNextItemClick(); });
    connect(MakeButton(panel, u"搜索", {9, 9, 65, 32}), &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connect(MakeButton(panel, u"折行", {182, 9, 65, 32}), &QPushButton::clicked, this,
            [this] { ToggleMemoHorzScrollBar(); });

    FmemRemark = new QPlainTextEdit(this);
    FmemRemark->setObjectName(QStringLiteral("memRemark"));
    FmemRemark->setGeometry(0, MemoTop, width(), height() - MemoTop);
    FmemRemark->setReadOnly(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(15);
    FmemRemark->setFont(font);
    FmemRemark->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FmemRemark->setPlainText(QString::fromUtf16(WelcomeNote));

    // The program has no web page of its own: the link stays hidden.
    HomeLink = new QLabel(QStringLiteral("访问官网(作者主页)"), this);
    HomeLink->move(20, height() - 40);
    HomeLink->hide();

    CategoryButtons = new QTreeWidget(this);
    CategoryButtons->setObjectName(QStringLiteral("CategoryButtons"));
    CategoryButtons->setHeaderHidden(true);
    CategoryButtons->setGeometry(0, 0, width(), ButtonPanelTop - 3);
    connect(CategoryButtons, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* AItem) { CategoryButtonClicked(AItem); });
}

// Row order in the tree mirrors the order in FCategoryItems. CategoryButtonClicked and ShowTopic
// convert between rows and ids by index alone, so sorting or filtering the tree would open the
// wrong topics.
void TNvx4FormOperatingInstruction::RebuildButtons()
{
    CategoryButtons->clear();
    for (int32_t c = 0; c < FCategoryItems.GetItemsCount(); ++c) {
        auto* category = new QTreeWidgetItem(CategoryButtons, QStringList{FCategoryItems.GetTitle(c, true)});
        QFont bold = category->font(0);
        bold.setBold(true);
        category->setFont(0, bold);
        const auto count = static_cast<int32_t>(FCategoryItems.Items[static_cast<size_t>(c)].Items.size());
        for (int32_t t = 0; t < count; ++t)
            new QTreeWidgetItem(category, QStringList{FCategoryItems.GetCaption(c, t, true)});
    }
    // -1 in both fields means that no topic is current. An old id could point at a different topic
    // after a rebuild.
    FCurrID_Cat = -1;
    FCurrID_Item = -1;
}

void TNvx4FormOperatingInstruction::CategoryButtonClicked(QTreeWidgetItem* AItem)
{
    // Only topic rows have a parent; a category row yields null here and leaves the memo
    // unchanged. The third topic under the second category becomes the id {1, 2}.
    QTreeWidgetItem* category = AItem ? AItem->parent() : nullptr;
    if (!category)
        return;
    ShowTopic({CategoryButtons->indexOfTopLevelItem(category), category->indexOfChild(AItem)});
}

void TNvx4FormOperatingInstruction::ShowTopic(const TIdPair& AId)
{
    // Callers may pass an id they have not checked: an invalid one leaves the current topic, the
    // memo and the selection as they were.
    if (!FCategoryItems.IsValidId(AId))
        return;
    FCurrID_Cat = AId.CatId;
    FCurrID_Item = AId.ItemId;
    FmemRemark->setPlainText(ForDisplay(FCategoryItems.GetText(AId.CatId, AId.ItemId, true)));
    HomeLink->hide();
    QTreeWidgetItem* category = CategoryButtons->topLevelItem(AId.CatId);
    category->setExpanded(true);
    // Selecting from code does not emit itemClicked, so this does not call back into
    // CategoryButtonClicked.
    CategoryButtons->setCurrentItem(category->child(AId.ItemId));
}

QString TNvx4FormOperatingInstruction::GetMemoText() const { return FmemRemark->toPlainText(); }

// Finds a button by its exact visible caption, searching nested children too, which is how it
// reaches those inside the panel. Returns null when nothing matches, so rewording a caption breaks
// lookups that use the old one.
QPushButton* TNvx4FormOperatingInstruction::GetButton(const QString& ACaption) const
{
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->text() == ACaption)
            return button;
    return nullptr;
}

bool TNvx4FormOperatingInstruction::IsWrapping() const
{
    return FmemRemark->lineWrapMode() != QPlainTextEdit::NoWrap;
}

// Relies on the validity check in ShowTopic: if there is no valid neighbour to go to, the page
// stays as it is.
void TNvx4FormOperatingInstruction::btnPrevItemClick() { ShowTopic(FCategoryItems.GetPreviousId(GetCurrentId())); }

void TNvx4FormOperatingInstruction::btnNextItemClick() { ShowTopic(FCategoryItems.GetNextId(GetCurrentId())); }

// The wrap mode itself is the state, so there is no separate flag to keep in step. While wrapping,
// lines fit the width and the horizontal bar is off; otherwise it appears when a line is too long.
void TNvx4FormOperatingInstruction::ToggleMemoHorzScrollBar()
{
    const bool bWrap = !IsWrapping();
    FmemRemark->setLineWrapMode(bWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    FmemRemark->setHorizontalScrollBarPolicy(bWrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void TNvx4FormOperatingInstruction::btnSearchClick()
{
    if (FCategoryItems.IsEmpty())
        return;
    TrecNvx4FormInfo_OperatingInstruction_InputKeyword keyword;
    // The position must be filled in before the call, since the dialog is placed from this field.
    keyword.WindowsPos_LT = GetPosForDialog(InputKeywordDialogSize.width(), InputKeywordDialogSize.height());
    if (!GetDialogProvider().ShowFormOperatingInstruction_InputKeyword(keyword) || keyword.Value.isEmpty())
        return;
    // Replaces the previous hits, even when nothing is found. Cancelling or giving an empty
    // keyword returns earlier and keeps the old ones.
    SearchResults_IdPair = FCategoryItems.Search(keyword.Value);
    if (SearchResults_IdPair.empty()) {
        GetDialogProvider().ShowMessage(OperatingInstruction_NoHitMessage(keyword.Value), QStringLiteral("操作指南-搜索"));
        return;
    }
    TrecNvx4FormInfo_OperatingInstruction_ViewSearchResults results;
    // The captions are added in the order of SearchResults_IdPair, so row n of the list is hit n.
    // GotoSearchResults depends on this match.
    results.Keyword = keyword.Value;
    for (const TIdPair& hit : SearchResults_IdPair)
        results.Results << FCategoryItems.GetCaption(hit.CatId, hit.ItemId, true);
    results.WindowsPos_LT =
        GetPosForDialog(ViewSearchResultsDialogSize.width(), ViewSearchResultsDialogSize.height());
    // The callback holds a QPointer rather than a bare this, so a call made after the form is
    // destroyed does nothing.
    QPointer<TNvx4FormOperatingInstruction> self(this);
    results.GotoSearchResults = [self](int32_t AIndex) {
        if (self)
            self->GotoSearchResults(AIndex);
    };
    GetDialogProvider().ShowFormOperatingInstruction_ViewSearchResults(results);
}

// An index outside the current hits is ignored, for instance a negative one.
void TNvx4FormOperatingInstruction::GotoSearchResults(int32_t AIndex)
{
    if (AIndex >= 0 && AIndex < static_cast<int32_t>(SearchResults_IdPair.size()))
        ShowTopic(SearchResults_IdPair[static_cast<size_t>(AIndex)]);
}

// Places a dialog beside the form and centres it vertically. If the form lies at least 100 pixels
// right of the main window's origin, the dialog goes to its left, else to its right, with a gap of
// 30. With the form at x = 500, the main window at 300 and a dialog 250 wide, left is 500 - 250 -
// 30 = 220. Without a main window the offset is 0, so the right side is used.
QPoint TNvx4FormOperatingInstruction::GetPosForDialog(int32_t AWidth, int32_t AHeight) const
{
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    const QPoint mainOrigin = FMainWindow ? FMainWindow->mapToGlobal(QPoint(0, 0)) : origin;
    const int32_t left =
        origin.x() - mainOrigin.x() >= 100 ? origin.x() - AWidth - 30 : origin.x() + width() + 30;
    return {left, origin.y() + height() / 2 - AHeight / 2};
}

void TNvx4FormOperatingInstruction::SetAllCategoriesExpanded(bool bExpanded)
{
    for (int32_t c = 0; c < CategoryButtons->topLevelItemCount(); ++c)
        CategoryButtons->topLevelItem(c)->setExpanded(bExpanded);
    // Brings the first category back into view; the check is needed because an empty tree has no
    // item 0.
    if (CategoryButtons->topLevelItemCount() > 0)
        CategoryButtons->scrollToItem(CategoryButtons->topLevelItem(0));
}

void TNvx4FormOperatingInstruction::hideEvent(QHideEvent* AEvent)
{
    QWidget::hideEvent(AEvent);
    // Spontaneous hide events come from the window system, such as minimizing, and are not
    // reported. The message is posted, not sent, so the main window handles it after this event
    // has returned.
    if (!AEvent->spontaneous())
        PostMessage(FMainWindow, WM_MY_OPERATINGINSTRUCTIONFORMHIDE, 0, 0);
}

// ===========================================================================
// The keyword dialog and the result list
// ===========================================================================

bool ShowFormOperatingInstruction_InputKeyword(TrecNvx4FormInfo_OperatingInstruction_InputKeyword& AInfo)
{
    QDialog dialog;
    SetUpSearchDialog(dialog, "TNvx4FormOperatingInstruction_InputKeyword", u"操作指南-搜索", InputKeywordDialogSize,
                      AInfo.WindowsPos_LT);
    (new QLabel(QStringLiteral("关键词："), &dialog))->setGeometry(12, 8, 200, 20);
    auto* edit = new QComboBox(&dialog);
    edit->setObjectName(QStringLiteral("cbKeyword"));
    edit->setEditable(true);
    edit->addItems(KeywordSuggestions());
    // Has to follow addItems: filling an empty combo box selects its first entry, which would
    // overwrite the caller's text.
    edit->setEditText(AInfo.Value);
    edit->setGeometry(12, 30, 242, 24);
    auto* ok = MakeButton(&dialog, u"确定", {96, 80, 75, 28});
    ok->setDefault(true);
    auto* cancel = MakeButton(&dialog, u"取消", {179, 80, 75, 28});
    // Confirming an empty keyword does nothing, so the dialog stays open until text is entered or
    // it is cancelled.
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog, edit] {
        if (!edit->currentText().isEmpty())
            dialog.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (ModalRunner_Run(dialog) != QDialog::Accepted)
        return false;
    // AInfo.Value is written only after acceptance; on cancel the caller's value is unchanged.
    AInfo.Value = edit->currentText();
    return !AInfo.Value.isEmpty();
}

void ShowFormOperatingInstruction_ViewSearchResults(TrecNvx4FormInfo_OperatingInstruction_ViewSearchResults& AInfo)
{
    QDialog dialog;
    SetUpSearchDialog(dialog, "TNvx4FormOperatingInstruction_ViewSearchResults", u"操作指南-搜索结果",
                      ViewSearchResultsDialogSize, AInfo.WindowsPos_LT);
    (new QLabel(QStringLiteral("您搜索的关键词是：%1").arg(AInfo.Keyword), &dialog))->setGeometry(8, 6, 234, 20);
    (new QLabel(QStringLiteral("搜索结果如下(可双击跳转)："), &dialog))->setGeometry(8, 28, 234, 20);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lbResults"));
    list->setGeometry(8, 50, 234, 360);
    list->addItems(AInfo.Results);
    // Moves by AStep, stops at both ends and reports the new row. With no current row,
    // currentRow() is -1, so a step of 1 gives row 0 and a step of -1 gives -2, clamped to 0.
    // AInfo is captured by reference and must outlive the dialog.
    const auto go = [&AInfo, list](int32_t AStep) {
        if (list->count() == 0)
            return;
        const int32_t row = std::clamp(list->currentRow() + AStep, 0, list->count() - 1);
        list->setCurrentRow(row);
        if (AInfo.GotoSearchResults)
            AInfo.GotoSearchResults(row);
    };
    QObject::connect(MakeButton(&dialog, u"上一条", {8, 418, 72, 28}), &QPushButton::clicked, &dialog,
                     [go] { go(-1); });
    QObject::connect(MakeButton(&dialog, u"下一条", {88, 418, 72, 28}), &QPushButton::clicked, &dialog,
                     [go] { go(1); });
    // A step of 0 jumps to the row that the double click has already made current.
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, [go] { go(0); });
    QObject::connect(MakeButton(&dialog, u"关闭", {170, 418, 72, 28}), &QPushButton::clicked, &dialog,
                     &QDialog::accept);
    // The result is ignored because each jump has already been made through the callback while the
    // dialog was open.
    ModalRunner_Run(dialog);
}
