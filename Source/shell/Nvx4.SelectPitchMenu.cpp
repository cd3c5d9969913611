/*
 * Builds the pitch menu's items, paints them and turns a chosen item into a pitch for the click
 * callback. An item's tag, 0 to 34, ties these together: it indexes the key table and yields the
 * digit and the octave. The base pop-up reaches this class through the two lambdas given to its
 * constructor. The single menu sits in a static pointer that the start-up object fills and
 * empties, and that object also passes the symbol group calls on to TNvx4ExtendSymbols.
 */
#include "Nvx4.SelectPitchMenu.h"

#include "Nvx4.ExtendSymbols.h"

#include <QGuiApplication>
#include <QPainter>

#include <memory>
#include <vector>

namespace {

// Column by column (digit 1 to 7), octave +2 down to -2; the two highest
// notes of 6 and 7 have no key left.
const char* const Accelerators[TNvx4SelectPitchMenu::ItemCount] = {
    "8", "1", "Q", "A", "Z", "9", "2", "W", "S", "X", "0", "3", "E", "D", "C", "-", "4", "R",
    "F", "V", "=", "5", "T", "G", "B", "",  "6", "Y", "H", "N", "",  "7", "U", "J", "M"};

// The loop order must match the key table and the tag arithmetic: tag 7 is digit 7 / 5 + 1 = 2,
// octave 2 - 2 = 0, key "W".
std::vector<TrecQkDrawnMenuItem> PitchMenuItems()
{
    std::vector<TrecQkDrawnMenuItem> items;
    for (int32_t tag = 0; tag < TNvx4SelectPitchMenu::ItemCount; ++tag) {
        TrecQkDrawnMenuItem item;
        item.Tag = tag;
        item.KeyText = TNvx4SelectPitchMenu::AcceleratorOfTag(tag);
        // Set at tags 5, 10, 15, 20, 25 and 30, which divides the items into seven groups of five,
        // one per digit.
        item.bBarBreak = tag > 0 && tag % 5 == 0;
        item.Size = QSize(TNvx4SelectPitchMenu::ItemWidth, TNvx4SelectPitchMenu::ItemHeight);
        items.push_back(item);
    }
    return items;
}

std::unique_ptr<TNvx4SelectPitchMenu>& GlobalMenu()
{
    static std::unique_ptr<TNvx4SelectPitchMenu> menu;
    return menu;
}

class TEditingStartup : public INvx4EditingStartup {
public:
    void ExtendSymbolGroupInit_General1() override { TNvx4ExtendSymbols::ExtendSymbolGroupInit_General1(); }
    void ExtendSymbolGroupInit_General2() override { TNvx4ExtendSymbols::ExtendSymbolGroupInit_General2(); }
    void ExtendSymbolGroupInit_General3() override { TNvx4ExtendSymbols::ExtendSymbolGroupInit_General3(); }
    void ExtendSymbolGroupInit_Note1() override { TNvx4ExtendSymbols::ExtendSymbolGroupInit_Note1(); }
    void ExtendSymbolGroupInit_Note2() override { TNvx4ExtendSymbols::ExtendSymbolGroupInit_Note2(); }
    void ExtendSymbolGroupInit_Number() override { TNvx4ExtendSymbols::ExtendSymbolGroupInit_Number(); }
    void ExtendSymbolGroupInit_ASCII() override { TNvx4ExtendSymbols::ExtendSymbolGroupInit_ASCII(); }
    void ExtendSymbolGroupInit_Figure() override { TNvx4ExtendSymbols::ExtendSymbolGroupInit_Figure(); }
    void ExtendSymbolGroupInit_FolkSong1() override { TNvx4ExtendSymbols::ExtendSymbolGroupInit_FolkSong1(); }
    void ExtendSymbolGroupInit_FolkSong2() override { TNvx4ExtendSymbols::ExtendSymbolGroupInit_FolkSong2(); }
    void ExtendSymbolGroupInit_Staff() override { TNvx4ExtendSymbols::ExtendSymbolGroupInit_Staff(); }
    void ExtendSymbolGroupInit_Other() override { TNvx4ExtendSymbols::ExtendSymbolGroupInit_Other(); }
    // The menu is a widget, so this may run only once the application object exists.
    void SelectPitchMenu_Create() override { GlobalMenu() = std::make_unique<TNvx4SelectPitchMenu>(); }
    void ExtendSymbolGroups_Free() override { TNvx4ExtendSymbols::ClearAll(); }
    // Without this call the static pointer would destroy the widget at process exit, after the
    // application object in Shell_RunProgram is gone.
    void SelectPitchMenu_Free() override { GlobalMenu().reset(); }
};

} // namespace

// The lambdas capture this while the base is still being built, so they must not run before
// construction ends: they use FOnClick and FbShowAccelerators, which are initialised after the
// base.
TNvx4SelectPitchMenu::TNvx4SelectPitchMenu(QWidget* AParent)
    : TQkDrawnPopupMenu(
          AParent, PitchMenuItems(),
          [this](QPainter& ACanvas, const QRect& ARect, int32_t ATag, bool bSelected) {
              DrawPitchItem(ACanvas, ARect, ATag, bSelected);
          },
          [this](int32_t ATag) { ItemClicked(ATag); })
{
}

QString TNvx4SelectPitchMenu::AcceleratorOfTag(int32_t ATag)
{
    // An item without a key holds "" in the table, so it gives the same empty answer as a tag out
    // of range.
    return ATag >= 0 && ATag < ItemCount ? QString::fromLatin1(Accelerators[ATag]) : QString();
}

TrecNvx4Pitch TNvx4SelectPitchMenu::PitchOfTag(int32_t ATag, Qt::KeyboardModifiers AModifiers)
{
    // Masking first ignores other modifiers such as the keypad flag, and the exact comparison then
    // rejects combinations: Shift with Control gives no accidental. Tag 1 with Shift alone is
    // digit 1, octave +1, sharp.
    const Qt::KeyboardModifiers held = AModifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    const int accidental = held == Qt::ShiftModifier ? 1 : held == Qt::AltModifier ? -1 : 0;
    TrecNvx4Pitch pitch;
    pitch.Initialize_ToNormalPitch(DigitOfTag(ATag), OctaveOfTag(ATag), accidental);
    return pitch;
}

void TNvx4SelectPitchMenu::DrawPitchItem(QPainter& ACanvas, const QRect& ARect, int32_t ATag, bool bSelected) const
{
    PopupMenu_FillItem(ACanvas, ARect, bSelected);
    PopupMenu_DrawABCTextPreview(ACanvas, PitchOfTag(ATag, Qt::NoModifier).ToABCText(),
                                 QPoint(ARect.left() + 25, ARect.center().y()));
    const QString key = AcceleratorOfTag(ATag);
    // With a key to show, the helper finishes the item; the two lines below are drawn only for
    // items without one.
    if (FbShowAccelerators && !key.isEmpty())
        return PopupMenu_DrawItemRulesAndKey(ACanvas, ARect, key);
    // QRect's bottom is the last row inside, hence the + 1. For an item 35 high at top 0, the grey
    // line falls on row 33 and the white one on row 34.
    const int bottom = ARect.bottom() + 1;
    ACanvas.setPen(QColor(0xE0, 0xE0, 0xE0));
    ACanvas.drawLine(ARect.left(), bottom - 2, ARect.right(), bottom - 2);
    ACanvas.setPen(Qt::white);
    ACanvas.drawLine(ARect.left(), bottom - 1, ARect.right(), bottom - 1);
}

void TNvx4SelectPitchMenu::ItemClicked(int32_t ATag)
{
    // Asks the system for the keys held at this moment, not for the state left by the last event
    // Qt handled.
    if (FOnClick)
        FOnClick(PitchOfTag(ATag, QGuiApplication::queryKeyboardModifiers()));
}

TNvx4SelectPitchMenu* SelectPitchMenu_Get() { return GlobalMenu().get(); }

INvx4EditingStartup& EditingStartup_Get()
{
    // The object lives until process exit, so the pointer registered from it stays valid through
    // the finalisations.
    static TEditingStartup startup;
    return startup;
}
