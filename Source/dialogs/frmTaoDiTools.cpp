#include "frmTaoDiTools.h"

#include "Nvx4.ToolWindowMessages.h"
#include "Nvx4.HMI.Form.h"
#include "Nvx4.DialogProvider.h"
#include "frmNvx4Main.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct TActionButton {
    const char* Name;
    const char16_t* Caption;
};
// In the order of the message's actions 0 .. 7.
const TActionButton ActionButtons[] = {
    {"btnAdd", u"添加指法"}, {"btnDelete", u"删除指法"},  {"btnEnlarge", u"放大"},   {"btnNarrow", u"缩小"},
    {"btnMoveUp", u"上移"},  {"btnMoveDown", u"下移"},   {"btnRotate180", u"翻转"}, {"btnMirror", u"镜像"},
};

QButtonGroup* RadioGroup(QWidget* AParent, QVBoxLayout* ALayout, const QString& ACaption,
                         std::initializer_list<const char16_t*> AItems)
{
    auto* box = new QGroupBox(ACaption, AParent);
    auto* column = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    int id = 0;
    for (const char16_t* item : AItems) {
        auto* radio = new QRadioButton(QString::fromUtf16(item), box);
        group->addButton(radio, id++);
        column->addWidget(radio);
    }
    group->button(0)->setChecked(true);
    ALayout->addWidget(box);
    return group;
}

QString HelpText()
{
    return QStringLiteral("陶笛谱制谱过程：\r\n\r\n(1) 输入标题和旋律.\r\n(2) 从工具菜单打开陶笛谱窗口.\r\n"
                          "(3) 在标准模式下选择音符（没有选区表示整个文档）.\r\n(4) 选择孔数和指法.\r\n"
                          "(5) 点击相应的按钮.\r\n\r\n所有操作都在标准模式下进行，没有选区时针对整个文档.\r\n"
                          "自动识别指法时按照标题中的调号（以及转调）确定，没有标题时按C调.");
}

} // namespace

TNvx4FormTaoDiTool::TNvx4FormTaoDiTool(TFormNvx4Main& AMainForm)
    : QWidget(&AMainForm, Qt::Tool | Qt::WindowStaysOnTopHint), FMainForm(AMainForm)
{
    setWindowTitle(QStringLiteral("陶笛谱工具"));
    auto* layout = new QVBoxLayout(this);
    auto* add = new QGroupBox(QStringLiteral("添加"), this);
    auto* addLayout = new QVBoxLayout(add);
    rdgStyle = RadioGroup(add, addLayout, QStringLiteral("孔数"), {u"12孔", u"6孔"});
    rdgFinger = RadioGroup(add, addLayout, QStringLiteral("指法"),
                           {u"自动识别", u"全按做1 (C)", u"全按做5 (F)", u"全按做4 (G)"});
    auto* change = new QGroupBox(QStringLiteral("修改"), this);
    auto* changeLayout = new QGridLayout(change);
    for (int32_t action = 0; action < 8; ++action) {
        auto* button = new QPushButton(QString::fromUtf16(ActionButtons[action].Caption), this);
        button->setObjectName(QLatin1String(ActionButtons[action].Name));
        connect(button, &QPushButton::clicked, this, [this, action] { btnClick(action); });
        if (action == 0)
            addLayout->addWidget(button);
        else
            changeLayout->addWidget(button, (action - 1) / 2, (action - 1) % 2);
    }
    auto* colors = new QGroupBox(QStringLiteral("颜色"), change);
    auto* colorLayout = new QVBoxLayout(colors);
    // The program has no ocarina colour option: "Auto" shows black.
    ColorBox = new TQkColorBox(colors, QRect(0, 0, 145, 22), true, 0xFF000000u);
    colorLayout->addWidget(ColorBox);
    changeLayout->addWidget(colors, 4, 0, 1, 2);
    connect(ColorBox, &QComboBox::activated, this, [this](int AIndex) { ColorBoxChange(AIndex); });
    auto* help = new QPushButton(QStringLiteral("帮 助"), this);
    help->setObjectName(QStringLiteral("sbtnHelp"));
    connect(help, &QPushButton::clicked, this, [] { GetDialogProvider().ShowMessage(HelpText(), QString()); });
    layout->addWidget(add);
    layout->addWidget(change);
    layout->addWidget(help);
}

QPushButton* TNvx4FormTaoDiTool::GetButton(const QString& AName) const { return findChild<QPushButton*>(AName); }

void TNvx4FormTaoDiTool::btnClick(int32_t AAction)
{
    PostMessage(&FMainForm, WM_TAODI_BUTTON, AAction, rdgStyle->checkedId() + 256 * rdgFinger->checkedId());
}

void TNvx4FormTaoDiTool::ColorBoxChange(int AIndex)
{
    const uint32_t color = AIndex <= 0 ? 0 : (ColorBox->GetItemColor(AIndex) | 0xFF000000u);
    PostMessage(&FMainForm, WM_TAODI_COLOR, 0, static_cast<intptr_t>(color));
}

void TNvx4FormTaoDiTool::hideEvent(QHideEvent* AEvent)
{
    QWidget::hideEvent(AEvent);
    PostMessage(&FMainForm, WM_TAODI_HIDE, 0, 0);
}
