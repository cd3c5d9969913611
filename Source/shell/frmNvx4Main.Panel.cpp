// The operation panel: a dock at the left or right edge of the main window
// with a top bar and collapsible categories, one open at a time, holding
// the operating guide, the health-check report and the virtual keyboard.

#include "frmNvx4Main.h"

#include "Nvx4.DialogProvider.h"
#include "Nvx4.ShellServices.h"

#include <QAction>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The 8 pixels are shared out when a form is centred: a form exactly OperatingInstructionWidth
// wide gets (OperatingInstructionWidth + 8 - OperatingInstructionWidth) / 2 = 4 pixels on each
// side.
constexpr int32_t PanelWidth = OperatingInstructionWidth + 8;

// The parent owns the button, so callers need not keep the pointer. The object name matters beyond
// styling: EmbedVirtualKBForm finds one of these buttons again by its name.
QToolButton* MakePanelButton(QWidget* AParent, const char* AName, const char16_t* ACaption)
{
    auto* button = new QToolButton(AParent);
    button->setObjectName(QString::fromLatin1(AName));
    button->setText(QString::fromUtf16(ACaption));
    button->setAutoRaise(true);
    return button;
}

// A category's header: a full-width button with a plus or minus sign.
void SetHeaderExpanded(QToolButton& AHeader, bool bExpanded)
{
    AHeader.setArrowType(bExpanded ? Qt::DownArrow : Qt::RightArrow);
    // Setting the checked state in code emits no clicked signal, so a header's handler can call
    // this without setting itself off again.
    AHeader.setChecked(bExpanded);
}

// Places AForm into ABody horizontally centred at ATop, and sizes the body
// to the form's bottom edge.
void PlaceIntoCategory(QWidget& ABody, QWidget& AForm, int32_t ATop)
{
    // A change of parent hides a widget, which is why show() must follow. That explicit show also
    // keeps isHidden() false while only the body around the form is collapsed, and
    // OperationPanel_GetState relies on this.
    AForm.setParent(&ABody);
    // A form wider than the panel starts at the left edge instead of at a negative position.
    AForm.move(std::max(0, (PanelWidth - AForm.width()) / 2), ATop);
    AForm.show();
    // bottom() is the last row inside the rectangle, hence the + 1: a form 300 high placed at 0
    // has its bottom at 299 and gives a body 300 high.
    ABody.setFixedHeight(AForm.geometry().bottom() + 1);
}

} // namespace

// Builds the empty frame: top bar, scroll area and a header and body for each category. It must
// run before the Embed methods, which dereference the bodies made here.
void TFormNvx4Main::OperationPanel_CreateControls()
{
    Panel = new QDockWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    // The user can neither close, float nor drag the dock. It changes only through the code, which
    // keeps the menu tick and the caption of the side button in step with it.
    Panel->setFeatures(QDockWidget::NoDockWidgetFeatures);
    Panel->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // The panel's own top bar replaces the dock's title.
    Panel->setTitleBarWidget(new QWidget(Panel));
    auto* contents = new QWidget(Panel);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* title = new QLabel(QStringLiteral("操 作 面 板"), contents);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* bar = new QHBoxLayout;
    QToolButton* hide = MakePanelButton(contents, "sbtnPanelHide", u"隐藏");
    connect(hide, &QToolButton::clicked, this, [this] { OperationPanel_SetVisible(false); });
    sbtnPanelMoveToAnotherSide = MakePanelButton(contents, "sbtnPanelMoveToAnotherSide", u"右侧");
    connect(sbtnPanelMoveToAnotherSide, &QToolButton::clicked, this, [this] { OperationPanel_MoveToOtherSide(); });
    QToolButton* guide = MakePanelButton(contents, "sbtnPanelToggleToOperatingInstruction", u"操作指南");
    connect(guide, &QToolButton::clicked, this, [this] { OperationPanel_ExpandOperatingInstruction(); });
    QToolButton* health = MakePanelButton(contents, "sbtnPanelToggleToHealthCheckup", u"健康体检");
    connect(health, &QToolButton::clicked, this, [this] { OperationPanel_ExpandHealthCheckup(); });
    QToolButton* keyboard = MakePanelButton(contents, "sbtnPanelToggleToVirtualKB", u"虚拟键盘");
    connect(keyboard, &QToolButton::clicked, this, [this] { OperationPanel_ExpandVirtualKB(); });
    for (QToolButton* button : {hide, sbtnPanelMoveToAnotherSide, guide, health, keyboard})
        bar->addWidget(button);
    layout->addLayout(bar);

    // The categories scroll, so that the panel asks no height of the window.
    auto* scroll = new QScrollArea(contents);
    // The group follows the width of the view, which lets the expanding headers fill the whole
    // row.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* group = new QWidget(scroll);
    group->setObjectName(QStringLiteral("Panel_CategoryPanelGroup"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(0);
    const std::array<const char16_t*, PanelCategoryCount> titles{u"操作指南", u"健康体检", u"虚拟键盘"};
    for (int32_t i = 0; i < PanelCategoryCount; ++i) {
        TrecPanelCategory& category = FPanelCategories[static_cast<size_t>(i)];
        category.Header = MakePanelButton(group, "", titles[static_cast<size_t>(i)]);
        category.Header->setCheckable(true);
        // The arrow takes the place of an icon, and the default style would then show it alone,
        // without the category's title.
        category.Header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        category.Header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A click on a checkable button toggles it before the handler runs, but the handler then
        // sets the state of all headers anew. Clicking the open category therefore leaves it open
        // rather than closing it.
        connect(category.Header, &QToolButton::clicked, this, [this, i] { OperationPanel_ExpandCategory(i); });
        category.Body = new QWidget(group);
        groupLayout->addWidget(category.Header);
        groupLayout->addWidget(category.Body);
    }
    FPanelCategories[PanelCategoryOperatingInstruction].Body->setObjectName(
        QStringLiteral("Panel_CategoryPanel_OperatingInstruction"));
    FPanelCategories[PanelCategoryHealthCheckup].Body->setObjectName(
        QStringLiteral("Panel_CategoryPanel_HealthCheckup"));
    FPanelCategories[PanelCategoryVirtualKB].Body->setObjectName(QStringLiteral("Panel_CategoryPanel_VirtualKB"));
    // The stretch takes up the spare height, so the headers stay together at the top when the open
    // body is short.
    groupLayout->addStretch(1);
    scroll->setWidget(group);
    layout->addWidget(scroll, 1);
    contents->setFixedWidth(PanelWidth + 20);
    Panel->setWidget(contents);
    addDockWidget(Qt::LeftDockWidgetArea, Panel);
}

// The order matters: the frame first, then the forms, then the expansion. Until that last call no
// category is collapsed, and it must also come after EmbedVirtualKBForm has settled whether the
// keyboard's category exists.
void TFormNvx4Main::OperationPanel_EmbedForms()
{
    OperationPanel_CreateControls();
    EmbedOperatingInstructionForm();
    EmbedHealthCheckupForm();
    EmbedVirtualKBForm();
    OperationPanel_ExpandOperatingInstruction();
}

void TFormNvx4Main::EmbedOperatingInstructionForm()
{
    QWidget& body = *FPanelCategories[PanelCategoryOperatingInstruction].Body;
    FOperatingInstructionForm = new TNvx4FormOperatingInstruction(&body, this, LoadStringsOfOperatingInstruction());
    PlaceIntoCategory(body, *FOperatingInstructionForm, 0);
}

// Two buttons stand in a row above the report, which refers to the score through a callable, so
// the buffer is looked up when asked for and not fixed at creation.
void TFormNvx4Main::EmbedHealthCheckupForm()
{
    QWidget& body = *FPanelCategories[PanelCategoryHealthCheckup].Body;
    QToolButton* refresh = MakePanelButton(&body, "sbtnPanelUpdateHealthCheckupReport", u"重新体检");
    refresh->setGeometry(8, 4, 80, 26);
    connect(refresh, &QToolButton::clicked, this, [this] { HealthCheckup_UpdateReportIfShown(); });
    QToolButton* docInfo = MakePanelButton(&body, "sbtnPanelDocInfo", u"文档统计");
    docInfo->setGeometry(96, 4, 80, 26);
    connect(docInfo, &QToolButton::clicked, this, [this] {
        if (FEditor)
            FEditor->Operation_ShowDocInfo();
    });
    FHealthCheckupForm = new TFormNvx4HealthCheckup(&body, this, [this] { return GetSimpleBuffer(); });
    // The button spans rows 4 to 29, so the form starts at 29 + 1 + 3 = 33, three pixels below it.
    PlaceIntoCategory(body, *FHealthCheckupForm, refresh->geometry().bottom() + 1 + 3);
}

void TFormNvx4Main::EmbedVirtualKBForm()
{
    TrecPanelCategory& category = FPanelCategories[PanelCategoryVirtualKB];
    if (QWidget* keyboard = ShellServices().VirtualKB_Create(category.Body, this)) {
        PlaceIntoCategory(*category.Body, *keyboard, 0);
        return;
    }
    // Without a keyboard the whole category is left out, along with its button in the top bar. The
    // hidden header is also the mark by which OperationPanel_ExpandCategory knows to keep the body
    // hidden.
    category.Header->hide();
    category.Body->hide();
    if (auto* button = Panel->findChild<QToolButton*>(QStringLiteral("sbtnPanelToggleToVirtualKB")))
        button->hide();
}

void TFormNvx4Main::OperationPanel_ExpandCategory(int32_t AIndex)
{
    // One pass opens the chosen category and closes the others. Before the controls exist the
    // headers are null, and the method returns without touching anything.
    for (int32_t i = 0; i < PanelCategoryCount; ++i) {
        TrecPanelCategory& category = FPanelCategories[static_cast<size_t>(i)];
        if (!category.Header)
            return;
        SetHeaderExpanded(*category.Header, i == AIndex);
        // A category left out stays hidden.
        category.Body->setVisible(i == AIndex && !category.Header->isHidden());
    }
    // The report is brought up to date after the bodies have been switched, and again on each
    // click on its header, even if it was already open.
    if (AIndex == PanelCategoryHealthCheckup)
        HealthCheckup_UpdateReportIfShown();
}

void TFormNvx4Main::OperationPanel_ExpandOperatingInstruction()
{
    OperationPanel_ExpandCategory(PanelCategoryOperatingInstruction);
}

void TFormNvx4Main::OperationPanel_ExpandHealthCheckup() { OperationPanel_ExpandCategory(PanelCategoryHealthCheckup); }

void TFormNvx4Main::OperationPanel_ExpandVirtualKB() { OperationPanel_ExpandCategory(PanelCategoryVirtualKB); }

bool TFormNvx4Main::OperationPanel_VirtualKBIsExpanded() const
{
    return OperationPanel_CategoryIsExpanded(PanelCategoryVirtualKB);
}

// The index must lie from 0 to PanelCategoryCount - 1, as it is not checked here. The answer comes
// from the header's checked state, so it does not change when the whole panel is hidden.
bool TFormNvx4Main::OperationPanel_CategoryIsExpanded(int32_t AIndex) const
{
    const QToolButton* header = FPanelCategories[static_cast<size_t>(AIndex)].Header;
    return header && header->isChecked();
}

bool TFormNvx4Main::OperationPanel_HealthCheckupIsExpanded() const
{
    return OperationPanel_CategoryIsExpanded(PanelCategoryHealthCheckup);
}

bool TFormNvx4Main::OperationPanel_OperatingInstructionIsExpanded() const
{
    return OperationPanel_CategoryIsExpanded(PanelCategoryOperatingInstruction);
}

void TFormNvx4Main::OperationPanel_SetVisible(bool bVisible)
{
    if (!Panel)
        return;
    Panel->setVisible(bVisible);
    // The menu item's tick follows here, so it is also right when the panel was hidden by its own
    // button.
    if (QAction* item = GetAction(QStringLiteral("mnuOperationPanel")))
        item->setChecked(bVisible);
}

// isHidden() tells only whether the panel itself was hidden. isVisible() would also be false while
// the main window is not on screen, and the wrong state would then be kept.
bool TFormNvx4Main::OperationPanel_IsVisible() const { return Panel && !Panel->isHidden(); }

bool TFormNvx4Main::OperationPanel_IsAtRight() const
{
    return Panel && dockWidgetArea(Panel) == Qt::RightDockWidgetArea;
}

void TFormNvx4Main::OperationPanel_MoveTo(bool bRight)
{
    if (!Panel)
        return;
    // Removing a dock widget hides it, so its visibility has to be read first and put back after
    // it is added on the other side.
    const bool bVisible = OperationPanel_IsVisible();
    removeDockWidget(Panel);
    addDockWidget(bRight ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea, Panel);
    Panel->setVisible(bVisible);
    // The button offers the other side.
    sbtnPanelMoveToAnotherSide->setText(bRight ? QStringLiteral("左侧") : QStringLiteral("右侧"));
}

void TFormNvx4Main::OperationPanel_MoveToLeft() { OperationPanel_MoveTo(false); }
void TFormNvx4Main::OperationPanel_MoveToRight() { OperationPanel_MoveTo(true); }
void TFormNvx4Main::OperationPanel_MoveToOtherSide() { OperationPanel_MoveTo(!OperationPanel_IsAtRight()); }

// Takes the values OperationPanel_GetState gives. The move keeps the present visibility, so bShow
// is applied after it, and the category is opened last, once the panel is in its final place.
void TFormNvx4Main::OperationPanel_Restore(bool bShow, bool bRight, bool bHealthCheck)
{
    OperationPanel_MoveTo(bRight);
    OperationPanel_SetVisible(bShow);
    if (bHealthCheck)
        OperationPanel_ExpandHealthCheckup();
    else
        OperationPanel_ExpandOperatingInstruction();
}

// Returns false and leaves the three values untouched when there is no panel. An open keyboard is
// not recorded: bHealthCheck is then false, and OperationPanel_Restore opens the operating guide.
bool TFormNvx4Main::OperationPanel_GetState(bool& bShow, bool& bRight, bool& bHealthCheck) const
{
    if (!Panel)
        return false;
    bShow = OperationPanel_IsVisible() && FOperatingInstructionForm && !FOperatingInstructionForm->isHidden();
    bRight = OperationPanel_IsAtRight();
    bHealthCheck = OperationPanel_HealthCheckupIsExpanded();
    return true;
}

void TFormNvx4Main::Operation_ShowOperatingInstruction()
{
    OperationPanel_SetVisible(true);
    OperationPanel_ExpandOperatingInstruction();
}

void TFormNvx4Main::Operation_ShowVirtualKB()
{
    OperationPanel_SetVisible(true);
    OperationPanel_ExpandVirtualKB();
}

// The leading :: reaches the free function of the same name; within the class the plain name would
// find this method, which takes no arguments.
void TFormNvx4Main::HealthCheckup_UpdateReportIfShown()
{
    ::HealthCheckup_UpdateReportIfShown(FHealthCheckupForm, [this] { return GetSimpleBuffer(); });
}

void TFormNvx4Main::ShowQuickStartWindow(bool bNewStatus)
{
    if (!bNewStatus) {
        if (FQuickStartForm)
            FQuickStartForm->close();
        return;
    }
    // A window already showing is left as it is, not even raised. Otherwise the window is created
    // on first need, and an existing one is shown again.
    if (QuickStart_IsShowing())
        return;
    if (!FQuickStartForm)
        FQuickStartForm = new TFormNvx4QuickStart(this);
    FQuickStartForm->show();
    FQuickStartForm->raise();
}

bool TFormNvx4Main::QuickStart_IsShowing() const { return FQuickStartForm && FQuickStartForm->isVisible(); }

// ===========================================================================
// The start window
// ===========================================================================

void TFormNvx4Main::ShowStartWorkWindow()
{
    TrecNvx4FormInfo_StartWork info;
    // Without a recent-files object the dialog still opens, with the list as the structure
    // initialises it.
    if (FRecentFiles)
        info.FilesList = FRecentFiles->GetFilesList();
    // When the dialog reports no choice, nothing is opened or created and the main window stays as
    // it was.
    if (!GetDialogProvider().ShowFormStartWork(info))
        return;
    // Only the recent-file and demo-song choices use this value, passing it to their click
    // handlers; the other choices ignore it.
    const int32_t data = info.ReturnValue.aData;
    switch (info.ReturnValue.aType) {
    case fiswrvtRecentFiles: OnRecentFilesItemClick(data); break;
    case fiswrvtDemoSongs: OnDemoSongsItemClick(data); break;
    case fiswrvtNew: Operation_NewFile(); break;
    case fiswrvtNewFrom: Operation_NewFileFromTemplate(); break;
    case fiswrvtOpen: Operation_OpenFile(QString()); break;
    default: break;
    }
}
