/*
 * Builds the common dialog window, with controls placed at pixel rectangles, and the small widgets
 * it offers, which report to their owner through std::function members that may be left empty. A
 * key press is caught by a filter on the whole application, turned into a key code and given to
 * FormKeyDown; what that leaves is sent on to the control as a copy. OK passes through Check
 * first, and the buttons end the form through done with the modal result that the caller of
 * ShowModal reads. The Add helpers give new controls to a Qt parent, which owns and frees them.
 */
#include "Nvx4.HMI.Form.h"

#include "MyUtils.VCL.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.ModalRunner.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <utility>

// ===========================================================================
// TQkPreviewImage

TQkPreviewImage::TQkPreviewImage(QWidget* AParent, const QRect& AGeometry)
    : QWidget(AParent), FImage(AGeometry.size(), QImage::Format_ARGB32_Premultiplied)
{
    // The picture was allocated from this same size and is not made again, so resizing the widget
    // later would leave the picture as it was.
    setGeometry(AGeometry);
    FImage.fill(Qt::white);
}

// Changes the symbol it is given: the preview colour stays set on it after the call.
void TQkPreviewImage::ShowSymbol(TNvx4Symbol& ASymbol, bool bFrame)
{
    ASymbol.Update(false);
    ASymbol.SetColor(HMIColor_Symbol);
    HMI_DrawSymbolToImage(FImage, &ASymbol, true, 0.9f, bFrame);
    Changed();
}

void TQkPreviewImage::ShowTitleItem(TNvx4SectionTitleItemType AItemType, const QString& AText)
{
    HMI_DrawTitleItemToImage(FImage, AItemType, AText, 0.9f, HMIColor_Symbol, true, true);
    Changed();
}

// The picture is painted unscaled from the top left corner, so the position in the widget is also
// the pixel in the picture.
void TQkPreviewImage::mousePressEvent(QMouseEvent* AEvent)
{
    if (OnMouseDown)
        OnMouseDown(AEvent->position().toPoint());
    QWidget::mousePressEvent(AEvent);
}

void TQkPreviewImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, FImage);
}

// ===========================================================================
// TQkRadioGroup

TQkRadioGroup::TQkRadioGroup(const QString& ACaption, const QStringList& AItems, int AColumns, QWidget* AParent,
                             const QRect& AGeometry)
    : QGroupBox(ACaption, AParent), FGroup(new QButtonGroup(this))
{
    setGeometry(AGeometry);
    const int columns = std::max(AColumns, 1);
    // Rounded up, so that a partly filled column still counts: 5 items in 2 columns give (5 + 2 -
    // 1) / 2 = 3 rows.
    const int rows = (static_cast<int>(AItems.size()) + columns - 1) / columns;
    const int top = ACaption.isEmpty() ? 6 : 18;
    const int cellWidth = (AGeometry.width() - 16) / columns;
    // Rows get lower than 22 pixels when the box is too small: a captioned box 60 high with 3 rows
    // gives (60 - 18 - 4) / 3 = 12. Without items rows is 0 and must not be a divisor; the loop
    // below divides by it too, but does not run then.
    const int cellHeight = rows > 0 ? std::min(22, (AGeometry.height() - top - 4) / rows) : 22;
    for (int i = 0; i < AItems.size(); ++i) {
        auto* button = new QRadioButton(AItems[i], this);
        button->setObjectName(QStringLiteral("Item%1").arg(i));
        // Items fill a column downwards before the next one starts: with 3 rows, item 4 stands in
        // column 4 / 3 = 1 and row 4 % 3 = 1.
        button->setGeometry(8 + (i / rows) * cellWidth, top + (i % rows) * cellHeight, cellWidth, cellHeight);
        // The button's id is its item index, which is what lets the getters below pass ids and
        // indexes to each other unchanged.
        FGroup->addButton(button, i);
    }
    // idClicked follows clicks, not checks made from code. A click on the item that is already
    // checked runs OnClick as well.
    QObject::connect(FGroup, &QButtonGroup::idClicked, this, [this] {
        if (OnClick)
            OnClick();
    });
}

int TQkRadioGroup::GetItemIndex() const { return FGroup->checkedId(); }

void TQkRadioGroup::SetItemIndex(int AIndex) { TQkMyUtilsVCL::RadioGroup_SetItemIndex(FGroup, AIndex); }

// Null for an index outside the items. The cast holds because the constructor puts nothing but
// radio buttons into the group.
QRadioButton* TQkRadioGroup::GetButton(int AIndex) const { return static_cast<QRadioButton*>(FGroup->button(AIndex)); }

QString TQkRadioGroup::GetItemText(int AIndex) const
{
    const QAbstractButton* button = FGroup->button(AIndex);
    return button ? button->text() : QString();
}

int TQkRadioGroup::GetItemCount() const { return static_cast<int>(FGroup->buttons().size()); }

// ===========================================================================
// TQkUpDown

TQkUpDown::TQkUpDown(QWidget* AParent, const QRect& AGeometry)
    : QWidget(AParent), FUp(new QToolButton(this)), FDown(new QToolButton(this))
{
    setGeometry(AGeometry);
    // The lower button takes the odd pixel: a height of 25 is split into 12 and 13.
    const int half = AGeometry.height() / 2;
    FUp->setObjectName(QStringLiteral("btnUp"));
    FUp->setArrowType(Qt::UpArrow);
    FUp->setGeometry(0, 0, AGeometry.width(), half);
    FDown->setObjectName(QStringLiteral("btnDown"));
    FDown->setArrowType(Qt::DownArrow);
    FDown->setGeometry(0, half, AGeometry.width(), AGeometry.height() - half);
    QObject::connect(FUp, &QToolButton::clicked, this, [this] {
        if (OnClick)
            OnClick(true);
    });
    QObject::connect(FDown, &QToolButton::clicked, this, [this] {
        if (OnClick)
            OnClick(false);
    });
}

// ===========================================================================
// TQkColorBox

namespace {

struct TNamedColor {
    const char* Name;
    TGPColor Color;
};

// The standard colours, then the extended ones.
constexpr TNamedColor BoxColors[] = {
    {"Black", 0xFF000000u},   {"Maroon", 0xFF800000u}, {"Green", 0xFF008000u},  {"Olive", 0xFF808000u},
    {"Navy", 0xFF000080u},    {"Purple", 0xFF800080u}, {"Teal", 0xFF008080u},   {"Gray", 0xFF808080u},
    {"Silver", 0xFFC0C0C0u},  {"Red", 0xFFFF0000u},    {"Lime", 0xFF00FF00u},   {"Yellow", 0xFFFFFF00u},
    {"Blue", 0xFF0000FFu},    {"Fuchsia", 0xFFFF00FFu}, {"Aqua", 0xFF00FFFFu},  {"White", 0xFFFFFFFFu},
    {"Money Green", 0xFFC0DCC0u}, {"Sky Blue", 0xFFA6CAF0u}, {"Cream", 0xFFFFFBF0u}, {"Medium Gray", 0xFFA0A0A4u},
};

} // namespace

TQkColorBox::TQkColorBox(QWidget* AParent, const QRect& AGeometry, bool bWithAutoItem, TGPColor AAutoColor)
    : QComboBox(AParent), FbWithAutoItem(bWithAutoItem)
{
    setGeometry(AGeometry);
    if (bWithAutoItem)
        AddColorItem(QStringLiteral("Auto"), AAutoColor);
    // The table order gives the item indexes, moved up by one when "Auto" stands first: Black is
    // item 0 without it and item 1 with it.
    for (const TNamedColor& c : BoxColors)
        AddColorItem(QString::fromLatin1(c.Name), c.Color);
}

void TQkColorBox::AddColorItem(const QString& AName, TGPColor AColor)
{
    QPixmap swatch(14, 14);
    swatch.fill(QColor::fromRgb(AColor | 0xFF000000u));
    // The item keeps the colour as given, alpha included, for GetItemColor to read back; the
    // swatch alone is forced opaque.
    addItem(QIcon(swatch), AName, QVariant::fromValue<uint>(AColor));
}

TGPColor TQkColorBox::GetItemColor(int AIndex) const
{
    return AIndex >= 0 && AIndex < count() ? itemData(AIndex).toUInt() : 0xFF000000u;
}

// Skipping "Auto" lets a colour equal to the automatic one find its named entry. 0x80FF0000
// matches Red despite its alpha: index 9 without "Auto", 10 with it.
int TQkColorBox::IndexOfColor(TGPColor AColor) const
{
    for (int i = FbWithAutoItem ? 1 : 0; i < count(); ++i)
        if ((GetItemColor(i) & 0x00FFFFFFu) == (AColor & 0x00FFFFFFu))
            return i;
    return -1;
}

// ===========================================================================
// TNvx4HMIForm

TNvx4HMIForm::TNvx4HMIForm(const QString& AFormClass, const QString& ACaption, int AWidth, int AHeight)
    : QDialog(nullptr), FMainForm(QApplication::activeWindow())
{
    setObjectName(AFormClass);
    setWindowTitle(ACaption);
    TNvx4HMICommon::GeneralSetupForCreatingModalForm(this);
    setFixedSize(AWidth, AHeight);
    // A filter on the application sees the keys of controls that derived forms add later, with no
    // need to install it on them one by one. The destructor takes it off again.
    qApp->installEventFilter(this);
}

TNvx4HMIForm::~TNvx4HMIForm() { qApp->removeEventFilter(this); }

int TNvx4HMIForm::ShowModal() { return ModalRunner_Run(*this); }

// A failed Check leaves the form open with everything typed still in it.
void TNvx4HMIForm::btnOKClick()
{
    if (Check(true))
        done(mrOk);
}

void TNvx4HMIForm::btnCancelClick() { done(mrCancel); }

void TNvx4HMIForm::btnRemoveClick()
{
    // Has to be set before the form closes: removal ends with mrOk just like OK, so the edit type
    // is what tells the two apart.
    FEditType = setRemove;
    done(mrOk);
}

bool TNvx4HMIForm::Check(bool) { return true; }

// Without bShowMessage the result is the same, but a failure stays silent.
bool TNvx4HMIForm::CheckNumbers(bool bShowMessage, std::initializer_list<const TQkLabeledEdit*> AEdits)
{
    if (TNvx4HMICommon::CheckAllLabledEditsOfForm(this, AEdits))
        return true;
    if (bShowMessage)
        GetDialogProvider().ShowMessage(QStringLiteral("存在非法数值！"), QString());
    return false;
}

void TNvx4HMIForm::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    // Without FbCtrlEnterIsOK, Enter counts as OK whatever modifiers are held; with it, a plain
    // Enter keeps its code and goes on to the control as a line break or whatever that makes of
    // it.
    if (Key == VK_RETURN && (!FbCtrlEnterIsOK || (Shift & ssCtrl))) {
        // Cleared before the handler runs, so the key counts as taken even when Check refuses and
        // the form stays open.
        Key = 0;
        btnOKClick();
    } else if (Key == VK_ESCAPE) {
        Key = 0;
        btnCancelClick();
    } else if (Key == VK_F1 && FbF1InsertsIdeographicSpace && (Shift & (ssShift | ssAlt | ssCtrl)) == 0) {
        Key = 0;
        TQkMyUtilsVCL::InsertTextToCaret_OfActiveEdit(this, QStringLiteral("　"));
    }
}

void TNvx4HMIForm::SetCaptionByEditType(const std::array<QString, 3>& ACaptions)
{
    // Reads the edit type as it is now, so SetEditType must come first, and the remove button must
    // exist by then to be enabled or disabled. An edit type above 2 falls back to the third
    // caption.
    setWindowTitle(ACaptions[std::min<size_t>(FEditType, 2)]);
    if (btnRemove)
        btnRemove->setEnabled(FEditType != setAdd);
}

bool TNvx4HMIForm::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Being on the application, the filter also meets events of other windows and of objects that
    // are no widgets; these tests let them pass untouched.
    if (AEvent->type() != QEvent::KeyPress || FbForwardingKey || !isVisible())
        return false;
    auto* widget = qobject_cast<QWidget*>(AWatched);
    if (!widget || widget->window() != this)
        return false;
    const auto* keyEvent = static_cast<QKeyEvent*>(AEvent);
    uint16_t key = VirtualKeyFromKeyEvent(keyEvent).Key;
    if (key == 0)
        return false;  // a character without a key of its own goes to the controls as it is
    // The handler gets a local key code and can take the key by setting it to 0. Changing it to
    // another code has no effect on the control, since the copy below is cloned from the original
    // event.
    FormKeyDown(key, ShiftStateFromQtModifiers(keyEvent->modifiers()));
    if (key == 0)
        return true;
    // A key the form leaves goes to its control as a copy, which travels up
    // to the parent controls unseen by this filter; the original is taken
    // and marked accepted, or it would travel up once more and reach the
    // form again at every parent of the control.
    const std::unique_ptr<QEvent> copy(AEvent->clone());
    // sendEvent runs the application's filters again, so without this flag the copy would come
    // back here and be forwarded without end. The call returns after delivery, so the flag can be
    // cleared right behind it.
    FbForwardingKey = true;
    QCoreApplication::sendEvent(AWatched, copy.get());
    FbForwardingKey = false;
    AEvent->accept();
    return true;
}

// Qt calls this when the user closes the dialog window; the override makes that end with the same
// mrCancel as the cancel button.
void TNvx4HMIForm::reject() { done(mrCancel); }

void TNvx4HMIForm::showEvent(QShowEvent* AEvent)
{
    // Subtracting the form's own centre turns the target centre into a top left corner: a window
    // at (100, 100) of 800 x 600 has its centre at (499, 399), and a form of 440 x 300 has (219,
    // 149), so it moves to (280, 250). Without a main window, or once that is gone, the placing is
    // left to Qt.
    if (FMainForm && FMainForm != this)
        move(FMainForm->geometry().center() - rect().center());
    QDialog::showEvent(AEvent);
}

// ---- Controls ----

namespace {

template <typename T>
T* Named(T* AControl, const QString& AName, const QRect& AGeometry)
{
    AControl->setObjectName(AName);
    AControl->setGeometry(AGeometry);
    return AControl;
}

} // namespace

QPushButton* TNvx4HMIForm::AddButton(const QString& AName, const QString& ACaption, const QRect& AGeometry,
                                     std::function<void()> AOnClick, QWidget* AParent)
{
    auto* button = Named(new QPushButton(ACaption, AParent ? AParent : this), AName, AGeometry);
    // In a QDialog an auto-default button can be clicked by Enter, which would go round
    // FormKeyDown and its Ctrl+Enter rule.
    button->setAutoDefault(false);
    // An empty function is not connected, because calling one throws.
    if (AOnClick)
        QObject::connect(button, &QPushButton::clicked, this, [onClick = std::move(AOnClick)] { onClick(); });
    return button;
}

void TNvx4HMIForm::AddOKCancelRemove(const QRect& AOK, const QRect& ACancel, const QRect* ARemove)
{
    // The lambda calls the virtual handler, so a form that overrides btnOKClick gets the button
    // and the Enter key alike.
    btnOK = AddButton(QStringLiteral("btnOK"), QStringLiteral("确定"), AOK, [this] { btnOKClick(); });
    btnCancel = AddButton(QStringLiteral("btnCancel"), QStringLiteral("取消"), ACancel, [this] { btnCancelClick(); });
    if (ARemove)
        btnRemove =
            AddButton(QStringLiteral("btnRemove"), QStringLiteral("删除"), *ARemove, [this] { btnRemoveClick(); });
}

QLabel* TNvx4HMIForm::AddLabel(const QString& AName, const QString& ACaption, const QRect& AGeometry, QWidget* AParent)
{
    return Named(new QLabel(ACaption, AParent ? AParent : this), AName, AGeometry);
}

QComboBox* TNvx4HMIForm::AddComboBox(const QString& AName, const QStringList& AItems, const QRect& AGeometry,
                                     QWidget* AParent)
{
    auto* combo = Named(new QComboBox(AParent ? AParent : this), AName, AGeometry);
    combo->addItems(AItems);
    return combo;
}

QSpinBox* TNvx4HMIForm::AddSpinEdit(const QString& AName, int AMin, int AMax, const QRect& AGeometry,
                                   QWidget* AParent)
{
    auto* spin = Named(new QSpinBox(AParent ? AParent : this), AName, AGeometry);
    // QSpinBox starts with the range 0 to 99 and clamps what it is given, so the range must be set
    // before a form fills in its value.
    spin->setRange(AMin, AMax);
    return spin;
}

TQkLabeledEdit* TNvx4HMIForm::AddLabeledEdit(const QString& AName, const QString& ACaption, const QRect& AGeometry,
                                             QWidget* AParent)
{
    auto* edit = new TQkLabeledEdit(ACaption, AParent ? AParent : this);
    edit->setObjectName(AName);
    edit->SetBounds(AGeometry.x(), AGeometry.y(), AGeometry.width(), AGeometry.height());
    return edit;
}

QCheckBox* TNvx4HMIForm::AddCheckBox(const QString& AName, const QString& ACaption, const QRect& AGeometry,
                                     QWidget* AParent)
{
    return Named(new QCheckBox(ACaption, AParent ? AParent : this), AName, AGeometry);
}

QGroupBox* TNvx4HMIForm::AddGroupBox(const QString& AName, const QString& ACaption, const QRect& AGeometry,
                                     QWidget* AParent)
{
    return Named(new QGroupBox(ACaption, AParent ? AParent : this), AName, AGeometry);
}

TQkRadioGroup* TNvx4HMIForm::AddRadioGroup(const QString& AName, const QString& ACaption, const QStringList& AItems,
                                           int AColumns, const QRect& AGeometry, QWidget* AParent)
{
    // The geometry goes in through the constructor because the buttons are laid out from it there;
    // setting it afterwards would not move them.
    auto* group = new TQkRadioGroup(ACaption, AItems, AColumns, AParent ? AParent : this, AGeometry);
    group->setObjectName(AName);
    return group;
}

TQkPreviewImage* TNvx4HMIForm::AddPreviewImage(const QString& AName, const QRect& AGeometry, QWidget* AParent)
{
    auto* image = new TQkPreviewImage(AParent ? AParent : this, AGeometry);
    image->setObjectName(AName);
    return image;
}

TQkUpDown* TNvx4HMIForm::AddUpDown(const QString& AName, const QRect& AGeometry, QWidget* AParent)
{
    auto* upDown = new TQkUpDown(AParent ? AParent : this, AGeometry);
    upDown->setObjectName(AName);
    return upDown;
}

QPlainTextEdit* TNvx4HMIForm::AddNote(const QString& AName, const QStringList& ALines, const QRect& AGeometry,
                                      QWidget* AParent)
{
    auto* note = Named(new QPlainTextEdit(AParent ? AParent : this), AName, AGeometry);
    note->setReadOnly(true);
    note->setFrameShape(QFrame::NoFrame);
    note->setPlainText(ALines.join(u'\n'));
    return note;
}

int HMI_SpinEdit_TakeTypedValue(QSpinBox& ASpinEdit)
{
    bool bOk = false;
    // cleanText leaves out prefix and suffix. With a range of 1 to 50, a typed 80 becomes 50; an
    // empty text fails to parse and the earlier value is answered.
    const int typed = ASpinEdit.cleanText().trimmed().toInt(&bOk);
    if (bOk)
        ASpinEdit.setValue(std::clamp(typed, ASpinEdit.minimum(), ASpinEdit.maximum()));
    return ASpinEdit.value();
}
