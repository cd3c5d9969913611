#pragma once
// TNvx4FormOperatingInstruction ("操作指南"): the operating guide as a window
// of the operation panel. Its categories are collapsible buttons (a tree of
// one level of topics) above a read-only text area showing the chosen
// topic; "上一条" / "下一条" step through the topics, "折行" switches line
// wrapping and "搜索" asks for a keyword and lists the hits through the
// dialog provider. The guide is read once, from the lines given at
// creation. Hiding the window posts WM_USER+333 to the main window.
// The keyword dialog and the result list themselves are here too, for the
// provider of the running program. GUI thread only.

#include "MyUtils.Messages.h"
#include "Nvx4.OperatingInstruction.h"

#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct TrecNvx4FormInfo_OperatingInstruction_InputKeyword;
struct TrecNvx4FormInfo_OperatingInstruction_ViewSearchResults;

constexpr uint32_t WM_MY_OPERATINGINSTRUCTIONFORMHIDE = WM_USER + 333;

// The text area of an empty guide and the no-hit message of a search.
inline constexpr char16_t OperatingInstructionMissingMessage[] = u"没有找到文件：%1";
QString OperatingInstruction_NoHitMessage(const QString& AKeyword);
// The guide's designed size and its keyword dialog's and result list's sizes.
inline constexpr int32_t OperatingInstructionWidth = 256;
inline constexpr int32_t OperatingInstructionHeight = 640;
inline constexpr QSize InputKeywordDialogSize{266, 123};
inline constexpr QSize ViewSearchResultsDialogSize{250, 457};

class TNvx4FormOperatingInstruction : public QWidget {
    Q_OBJECT

public:
    // AMainWindow receives WM_USER+333 and places the dialogs; ALines are
    // the guide's lines (LoadStringsOfOperatingInstruction for the program).
    TNvx4FormOperatingInstruction(QWidget* AParent, QWidget* AMainWindow, const QStringList& ALines);

    const TCategoryItems& GetCategoryItems() const { return FCategoryItems; }
    // The topic shown; (-1, -1) before the first.
    TIdPair GetCurrentId() const { return {FCurrID_Cat, FCurrID_Item}; }
    // Shows that topic (its category expanded); nothing for another id.
    void ShowTopic(const TIdPair& AId);
    QString GetMemoText() const;
    QTreeWidget* GetCategoryButtons() const { return CategoryButtons; }
    QPlainTextEdit* GetMemo() const { return FmemRemark; }
    QPushButton* GetButton(const QString& ACaption) const;
    bool IsWrapping() const;

    void btnPrevItemClick();
    void btnNextItemClick();
    void ToggleMemoHorzScrollBar();
    // The keyword dialog, then the no-hit message or the result list;
    // nothing for an empty guide.
    void btnSearchClick();
    // Shows the topic of hit AIndex of the last search; nothing outside.
    void GotoSearchResults(int32_t AIndex);
    // Where a dialog of that size opens: beside the guide, on the side with
    // room (left when the guide lies at least 100 pixels right of the main
    // window's client origin), vertically centred on it.
    QPoint GetPosForDialog(int32_t AWidth, int32_t AHeight) const;
    // Collapses or expands every category and scrolls to the first.
    void SetAllCategoriesExpanded(bool bExpanded);

protected:
    void hideEvent(QHideEvent* AEvent) override;

private:
    void CreateHMI();
    void RebuildButtons();
    void CategoryButtonClicked(QTreeWidgetItem* AItem);

    QPointer<QWidget> FMainWindow;
    TCategoryItems FCategoryItems;
    int32_t FCurrID_Cat = -1;
    int32_t FCurrID_Item = -1;
    std::vector<TIdPair> SearchResults_IdPair;
    QTreeWidget* CategoryButtons = nullptr;
    QPlainTextEdit* FmemRemark = nullptr;
    QLabel* HomeLink = nullptr;
};

// The keyword dialog ("操作指南-搜索") at AInfo's position: an editable list
// of suggestions; OK needs a non-empty keyword.
bool ShowFormOperatingInstruction_InputKeyword(TrecNvx4FormInfo_OperatingInstruction_InputKeyword& AInfo);
// The result list ("操作指南-搜索结果"); a double-click, "上一条" and "下一条"
// show the hit in the guide at once.
void ShowFormOperatingInstruction_ViewSearchResults(TrecNvx4FormInfo_OperatingInstruction_ViewSearchResults& AInfo);
