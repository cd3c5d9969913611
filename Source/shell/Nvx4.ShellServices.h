#pragma once
// What the main window asks of the parts of the program that live in their
// own windows and workers: the melody driver, and the float tool window.
// Each part installs its
// implementation at start-up; until one is installed every call does
// nothing and answers "nothing there", so the main window runs without
// them. Tests install recording fakes and put the previous services back.
// GUI thread only.

#include <QPoint>
#include <QString>

#include <cstdint>

class TFormNvx4Main;
class QObject;
class QWidget;

// What the play window reports when it closes.
struct TrecFormInfo_Play {
    // The speed ratio was changed; TempoWhenExitPlay is the tempo it gave.
    bool bTempoRatioChanged = false;
    float TempoWhenExitPlay = 120.0f;
};

class INvx4ShellServices {
public:
    virtual ~INvx4ShellServices() = default;

    // ---- Melody driver ----
    // Created with the main window, freed with it.
    virtual void Melody_Create(bool /*bUseDirectMusic*/) {}
    virtual void Melody_Free() {}
    // The play window on the caret song of AMainForm's document; nothing without it.
    virtual void PlayWindow_Run(TFormNvx4Main& /*AMainForm*/, TrecFormInfo_Play& /*AInfo*/) {}

    // ---- Float tool window ----
    virtual bool FloatTool_Exists() const { return false; }
    virtual bool FloatTool_IsVisible() const { return false; }
    virtual void FloatTool_SetVisible(bool /*bVisible*/) {}
    virtual QPoint FloatTool_GetPos() const { return {}; }
    // Moves the window's top-left corner, keeping its size.
    virtual void FloatTool_SetPos(const QPoint& /*APos*/) {}
    // The window's size, for the on-screen test of a stored position.
    virtual QPoint FloatTool_GetSize() const { return {}; }
    // Shows the page of an edit mode (0 standard .. 3 layout).
    virtual void FloatTool_ShowPage(int32_t /*APageIndex*/) {}
    // Rebuilds its text-symbol buttons for the document's attachment-text font.
    virtual void FloatTool_UpdateTextSymbols() {}
    // The item index of one of its position/size and fine/coarse choices
    // ("rdgPositionOrSize_Extend", "rdgFineOrBigger_Page" ...); 0 without it.
    virtual int32_t FloatTool_GetChoice(const QString& /*AName*/) const { return 0; }
    // Shows it on the favourite-symbol (bKeys) or favourite-drum-pitch panel.
    virtual void FloatTool_ShowFavoritesPanel(bool /*bKeys*/) {}
    // Its favourite-symbol (bKeys) or drum-pitch buttons between normal and small.
    virtual void FloatTool_ToggleSmallSizeButton(bool /*bKeys*/) {}
    // One of its buttons by object name ("sbtnToggleDVGroup" ...), where a
    // menu pops up under it; nullptr without it.
    virtual QWidget* FloatTool_GetButton(const QString& /*AName*/) const { return nullptr; }

    // ---- The input tool windows of the main window ----
    // The virtual keyboard for the operation panel's page, owned by AParent,
    // its keys posted to AMessageTarget; nullptr where it is not built.
    virtual QWidget* VirtualKB_Create(QWidget* /*AParent*/, QObject* /*AMessageTarget*/) { return nullptr; }
    // Made for AMainForm once it is built (its start-up), freed before it goes.
    virtual void ToolWindows_Create(TFormNvx4Main& /*AMainForm*/) {}
    virtual void ToolWindows_Free() {}
    // The ocarina (0) and accordion (1) tool windows: shown or hidden.
    virtual bool ToolWindow_IsVisible(int32_t /*AWindow*/) const { return false; }
    virtual void ToolWindow_SetVisible(int32_t /*AWindow*/, bool /*bVisible*/) {}

    // Arms the once-per-document warning about a missing initial tempo.
    virtual void MissingTempoWarning_Rearm() {}
};

// The installed services; do-nothing ones until another is installed.
INvx4ShellServices& ShellServices();
// Installs AServices (borrowed; nullptr puts the do-nothing ones back) and
// answers the ones it replaces.
INvx4ShellServices* ShellServices_Set(INvx4ShellServices* AServices);
