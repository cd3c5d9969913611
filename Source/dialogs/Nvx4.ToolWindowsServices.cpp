/*
 * Owns the three input tool windows and passes the shell's requests on to them. They exist from
 * ToolWindows_Create until ToolWindows_Free, and calls outside that span do nothing or answer
 * false, zero or null. The float tool has methods of its own, while the other two are reached by
 * number through ToolWindow.
 */
#include "Nvx4.ToolWindowsServices.h"

#include "frmFloatTool.h"
#include "frmShouFengQinFloatTool.h"
#include "frmTaoDiTools.h"
#include "frmVirtualKB.h"

TNvx4ToolWindowsShellServices::TNvx4ToolWindowsShellServices(TNvx4PlayWindowShow APlayWindow)
    : TNvx4ProgramShellServices(std::move(APlayWindow))
{
}

// Covers the case that the windows were not freed earlier; freeing twice does no harm, since
// resetting an empty pointer does nothing.
TNvx4ToolWindowsShellServices::~TNvx4ToolWindowsShellServices() { ToolWindows_Free(); }

void TNvx4ToolWindowsShellServices::ToolWindows_Create(TFormNvx4Main& AMainForm)
{
    FFloatTool = std::make_unique<TNvx4FormFloatTool>(AMainForm);
    FTaoDiTool = std::make_unique<TNvx4FormTaoDiTool>(AMainForm);
    FShouFengQinTool = std::make_unique<TFormShouFengQinFloatTool>(AMainForm);
}

// Frees in the reverse order of creation. The main window handed to their constructors must still
// exist here.
void TNvx4ToolWindowsShellServices::ToolWindows_Free()
{
    FShouFengQinTool.reset();
    FTaoDiTool.reset();
    FFloatTool.reset();
}

// 0 and 1 select a window. An unknown number and a window not yet made both answer null, which the
// two callers below treat as not visible and nothing to do.
QWidget* TNvx4ToolWindowsShellServices::ToolWindow(int32_t AWindow) const
{
    if (AWindow == 0)
        return FTaoDiTool.get();
    return AWindow == 1 ? static_cast<QWidget*>(FShouFengQinTool.get()) : nullptr;
}

bool TNvx4ToolWindowsShellServices::ToolWindow_IsVisible(int32_t AWindow) const
{
    const QWidget* window = ToolWindow(AWindow);
    return window && window->isVisible();
}

void TNvx4ToolWindowsShellServices::ToolWindow_SetVisible(int32_t AWindow, bool bVisible)
{
    if (QWidget* window = ToolWindow(AWindow))
        window->setVisible(bVisible);
}

bool TNvx4ToolWindowsShellServices::FloatTool_IsVisible() const { return FFloatTool && FFloatTool->isVisible(); }

void TNvx4ToolWindowsShellServices::FloatTool_SetVisible(bool bVisible)
{
    if (FFloatTool)
        FFloatTool->setVisible(bVisible);
}

// Without the tool this answers (0, 0), which a real window can also have; FloatTool_Exists tells
// the cases apart.
QPoint TNvx4ToolWindowsShellServices::FloatTool_GetPos() const { return FFloatTool ? FFloatTool->pos() : QPoint(); }

void TNvx4ToolWindowsShellServices::FloatTool_SetPos(const QPoint& APos)
{
    if (FFloatTool)
        FFloatTool->move(APos);
}

// The size travels in a point: x is the width and y the height, so 300 x 200 comes back as (300,
// 200).
QPoint TNvx4ToolWindowsShellServices::FloatTool_GetSize() const
{
    return FFloatTool ? QPoint(FFloatTool->width(), FFloatTool->height()) : QPoint();
}

void TNvx4ToolWindowsShellServices::FloatTool_ShowPage(int32_t APageIndex)
{
    if (!FFloatTool || APageIndex < 0 || APageIndex > 3)
        return;
    // Showing the page of the mode the window is in already posts nothing back.
    QTabWidget* pages = FFloatTool->GetPageControlEditMode();
    // Silences the tab widget's own signals until the function returns; the page itself still
    // changes.
    const QSignalBlocker quiet(pages);
    pages->setCurrentIndex(APageIndex);
}

void TNvx4ToolWindowsShellServices::FloatTool_UpdateTextSymbols()
{
    if (FFloatTool)
        FFloatTool->UpdateExtendSymbolButtons_External();
}

// 0 also stands for a missing tool.
int32_t TNvx4ToolWindowsShellServices::FloatTool_GetChoice(const QString& AName) const
{
    return FFloatTool ? FFloatTool->GetChoice(AName) : 0;
}

void TNvx4ToolWindowsShellServices::FloatTool_ShowFavoritesPanel(bool bKeys)
{
    if (!FFloatTool)
        return;
    if (bKeys)
        FFloatTool->ShowFavoriteKeysPanel();
    else
        FFloatTool->ShowFavoriteDrumPitchPanel();
    // The panel is chosen first, then the tool is brought up in case it was hidden.
    FFloatTool->show();
}

// The new window is not kept here, so ToolWindows_Free does not touch it.
QWidget* TNvx4ToolWindowsShellServices::VirtualKB_Create(QWidget* AParent, QObject* AMessageTarget)
{
    return new TNvx5FormVirtualKB(AParent, AMessageTarget);
}

// Searches all levels of the tool by object name; null when nothing bears that name.
QWidget* TNvx4ToolWindowsShellServices::FloatTool_GetButton(const QString& AName) const
{
    return FFloatTool ? FFloatTool->findChild<QWidget*>(AName) : nullptr;
}

// Unlike FloatTool_ShowFavoritesPanel, this makes no show call of its own.
void TNvx4ToolWindowsShellServices::FloatTool_ToggleSmallSizeButton(bool bKeys)
{
    if (!FFloatTool)
        return;
    if (bKeys)
        FFloatTool->ToggleSmallSizeButton_ForFavoriteKeys();
    else
        FFloatTool->ToggleSmallSizeButton_ForFavoriteDrumPitch();
}
