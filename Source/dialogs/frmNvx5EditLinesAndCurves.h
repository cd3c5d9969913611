#pragma once
// The editor of a free drawing (TNvx5FormEditLinesAndCurves, "编辑折线曲线"):
// a polyline, polygon, smooth curve or chain of Bézier segments through a
// list of nodes, edited node by node with the buttons, the keys Q W E R
// (previous, next, insert, remove) and A S D F (left, right, up, down), or
// by dragging a node with the mouse, and shown live. The whole drawing can
// be scaled, mirrored, centred and put on the 0.5 mm grid. OK answers the
// edited drawing without a check; Cancel leaves the record as it was.
//
// With no node the editor shows no current node, its node operations do
// nothing and OK answers the record unchanged.

#include "Nvx4.HMI.Form.h"

class QLabel;

// The nodes of a drawing with a current node, and what the editor does to them.
class TNvx5LinesAndCurvesNodes {
public:
    // The distance of a move and of a new node, and the grid of moved nodes (mm).
    static constexpr float MoveStep = 0.5f;
    static constexpr float NewNodeDistance = 4.0f;

    TrecLinesAndCurvesData Data;
    int32_t Current = 0;

    int32_t Count() const { return static_cast<int32_t>(Data.Points.size()); }
    bool IsBezierMode() const { return Data.bCurve && Data.bBezier; }
    // A chain of Bézier segments needs 1 + 3k nodes, at least 4: in Bézier
    // mode the missing ones are appended, each 4 mm right of the last.
    void FitBezier();
    void Next();
    void Previous();
    // Bézier mode: three nodes appended; else the midpoint after the current
    // node, or past the last a node 4 mm right of it. The next node becomes current.
    void Insert();
    // Bézier mode: the last three from 7 nodes on; else the current node
    // from 3 nodes on.
    void Remove();
    // The current node moved by (ADX, ADY) and put on the 0.5 mm grid.
    void Move(float ADX, float ADY);
    // The current node exactly at APt.
    void MoveTo(const TGPPointF& APt);
    // The node nearer than 1 mm to APt (the first in order); -1.
    int32_t HitTest(const TGPPointF& APt) const;

    // The whole drawing.
    void Scale(float AScaleX, float AScaleY);
    // X negated and the order reversed.
    void MirrorHorz();
    void MirrorVert();
    void Center();
    void AdjustToGrid();

private:
    // Current clamped into the nodes; false when there is none.
    bool ClampCurrent();
    void AppendRightOfLast();
};

class TNvx5FormEditLinesAndCurves : public TNvx4HMIForm {
public:
    TNvx5FormEditLinesAndCurves();
    ~TNvx5FormEditLinesAndCurves() override;
    void SetHMIFromInfo(const TrecNvx4FormInfo_EditLinesAndCurves& AInfo);
    void GetInfoFromHMI(TrecNvx4FormInfo_EditLinesAndCurves& AInfo) const;
    const TNvx5LinesAndCurvesNodes& GetNodes() const { return FNodes; }
    // The world point (mm, origin at the view's centre) of a pixel of the view.
    TGPPointF DeviceToWorld(const QPoint& APt) const;
    // The pixel of a world point.
    QPoint WorldToDevice(const TGPPointF& APt) const;

protected:
    void FormKeyDown(uint16_t& Key, TShiftState Shift) override;

private:
    class TView;
    void AddOptionBoxes();
    void AddButtons();
    void OptionToggled(bool TrecLinesAndCurvesData::*AFlag, bool bChecked, bool bFitBezier);
    void Refresh();
    float ViewScale() const;
    void MouseDown(const QPoint& APt);
    void MouseMove(const QPoint& APt);
    void MouseUp(const QPoint& APt);

    TNvx5LinesAndCurvesNodes FNodes;
    bool FbMouseDown = false;
    QPoint FPtWhenMouseDown;
    bool FbDragging = false;
    TView* imgPreview;
    QCheckBox* cbShowNodes;
    QCheckBox* cbEnlarge;
    QLabel* lblSize;
    QLabel* lblNodePos;
    QLabel* lblMousePos;
    TQkLabeledEdit* ledABCText;
};

// Draws a drawing into an image: white, a grey dashed cross through the
// origin at the image centre, the drawing at AScale (stroked with a tenth
// of a digit width, dashed when asked, arrow heads filled; or filled) and,
// with bPointIndicator, a 2 mm blue square on every node, filled on the
// current one.
void LinesAndCurves_DrawToImage(QImage& AImage, const TrecLinesAndCurvesData& AData, bool bPointIndicator,
                                int32_t ACurrPtIndex, float AScale);

bool ShowFormEditLinesAndCurves(TrecNvx4FormInfo_EditLinesAndCurves& AInfo);
