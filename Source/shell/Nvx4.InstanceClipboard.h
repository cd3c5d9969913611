#pragma once
// The link that carries a copied clipboard slot to the other running copies
// of the program. Each copy listens on one local socket of its own, a file
// in the user's runtime folder named after the user, the process and the
// link; the peers are the other such sockets in that folder. A copy sends a
// slot's frame (Nvx4.Buffer.ClipboardData) to every peer, without waiting:
// each transfer has a second to finish and is dropped otherwise, and frames
// above 4 MB are neither sent nor taken. A peer that is gone (its process
// ended without removing its socket) has its socket file removed.
//
// The receiver checks nothing but the frame's size: the frame goes to the
// receiving callback, which reads it with the bounded reader of the slots.
// GUI thread only.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

class TNvx4InstanceClipboard : public QObject {
public:
    // The most a frame may take, sent or received.
    static constexpr qsizetype MaxFrameSize = 4 * 1024 * 1024;
    // How long one transfer may take.
    static constexpr int TransferTimeoutMs = 1000;

    using TReceiver = std::function<void(const QByteArray& AFrame)>;

    // Listens in AFolder; a frame another copy sends goes to AReceiver.
    TNvx4InstanceClipboard(const QString& AFolder, TReceiver AReceiver, QObject* AParent = nullptr);
    // Stops listening; the socket file is removed.
    ~TNvx4InstanceClipboard() override;
    TNvx4InstanceClipboard(const TNvx4InstanceClipboard&) = delete;
    TNvx4InstanceClipboard& operator=(const TNvx4InstanceClipboard&) = delete;

    // The socket could be opened (else nothing is ever received).
    bool IsListening() const;
    // The full path of this link's socket.
    const QString& GetServerPath() const { return FServerPath; }
    // The sockets of the other links of this user in the folder.
    QStringList GetPeerPaths() const;
    // AFrame to every peer; failures are dropped silently.
    void SendToPeers(const QByteArray& AFrame);

private:
    void OnNewConnection();
    // Reads what arrived; a whole frame goes to the receiver.
    void OnReadyRead(QLocalSocket* ASocket);
    void SendTo(const QString& APeerPath, const QByteArray& AFrame);

    QString FFolder;
    QString FServerPath;
    TReceiver FReceiver;
    QLocalServer* FServer = nullptr;
};

// The prefix of the socket names of the current user's links.
QString InstanceClipboard_SocketPrefix();
