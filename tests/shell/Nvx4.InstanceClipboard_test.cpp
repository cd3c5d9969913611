// Two and three editors in one process, each with its own clipboard link
// in one temporary folder, as running copies of the program meet in the
// user's runtime folder.

#include "Nvx4.InstanceClipboard.h"

#include "EditorTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// An editor whose copies go out through its own link.
struct TLinkedEditor {
    TLinkedEditor(const QString& AFolder, const QString& AText) : Scope(AText)
    {
        Link = std::make_unique<TNvx4InstanceClipboard>(
            AFolder, [this](const QByteArray& AFrame) {
                ++Received;
                Scope.Ed.MyCopyDataMsg(AFrame);
            });
        TNvx4EditorServices services;
        services.SendClipboardToOtherCopies = [this](const QByteArray& AFrame) { Link->SendToPeers(AFrame); };
        Scope.Ed.SetServices(std::move(services));
    }
    TEditorScope Scope;
    std::unique_ptr<TNvx4InstanceClipboard> Link;
    int Received = 0;
};

// Events processed until ADone or two seconds passed.
bool WaitFor(const std::function<bool()>& ADone)
{
    QDeadlineTimer deadline(2000);
    while (!ADone() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return ADone();
}

} // namespace

TEST(InstanceClipboardTest, ARunCopiedInOneCopyPastesInTheOthers)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TLinkedEditor first(folder.path(), WordsDoc("1 2 3 $", {"W1:一 二 三"}));
    TLinkedEditor second(folder.path(), WordsDoc("5 6 $", {"W1:五 六"}));
    TLinkedEditor third(folder.path(), VoiceDoc("7 $"));
    ASSERT_TRUE(first.Link->IsListening());
    EXPECT_EQ(first.Link->GetPeerPaths().size(), 2);

    first.Scope.Ed.SetSelectionFromBasicIndexRange(TQkRange::Create(0, 3));
    ASSERT_TRUE(first.Scope.Ed.Operation_ClipBoard_StandardMode_Copy());
    ASSERT_TRUE(WaitFor([&] { return second.Received == 1 && third.Received == 1; }));
    EXPECT_EQ(first.Received, 0);
    EXPECT_EQ(third.Scope.Ed.GetSession().ClipBoardData_StandardMode.ABCText_VoiceSection, QStringLiteral("1 2 3"));

    // Pasted before 5 with its verse: the same text, the verse after it moved by the run's three notes.
    second.Scope.PutCaret(0, false);
    second.Scope.Dialogs.Answers.push_back(true);
    ASSERT_TRUE(second.Scope.Ed.Operation_ClipBoard_StandardMode_Paste());
    EXPECT_EQ(second.Scope.Voice(), QStringLiteral("1 2 3 5 6 $"));
    TNvx4SimpleBuffer& model = second.Scope.Model();
    QStringList lyrics;
    for (int32_t k = 0; k < model.Attach_GetCount(); ++k)
        if (model.Attach_IsLyric(k))
            lyrics << model.Lyric_GetPureLyricData(k).Text + u'@' + QString::number(model.Attach_GetBasicIndex(k));
    lyrics.sort();
    EXPECT_EQ(lyrics.join(u' '), QStringLiteral("一@0 三@2 二@1 五@3 六@4"));
}

TEST(InstanceClipboardTest, AFrameTooLargeOrAGoneCopyIsDroppedQuietly)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TLinkedEditor first(folder.path(), VoiceDoc("1 $"));
    TLinkedEditor second(folder.path(), VoiceDoc("2 $"));
    // The socket file of a copy that is gone (no such process).
    QFile stale(folder.filePath(InstanceClipboard_SocketPrefix() + QStringLiteral("999999999-1.sock")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    first.Link->SendToPeers(QByteArray(TNvx4InstanceClipboard::MaxFrameSize + 1, 'x'));
    QByteArray frame;
    TrecNvx4ClipBoardData_ExtendMode mark;
    mark.Initialize(QStringLiteral("Text@@1(0.00,-2.50) = AttachText1, a"));
    mark.ToMemeoryStream(frame);
    first.Link->SendToPeers(frame);
    ASSERT_TRUE(WaitFor([&] { return second.Received == 1; }));
    EXPECT_EQ(second.Scope.Ed.GetSession().ClipBoardData_ExtendMode.ABCText, mark.ABCText);
    EXPECT_TRUE(WaitFor([&] { return !QFile::exists(stale.fileName()); }));
}
