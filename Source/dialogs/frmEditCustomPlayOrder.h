#pragma once
// The custom play order editor (TFormEditCustomPlayOrder, "自定义反复"): the
// song's play order as a list of pieces, each a range of the song's system
// measures played in list order. The score behind shows the song's bar
// numbers and repeat signs (the view references' overlay); the piece
// selected in the list lights up there. The window can be made
// semi-transparent, and can zoom and pan the score behind it.

#include "Nvx4.HMI.Form.h"

#include <vector>

class INvx4EditorView;
class QListWidget;

class TFormEditCustomPlayOrder : public TNvx4HMIForm {
public:
    // AView (borrowed, may be null): the score behind the window.
    explicit TFormEditCustomPlayOrder(INvx4EditorView* AView);
    void SetHMIFromInfo(const TrecNvx5FormInfo_EditCustomPlayOrder& AInfo);
    // Data := the edited pieces.
    void GetInfoFromHMI(TrecNvx5FormInfo_EditCustomPlayOrder& AInfo) const;

    // The piece the two edits give: their 1-based measures, 0 for a text
    // that is no number, as a 0-based range from start to end.
    TQkRange GetPieceFromHMI() const;
    // The piece and the song's range are non-empty and the range holds the
    // piece; otherwise the message (with bShowMessage) and false.
    bool CheckPiece(const TQkRange& APiece, bool bShowMessage) const;
    // The positions (from 1) of the pieces that are not within the song,
    // reported with bReportNoError also when there are none.
    void CheckAllPieces(bool bReportNoError);

protected:
    bool Check(bool bShowMessage) override;
    void changeEvent(QEvent* AEvent) override;

private:
    // The list rebuilt from FData with the piece at ASelected selected (-1 none).
    void RebuildList(int ASelected);
    // The selected piece shown in the edits and lit in the score.
    void SelectionChanged();
    int Selected() const;
    void AddPiece(bool bInsert);
    void ChangePiece();
    void DeletePiece();
    void MovePiece(int ADelta);
    void SetPieces(const std::vector<TQkRange>& APieces);
    void OverlayChanged();
    void StepEdit(TQkLabeledEdit* AEdit, bool bUp);

    INvx4EditorView* FView;
    std::vector<TQkRange> FData;
    TQkRange FMaxDataRange = TQkRange::Create(0, 0);
    std::vector<TQkRange> FData_Auto;
    QListWidget* lbPieces;
    TQkLabeledEdit* edtStart;
    TQkLabeledEdit* edtEnd;
    QCheckBox* cbTranslucent;
    QCheckBox* cbShowBarNumbers;
    QCheckBox* cbHighlightRepeatSymbols;
};

// The form on a copy of the pieces; on OK Data holds the edited list.
bool ShowFormEditCustomPlayOrder(TrecNvx5FormInfo_EditCustomPlayOrder& AInfo, INvx4EditorView* AView);

// One line of the list: "片段%.02d# = %.02d-->%.02d", position and measures from 1.
QString CustomPlayOrder_PieceText(int APosition, const TQkRange& APiece);
