#pragma once
// TFormNvx4QuickStart ("快速入门"): a modeless window showing the quick-start
// pages, pictures drawn by the program, one at a time; "上一页" and "下一页"
// step through them and wrap around. Hiding it posts WM_USER+399 to the
// main window. GUI thread only.

#include "MyUtils.Messages.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QLabel;
class QPushButton;
class QScrollArea;

constexpr uint32_t WM_MY_QUICKSTARTFORMHIDE = WM_USER + 399;

class TFormNvx4QuickStart : public QWidget {
    Q_OBJECT

public:
    // AMainWindow receives WM_USER+399; the window has no owner.
    explicit TFormNvx4QuickStart(QObject* AMainWindow);

    static int32_t GetPageCount();
    int32_t GetPageIndex() const { return FPageIndex; }
    // Page AIndex shown, scrolled to its top; nothing outside.
    void ShowPage(int32_t AIndex);
    void btnPrevPageClick();
    void btnNextPageClick();
    // The picture of page AIndex: its title and its lines on white.
    static QPixmap DrawPage(int32_t AIndex);

protected:
    void hideEvent(QHideEvent* AEvent) override;

private:
    QPointer<QObject> FMainWindow;
    int32_t FPageIndex = 0;
    QScrollArea* ScrollBox = nullptr;
    QLabel* imgPage = nullptr;
};
