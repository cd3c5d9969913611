#include "frmVirtualKB.h"

#include "Nvx4.ToolWindowMessages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QToolButton>

namespace {

constexpr int32_t Columns = 12;

const char* const FixedCaptions[] = {"Ins", "Home", "PgUp", "Del", "End", "PgDn",
                                     "↑",   "←",    "↓",    "→",   "Enter", "Back"};
const char* const MarkCaptions[] = {"-", "=", "[", "]", "\\", ";", "'", ",", ".", "/", "`", "Tab"};

} // namespace

QString TNvx5FormVirtualKB::KeyCaption(int32_t ATag)
{
    if (ATag >= 0 && ATag <= 11)
        return QStringLiteral("F%1").arg(ATag + 1);
    if (ATag >= 12 && ATag <= 23)
        return QString::fromUtf8(FixedCaptions[ATag - 12]);
    if (ATag >= 24 && ATag <= 33)
        return QString::number((ATag - 23) % 10);
    if (ATag >= 34 && ATag <= 59)
        return QString(QChar(char16_t('A' + ATag - 34)));
    if (ATag >= 60 && ATag < KeyCount)
        return QString::fromUtf8(MarkCaptions[ATag - 60]);
    return QString();
}

TNvx5FormVirtualKB::TNvx5FormVirtualKB(QWidget* AParent, QObject* AMessageTarget)
    : QWidget(AParent), FMessageTarget(AMessageTarget)
{
    setWindowTitle(QStringLiteral("虚拟键盘"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(1);
    for (int32_t tag = 0; tag < KeyCount; ++tag) {
        auto* button = new QToolButton(this);
        button->setText(KeyCaption(tag));
        button->setFixedSize(28, 24);
        connect(button, &QToolButton::clicked, this, [this, tag] { SpeedButtonClick(tag); });
        grid->addWidget(button, tag / Columns, tag % Columns);
        FButtons.push_back(button);
    }
    cbShift = new QCheckBox(QStringLiteral("Shift"), this);
    cbCtrl = new QCheckBox(QStringLiteral("Ctrl"), this);
    cbAlt = new QCheckBox(QStringLiteral("Alt"), this);
    grid->addWidget(cbShift, KeyCount / Columns, 0, 1, 3);
    grid->addWidget(cbCtrl, KeyCount / Columns, 3, 1, 3);
    grid->addWidget(cbAlt, KeyCount / Columns, 6, 1, 3);
}

void TNvx5FormVirtualKB::SpeedButtonClick(int32_t ATag)
{
    const intptr_t shift = (cbShift->isChecked() ? 1 : 0) | (cbAlt->isChecked() ? 2 : 0) | (cbCtrl->isChecked() ? 4 : 0);
    cbShift->setChecked(false);
    cbCtrl->setChecked(false);
    cbAlt->setChecked(false);
    PostMessage(FMessageTarget, WM_VIRTUALKB_ITEM, ATag, shift);
}
