/*
 * Builds a floating tool window with four tabs of buttons, most of which change nothing themselves
 * but post a WM_FLOATTOOL_ message with a tag or index to the main form. The move arrows of the
 * standard page and the keys typed here go straight to the editor through MySendKey instead. The
 * constructor must build the pages first, because the update methods then draw into the holders
 * and grids those pages created. The two favourites palettes are drawn from the editor's
 * TNvx4Favorites, whose change callbacks redraw them until the destructor unhooks them. Buttons,
 * check boxes and radio groups are kept in maps by name, which the getters search.
 */
#include "frmFloatTool.h"

#include "MyUtils.KeyCodes.h"
#include "Nvx4.ToolWindowMessages.h"
#include "Nvx4.ABC.SectionAttachments.h"
#include "Nvx4.Buffer.SimpleBuffer.h"
#include "Nvx4.Buffer.AttachmentsSymbols.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.HMI.Form.h"
#include "Nvx4.DialogProvider.h"
#include "frmNvx4Main.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Columns of the core and external symbol grids; the favourites palettes work out theirs from the
// button width in PaletteGrid.
constexpr int32_t PaletteColumns = 5;
const QSize SymbolButtonSize(40, 40);
const QSize LargeFavoriteButton(44, 48);
const QSize SmallFavoriteButton(36, 32);

// The note buttons: name suffix, first tag, per octave row.
struct TNoteRow {
    const char* Suffix;
    // Tag of the row's button 1; the other six follow on, so the "g" row runs from 14 to 20.
    int32_t FirstTag;
};
// Listed from the top grid row down. The tag ranges 70..76, 14..20, 7..13, 0..6 and 60..66 must
// not overlap, since the tag alone tells the receiver which note button was used.
const TNoteRow NoteRows[] = {{"gg", 70}, {"g", 14}, {"", 7}, {"d", 0}, {"dd", 60}};

struct TButtonRow {
    const char* Name;
    int32_t Tag;
    const char16_t* Caption;
};
// The tag is what gets posted and the array order only sets the place in the grid, so entries can
// be moved without changing their meaning. Names are keys of FButtons and must stay unique there.
const TButtonRow NonNoteButtons[] = {
    {"sbtn0", 21, u"0"},          {"sbtnToggleDVGroup", 25, u"组合"}, {"sbtnBarline", 26, u"|"},
    {"sbtnRightline", 28, u"-"},  {"sbtnAccidental", 29, u"#"},      {"sbtnUnderline", 30, u"_"},
    {"sbtnRightDot", 31, u"."},   {"sbtnBackSapce", 37, u"←"},       {"sbtnAddOrRemoveArc", 40, u"⌒"},
    {"sbtn4th", 77, u"4分"},      {"sbtn2th", 78, u"2分"},           {"sbtn2thDot", 79, u"2分."},
    {"sbtn1th", 80, u"全"},       {"sbtn4thDot", 81, u"4分."},       {"sbtn8th", 82, u"8分"},
    {"sbtn16th", 83, u"16分"},    {"sbtn32th", 84, u"32分"},         {"sbtn8thDot", 85, u"8分."},
};

// The position in this array is the command number posted by CreatePaletteMenu, 0 to 4, so
// reordering the captions changes what each one does. The text is read with fromUtf8, so it must
// be UTF-8.
const char* const MenuCaptions[] = {"示范用例", "全部清空", "保存(存为默认)", "加载(恢复默认)", "从文档加载"};

QString DrumPitchHelp()
{
    return QStringLiteral("====== 锣鼓经收藏夹功能 ======\r\n\r\n点击某个按钮，就在光标处插入了相应的锣鼓经.\r\n\r\n"
                          "也可针对选区操作.\r\n\r\n注意：锣鼓经跟音符一样，也可以进行音值组合、修改时值、复制粘贴等操作.");
}

QString FavoriteKeysHelp()
{
    return QStringLiteral("====== 符号收藏夹(动态复制粘贴)功能 ======\r\n\r\n"
                          "点击某个按钮，就把相应的符号添加到高亮的音符上.\r\n\r\n"
                          "在扩展模式下，按下Shift再按相应的快捷键，也可以添加.");
}

QString AddSymbolHelp()
{
    return QStringLiteral("添加符号到收藏夹的方法：\r\n\r\n(1) 高亮某个符号，按Ctrl+R，添加到第一个空位置.\r\n\r\n"
                          "(2) 高亮某个符号，按下Shift再按某个按钮的快捷键，放到该位置.\r\n\r\n"
                          "(3) 按下Ctrl+Alt点击乐谱上的符号.\r\n\r\n(4) 从文档加载.");
}

} // namespace

// ===========================================================================
// Collapsible category panels
// ===========================================================================

class TNvx4FormFloatTool::TCategory : public QWidget {
public:
    // AOnToggle may be empty for a panel that affects no others. The panel starts open: checked
    // header, down arrow, visible body.
    TCategory(QWidget* AParent, const QString& ACaption, std::function<void(TCategory*)> AOnToggle)
        : QWidget(AParent), FOnToggle(std::move(AOnToggle))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        Header = new QToolButton(this);
        Header->setText(ACaption);
        Header->setCheckable(true);
        Header->setChecked(true);
        Header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        Header->setArrowType(Qt::DownArrow);
        Header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Body = new QWidget(this);
        BodyLayout = new QVBoxLayout(Body);
        BodyLayout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(Header);
        layout->addWidget(Body);
        // clicked is emitted for user clicks but not for setChecked, so a callback may call
        // SetExpanded on other panels without setting off their callbacks in turn. The panel's own
        // state is updated first, so the callback can ask IsExpanded.
        connect(Header, &QToolButton::clicked, this, [this](bool bChecked) {
            SetExpanded(bChecked);
            if (FOnToggle)
                FOnToggle(this);
        });
    }
    // Keeps the header's check state, its arrow and the body's visibility in step; changing one of
    // them alone would make IsExpanded disagree with what is shown.
    void SetExpanded(bool bExpanded)
    {
        Header->setChecked(bExpanded);
        Header->setArrowType(bExpanded ? Qt::DownArrow : Qt::RightArrow);
        Body->setVisible(bExpanded);
    }
    // Reads the header rather than the body's visibility, because a Qt widget also counts as not
    // visible while its tab or window is hidden.
    bool IsExpanded() const { return Header->isChecked(); }

    QToolButton* Header;
    QWidget* Body;
    QVBoxLayout* BodyLayout;

private:
    std::function<void(TCategory*)> FOnToggle;
};

// ===========================================================================
// Button grids and the core-symbol pages
// ===========================================================================

TNvx4ButtonGrid::TNvx4ButtonGrid(QWidget* AParent, int32_t ACount, const QSize& AButtonSize, int32_t AColumns,
                                 std::function<void(int32_t)> AOnClick)
    : QWidget(AParent), FButtonSize(AButtonSize)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (int32_t i = 0; i < ACount; ++i) {
        auto* button = new QToolButton(this);
        button->setFixedSize(AButtonSize);
        // Leaves 8 pixels for the frame: a 40x40 button gets a 32x32 icon, the size of the symbol
        // images drawn below.
        button->setIconSize(AButtonSize - QSize(8, 8));
        // The callback is copied into each connection, so it stays valid after the constructor
        // returns.
        connect(button, &QToolButton::clicked, this, [AOnClick, i] { AOnClick(i); });
        // Fills row by row: with 5 columns, button 7 goes to row 1, column 2. AColumns must be
        // above 0.
        layout->addWidget(button, i / AColumns, i % AColumns);
        FButtons.push_back(button);
    }
}

// Finds the scale at which the digit 6 of a font is about 40% of a 32 pixel image wide, so fonts
// of different proportions give icons of similar size. The digit is measured at scale 4 and the
// result scaled in proportion: a width of 64 gives 32 * 4 / 64 * 0.4 = 0.8.
float TNvx4PageControlCoreSymbol::GetImageScale(TNvx4FontUsage AFontUsage)
{
    // Only the bounds are used; the image is thrown away and so never filled.
    QImage probe(32, 32, QImage::Format_ARGB32);
    TRect bounds;
    TNvx4HMICommon::DrawFontCharToBmp(AFontUsage, probe, QChar(u'6'), QPoint(0, 0), HMIColor_Symbol, 4, bounds, true);
    // A glyph without width would divide by zero, so scale 1 is used then.
    return bounds.Width() > 0 ? (32.0f * 4 / bounds.Width()) * 0.4f : 1.0f;
}

QImage TNvx4PageControlCoreSymbol::DrawCoreSymbolImage(char16_t AUnicode, float AScale)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be filled before drawing.
    image.fill(Qt::white);
    try {
        TRect bounds;
        // The first call supplies the bounds, the second draws the glyph at the place worked out
        // from them.
        TNvx4HMICommon::DrawFontCharToBmp(fuCore, image, QChar(AUnicode), QPoint(0, 0), HMIColor_Symbol, AScale,
                                          bounds, true);
        // Centres the glyph, shifted one pixel left: bounds of 12 by 20 put it at x = 20 / 2 - 1 =
        // 9 and y = 12 / 2 = 6.
        const QPoint at((32 - bounds.Width()) / 2 - 1, (32 - bounds.Height()) / 2);
        TNvx4HMICommon::DrawFontCharToBmp(fuCore, image, QChar(AUnicode), at, HMIColor_Symbol, AScale, bounds,
                                          false);
    } catch (...) {
        // A glyph that cannot be drawn becomes a black square, so one failure does not stop the
        // page from being built.
        image.fill(Qt::black);
    }
    return image;
}

// Makes one tab per symbol group. A click goes to AButtonClickedProc when one is given and
// otherwise as a message to AMessageTarget, so one of the two must be usable.
TNvx4PageControlCoreSymbol::TNvx4PageControlCoreSymbol(QWidget* AParent, TButtonClickedProc AButtonClickedProc,
                                                       QObject* AMessageTarget)
    : QTabWidget(AParent)
{
    // Measured once and shared by the whole control, so the symbols keep their sizes relative to
    // each other.
    const float scale = GetImageScale(fuCore);
    for (int32_t group = 0; group < ExtendSymbolGroupCount; ++group) {
        const TNvx4ExtendSymbolGroupItems& items = TNvx4ExtendSymbols::GetItems(group);
        // group is captured by value because the loop variable has moved on by the time a button
        // is clicked.
        auto onClick = [this, group, AButtonClickedProc, AMessageTarget](int32_t AIndex) {
            const char16_t code = TNvx4ExtendSymbols::GetItems(group).at(AIndex).Unicode;
            if (AButtonClickedProc)
                AButtonClickedProc(this, code);
            else
                PostMessage(AMessageTarget, WM_FLOATTOOL_CORESYMBOL, group, (intptr_t(AIndex) << 16) | code);
        };
        // Created without a parent; the scroll area takes ownership in setWidget.
        auto* grid = new TNvx4ButtonGrid(nullptr, static_cast<int32_t>(items.size()), SymbolButtonSize,
                                         PaletteColumns, onClick);
        for (int32_t i = 0; i < grid->GetCount(); ++i) {
            grid->GetButton(i)->setToolTip(items[i].Hint);
            grid->GetButton(i)->setIcon(QPixmap::fromImage(DrawCoreSymbolImage(items[i].Unicode, scale)));
        }
        auto* scroll = new QScrollArea;
        scroll->setWidget(grid);
        addTab(scroll, TNvx4ExtendSymbols::GetCaption(group));
        FGrids.push_back(grid);
    }
}

// ===========================================================================
// The window
// ===========================================================================

TNvx4FormFloatTool::TNvx4FormFloatTool(TFormNvx4Main& AMainForm)
    : QWidget(&AMainForm, Qt::Tool | Qt::WindowStaysOnTopHint), FMainForm(AMainForm)
{
    setWindowTitle(QStringLiteral("浮动工具"));
    resize(255, 524);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Tab order matters: ShowFavoriteDrumPitchPanel and ShowFavoriteKeysPanel select tabs 0 and 1
    // by number, and WM_FLOATTOOL_PAGECHANGE carries the tab index.
    PageControlEditMode = new QTabWidget(this);
    layout->addWidget(PageControlEditMode);
    PageControlEditMode->addTab(CreateStandardPage(), QStringLiteral("标准"));
    PageControlEditMode->addTab(CreateExtendPage(), QStringLiteral("扩展"));
    PageControlEditMode->addTab(CreateMovePage(QStringLiteral("调整高亮页面符号的位置"), WM_FLOATTOOL_PAGEMOVE, QStringLiteral("Page")),
                                QStringLiteral("页面"));
    PageControlEditMode->addTab(
        CreateMovePage(QStringLiteral("调整高亮特殊附属符号的位置和大小"), WM_FLOATTOOL_LAYOUTMOVE, QStringLiteral("Layout")),
        QStringLiteral("排版"));
    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged and would post a page change during construction.
    connect(PageControlEditMode, &QTabWidget::currentChanged, this,
            [this](int AIndex) { Post(WM_FLOATTOOL_PAGECHANGE, AIndex, 0); });
    // These need the palette holders and external grids made by the pages above. The favourites
    // are read through GetEditor() without a null check, so the main form must have its editor
    // before this window is created.
    UpdateStandardSymbolButtons_DrumPitch();
    UpdateExtendSymbolButtons_FavoriteKeys();
    UpdateExtendSymbolButtons_External();
    TNvx4Favorites& favorites = FMainForm.GetEditor()->GetFavorites();
    // The callbacks hold a pointer to this window, which is why the destructor has to clear them.
    // Assigning replaces whatever callback was set before.
    favorites.OnKeysChanged = [this] { UpdateExtendSymbolButtons_FavoriteKeys(); };
    favorites.OnDrumPitchesChanged = [this] { UpdateStandardSymbolButtons_DrumPitch(); };
}

TNvx4FormFloatTool::~TNvx4FormFloatTool()
{
    // Without this a later change of the favourites would call into a destroyed window. The editor
    // may already be gone, in which case there is nothing to unhook.
    if (Editor* editor = FMainForm.GetEditor()) {
        editor->GetFavorites().OnKeysChanged = nullptr;
        editor->GetFavorites().OnDrumPitchesChanged = nullptr;
    }
}

// The meaning of the two parameters depends on the message: note buttons put their tag in AWParam,
// while the favourites grids leave that 0 and put the item index in ALParam.
void TNvx4FormFloatTool::Post(uint32_t AMsg, intptr_t AWParam, intptr_t ALParam) const
{
    PostMessage(&FMainForm, AMsg, AWParam, ALParam);
}

QToolButton* TNvx4FormFloatTool::AddButton(QWidget* AParent, const QString& AName, const QString& ACaption,
                                           const QString& AHint)
{
    auto* button = new QToolButton(AParent);
    button->setObjectName(AName);
    button->setText(ACaption);
    button->setToolTip(AHint);
    // The map does not own the button, its Qt parent does. A name used twice would leave just the
    // later button reachable through GetButton.
    FButtons[AName] = button;
    return button;
}

QToolButton* TNvx4FormFloatTool::GetButton(const QString& AName) const
{
    const auto it = FButtons.find(AName);
    return it == FButtons.end() ? nullptr : it->second;
}

QCheckBox* TNvx4FormFloatTool::GetCheckBox(const QString& AName) const
{
    const auto it = FCheckBoxes.find(AName);
    return it == FCheckBoxes.end() ? nullptr : it->second;
}

// Returns the id of the checked radio button, 0 or 1. checkedId gives -1 when nothing is checked,
// which is raised to 0; an unknown name gives 0 as well, so a misspelt name looks like the first
// choice.
int32_t TNvx4FormFloatTool::GetChoice(const QString& AName) const
{
    const auto it = FChoices.find(AName);
    return it == FChoices.end() ? 0 : std::max(0, it->second->checkedId());
}

// Does nothing for an unknown name or an index without a button. The groups are exclusive, so
// checking one button clears the other.
void TNvx4FormFloatTool::SetChoice(const QString& AName, int32_t AIndex)
{
    const auto it = FChoices.find(AName);
    if (it != FChoices.end() && it->second->button(AIndex))
        it->second->button(AIndex)->setChecked(true);
}

// Builds the operations menu of one palette. bKeys picks the entries at the top; the rest post
// AMsg with AWParam unchanged and the command number, 0 to 5, as ALParam.
QMenu* TNvx4FormFloatTool::CreatePaletteMenu(uint32_t AMsg, intptr_t AWParam, bool bKeys)
{
    auto* menu = new QMenu(this);
    if (bKeys)
        menu->addAction(QStringLiteral("添加符号…"), this,
                        [this] { GetDialogProvider().ShowMessage(AddSymbolHelp(), QString()); });
    else {
        menu->addAction(QStringLiteral("添加外部锣鼓经…"), this, [this] {
            // The editor is looked up when the entry is chosen, not when the menu is built, so the
            // entry does nothing if there is no editor by then.
            if (Editor* editor = FMainForm.GetEditor())
                editor->Operation_AppendFavoriteDrumPitchItem_External_WithDialog();
        });
        menu->addAction(QStringLiteral("添加内部锣鼓经…"), this, [this] {
            if (Editor* editor = FMainForm.GetEditor())
                editor->Operation_AppendFavoriteDrumPitchItem_Internal_WithDialog();
        });
    }
    menu->addSeparator();
    for (int32_t tag = 0; tag < 5; ++tag)
        menu->addAction(QString::fromUtf8(MenuCaptions[tag]), this, [this, AMsg, AWParam, tag] { Post(AMsg, AWParam, tag); });
    // Command 5 follows the five captions. Choosing it only posts; the buttons change size when
    // SetSmallSizeButton_ForFavoriteKeys or SetSmallSizeButton_ForFavoriteDrumPitch is called.
    QAction* small = menu->addAction(QStringLiteral("使用小按钮"), this, [this, AMsg, AWParam] { Post(AMsg, AWParam, 5); });
    small->setCheckable(true);
    // Those setters find the entry by this name to update its check mark. Both menus use the same
    // name, so the search has to start from the right menu.
    small->setObjectName(QStringLiteral("mnuSmallButton"));
    return menu;
}

// Builds the panel of either favourites palette and stores its holder and menu in the matching
// members. The grid itself is not made here but by the first update call.
TNvx4FormFloatTool::TCategory* TNvx4FormFloatTool::CreatePalettePanel(QWidget* AContent, const QString& ACaption,
                                                                       std::function<void(TCategory*)> AOnToggle,
                                                                       bool bKeys)
{
    auto* panel = new TCategory(AContent, ACaption, std::move(AOnToggle));
    // References to the member pointers, so the assignments below set the members of the chosen
    // palette.
    QWidget*& holder = bKeys ? FFavoriteKeyHolder : FDrumPitchHolder;
    QMenu*& menu = bKeys ? FFavoriteKeyMenu : FDrumPitchMenu;
    // The holder keeps the grid's place above the two buttons: when a size change replaces the
    // grid, the new one is added inside the holder instead of at the bottom of the panel.
    holder = new QWidget(panel->Body);
    holder->setLayout(new QVBoxLayout);
    holder->layout()->setContentsMargins(0, 0, 0, 0);
    panel->BodyLayout->addWidget(holder);
    // The symbol palette shares WM_FLOATTOOL_EXTENDCHANGE with the arrows of the same page. Those
    // send directions 1 to 4 as wParam, so 5 marks a menu command, with its number in lParam.
    menu = bKeys ? CreatePaletteMenu(WM_FLOATTOOL_EXTENDCHANGE, 5, true)
                 : CreatePaletteMenu(WM_FLOATTOOL_DRUMPITCHCOMMAND, 86, false);
    const QString prefix = bKeys ? QStringLiteral("sbtnFavoriteKey") : QStringLiteral("sbtnDrumPitch");
    QToolButton* operations = AddButton(panel->Body, prefix + QLatin1String("Operations"), QStringLiteral("操作"), {});
    operations->setMenu(menu);
    // The menu opens as soon as the button is pressed, so the button needs no click handler.
    operations->setPopupMode(QToolButton::InstantPopup);
    QToolButton* help = AddButton(panel->Body, prefix + QLatin1String("Help"), QStringLiteral("帮助"), {});
    const QString text = bKeys ? FavoriteKeysHelp() : DrumPitchHelp();
    connect(help, &QToolButton::clicked, this, [text] { GetDialogProvider().ShowMessage(text, QString()); });
    panel->BodyLayout->addWidget(operations);
    panel->BodyLayout->addWidget(help);
    return panel;
}

// Lays four arrow buttons out as a cross and reports a click as 1 up, 2 down, 3 left or 4 right.
// The prefix keeps the button names of the different pages apart, as in "sbtnMoveUp" and
// "sbtnPageUp". The box has no parent until the caller adds it to a layout.
QWidget* TNvx4FormFloatTool::CreateArrows(const std::function<void(int32_t)>& AOnClick, const QString& APrefix)
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    struct TArrow {
        const char* Name;
        Qt::ArrowType Arrow;
        int Row, Column, Direction;
    };
    // Row and column lie in a 3 by 3 grid with an empty centre. Direction is also the index into
    // the key table in CreateStandardPage, so the two must agree.
    const TArrow arrows[] = {{"Up", Qt::UpArrow, 0, 1, 1},
                             {"Down", Qt::DownArrow, 2, 1, 2},
                             {"Left", Qt::LeftArrow, 1, 0, 3},
                             {"Right", Qt::RightArrow, 1, 2, 4}};
    for (const TArrow& a : arrows) {
        QToolButton* button = AddButton(box, APrefix + QLatin1String(a.Name), QString(), QString());
        button->setArrowType(a.Arrow);
        // Copied because the array is local and gone by the time the button is clicked.
        const int direction = a.Direction;
        connect(button, &QToolButton::clicked, this, [AOnClick, direction] { AOnClick(direction); });
        grid->addWidget(button, a.Row, a.Column);
    }
    return box;
}

// Makes two pairs of radio buttons, position or size and fine or coarse. They post nothing when
// changed; their state is read with GetChoice under a name such as "rdgFineOrBigger_Page".
QWidget* TNvx4FormFloatTool::CreateChoices(const QString& ASuffix)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    const std::pair<const char*, std::pair<const char*, const char*>> groups[] = {
        {"rdgPositionOrSize_", {"位置", "大小"}}, {"rdgFineOrBigger_", {"微调", "粗调"}}};
    for (const auto& g : groups) {
        auto* group = new QButtonGroup(box);
        auto* frame = new QGroupBox(box);
        auto* column = new QVBoxLayout(frame);
        for (int id = 0; id < 2; ++id) {
            auto* radio = new QRadioButton(QString::fromUtf8(id == 0 ? g.second.first : g.second.second), frame);
            // The ids 0 and 1 are the values GetChoice returns and SetChoice accepts.
            group->addButton(radio, id);
            column->addWidget(radio);
        }
        group->button(0)->setChecked(true);
        // The suffix keeps the extend, page and layout tabs from overwriting each other's groups
        // in the map.
        FChoices[QLatin1String(g.first) + ASuffix] = group;
        row->addWidget(frame);
    }
    return box;
}

QWidget* TNvx4FormFloatTool::CreateStandardPage()
{
    auto* page = new QScrollArea;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    // Closing the notes panel opens the other two; other clicks change just the panel clicked.
    // FStandardPanels is read at click time, so it may be filled after this lambda is made.
    auto standardToggle = [this](TCategory* AChanged) {
        TCategory* notes = FStandardPanels[0];
        if (AChanged == notes && !notes->IsExpanded()) {
            FStandardPanels[1]->SetExpanded(true);
            FStandardPanels[2]->SetExpanded(true);
        }
    };
    auto* notes = new TCategory(content, QStringLiteral("音符"), standardToggle);
    auto* grid = new QGridLayout;
    for (int32_t row = 0; row < 5; ++row)
        for (int32_t d = 0; d < 7; ++d) {
            // Third button of the second row: tag 14 + 2 = 16, name "sbtn3g", caption "3".
            const int32_t tag = NoteRows[row].FirstTag + d;
            const QString name = QStringLiteral("sbtn%1%2").arg(d + 1).arg(QLatin1String(NoteRows[row].Suffix));
            QToolButton* button = AddButton(notes->Body, name, QString::number(d + 1), QString());
            // Press and release are posted separately, so the receiver can tell how long a note
            // button is held; a plain click signal would lose that.
            connect(button, &QToolButton::pressed, this, [this, tag] { Post(WM_FLOATTOOL_NOTEBUTTONDOWN, tag, 0); });
            connect(button, &QToolButton::released, this, [this, tag] { Post(WM_FLOATTOOL_NOTEBUTTONUP, tag, 0); });
            grid->addWidget(button, row, d);
        }
    int32_t index = 0;
    for (const TButtonRow& row : NonNoteButtons) {
        QToolButton* button = AddButton(notes->Body, QLatin1String(row.Name), QString::fromUtf16(row.Caption), QString());
        const int32_t tag = row.Tag;
        connect(button, &QToolButton::clicked, this, [this, tag] { Post(WM_FLOATTOOL_NONNOTEBUTTON, tag, 0); });
        // Continues below the five note rows, five buttons to a row: index 7 goes to row 6, column
        // 2.
        grid->addWidget(button, 5 + index / 5, index % 5);
        ++index;
    }
    notes->BodyLayout->addLayout(grid);
    for (const char* text : {"按下Shift点击音符按钮,插入带升号的音符.", "按下Ctrl点击音符按钮,给光标音符添加倚音.",
                             "按下Alt点击音符按钮,给光标音符添加和弦."})
        notes->BodyLayout->addWidget(new QLabel(QString::fromUtf8(text), notes->Body));

    TCategory* drums = CreatePalettePanel(content, QStringLiteral("锣鼓经收藏夹"), standardToggle, false);

    auto* move = new TCategory(content, QStringLiteral("移动调整"), standardToggle);
    move->BodyLayout->addWidget(CreateArrows(
        [this](int32_t ADirection) {
            // Directions start at 1, so entry 0 is a filler that keeps the index equal to the
            // direction.
            static const uint16_t keys[] = {0, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT};
            SendArrow(keys[ADirection]);
        },
        QStringLiteral("sbtnMove")));
    auto* shift = new QCheckBox(QStringLiteral("Shift (选区)"), move->Body);
    // SendArrow looks this box up by the same name and uses the result without a null check, so
    // the two names must stay equal.
    FCheckBoxes[QStringLiteral("cbShift_Shift")] = shift;
    auto* transparent = new QCheckBox(QStringLiteral("窗体半透明"), move->Body);
    FCheckBoxes[QStringLiteral("cbStandard_SemiTransparent")] = transparent;
    // Semi-transparent means an opacity of 128 / 255, about 0.5.
    connect(transparent, &QCheckBox::toggled, this, [this](bool bOn) { setWindowOpacity(bOn ? 128 / 255.0 : 1.0); });
    move->BodyLayout->addWidget(shift);
    move->BodyLayout->addWidget(transparent);

    // The order is relied on elsewhere: standardToggle and ShowFavoriteDrumPitchPanel address
    // notes, drums and move as 0, 1 and 2.
    FStandardPanels = {notes, drums, move};
    // Starts with just the notes open. SetExpanded does not run the toggle callback, so these
    // calls have no side effects on the other panels.
    drums->SetExpanded(false);
    move->SetExpanded(false);
    for (TCategory* panel : FStandardPanels)
        layout->addWidget(panel);
    layout->addStretch();
    page->setWidget(content);
    // Lets the content follow the scroll area's size and be laid out again when a panel opens or
    // closes.
    page->setWidgetResizable(true);
    return page;
}

QWidget* TNvx4FormFloatTool::CreateExtendPage()
{
    auto* page = new QScrollArea;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto onToggle = [this](TCategory* AChanged) { ExtendPanelExpanded(AChanged); };
    // This panel gets no callback and is left alone by ExtendPanelExpanded, so it can stay open
    // beside any of the others.
    auto* move = new TCategory(content, QStringLiteral("调整高亮符号的位置和大小"), nullptr);
    move->BodyLayout->addWidget(
        CreateArrows([this](int32_t ADirection) { Post(WM_FLOATTOOL_EXTENDCHANGE, ADirection, 0); }, QStringLiteral("sbtnExtend")));
    move->BodyLayout->addWidget(CreateChoices(QStringLiteral("Extend")));

    auto* core = new TCategory(content, QStringLiteral("内部符号(扩展符号)"), onToggle);
    // With no click procedure given, symbol clicks are posted to the main form as
    // WM_FLOATTOOL_CORESYMBOL.
    FPageControlExtendCoreSymbols = new TNvx4PageControlCoreSymbol(core->Body, nullptr, &FMainForm);
    FPageControlExtendCoreSymbols->setMinimumHeight(240);
    core->BodyLayout->addWidget(FPageControlExtendCoreSymbols);

    auto* external = new TCategory(content, QStringLiteral("外部符号"), onToggle);
    auto* externalPages = new QTabWidget(external->Body);
    externalPages->setObjectName(QStringLiteral("PageControlExtendExternalSymbols"));
    externalPages->setMinimumHeight(240);
    for (int32_t p = 0; p < 2; ++p) {
        // 94 buttons cover the printable ASCII characters 33 to 126, without the space. The
        // message carries the page, 0 or 1, and the button index, so the receiver has to add 33 to
        // get the character.
        auto* grid = new TNvx4ButtonGrid(nullptr, 94, SymbolButtonSize, PaletteColumns,
                                         [this, p](int32_t AIndex) { Post(WM_FLOATTOOL_TEXTFONTCHAR, p, AIndex); });
        for (int32_t i = 0; i < 94; ++i) {
            // Button 32 stands for code 65 and gets the hint "A (ASCII = 65 (x41))".
            const int32_t code = i + 33;
            grid->GetButton(i)->setToolTip(QStringLiteral("%1 (ASCII = %2 (x%3))")
                                               .arg(QChar(char16_t(code)))
                                               .arg(code)
                                               .arg(QString::number(code, 16).toUpper()));
        }
        auto* scroll = new QScrollArea;
        scroll->setWidget(grid);
        // Pages 0 and 1 are captioned 3 and 4, matching the fonts fuAttachText3 and fuAttachText4
        // that UpdateExtendSymbolButtons_External draws them with.
        externalPages->addTab(scroll, QStringLiteral("特殊文字%1").arg(p + 3));
        FExternalGrids.push_back(grid);
    }
    external->BodyLayout->addWidget(externalPages);

    TCategory* favorites = CreatePalettePanel(content, QStringLiteral("符号收藏夹"), onToggle, true);

    // Position 0 must stay the move panel, which ExtendPanelExpanded skips; ShowFavoriteKeysPanel
    // also addresses these panels by number.
    FExtendPanels = {move, core, external, favorites};
    external->SetExpanded(false);
    favorites->SetExpanded(false);
    for (TCategory* panel : FExtendPanels)
        layout->addWidget(panel);
    layout->addStretch();
    page->setWidget(content);
    page->setWidgetResizable(true);
    return page;
}

// Makes the page and layout tabs, which differ just in caption, message and name suffix. The
// message holds the direction alone; whether to move or resize, and how far, has to be read from
// the radio groups with GetChoice.
QWidget* TNvx4FormFloatTool::CreateMovePage(const QString& ACaption, uint32_t AMsg, const QString& ASuffix)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* move = new TCategory(page, ACaption, nullptr);
    move->BodyLayout->addWidget(
        CreateArrows([this, AMsg](int32_t ADirection) { Post(AMsg, ADirection, 0); }, QStringLiteral("sbtn") + ASuffix));
    move->BodyLayout->addWidget(CreateChoices(ASuffix));
    layout->addWidget(move);
    layout->addStretch();
    return page;
}

// Keeps at most one of the core, external and favourites panels open after a click. Closing a
// panel returns early and opens nothing, so the three may also be closed together.
void TNvx4FormFloatTool::ExtendPanelExpanded(TCategory* AExpanded)
{
    if (!AExpanded->IsExpanded())
        return;
    // Starts at 1 to leave the move panel as it is.
    for (size_t i = 1; i < FExtendPanels.size(); ++i)
        if (FExtendPanels[i] != AExpanded)
            FExtendPanels[i]->SetExpanded(false);
}

// Sends an arrow key to the editor as if typed, with Shift when the box on the page is checked;
// the real keyboard's Shift state is not looked at.
void TNvx4FormFloatTool::SendArrow(uint16_t AKey)
{
    const bool bShift = FCheckBoxes[QStringLiteral("cbShift_Shift")]->isChecked();
    if (Editor* editor = FMainForm.GetEditor())
        editor->MySendKey(AKey, bShift ? ssShift : 0);
}

QString TNvx4FormFloatTool::FavoriteKeyHint(int32_t AItemIndex) const
{
    const TNvx4Favorites& favorites = FMainForm.GetEditor()->GetFavorites();
    QString name = favorites.FavoriteKey_GetSymbolNameFromItemIndex(AItemIndex);
    // The name of an empty slot is replaced, but its number and key are still shown so the user
    // can see where a symbol would go.
    if (favorites.FavoriteKey_ItemIsEmpty(AItemIndex))
        name = QStringLiteral("(空)");
    return QStringLiteral("%1\r\n序号: %2, 对应快捷键: %3")
        .arg(name)
        .arg(AItemIndex + 1)
        .arg(favorites.FavoriteKey_GetKeyNameFromItemIndex(AItemIndex));
}

namespace {

// A palette's grid made anew when its button size changed, else kept.
TNvx4ButtonGrid* PaletteGrid(QWidget* AHolder, TNvx4ButtonGrid* AGrid, const QSize& ASize,
                             std::function<void(int32_t)> AOnClick)
{
    // The kept grid still has its first callback and AOnClick is dropped. That works because the
    // callers pass an equivalent one on each call.
    if (AGrid && AGrid->GetButtonSize() == ASize)
        return AGrid;
    // On the first call AGrid is null and the delete does nothing. After a delete the caller's old
    // pointer is dangling, so it must store the returned one.
    delete AGrid;
    // As many columns as fit in 235 pixels by whole division: 5 for 44 pixel buttons, 6 for 36
    // pixel ones.
    auto* grid = new TNvx4ButtonGrid(AHolder, FavoriteItemCount, ASize, 235 / ASize.width(), std::move(AOnClick));
    AHolder->layout()->addWidget(grid);
    return grid;
}

// The symbol of a favourite's ".Attachments" line; null when it does not read.
PNvx4Symbol FavoriteSymbol(const QString& AABCText)
{
    TrecNvx4AttachmentsItemWithParseInfo item;
    int32_t endIndex = 0;
    // The range covers the whole text. item is used only if the parse succeeds, and the empty
    // check comes first so an empty slot is never parsed.
    if (AABCText.isEmpty() ||
        !ABC_Parse_AttachmentsItem(AABCText, TQkRange::Create(0, static_cast<int32_t>(AABCText.size())), item, endIndex))
        return nullptr;
    return AttachmentsItem_CreateSymbol(item);
}

} // namespace

// Redraws the symbol palette after a change of the favourites or of the button size. Hints are set
// again too, since they name the slot's symbol.
void TNvx4FormFloatTool::UpdateExtendSymbolButtons_FavoriteKeys()
{
    const QSize size = FbSmallKeys ? SmallFavoriteButton : LargeFavoriteButton;
    FFavoriteKeyGrid = PaletteGrid(FFavoriteKeyHolder, FFavoriteKeyGrid, size,
                                   [this](int32_t AIndex) { Post(WM_FLOATTOOL_FAVORITEKEY, 0, AIndex); });
    const TNvx4Favorites& favorites = FMainForm.GetEditor()->GetFavorites();
    // 8 pixels less than the button each way: 36x32 gives 28x24 and 44x48 gives 36x40. The two
    // size choices must be changed together.
    const QSize imageSize = FbSmallKeys ? QSize(28, 24) : QSize(36, 40);
    for (int32_t i = 0; i < FavoriteItemCount; ++i) {
        QImage image(imageSize, QImage::Format_ARGB32);
        image.fill(Qt::white);
        const PNvx4Symbol symbol = FavoriteSymbol(favorites.FavoriteKey_GetABCTextFromItemIndex(i));
        // An empty or unreadable favourite keeps a white picture with just its key name.
        if (symbol)
            HMI_DrawSymbolToImage(image, symbol.get(), true, FbSmallKeys ? 0.6f : 0.7f, false);
        // The key name is painted after the symbol so that it stays readable on top of it.
        QPainter painter(&image);
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        painter.setPen(Qt::blue);
        // The y value is the text's baseline, so 10 puts the 10 pixel letters at the top edge.
        painter.drawText(1, 10, favorites.FavoriteKey_GetKeyNameFromItemIndex(i));
        // The painter has to finish before the image is turned into an icon.
        painter.end();
        FFavoriteKeyGrid->GetButton(i)->setIconSize(imageSize);
        FFavoriteKeyGrid->GetButton(i)->setIcon(QPixmap::fromImage(image));
        FFavoriteKeyGrid->GetButton(i)->setToolTip(FavoriteKeyHint(i));
    }
}

// Works like the symbol palette, but each valid item is turned into a pitch and drawn from that
// pitch's ABC text; an invalid item leaves a white button.
void TNvx4FormFloatTool::UpdateStandardSymbolButtons_DrumPitch()
{
    const QSize size = FbSmallDrumPitch ? SmallFavoriteButton : LargeFavoriteButton;
    FDrumPitchGrid = PaletteGrid(FDrumPitchHolder, FDrumPitchGrid, size,
                                 [this](int32_t AIndex) { Post(WM_FLOATTOOL_FAVORITEDRUMPITCH, 0, AIndex); });
    const TNvx4Favorites& favorites = FMainForm.GetEditor()->GetFavorites();
    const QSize imageSize = FbSmallDrumPitch ? QSize(28, 24) : QSize(36, 40);
    for (int32_t i = 0; i < FavoriteItemCount; ++i) {
        QImage image(imageSize, QImage::Format_ARGB32);
        image.fill(Qt::white);
        const TrecFavoriteDrumPitchItem item = favorites.FavoriteDrumPitch_GetItem(i);
        if (!item.IsInvalid()) {
            TrecNvx4Pitch pitch;
            pitch.Initialize_ToDrumPitch(item.DrumPitch.DrumChar, item.DrumPitch.bUseCoreFont);
            HMI_DrawABCTextToImage(image, pitch.ToABCText(), QString(), FbSmallDrumPitch ? 1.0f : 1.5f, false,
                                   nssNormal, false);
        }
        FDrumPitchGrid->GetButton(i)->setIconSize(imageSize);
        FDrumPitchGrid->GetButton(i)->setIcon(QPixmap::fromImage(image));
        FDrumPitchGrid->GetButton(i)->setToolTip(favorites.FavoriteDrumPitch_GetHint(i));
    }
}

void TNvx4FormFloatTool::UpdateExtendSymbolButtons_External()
{
    // Measured on the first of the two fonts and used for both, so the pages are drawn at the same
    // scale.
    const float scale = TNvx4PageControlCoreSymbol::GetImageScale(fuAttachText3);
    for (int32_t p = 0; p < 2; ++p)
        for (int32_t i = 0; i < 94; ++i) {
            QImage image(32, 32, QImage::Format_ARGB32);
            image.fill(Qt::white);
            // The try block is inside the loop, so a character that fails blackens its own button
            // and the others are still drawn.
            try {
                TRect bounds;
                const TNvx4FontUsage usage = p == 0 ? fuAttachText3 : fuAttachText4;
                const QChar c(char16_t(i + 33));
                // Measures first, then draws centred, in the same way as DrawCoreSymbolImage.
                TNvx4HMICommon::DrawFontCharToBmp(usage, image, c, QPoint(0, 0), HMIColor_Symbol, scale, bounds, true);
                TNvx4HMICommon::DrawFontCharToBmp(usage, image, c,
                                                  QPoint((32 - bounds.Width()) / 2 - 1, (32 - bounds.Height()) / 2),
                                                  HMIColor_Symbol, scale, bounds, false);
            } catch (...) {
                image.fill(Qt::black);
            }
            FExternalGrids[p]->GetButton(i)->setIcon(QPixmap::fromImage(image));
        }
}

void TNvx4FormFloatTool::SetSmallSizeButton_ForFavoriteDrumPitch(bool NewValue)
{
    // Skips the rebuild when nothing changes, since the update redraws the whole palette.
    if (FbSmallDrumPitch == NewValue)
        return;
    // Must be set before the update below, which picks the button and picture sizes from it.
    FbSmallDrumPitch = NewValue;
    if (QAction* item = FDrumPitchMenu->findChild<QAction*>(QStringLiteral("mnuSmallButton")))
        item->setChecked(NewValue);
    UpdateStandardSymbolButtons_DrumPitch();
}

// The same steps for the symbol palette: flag, check mark, then a redraw that replaces the grid
// because its button size no longer matches.
void TNvx4FormFloatTool::SetSmallSizeButton_ForFavoriteKeys(bool NewValue)
{
    if (FbSmallKeys == NewValue)
        return;
    FbSmallKeys = NewValue;
    if (QAction* item = FFavoriteKeyMenu->findChild<QAction*>(QStringLiteral("mnuSmallButton")))
        item->setChecked(NewValue);
    UpdateExtendSymbolButtons_FavoriteKeys();
}

// Opens the drum palette and the notes panel but leaves the move panel as it was. Switching from
// another tab also posts WM_FLOATTOOL_PAGECHANGE.
void TNvx4FormFloatTool::ShowFavoriteDrumPitchPanel()
{
    PageControlEditMode->setCurrentIndex(0);
    FStandardPanels[0]->SetExpanded(true);
    FStandardPanels[1]->SetExpanded(true);
}

// Closes the core and external panels by hand, because SetExpanded does not run
// ExtendPanelExpanded.
void TNvx4FormFloatTool::ShowFavoriteKeysPanel()
{
    PageControlEditMode->setCurrentIndex(1);
    FExtendPanels[0]->SetExpanded(true);
    FExtendPanels[1]->SetExpanded(false);
    FExtendPanels[2]->SetExpanded(false);
    FExtendPanels[3]->SetExpanded(true);
}

// Passes keys that reach this window on to the editor with their modifiers, so typing goes on
// working while the tool window has the focus. A key without a virtual key code is not sent, yet
// the event is accepted either way.
void TNvx4FormFloatTool::keyPressEvent(QKeyEvent* AEvent)
{
    const TrecVirtualKey key = VirtualKeyFromKeyEvent(AEvent);
    if (Editor* editor = FMainForm.GetEditor(); editor && key.Key != 0)
        editor->MySendKey(key.Key, ShiftStateFromQtModifiers(AEvent->modifiers()));
    AEvent->accept();
}

void TNvx4FormFloatTool::hideEvent(QHideEvent* AEvent)
{
    QWidget::hideEvent(AEvent);
    // Posted however the window came to be hidden, by its close button or by code, so the main
    // form can follow the window's state.
    Post(WM_FLOATTOOL_HIDE, 0, 0);
}
