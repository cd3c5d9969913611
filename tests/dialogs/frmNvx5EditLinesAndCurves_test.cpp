// The drawing editor: its node operations, the Bézier fit, the whole-
// drawing buttons, the keys and the mouse.

#include "frmNvx5EditLinesAndCurves.h"

#include "DialogTestSupport.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// Builds a drawing directly from points. A Bézier drawing needs bCurve set as well as bBezier.
// FitBezier is not called here, so the count stays as given, even one that the fit would pad.
TNvx5LinesAndCurvesNodes Nodes(std::initializer_list<TGPPointF> APoints, bool bBezier = false)
{
    TNvx5LinesAndCurvesNodes nodes;
    nodes.Data.Points = APoints;
    nodes.Data.bCurve = bBezier;
    nodes.Data.bBezier = bBezier;
    return nodes;
}

TEST(LinesAndCurvesNodesTest, TheBezierFitAddsNodesFourMillimetresRightOfTheLast)
{
    // Joined Bézier segments share their end points, so n of them need 3n + 1 nodes: 4, 7 and so
    // on. Counts of 1 to 4 therefore become 4, and 5 to 7 become 7.
    const struct {
        int Count;
        int Expected;
    } cases[] = {{1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 7}, {6, 7}, {7, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Count);
        TNvx5LinesAndCurvesNodes nodes;
        for (int i = 0; i < c.Count; ++i)
            nodes.Data.Points.push_back({static_cast<float>(i), 1});
        nodes.Data.bCurve = nodes.Data.bBezier = true;
        nodes.FitBezier();
        // An ASSERT, because the loop below indexes up to the expected count.
        ASSERT_EQ(nodes.Count(), c.Expected);
        // Each added node is measured from the one before it, not from the last original one: five
        // nodes ending at X 4 get new ones at 8 and 12, on the same Y.
        for (int i = c.Count; i < c.Expected; ++i) {
            EXPECT_FLOAT_EQ(nodes.Data.Points[i].X, nodes.Data.Points[i - 1].X + 4);
            EXPECT_FLOAT_EQ(nodes.Data.Points[i].Y, 1);
        }
    }
}

TEST(LinesAndCurvesNodesTest, NodeOperationsKeepTheirLimits)
{
    // Next from the last goes to the first; previous from the first to the last.
    TNvx5LinesAndCurvesNodes nodes = Nodes({{0, 0}, {2, 0}, {4, 2}});
    nodes.Current = 2;
    nodes.Next();
    EXPECT_EQ(nodes.Current, 0);
    nodes.Previous();
    EXPECT_EQ(nodes.Current, 2);
    // Insert after the current node: the midpoint, or 4 mm right past the last.
    nodes.Current = 0;
    // Between (0, 0) and (2, 0) the new node is (1, 0), and it becomes the current one.
    nodes.Insert();
    EXPECT_EQ(nodes.Current, 1);
    EXPECT_EQ(nodes.Data.Points[1], TGPPointF(1, 0));
    // There are four nodes now and index 3 is the last, (4, 2), so the new node has no neighbour
    // to be halfway to and lands on (8, 2).
    nodes.Current = 3;
    nodes.Insert();
    EXPECT_EQ(nodes.Data.Points[4], TGPPointF(8, 2));
    // Remove never leaves fewer than 2 nodes.
    for (int i = 0; i < 5; ++i)
        nodes.Remove();
    // Five nodes were there for five removals: the first three work, the last two do nothing.
    // Current has to end on a node that still exists.
    EXPECT_EQ(nodes.Count(), 2);
    EXPECT_EQ(nodes.Current, 1);
    // In Bézier mode only from 7 nodes on, the last three whatever is current.
    TNvx5LinesAndCurvesNodes bezier = Nodes({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, true);
    // Six nodes is one below the limit, so nothing is removed. Insert then adds a whole segment of
    // three nodes, from 6 to 9, and the next removal takes three away.
    bezier.Remove();
    EXPECT_EQ(bezier.Count(), 6);
    bezier.Insert();
    EXPECT_EQ(bezier.Count(), 9);
    bezier.Current = 0;
    bezier.Remove();
    EXPECT_EQ(bezier.Count(), 6);
    // The node at (5, 0) is last again, although Current was 0: the nodes removed were those at
    // the end.
    EXPECT_EQ(bezier.Data.Points.back(), TGPPointF(5, 0));
}

TEST(LinesAndCurvesNodesTest, AMovedNodeLandsOnTheGridAndMirroringTwiceRestoresTheDrawing)
{
    TNvx5LinesAndCurvesNodes nodes = Nodes({{0.3f, 1.12f}, {2, 0}, {4, 2}});
    // The new position is put on the grid, not just the distance: 0.3 - 0.5 is -0.2 and becomes 0,
    // and Y goes from 1.12 to 1 although the move has no Y part.
    nodes.Move(-0.5f, 0);
    EXPECT_EQ(nodes.Data.Points[0], TGPPointF(0, 1));
    // MoveTo, unlike Move, keeps the exact point given to it.
    nodes.MoveTo({0.37f, 1.23f});
    EXPECT_EQ(nodes.Data.Points[0], TGPPointF(0.37f, 1.23f));
    const TGPPointFArray before = nodes.Data.Points;
    nodes.MirrorHorz();
    // The X values change sign and the order of the nodes is reversed, so the former last node (4,
    // 2) is now the first, at (-4, 2).
    EXPECT_EQ(nodes.Data.Points.front(), TGPPointF(-4, 2));
    nodes.MirrorHorz();
    // Exact equality is right here, because changing the sign of a float loses nothing.
    EXPECT_EQ(nodes.Data.Points, before);
    // With no node nothing fails and nothing is written.
    TNvx5LinesAndCurvesNodes empty;
    // Each of these would index an empty array if it did not check first. Insert does not create a
    // first node either.
    empty.Next();
    empty.Insert();
    empty.Remove();
    empty.Move(0.5f, 0);
    EXPECT_EQ(empty.Count(), 0);
}

TEST(LinesAndCurvesRecordTest, ADrawingTextReadsAndWritesBackTheSame)
{
    // Three X,Y pairs with two decimals, then six flags. The text is compared whole, so the number
    // format and the order of the flags are fixed by it too.
    const QString text = QStringLiteral("{lac:0.00,0.00,4.00,-2.00,8.00,0.00,True,False,False,True,False,False}");
    TrecNvx4FormInfo_EditLinesAndCurves info;
    info.InitializeFromABCText(text);
    ASSERT_EQ(info.Data.Points.size(), 3u);
    EXPECT_TRUE(info.Data.bCurve);
    EXPECT_TRUE(info.Data.bArrow);
    EXPECT_EQ(info.ToABCText(), text);
    // The record still holds the three points from above. A text that is no drawing must clear
    // them, not leave the old drawing in place.
    info.InitializeFromABCText(QStringLiteral("plain text"));
    EXPECT_TRUE(info.Data.Points.empty());
}

using LinesAndCurvesEditorTest = TDialogTest;

TEST_F(LinesAndCurvesEditorTest, OpenedAndConfirmedTheSameTextComesBack)
{
    const QString text = QStringLiteral("{lac:0.00,0.00,4.00,-2.00,8.00,0.00,True,False,False,True,True,False}");
    TrecNvx4FormInfo_EditLinesAndCurves info;
    info.InitializeFromABCText(text);
    Runner.Then(QStringLiteral("TNvx5FormEditLinesAndCurves"), [&text](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("编辑折线曲线"));
        EXPECT_EQ(Child<TQkLabeledEdit>(d, "ledABCText")->text(), text);
        // The size is the extent of the nodes: X runs from 0 to 8 and Y from -2 to 0, which gives
        // 8.0 x 2.0.
        EXPECT_EQ(Child<QLabel>(d, "lblSize")->text(), QStringLiteral("大小：8.0 x 2.0 (mm)"));
        // On opening the first node is the current one.
        EXPECT_EQ(Child<QLabel>(d, "lblNodePos")->text(), QStringLiteral("节点：X=0.00, Y=0.00"));
        EXPECT_FALSE(InkBounds(PreviewOf(d)).isEmpty());
    });
    ASSERT_TRUE(ShowFormEditLinesAndCurves(info));
    EXPECT_EQ(info.ToABCText(), text);

    // Keys and buttons change it; Esc leaves the record as it was.
    Runner.Then(QStringLiteral("TNvx5FormEditLinesAndCurves"), [](QDialog& d) {
        QTest::keyClick(&d, Qt::Key_W);
        QTest::keyClick(&d, Qt::Key_F);
        // The two keys together select the second node, (4, -2), and move it by 0.5 to -1.50. The
        // mirroring below changes the drawing further before Esc discards it all.
        EXPECT_EQ(Child<QLabel>(d, "lblNodePos")->text(), QStringLiteral("节点：X=4.00, Y=-1.50"));
        Child<QPushButton>(d, "btnMirrorVert")->click();
    }, TModalEnd::Esc);
    EXPECT_FALSE(ShowFormEditLinesAndCurves(info));
    EXPECT_EQ(info.ToABCText(), text);
}

TEST_F(LinesAndCurvesEditorTest, ABezierDrawingIsPaddedOnOpeningAndMirroringTwiceRestoresIt)
{
    TrecNvx4FormInfo_EditLinesAndCurves info;
    // Five nodes are too few for two Bézier segments, so two are added, at (12, 0) and (16, 0).
    // Mirroring twice must bring back these as well as the originals.
    info.Data.Points = {{0, 0}, {2, 1}, {4, 0}, {6, 1}, {8, 0}};
    info.Data.bCurve = info.Data.bBezier = true;
    Runner.Then(QStringLiteral("TNvx5FormEditLinesAndCurves"), [](QDialog& d) {
        EXPECT_TRUE(Child<QCheckBox>(d, "cbBezier")->isChecked());
        Child<QPushButton>(d, "btnMirrorHorz")->click();
        Child<QPushButton>(d, "btnMirrorHorz")->click();
    });
    ASSERT_TRUE(ShowFormEditLinesAndCurves(info));
    ASSERT_EQ(info.Data.Points.size(), 7u);
    EXPECT_EQ(info.Data.Points[4], TGPPointF(8, 0));
    EXPECT_EQ(info.Data.Points[6], TGPPointF(16, 0));
}

TEST_F(LinesAndCurvesEditorTest, ADraggedNodeTakesTheExactPointOfTheRelease)
{
    TrecNvx4FormInfo_EditLinesAndCurves info;
    info.Data.Points = {{0, 0}, {4, 0}, {8, 0}};
    TGPPointF target;
    Runner.Then(QStringLiteral("TNvx5FormEditLinesAndCurves"), [&target](QDialog& d) {
        auto& form = static_cast<TNvx5FormEditLinesAndCurves&>(d);
        auto* view = Child<QWidget>(d, "imgPreview");
        // The press has to hit the node, so its place in pixels is asked from the open form, whose
        // scale the test does not know.
        const QPoint from = form.WorldToDevice({4, 0});
        const QPoint to = from + QPoint(17, 9);
        // The expected point comes from the form's own conversion of the release pixel. It is
        // stored outside the lambda because the record is checked after the dialog has closed.
        target = form.DeviceToWorld(to);
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        // The press alone already makes the node under the mouse current, before it moves.
        EXPECT_EQ(form.GetNodes().Current, 1);
        // A stop on the way, so that the drag has more than one move. The node must follow to the
        // release point and not stay at this one.
        QTest::mouseMove(view, from + QPoint(8, 4));
        QTest::mouseMove(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    });
    ASSERT_TRUE(ShowFormEditLinesAndCurves(info));
    EXPECT_FLOAT_EQ(info.Data.Points[1].X, target.X);
    EXPECT_FLOAT_EQ(info.Data.Points[1].Y, target.Y);
    // Guards against a drag that did nothing: the node started at X 4.
    EXPECT_NE(info.Data.Points[1].X, 4.0f);
}

} // namespace
