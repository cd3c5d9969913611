#pragma once
// The shell services of the running program with the input tool windows of
// the main window: the float tool, the ocarina tool and the accordion tool,
// made for the main window once it is built and freed before it goes. The
// window layout saves and restores the float tool through these services.
// GUI thread only.

#include "Nvx4.Shell.ProgramServices.h"

class QWidget;

#include <memory>

class TNvx4FormFloatTool;
class TNvx4FormTaoDiTool;
class TFormShouFengQinFloatTool;

class TNvx4ToolWindowsShellServices : public TNvx4ProgramShellServices {
public:
    // Out of line, where the windows' classes are complete.
    explicit TNvx4ToolWindowsShellServices(TNvx4PlayWindowShow APlayWindow = {});
    ~TNvx4ToolWindowsShellServices() override;

    void ToolWindows_Create(TFormNvx4Main& AMainForm) override;
    void ToolWindows_Free() override;
    bool ToolWindow_IsVisible(int32_t AWindow) const override;
    void ToolWindow_SetVisible(int32_t AWindow, bool bVisible) override;

    bool FloatTool_Exists() const override { return FFloatTool != nullptr; }
    bool FloatTool_IsVisible() const override;
    void FloatTool_SetVisible(bool bVisible) override;
    QPoint FloatTool_GetPos() const override;
    void FloatTool_SetPos(const QPoint& APos) override;
    QPoint FloatTool_GetSize() const override;
    void FloatTool_ShowPage(int32_t APageIndex) override;
    void FloatTool_UpdateTextSymbols() override;
    int32_t FloatTool_GetChoice(const QString& AName) const override;
    void FloatTool_ShowFavoritesPanel(bool bKeys) override;
    void FloatTool_ToggleSmallSizeButton(bool bKeys) override;
    QWidget* FloatTool_GetButton(const QString& AName) const override;
    QWidget* VirtualKB_Create(QWidget* AParent, QObject* AMessageTarget) override;

    TNvx4FormFloatTool* GetFloatTool() const { return FFloatTool.get(); }
    TNvx4FormTaoDiTool* GetTaoDiTool() const { return FTaoDiTool.get(); }
    TFormShouFengQinFloatTool* GetShouFengQinTool() const { return FShouFengQinTool.get(); }

private:
    QWidget* ToolWindow(int32_t AWindow) const;

    std::unique_ptr<TNvx4FormFloatTool> FFloatTool;
    std::unique_ptr<TNvx4FormTaoDiTool> FTaoDiTool;
    std::unique_ptr<TFormShouFengQinFloatTool> FShouFengQinTool;
};
