/*
 * Drives the undo ring through a fixture that stores numbered texts and notes which snapshot the
 * ring hands to its handler. Each step empties the note first, so an empty result means that the
 * ring restored nothing. The tests fill rings past their capacity, walk back and forward, and put
 * a new edit after some undos. Order matters throughout, because each expectation depends on the
 * position the earlier steps left behind.
 */
#include "Nvx4.UndoRedo.h"

#include <gtest/gtest.h>

namespace {

// A ring whose snapshots are numbered texts; Restored holds what the
// handler was last given.
struct TRingFixture {
    // The handler captures this, so a copied or moved fixture would go on writing into the old
    // object.
    explicit TRingFixture(int32_t AMaxUndo)
        : Ring(AMaxUndo, [this](TNvx4UndoRedoBuffer&, const TrecNvx4UndoRedoItem* AItem) { Restored = AItem->ABCText; })
    {
    }
    void Put(int AValue)
    {
        TrecNvx4UndoRedoItem item;
        item.ABCText = QString::number(AValue);
        Ring.PutItem(&item);
    }
    QString Undo()
    {
        Restored.clear();
        Ring.Undo();
        return Restored;
    }
    QString Redo()
    {
        Restored.clear();
        Ring.Redo();
        return Restored;
    }

    // Declared before Ring so that it is constructed earlier and outlives the ring whose handler
    // writes to it.
    QString Restored;
    TNvx4UndoRedoBuffer Ring;
};

TEST(UndoRedoBufferTest, AFullRingGoesBackTwentyNineEdits)
{
    TRingFixture f(30);
    f.Put(0);  // the document as opened
    // One snapshot is the current state, so there is nothing to go back to yet.
    EXPECT_EQ(f.Undo(), QString());
    for (int edit = 1; edit <= 35; ++edit)
        f.Put(edit);
    EXPECT_TRUE(f.Ring.GetIsFull());
    EXPECT_EQ(f.Ring.GetCount(), 30);
    // Of the 36 snapshots 0 to 35 the ring keeps 6 to 35. The newest is the current state, which
    // leaves 29 steps, the last one to 35 - 29 = 6.
    for (int k = 1; k <= 29; ++k)
        EXPECT_EQ(f.Undo(), QString::number(35 - k));
    EXPECT_EQ(f.Restored, QStringLiteral("6"));
    EXPECT_FALSE(f.Ring.GetCanUndo());
    EXPECT_EQ(f.Undo(), QString());
    // And forward again to the newest.
    for (int k = 7; k <= 35; ++k)
        EXPECT_EQ(f.Redo(), QString::number(k));
    EXPECT_EQ(f.Redo(), QString());
}

TEST(UndoRedoBufferTest, ANewEditDropsTheRedoSteps)
{
    TRingFixture f(4);
    for (int k = 0; k <= 3; ++k)
        f.Put(k);
    EXPECT_EQ(f.Undo(), QStringLiteral("2"));
    EXPECT_EQ(f.Undo(), QStringLiteral("1"));
    // The position is at 1 here, so 9 takes the place of 2 and 3.
    f.Put(9);
    EXPECT_FALSE(f.Ring.GetCanRedo());
    EXPECT_EQ(f.Redo(), QString());
    EXPECT_EQ(f.Ring.GetCount(), 3);  // 0, 1, 9
    EXPECT_EQ(f.Undo(), QStringLiteral("1"));
    EXPECT_EQ(f.Undo(), QStringLiteral("0"));
    EXPECT_EQ(f.Undo(), QString());
    // Wrapping round a small ring keeps the newest n.
    for (int k = 10; k <= 16; ++k)
        f.Put(k);
    // Seven puts into four places leave 13 to 16, with 16 as the current state and three steps
    // back.
    EXPECT_EQ(f.Ring.GetCount(), 4);
    EXPECT_EQ(f.Undo(), QStringLiteral("15"));
    EXPECT_EQ(f.Undo(), QStringLiteral("14"));
    EXPECT_EQ(f.Undo(), QStringLiteral("13"));
    EXPECT_EQ(f.Undo(), QString());
}

TEST(UndoRedoBufferTest, EmptyAndClearedRingsDoNothing)
{
    TRingFixture f(30);
    EXPECT_TRUE(f.Ring.GetIsEmpty());
    EXPECT_EQ(f.Undo(), QString());
    EXPECT_EQ(f.Redo(), QString());
    f.Put(1);
    f.Put(2);
    f.Ring.Clear();
    EXPECT_EQ(f.Ring.GetCount(), 0);
    EXPECT_EQ(f.Undo(), QString());
    TNvx4UndoRedoBuffer noHandler(3, {});
    TrecNvx4UndoRedoItem item;
    noHandler.PutItem(&item);
    noHandler.PutItem(&item);
    // Two snapshots are held, so a step back would be possible; the position stays put because
    // there is no handler to receive it.
    noHandler.Undo();
    EXPECT_FALSE(noHandler.GetCanRedo());  // nothing taken without a handler
}

} // namespace
