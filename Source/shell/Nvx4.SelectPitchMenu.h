#pragma once
// The pitch menu: a drawn pop-up of the 35 notes 1 to 7 in five octaves,
// one column per digit from two octaves up to two octaves down, each item
// chosen with the mouse or with its accelerator key; the chosen pitch, with
// a sharp when Shift alone is held or a flat when Alt alone is, goes to the
// click callback. One menu exists for the whole run, made by the start-up
// (EditingStartup_Get) and freed by its finalisation; nothing in the
// program assigns its callback yet, so a choice does nothing until an owner
// does. GUI thread only.

#include "Nvx4.Basic.UnitStartup.h"
#include "Nvx4.Component.PopupMenu_SetDuration.h"

#include <QString>

#include <cstdint>
#include <functional>

using TNvx4SelectPitchMenuClick = std::function<void(const TrecNvx4Pitch& APitch)>;

class TNvx4SelectPitchMenu : public TQkDrawnPopupMenu {
    Q_OBJECT

public:
    static constexpr int32_t ItemCount = 35;
    static constexpr int32_t ItemWidth = 40;
    static constexpr int32_t ItemHeight = 35;

    explicit TNvx4SelectPitchMenu(QWidget* AParent = nullptr);

    // Item ATag's digit (1 .. 7) and octave (+2 .. -2); its pitch without accidental.
    static int32_t DigitOfTag(int32_t ATag) { return ATag / 5 + 1; }
    static int32_t OctaveOfTag(int32_t ATag) { return 2 - ATag % 5; }
    // The accelerator of item ATag ("8", "Q", "-" ...); empty for none.
    static QString AcceleratorOfTag(int32_t ATag);
    // The pitch of item ATag with the accidental of the modifier keys:
    // Shift alone sharp, Alt alone flat, anything else none.
    static TrecNvx4Pitch PitchOfTag(int32_t ATag, Qt::KeyboardModifiers AModifiers);

    void SetOnClick(TNvx4SelectPitchMenuClick AOnClick) { FOnClick = std::move(AOnClick); }
    void SetShowAccelerators(bool bShow) { FbShowAccelerators = bShow; }

private:
    void DrawPitchItem(QPainter& ACanvas, const QRect& ARect, int32_t ATag, bool bSelected) const;
    void ItemClicked(int32_t ATag);

    TNvx4SelectPitchMenuClick FOnClick;
    bool FbShowAccelerators = false;
};

// The run's pitch menu; nullptr before the start-up made it.
TNvx4SelectPitchMenu* SelectPitchMenu_Get();

// The editing window's part of the program start-up: the twelve
// extend-symbol groups and the pitch menu, with their finalisations.
INvx4EditingStartup& EditingStartup_Get();
