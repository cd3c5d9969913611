/*
 * Edits a polyline or curve as a list of nodes in millimetres around the centre of the preview.
 * TNvx5LinesAndCurvesNodes holds the points, flags and current index and carries out the edits;
 * buttons, keys, option boxes and mouse all change that one object and then call Refresh, which
 * redraws the picture and rewrites the labels and the ABC text. In Bézier mode the node count is
 * kept at 3k + 1, so nodes are added and removed there in threes. A drag moves just an indicator
 * over the picture, and the node follows when the button is released.
 */
#include "frmNvx5EditLinesAndCurves.h"

#include "MyUtils.GDIPlus.Drawing.h"
#include "MyUtils.GDIPlus.Graphics.h"
#include "MyUtils.GDIPlus.Path.h"
#include "MyUtils.Math.h"
#include "MyUtils.VCL.h"
#include "Nvx4.Basic.Common.h"
#include "Nvx4.Basic.DocOptions.h"
#include "Nvx4.HMI.Common.h"
#include "Nvx4.Symbol.GraphicText.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

// ===========================================================================
// TNvx5LinesAndCurvesNodes

namespace {

// These are world units, millimetres, so on screen they grow with the enlarged view.
constexpr float GridStep = 0.5f;
constexpr float GridEps = 0.01f;
constexpr float HitDistance = 1.0f;

float SnapToGrid(float AValue) { return NearestGridEps(GridEps, GridStep, AValue); }

} // namespace

// Called first by the methods that use Current, because the data can be replaced from outside and
// leave the index out of range. The empty case has to leave early, as std::clamp is undefined when
// its upper bound, here -1, is below the lower.
bool TNvx5LinesAndCurvesNodes::ClampCurrent()
{
    if (Count() == 0)
        return false;
    Current = std::clamp(Current, 0, Count() - 1);
    return true;
}

void TNvx5LinesAndCurvesNodes::AppendRightOfLast()
{
    // Needs at least one point, since back() on an empty vector is undefined. The point is copied,
    // so growth of the vector cannot leave it dangling.
    const TGPPointF last = Data.Points.back();
    Data.Points.push_back({last.X + NewNodeDistance, last.Y});
}

void TNvx5LinesAndCurvesNodes::FitBezier()
{
    if (!IsBezierMode() || Count() == 0)
        return;
    const int32_t n = Count();
    const int32_t remainder = n % 3;
    // A chain of k cubic segments shares its end points and so needs 3k + 1 nodes: 6 nodes get 1
    // more, 5 get 2, and both end at 7, while 4 or 7 stay as they are.
    int32_t added = remainder == 0 ? 1 : (remainder == 1 ? 0 : 2);
    // One segment is the minimum, so a single node, which already fits 3k + 1 with k = 0, gets 3
    // more and becomes 4.
    if (n + added <= 3)
        added += 3;
    for (int32_t i = 0; i < added; ++i)
        AppendRightOfLast();
}

void TNvx5LinesAndCurvesNodes::Next()
{
    if (ClampCurrent())
        Current = (Current + 1) % Count();
}

void TNvx5LinesAndCurvesNodes::Previous()
{
    // Adding the count first keeps the dividend from going negative: with 4 nodes, index 0 gives
    // (4 + 0 - 1) % 4 = 3, the last node.
    if (ClampCurrent())
        Current = (Count() + Current - 1) % Count();
}

void TNvx5LinesAndCurvesNodes::Insert()
{
    if (!ClampCurrent())
        return;
    // A Bézier chain grows by a whole segment at its end, wherever the current node is, since one
    // node in the middle would shift the role of all nodes after it.
    if (IsBezierMode()) {
        for (int i = 0; i < 3; ++i)
            AppendRightOfLast();
    } else if (Current < Count() - 1) {
        // Both neighbours are copied before the insertion, which may move the vector's storage.
        // The new node lies halfway: (0, 0) and (4, 2) give (2, 1).
        const TGPPointF a = Data.Points[Current];
        const TGPPointF b = Data.Points[Current + 1];
        Data.Points.insert(Data.Points.begin() + Current + 1, TGPPointF((a.X + b.X) / 2, (a.Y + b.Y) / 2));
    } else {
        AppendRightOfLast();
    }
    // Outside Bézier mode this selects the node just added; in Bézier mode it steps to the next
    // node of the chain.
    ++Current;
}

void TNvx5LinesAndCurvesNodes::Remove()
{
    if (!ClampCurrent())
        return;
    if (IsBezierMode()) {
        // Drops the last segment, not the current node: 7 nodes become 4, and 4 stay, so one
        // segment is left.
        if (Count() > 6)
            Data.Points.resize(Data.Points.size() - 3);
    } else if (Count() > 2) {
        // Two nodes are kept so that there is still a line to draw.
        Data.Points.erase(Data.Points.begin() + Current);
    }
    // The index may now lie past the end, as when the last node was erased.
    Current = std::min(Current, Count() - 1);
}

void TNvx5LinesAndCurvesNodes::Move(float ADX, float ADY)
{
    if (!ClampCurrent())
        return;
    TGPPointF& point = Data.Points[Current];
    // The sum is snapped, not the step, so a node that a drag left off the grid returns to it with
    // its first move.
    point = {SnapToGrid(point.X + ADX), SnapToGrid(point.Y + ADY)};
}

void TNvx5LinesAndCurvesNodes::MoveTo(const TGPPointF& APt)
{
    // The point is stored as given, without snapping, so a drag can place a node between grid
    // points.
    if (ClampCurrent())
        Data.Points[Current] = APt;
}

int32_t TNvx5LinesAndCurvesNodes::HitTest(const TGPPointF& APt) const
{
    // The first node closer than the limit wins, so of two nodes lying on each other the one with
    // the lower index is found.
    for (int32_t i = 0; i < Count(); ++i)
        if (std::hypot(Data.Points[i].X - APt.X, Data.Points[i].Y - APt.Y) < HitDistance)
            return i;
    return -1;
}

void TNvx5LinesAndCurvesNodes::Scale(float AScaleX, float AScaleY) { PointFArray_Scale(Data.Points, AScaleX, AScaleY); }

void TNvx5LinesAndCurvesNodes::MirrorHorz()
{
    // Negating X makes a chain drawn from left to right run from right to left, and reversing the
    // order turns it back.
    PointFArray_Scale(Data.Points, -1, 1);
    PointFArray_Reverse(Data.Points);
}

// The left to right order is unaffected by a change of sign in Y, so no reversal is needed here.
void TNvx5LinesAndCurvesNodes::MirrorVert() { PointFArray_Scale(Data.Points, 1, -1); }

void TNvx5LinesAndCurvesNodes::Center() { PointFArray_Center(Data.Points); }

void TNvx5LinesAndCurvesNodes::AdjustToGrid() { PointFArray_AdjustToGrid(Data.Points, GridStep); }

// ===========================================================================
// Drawing

namespace {

constexpr TGPColor NodeColor = 0x800000FFu;  // blue, alpha 128
constexpr float NodeSize = 2.0f;
constexpr float DashSolid = 1.2f;
constexpr float DashGap = 0.9f;
constexpr float ScaleStep = 1.1f;
constexpr int DragThreshold = 2;
constexpr int IndicatorSize = 12;

// A surface in millimetres on the painter with the world origin at the
// image's centre, at AScale.
IGPGraphics ViewGraphics(QPainter& APainter, const QImage& AImage, float AScale)
{
    IGPGraphics g = TGPGraphics::FromPainter(&APainter, TNvx4HMICommon::PixelsPerInch, TNvx4HMICommon::PixelsPerInch);
    Graphics_PrepareForDrawing(g, 1);
    // Half the image size moves the origin to the centre, which is what DeviceToWorld assumes when
    // it turns mouse pixels into nodes.
    g->TranslateTransform(TNvx4HMICommon::Pixel2mm(AImage.width()) / 2, TNvx4HMICommon::Pixel2mm(AImage.height()) / 2);
    return g;
}

void DrawDrawing(const IGPGraphics& g, const TrecLinesAndCurvesData& AData)
{
    if (AData.Points.empty())
        return;
    const IGPGraphicsPath path = LinesAndCurves_CreatePath(AData);
    if (!path || path->GetFigureCount() == 0)
        return;
    // A drawing that is not a stroke is filled as one path, and the dash flag plays no part.
    if (!AData.IsStroke()) {
        TQkGDIPlusPath::PathFill(g, path, HMIColor_Symbol, false);
        return;
    }
    const float width = GetTenthDigitWidth();
    // Figure 0 is the line itself, solid or dashed; the figures after it are filled in the loop
    // below, so they stay solid even on a dashed line.
    if (AData.bDashed)
        TQkGDIPlusPath::PathStroke_Dashed(g, path->GetFigure(0), HMIColor_Symbol, width, DashSolid, DashGap);
    else
        TQkGDIPlusPath::PathStroke_Solid(g, path->GetFigure(0), HMIColor_Symbol, width);
    for (int32_t i = 1; i < path->GetFigureCount(); ++i)
        TQkGDIPlusPath::PathFill(g, path->GetFigure(i), HMIColor_Symbol, false);
}

} // namespace

void LinesAndCurves_DrawToImage(QImage& AImage, const TrecLinesAndCurvesData& AData, bool bPointIndicator,
                                int32_t ACurrPtIndex, float AScale)
{
    // Clears the earlier picture, as the same image is drawn again on each refresh.
    AImage.fill(Qt::white);
    QPainter painter(&AImage);
    const IGPGraphics g = ViewGraphics(painter, AImage, AScale);
    TNvx4DestGraphicsScope target(g);
    TQkGDIPlusDrawing::DrawCrossDashedLine(g, TGPPointF(0, 0), HMIColor_CrossLine);
    // The scale is set after the cross lines, so these stay the same in both views, while the
    // drawing and its node squares are enlarged about the centre.
    g->ScaleTransform(AScale, AScale);
    DrawDrawing(g, AData);
    if (!bPointIndicator)
        return;
    for (int32_t i = 0; i < static_cast<int32_t>(AData.Points.size()); ++i) {
        const TGPRectF square(AData.Points[i].X - NodeSize / 2, AData.Points[i].Y - NodeSize / 2, NodeSize, NodeSize);
        // The current node is filled and the others are outlined. An index of -1 matches none of
        // them.
        if (i == ACurrPtIndex)
            TQkGDIPlusPath::PathFill_Rectangle(g, square, NodeColor);
        else
            TQkGDIPlusPath::PathStroke_Rectangle(g, square, NodeColor, 0);
    }
}

// ===========================================================================
// The view: the preview with the mouse, and the drag indicator drawn over it

class TNvx5FormEditLinesAndCurves::TView : public TQkPreviewImage {
public:
    // Without tracking, Qt sends move events only while a button is held, and the mouse position
    // label would stand still.
    TView(QWidget* AParent, const QRect& AGeometry) : TQkPreviewImage(AParent, AGeometry) { setMouseTracking(true); }
    std::function<void(const QPoint&)> OnMouseMove;
    std::function<void(const QPoint&)> OnMouseUp;
    // The dotted square drawn over the picture at a pixel; hidden for an empty rectangle.
    void SetIndicator(const QRect& ARect)
    {
        // The square is kept apart from the image and painted over it, so following the mouse
        // needs a repaint but no new drawing of the curve.
        FIndicator = ARect;
        update();
    }
    QRect GetIndicator() const { return FIndicator; }

protected:
    void mouseMoveEvent(QMouseEvent* AEvent) override
    {
        // Calling an empty std::function throws, so an unset handler is skipped.
        if (OnMouseMove)
            OnMouseMove(AEvent->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* AEvent) override
    {
        if (OnMouseUp)
            OnMouseUp(AEvent->position().toPoint());
    }
    void paintEvent(QPaintEvent* AEvent) override
    {
        // The picture is painted first, or it would cover the indicator.
        TQkPreviewImage::paintEvent(AEvent);
        if (FIndicator.isEmpty())
            return;
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(FIndicator);
    }

private:
    QRect FIndicator;
};

// ===========================================================================
// The form

namespace {

// The names, captions and flags are parallel arrays: entry i of each belongs to the same box, and
// the loops over them run to 6. A new option needs an entry in all three and a higher bound.
const char* const OptionNames[] = {"cbCurve", "cbClosed", "cbFill", "cbArrow", "cbDashed", "cbBezier"};
const char16_t* const OptionCaptions[] = {u"曲线", u"封闭", u"填充", u"箭头", u"虚线", u"贝塞尔"};
// Pointers to members let one handler and one loading loop serve all six flags.
bool TrecLinesAndCurvesData::* const OptionFlags[] = {
    &TrecLinesAndCurvesData::bCurve, &TrecLinesAndCurvesData::bClosed, &TrecLinesAndCurvesData::bFill,
    &TrecLinesAndCurvesData::bArrow, &TrecLinesAndCurvesData::bDashed, &TrecLinesAndCurvesData::bBezier};

using TNodes = TNvx5LinesAndCurvesNodes;
// The step is a template argument so that each direction is a plain function, as the Operation
// pointer requires; a lambda capturing the step would not convert to it.
template <float DX, float DY>
void MoveNode(TNodes& ANodes)
{
    ANodes.Move(DX, DY);
}

// Operation is a bare function pointer, so the lambdas in the tables must capture nothing. Key is
// compared with the key code in FormKeyDown, and 0 stands for no key.
struct TNodeButton {
    const char* Name;
    const char16_t* Caption;
    void (*Operation)(TNodes&);
    uint16_t Key;
};
// Y grows downwards on the screen, so moving up takes a negative step. The letters are upper case,
// as virtual key codes are for letters.
const TNodeButton NodeButtons[] = {
    {"btnPrevious", u"前一个", [](TNodes& n) { n.Previous(); }, 'Q'},
    {"btnNext", u"后一个", [](TNodes& n) { n.Next(); }, 'W'},
    {"btnInsert", u"插入", [](TNodes& n) { n.Insert(); }, 'E'},
    {"btnRemove", u"删除", [](TNodes& n) { n.Remove(); }, 'R'},
    {"btnMoveLeft", u"左移", MoveNode<-TNodes::MoveStep, 0.0f>, 'A'},
    {"btnMoveRight", u"右移", MoveNode<TNodes::MoveStep, 0.0f>, 'S'},
    {"btnMoveUp", u"上移", MoveNode<0.0f, -TNodes::MoveStep>, 'D'},
    {"btnMoveDown", u"下移", MoveNode<0.0f, TNodes::MoveStep>, 'F'},
};

// These act on the whole list of points. Shrinking uses 1 / 1.1, so it undoes one enlargement
// apart from rounding.
const TNodeButton WholeButtons[] = {
    {"btnNarrower", u"横向缩小", [](TNodes& n) { n.Scale(1 / ScaleStep, 1); }, 0},
    {"btnWider", u"横向放大", [](TNodes& n) { n.Scale(ScaleStep, 1); }, 0},
    {"btnLower", u"纵向缩小", [](TNodes& n) { n.Scale(1, 1 / ScaleStep); }, 0},
    {"btnTaller", u"纵向放大", [](TNodes& n) { n.Scale(1, ScaleStep); }, 0},
    {"btnMirrorHorz", u"水平镜像", [](TNodes& n) { n.MirrorHorz(); }, 0},
    {"btnMirrorVert", u"垂直镜像", [](TNodes& n) { n.MirrorVert(); }, 0},
    {"btnCenter", u"居中", [](TNodes& n) { n.Center(); }, 0},
    {"btnGrid", u"格点", [](TNodes& n) { n.AdjustToGrid(); }, 0},
};

} // namespace

TNvx5FormEditLinesAndCurves::TNvx5FormEditLinesAndCurves()
    : TNvx4HMIForm(QStringLiteral("TNvx5FormEditLinesAndCurves"), QStringLiteral("编辑折线曲线"), 640, 500)
{
    imgPreview = new TView(this, QRect(12, 12, 420, 340));
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    imgPreview->OnMouseDown = [this](const QPoint& APt) { MouseDown(APt); };
    imgPreview->OnMouseMove = [this](const QPoint& APt) { MouseMove(APt); };
    imgPreview->OnMouseUp = [this](const QPoint& APt) { MouseUp(APt); };
    lblSize = AddLabel(QStringLiteral("lblSize"), QString(), QRect(12, 356, 200, 20));
    lblNodePos = AddLabel(QStringLiteral("lblNodePos"), QString(), QRect(12, 376, 200, 20));
    lblMousePos = AddLabel(QStringLiteral("lblMousePos"), QString(), QRect(220, 376, 212, 20));
    cbShowNodes = AddCheckBox(QStringLiteral("cbShowNodes"), QStringLiteral("显示节点"), QRect(220, 354, 90, 22));
    cbEnlarge = AddCheckBox(QStringLiteral("cbEnlarge"), QStringLiteral("放大"), QRect(314, 354, 60, 22));
    // Ticked before the signal is connected, because Refresh writes to ledABCText, which is
    // created further down.
    cbShowNodes->setChecked(true);
    cbEnlarge->setChecked(true);
    for (QCheckBox* box : {cbShowNodes, cbEnlarge})
        QObject::connect(box, &QCheckBox::toggled, this, [this] { Refresh(); });
    ledABCText = AddLabeledEdit(QStringLiteral("ledABCText"), QStringLiteral("ABC代码："), QRect(80, 404, 548, 22));
    // The code is derived from the nodes on each refresh, so typing here would have no effect on
    // them.
    ledABCText->setReadOnly(true);
    // Comes after the view, the labels and the text field, because ticking the curve box at its
    // end runs OptionToggled and through it Refresh, which uses them all.
    AddOptionBoxes();
    AddButtons();
    AddNote(QStringLiteral("memNote"),
            {QStringLiteral("            节点的位置和数量决定了曲线的形状。节点可以选择，移动，插入，删除。可用鼠标拖动节点。")},
            QRect(12, 432, 440, 40));
    AddButton(QStringLiteral("btnPreview"), QStringLiteral("预览"), QRect(12, 470, 75, 25), [this] { Refresh(); });
    AddOKCancelRemove(QRect(472, 468, 75, 25), QRect(553, 468, 75, 25), nullptr);
}

TNvx5FormEditLinesAndCurves::~TNvx5FormEditLinesAndCurves() = default;

void TNvx5FormEditLinesAndCurves::AddOptionBoxes()
{
    for (int i = 0; i < 6; ++i) {
        // Two columns, filled row by row: i = 3 is column 1, row 1, so x = 444 + 96 = 540 and y =
        // 12 + 26 = 38.
        QCheckBox* box = AddCheckBox(QString::fromLatin1(OptionNames[i]), QString::fromUtf16(OptionCaptions[i]),
                                     QRect(444 + (i % 2) * 96, 12 + (i / 2) * 26, 90, 22));
        // "曲线" and "贝塞尔" keep a chain of Bézier segments whole.
        const bool bFit = OptionFlags[i] == &TrecLinesAndCurvesData::bCurve ||
                          OptionFlags[i] == &TrecLinesAndCurvesData::bBezier;
        // The index and bFit are captured by value, since the loop variables are gone when the box
        // is toggled.
        QObject::connect(box, &QCheckBox::toggled, this,
                         [this, i, bFit](bool bChecked) { OptionToggled(OptionFlags[i], bChecked, bFit); });
    }
    // The form starts with a curve ticked, as the record it shows will set it.
    findChild<QCheckBox*>(QStringLiteral("cbCurve"))->setChecked(true);
}

void TNvx5FormEditLinesAndCurves::AddButtons()
{
    for (int i = 0; i < 8; ++i) {
        const TNodeButton& b = NodeButtons[i];
        AddButton(QString::fromLatin1(b.Name), QString::fromUtf16(b.Caption),
                  QRect(444 + (i % 2) * 96, 100 + (i / 2) * 30, 90, 26), [this, op = b.Operation] {
                      // The nodes send no notice of a change, so each operation is followed by a
                      // refresh.
                      op(FNodes);
                      Refresh();
                  });
    }
    for (int i = 0; i < 8; ++i) {
        const TNodeButton& b = WholeButtons[i];
        AddButton(QString::fromLatin1(b.Name), QString::fromUtf16(b.Caption),
                  QRect(444 + (i % 2) * 96, 230 + (i / 2) * 30, 90, 26), [this, op = b.Operation] {
                      op(FNodes);
                      Refresh();
                  });
    }
}

void TNvx5FormEditLinesAndCurves::SetHMIFromInfo(const TrecNvx4FormInfo_EditLinesAndCurves& AInfo)
{
    // Loaded before the boxes are set: a box that changes runs OptionToggled, which then writes
    // back a flag that already has that value. The curve and Bézier boxes may also complete the
    // node chain at this point.
    FNodes.Data = AInfo.Data;
    FNodes.Current = 0;
    for (int i = 0; i < 6; ++i)
        findChild<QCheckBox*>(QString::fromLatin1(OptionNames[i]))->setChecked(AInfo.Data.*OptionFlags[i]);
    // Needed when no box changes its state, as toggled is then not raised and nothing has been
    // redrawn.
    Refresh();
}

void TNvx5FormEditLinesAndCurves::GetInfoFromHMI(TrecNvx4FormInfo_EditLinesAndCurves& AInfo) const
{
    AInfo.Data = FNodes.Data;
}

void TNvx5FormEditLinesAndCurves::OptionToggled(bool TrecLinesAndCurvesData::*AFlag, bool bChecked, bool bFitBezier)
{
    // The flag is stored first so that FitBezier judges the new mode. Leaving Bézier mode removes
    // no nodes, as FitBezier only adds.
    FNodes.Data.*AFlag = bChecked;
    if (bFitBezier)
        FNodes.FitBezier();
    Refresh();
}

void TNvx5FormEditLinesAndCurves::FormKeyDown(uint16_t& Key, TShiftState Shift)
{
    // Shift is let through, so capital letters work too, while Ctrl and Alt combinations go to the
    // base class.
    if ((Shift & (ssCtrl | ssAlt)) == 0)
        for (const TNodeButton& b : NodeButtons)
            if (Key == b.Key) {
                // Cleared so that the letter is not handled a second time elsewhere.
                Key = 0;
                b.Operation(FNodes);
                Refresh();
                return;
            }
    TNvx4HMIForm::FormKeyDown(Key, Shift);
}

float TNvx5FormEditLinesAndCurves::ViewScale() const { return cbEnlarge->isChecked() ? 2.0f : 1.0f; }

TGPPointF TNvx5FormEditLinesAndCurves::DeviceToWorld(const QPoint& APt) const
{
    const float scale = ViewScale();
    // The centre is subtracted before dividing by the scale, the reverse of the drawing order. In
    // the 420 pixel wide view, x = 210 gives 0 at either scale.
    return {(TNvx4HMICommon::Pixel2mm(APt.x()) - TNvx4HMICommon::Pixel2mm(imgPreview->width()) / 2) / scale,
            (TNvx4HMICommon::Pixel2mm(APt.y()) - TNvx4HMICommon::Pixel2mm(imgPreview->height()) / 2) / scale};
}

QPoint TNvx5FormEditLinesAndCurves::WorldToDevice(const TGPPointF& APt) const
{
    // Pixels per millimetre, from 25.4 mm to the inch. The result is rounded to whole pixels, so
    // converting there and back can differ slightly.
    const float perMm = TNvx4HMICommon::PixelsPerInch / 25.4f;
    const float scale = ViewScale();
    return {static_cast<int>(std::lround(APt.X * scale * perMm + imgPreview->width() / 2.0f)),
            static_cast<int>(std::lround(APt.Y * scale * perMm + imgPreview->height() / 2.0f))};
}

void TNvx5FormEditLinesAndCurves::Refresh()
{
    const bool bHasNode = FNodes.Count() > 0;
    // Current may be 0 with no nodes at all, so -1 is passed then to mark none.
    LinesAndCurves_DrawToImage(imgPreview->GetImage(), FNodes.Data, cbShowNodes->isChecked(),
                               bHasNode ? FNodes.Current : -1, ViewScale());
    imgPreview->Changed();
    TQkMyUtilsVCL::LabeledEdit_SetText(ledABCText, TrecNvx4FormInfo_EditLinesAndCurves{FNodes.Data}.ToABCText());
    const TGPRectF bounds = bHasNode ? PointFArray_GetBounds(FNodes.Data.Points) : TGPRectF();
    lblSize->setText(QString::asprintf("大小：%.1f x %.1f (mm)", bounds.Width, bounds.Height));
    // The index is checked rather than clamped, as a refresh only shows the state and leaves the
    // selection alone.
    if (bHasNode && FNodes.Current >= 0 && FNodes.Current < FNodes.Count()) {
        const TGPPointF node = FNodes.Data.Points[FNodes.Current];
        lblNodePos->setText(QString::asprintf("节点：X=%.2f, Y=%.2f", node.X, node.Y));
    } else {
        lblNodePos->clear();
    }
}

void TNvx5FormEditLinesAndCurves::MouseDown(const QPoint& APt)
{
    // The test is in world units, so in the enlarged view the same 1 mm reaches twice as many
    // pixels. A press that hits nothing keeps the selection and starts no drag.
    const int32_t hit = FNodes.HitTest(DeviceToWorld(APt));
    FbMouseDown = hit >= 0;
    if (!FbMouseDown)
        return;
    FNodes.Current = hit;
    // Stored in pixels, because the drag threshold is meant for hand movement and should not vary
    // with the scale.
    FPtWhenMouseDown = APt;
    Refresh();
}

void TNvx5FormEditLinesAndCurves::MouseMove(const QPoint& APt)
{
    const TGPPointF world = DeviceToWorld(APt);
    lblMousePos->setText(QString::asprintf("鼠标：X=%.2f, Y=%.2f", world.X, world.Y));
    // A drag starts once either axis has moved more than 2 pixels: 2 is still a click, 3 is a
    // drag. This lets a node be selected without shifting it.
    if (FbMouseDown && !FbDragging &&
        (std::abs(APt.x() - FPtWhenMouseDown.x()) > DragThreshold ||
         std::abs(APt.y() - FPtWhenMouseDown.y()) > DragThreshold))
        FbDragging = true;
    if (FbDragging)
        imgPreview->SetIndicator(QRect(APt.x() - IndicatorSize / 2, APt.y() - IndicatorSize / 2, IndicatorSize,
                                       IndicatorSize));
}

void TNvx5FormEditLinesAndCurves::MouseUp(const QPoint& APt)
{
    if (FbDragging) {
        // The node takes the release position. After a plain click this is skipped, so the node
        // keeps its exact coordinates.
        FNodes.MoveTo(DeviceToWorld(APt));
        Refresh();
    }
    // Both flags are cleared and the indicator hidden on each release, dragged or not, so the next
    // move does not carry on an old drag.
    FbMouseDown = false;
    FbDragging = false;
    imgPreview->SetIndicator(QRect());
}

bool ShowFormEditLinesAndCurves(TrecNvx4FormInfo_EditLinesAndCurves& AInfo)
{
    return HMI_ShowForm<TNvx5FormEditLinesAndCurves>(AInfo);
}
