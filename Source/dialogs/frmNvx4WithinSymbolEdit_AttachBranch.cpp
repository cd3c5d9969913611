#include "frmNvx4WithinSymbolEdit_AttachBranch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

// A call to the editing window made once the event that raised it is done,
// as a posted message would arrive.
void PostCall(std::function<void()> ACall)
{
    if (ACall)
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(ACall), Qt::QueuedConnection);
}

constexpr int ButtonW = 44;
constexpr int ButtonH = 26;
constexpr int Margin = 6;
constexpr int Columns = 7;

// The captions of the three note rows: high, middle and low 1 to 7.
QString NoteCaption(int32_t ATag)
{
    static const char16_t* const Marks[] = {u"\u0307", u"", u"\u0323"};
    return QString::number(ATag % 7 + 1) + QString::fromUtf16(Marks[ATag / 7]);
}

} // namespace

const std::vector<TrecNvx4BranchToolButton>& WithinSymbolEdit_AttachBranch_Buttons()
{
    static const std::vector<TrecNvx4BranchToolButton> buttons = [] {
        std::vector<TrecNvx4BranchToolButton> b;
        for (int32_t tag = 0; tag <= 20; ++tag)
            b.push_back({tag, nullptr});
        const TrecNvx4BranchToolButton commands[] = {
            {21, u"0"},        {22, u"X"},         {23, u"|"},          {24, u"("},          {25, u")"},
            {26, u"弧线"},     {27, u"光标左移"},  {28, u"光标右移"},   {29, u"|<"},         {30, u">|"},
            {31, u"时值+"},    {32, u"时值-"},     {33, u"增大间隔"},   {34, u"减小间隔"},   {35, u"删除"},
            {36, u"撤销"},     {37, u"升8"},       {38, u"降8"},        {39, u"#b"},         {40, u"三连音"},
            {41, u"解锁全部"}, {42, u"切换压扁"},  {43, u"上移"},       {44, u"下移"},       {45, u"左移"},
            {46, u"右移"},     {47, u"升高音高"},  {48, u"降低音高"},   {49, u"设 置 时 值"}, {50, u"切换对齐"},
            {51, u"_"},        {52, u"."},         {53, u"-"},          {54, u"切换小节"},   {55, u"增宽"},
            {56, u"变窄"},     {57, u"两端括号…"}, {59, u"装饰音"},     {60, u"显隐"},
        };
        b.insert(b.end(), std::begin(commands), std::end(commands));
        return b;
    }();
    return buttons;
}

TNvx4FormWithinSymbolEdit_AttachBranch::TNvx4FormWithinSymbolEdit_AttachBranch(
    const TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch& AInfo)
    : TNvx4HMIForm(QStringLiteral("TNvx4FormWithinSymbolEdit_AttachBranch"), QStringLiteral("在线编辑临时声部"),
                   Margin * 2 + Columns * (ButtonW * 2 + 2) - 2, ButtonH),
      FInfo(AInfo)
{
    const int wide = ButtonW * 2;
    int i = 0;
    int y = Margin;
    for (const TrecNvx4BranchToolButton& button : WithinSymbolEdit_AttachBranch_Buttons()) {
        const bool bNote = button.Tag <= 20;
        const int column = bNote ? button.Tag % 7 : i % Columns;
        if (bNote)
            y = Margin + (button.Tag / 7) * (ButtonH + 2);
        else if (i % Columns == 0)
            y += ButtonH + 2;
        const QString caption = bNote ? NoteCaption(button.Tag) : QString::fromUtf16(button.Caption);
        const int32_t tag = button.Tag;
        QPushButton* widget =
            AddButton(QStringLiteral("btn%1").arg(tag), caption, QRect(Margin + column * (wide + 2), y, wide, ButtonH),
                      [this, tag] {
                          const TShiftState shift = ShiftStateFromQtModifiers(QGuiApplication::keyboardModifiers());
                          if (FInfo.OnButtonClick)
                              PostCall([call = FInfo.OnButtonClick, tag, shift] { call(tag, shift); });
                      });
        widget->setFocusPolicy(Qt::NoFocus);
        FButtons.emplace_back(tag, widget);
        if (!bNote)
            ++i;
    }
    setFixedSize(width(), y + ButtonH + Margin);
}

void TNvx4FormWithinSymbolEdit_AttachBranch::showEvent(QShowEvent* AEvent)
{
    TNvx4HMIForm::showEvent(AEvent);
    PlaceBelow(FInfo.SymbolRect_Screen);
}

TNvx4FormWithinSymbolEdit_AttachBranch::~TNvx4FormWithinSymbolEdit_AttachBranch()
{
    if (FInfo.OnClose)
        PostCall(FInfo.OnClose);
}

QPushButton* TNvx4FormWithinSymbolEdit_AttachBranch::ButtonOfTag(int32_t ATag) const
{
    for (const auto& [tag, button] : FButtons)
        if (tag == ATag)
            return button;
    return nullptr;
}

void TNvx4FormWithinSymbolEdit_AttachBranch::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    if (Key == VK_RETURN || Key == VK_ESCAPE) {
        // The window always closes with OK.
        Key = 0;
        btnOKClick();
        return;
    }
    if (FInfo.OnKeyDown)
        PostCall([call = FInfo.OnKeyDown, Key, Shift] { call(Key, Shift); });
    Key = 0;
}

void TNvx4FormWithinSymbolEdit_AttachBranch::PlaceBelow(const TRect& ARect)
{
    if (ARect.Right <= ARect.Left)
        return;
    QPoint at(ARect.Left, ARect.Bottom + 20);
    if (const QScreen* screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        if (at.y() + height() > area.bottom())
            at.setY(std::max(area.top(), ARect.Top - 20 - height()));
    }
    move(at);
}

bool ShowFormWithinSymbolEdit_AttachBranch(TrecNvx4FormInfo_WithinSymbolEdit_AttachBranch& AInfo)
{
    TNvx4FormWithinSymbolEdit_AttachBranch form(AInfo);
    form.ShowModal();
    return true;
}
