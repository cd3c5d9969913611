/*
 * Passes clipboard frames between processes through socket files in one shared folder. The
 * constructor opens this link's own socket; SendToPeers lists the folder afresh and starts one
 * short-lived connection per peer, which then runs on signals from the event loop. On the
 * receiving side OnNewConnection hooks up each socket and OnReadyRead gathers its bytes until a
 * whole frame can go to the receiver.
 */
#include "Nvx4.InstanceClipboard.h"

#include "Nvx4.Buffer.ClipboardData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <atomic>

namespace {

// The links of one process are told apart by a running number.
int NextLinkNumber()
{
    static std::atomic<int> number{0};
    return ++number;
}

// The process id a socket name carries ("<prefix><pid>-<n>.sock"); -1 when
// it carries none.
qint64 SocketProcessId(const QString& AFileName)
{
    // With the prefix cut off, "4321-2.sock" remains, and the part before the first dash gives
    // 4321.
    const QString rest = AFileName.mid(InstanceClipboard_SocketPrefix().size());
    bool bOk = false;
    const qint64 pid = rest.section(u'-', 0, 0).toLongLong(&bOk);
    return bOk ? pid : -1;
}

// A name without a readable id gives -1, which counts as not gone, so its file is kept.
bool ProcessIsGone(qint64 APid) { return APid > 0 && !QFileInfo::exists(QStringLiteral("/proc/%1").arg(APid)); }

// A transfer that has not finished in time is dropped.
void LimitTransferTime(QLocalSocket* ASocket)
{
    // The socket is the timer's context object: if it is deleted earlier, the call is dropped and
    // no dangling pointer is used.
    QTimer::singleShot(TNvx4InstanceClipboard::TransferTimeoutMs, ASocket, [ASocket] {
        ASocket->abort();
        ASocket->deleteLater();
    });
}

} // namespace

QString InstanceClipboard_SocketPrefix()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = QStringLiteral("user");
    return QStringLiteral("Tonlet-clipboard-%1-").arg(user);
}

TNvx4InstanceClipboard::TNvx4InstanceClipboard(const QString& AFolder, TReceiver AReceiver, QObject* AParent)
    : QObject(AParent), FFolder(AFolder), FReceiver(std::move(AReceiver)), FServer(new QLocalServer(this))
{
    FServerPath = QDir(AFolder).filePath(InstanceClipboard_SocketPrefix() +
                                         QStringLiteral("%1-%2.sock")
                                             .arg(QCoreApplication::applicationPid())
                                             .arg(NextLinkNumber()));
    // Only this user may connect.
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    // A file left under the same name, possible when a process id comes round again, would make
    // listen fail.
    QLocalServer::removeServer(FServerPath);
    if (FServer->listen(FServerPath))
        connect(FServer, &QLocalServer::newConnection, this, &TNvx4InstanceClipboard::OnNewConnection);
}

TNvx4InstanceClipboard::~TNvx4InstanceClipboard()
{
    // A link that never listened does not own the file at its path and leaves it alone.
    if (FServer->isListening()) {
        FServer->close();
        QFile::remove(FServerPath);
    }
}

bool TNvx4InstanceClipboard::IsListening() const { return FServer->isListening(); }

QStringList TNvx4InstanceClipboard::GetPeerPaths() const
{
    QStringList peers;
    const QDir folder(FFolder);
    // Qt lists sockets as system entries, so QDir::Files alone would not find them.
    const QStringList names = folder.entryList({InstanceClipboard_SocketPrefix() + QStringLiteral("*.sock")},
                                               QDir::System | QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        if (path != FServerPath)
            peers << path;
    }
    return peers;
}

void TNvx4InstanceClipboard::SendToPeers(const QByteArray& AFrame)
{
    if (AFrame.isEmpty() || AFrame.size() > MaxFrameSize)
        return;
    for (const QString& peer : GetPeerPaths())
        SendTo(peer, AFrame);
}

void TNvx4InstanceClipboard::SendTo(const QString& APeerPath, const QByteArray& AFrame)
{
    auto* socket = new QLocalSocket(this);
    // SendTo returns before the connection stands, so the lambda holds its own copy of the frame.
    // The link closes once no bytes are left to write, and closing deletes the socket.
    connect(socket, &QLocalSocket::connected, socket, [socket, AFrame] { socket->write(AFrame); });
    connect(socket, &QLocalSocket::bytesWritten, socket, [socket] {
        if (socket->bytesToWrite() == 0)
            socket->disconnectFromServer();
    });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::errorOccurred, socket, [socket, APeerPath](QLocalSocket::LocalSocketError AError) {
        // The socket of a copy that ended without closing it.
        if (AError == QLocalSocket::ConnectionRefusedError &&
            ProcessIsGone(SocketProcessId(QFileInfo(APeerPath).fileName())))
            QFile::remove(APeerPath);
        socket->deleteLater();
    });
    LimitTransferTime(socket);
    // Connecting comes last, because it may report success or failure at once and the handlers
    // must already be in place.
    socket->connectToServer(APeerPath);
}

void TNvx4InstanceClipboard::OnNewConnection()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        LimitTransferTime(socket);
        // Data may have arrived before readyRead was connected; no signal would announce it again.
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void TNvx4InstanceClipboard::OnReadyRead(QLocalSocket* ASocket)
{
    // A frame may come in pieces, so the unfinished part is kept on the socket itself. With a
    // total of 1000, a first 600 bytes are stored and the next 400 complete it. A negative total
    // drops the connection, zero waits for more.
    QByteArray received = ASocket->property("frame").toByteArray() + ASocket->readAll();
    const qsizetype total = ClipBoardFrame_GetTotalSize(received);
    if (total < 0 || total > MaxFrameSize || received.size() > MaxFrameSize) {
        ASocket->abort();
        return;
    }
    if (total == 0 || received.size() < total) {
        ASocket->setProperty("frame", received);
        return;
    }
    ASocket->setProperty("frame", QByteArray());
    ASocket->disconnectFromServer();
    // Bytes beyond the frame's total are cut off, so one connection delivers one frame.
    if (FReceiver)
        FReceiver(received.left(total));
}
